#pragma once

// What the page's modules share at their boundary with JavaScript: the answer of the last
// call, which stays until the next one (tarvimo_answer, tarvimo_answer_length), and room in
// the heap for what the page hands over (tarvimo_reserve, tarvimo_release). Both modules,
// calc.wasm and photo.wasm, export these four functions.

#include <exception>
#include <string>

#include "calc/error_message.h"
#include "handlers/error_report.h"

namespace web {

// The answer of the module's last call.
std::string& AnswerText();

// The page's error display: a call answers 0 with what `handler` gives, or 1 with the text
// of the error box for the error that ended it, as the desktop's application shows it.
template <typename Handler>
int Answer(Handler handler) {
    try {
        AnswerText() = handler();
        return 0;
    } catch (const std::exception&) {
        AnswerText() = calc::WithClosingPeriod(handlers::DescribeCurrentError().message);
        return 1;
    }
}

}  // namespace web
