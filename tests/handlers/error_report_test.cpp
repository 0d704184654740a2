/*
 * Throws one sample of each of five error types and checks the kind and message that
 * DescribeCurrentError gives for it while the error is being handled.
 */
#include "handlers/error_report.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

#include "calc/errors.h"

namespace handlers {
namespace {

template <typename Error>
ErrorReport ReportOf(const Error& error) {
    try {
        // The static type of `error` is the caller's own, so a std::bad_alloc is thrown as just
        // that. The description is made inside the handler, since only there is an error current.
        throw error;
    } catch (...) {
        return DescribeCurrentError();
    }
}

TEST(DescribeCurrentError, TellsTheKindAndMessageOfEachError) {
    const struct {
        ErrorReport report;
        std::string kind;
        std::string message;
    } rows[] = {
        {ReportOf(calc::EConvertError("'x' ist kein gültiger Integerwert")), "EConvertError",
         "'x' ist kein gültiger Integerwert"},
        {ReportOf(calc::EZeroDivide()), "EZeroDivide", "Gleitkommadivision durch Null"},
        {ReportOf(calc::EInvalidOp()), "EInvalidOp", "Ungültige Gleitkommaoperation"},
        {ReportOf(std::bad_alloc()), "EOutOfMemory", "Zu wenig Arbeitsspeicher"},
        {ReportOf(std::runtime_error("broken")), "Exception", "broken"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.report.kind, row.kind);
        EXPECT_EQ(row.report.message, row.message);
    }
}

}  // namespace
}  // namespace handlers
