/*
 * Sorts the exception in flight into a kind and a message by rethrowing it.
 */
#include "handlers/error_report.h"

#include <exception>
#include <new>

#include "calc/errors.h"

namespace handlers {

ErrorReport DescribeCurrentError() {
    try {
        // With no exception being handled, this rethrow calls std::terminate.
        throw;
    } catch (const calc::Exception& error) {
        return {error.kind(), error.message()};
    } catch (const std::bad_alloc&) {
        return {"EOutOfMemory", "Zu wenig Arbeitsspeicher"};
    } catch (const std::exception& error) {
        return {"Exception", error.what()};
    }
}

}  // namespace handlers
