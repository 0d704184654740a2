/*
 * Closes an error text with a period where needed.
 */
#include "calc/error_message.h"

namespace calc {

std::string WithClosingPeriod(std::string_view message) {
    std::string text(message);
    // Unsigned, so UTF-8 bytes above 127 don't compare as negative.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') {
        text += '.';
    }
    return text;
}

}  // namespace calc
