#pragma once

#include <string>
#include <string_view>

namespace calc {

// The text the error box shows for an error's message (UTF-8): the message with a period
// appended when it is not empty and the code of its last character is greater than that of
// "." (46). Every message of the program ends in a letter and so gets one; a message that
// already ends in "." keeps it alone.
//   "'abc' ist kein gültiger Integerwert" -> "'abc' ist kein gültiger Integerwert."
//   "Ende."                                -> "Ende."
//   "1-"                                   -> "1-"   ("-" is 45)
//   "1/"                                   -> "1/."  ("/" is 47)
//   ""                                     -> ""
// A message ending in a character outside ASCII gets a period: its code is above 127, and so
// is the last byte of its UTF-8 form, which is all this looks at.
std::string WithClosingPeriod(std::string_view message);

}  // namespace calc
