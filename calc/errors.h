#pragma once

#include <exception>
#include <string>
#include <utility>

namespace calc {

// The one tree of errors the program raises. Every error carries a message in UTF-8 that is
// meant for the user; kind() names the error's class, for diagnostics such as a start-up
// failure report.
//
//   Exception
//   ├── EConvertError            a text that is no integer
//   ├── EReadError               a photo handed over whose size cannot be read
//   └── EExternal
//       └── EMathError
//           ├── EZeroDivide      a non-zero value divided by zero
//           ├── EInvalidOp       an operation without a result, such as 0 / 0
//           └── EOverflow        a result too large for its format
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}

    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const noexcept { return message_; }
    virtual std::string kind() const { return "Exception"; }

private:
    std::string message_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    std::string kind() const override { return "EConvertError"; }
};

// A photo whose size cannot be read: no file, no photo, or no valid size. Beside the message
// for the user it says what was wrong, for diagnostics ("JPEG: a segment of length 0 at 2").
class EReadError : public Exception {
public:
    explicit EReadError(std::string message, std::string detail = {})
        : Exception(std::move(message)), detail_(std::move(detail)) {}
    std::string kind() const override { return "EReadError"; }
    const std::string& detail() const noexcept { return detail_; }

private:
    std::string detail_;
};

class EExternal : public Exception {
public:
    using Exception::Exception;
    std::string kind() const override { return "EExternal"; }
};

class EMathError : public EExternal {
public:
    using EExternal::EExternal;
    std::string kind() const override { return "EMathError"; }
};

class EZeroDivide : public EMathError {
public:
    using EMathError::EMathError;
    EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}
    std::string kind() const override { return "EZeroDivide"; }
};

class EInvalidOp : public EMathError {
public:
    using EMathError::EMathError;
    EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}
    std::string kind() const override { return "EInvalidOp"; }
};

class EOverflow : public EMathError {
public:
    using EMathError::EMathError;
    EOverflow() : EMathError("Gleitkommaüberlauf") {}
    std::string kind() const override { return "EOverflow"; }
};

}  // namespace calc
