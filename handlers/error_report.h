#pragma once

#include <string>

namespace handlers {

// What the user is told of the error being handled: its kind, such as "EConvertError", and
// its message (UTF-8). Call it inside a catch block. calc's errors tell their own; a lack of
// memory is "EOutOfMemory", "Zu wenig Arbeitsspeicher"; any other standard exception is an
// "Exception" with the library's own text.
struct ErrorReport {
    std::string kind;
    std::string message;
};
ErrorReport DescribeCurrentError();

}  // namespace handlers
