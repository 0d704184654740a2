#include "web/answer.h"

#include <emscripten/emscripten.h>

#include <cstddef>

namespace web {

std::string& AnswerText() {
    static std::string answer;
    return answer;
}

}  // namespace web

extern "C" {

// Room in the heap for `length` bytes, which the page writes there for a call and releases
// afterwards; null where the heap cannot grow, with the error box's text as the answer.
EMSCRIPTEN_KEEPALIVE char* tarvimo_reserve(std::size_t length) {
    char* room = nullptr;
    web::Answer([&] {
        room = new char[length == 0 ? 1 : length];
        return std::string();
    });
    return room;
}

EMSCRIPTEN_KEEPALIVE void tarvimo_release(char* room) {
    delete[] room;
}

EMSCRIPTEN_KEEPALIVE const char* tarvimo_answer() {
    return web::AnswerText().data();
}

EMSCRIPTEN_KEEPALIVE std::size_t tarvimo_answer_length() {
    return web::AnswerText().size();
}

}  // extern "C"
