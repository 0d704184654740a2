#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace photo::internal {

// A step of reading a photo's size that may wait for bytes of the file: a coroutine that
// gives a T. A step starts when it is awaited (or, the outermost one, when its reader starts
// it) and runs until it needs bytes that it does not have; its reader then fetches them and
// resumes it. An error that a step throws travels to the step that awaits it, as if the two
// were ordinary calls, and out of the outermost one to its reader.
//
//   Step<Extent> ReadPng(Input& in) {
//       const Bytes header = co_await in.Bytes(0, 24);
//       co_return Extent{BigEndian32(header, 16), BigEndian32(header, 20)};
//   }
template <typename T>
class [[nodiscard]] Step {
public:
    struct promise_type {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> awaiting = std::noop_coroutine();

        Step get_return_object() { return Step(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Finished: the step that awaits this one goes on.
        auto final_suspend() noexcept {
            struct Resume {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle done) noexcept {
                    return done.promise().awaiting;
                }
                void await_resume() noexcept {}
            };
            return Resume{};
        }
        void return_value(T result) { value.emplace(std::move(result)); }
        // Kept for the awaiting step, which throws it on: the error is not handled here.
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Step(Step&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Step(const Step&) = delete;
    Step& operator=(const Step&) = delete;
    Step& operator=(Step&&) = delete;
    ~Step() {
        if (handle_) {
            handle_.destroy();
        }
    }

    // Awaited from another step: runs this one until it waits or ends.
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().awaiting = awaiting;
        return handle_;
    }
    T await_resume() { return Result(); }

    // For the reader of the outermost step.
    void Start() { handle_.resume(); }
    bool Done() const { return handle_.done(); }
    // Once done: the value, or the error it ended with, thrown.
    T Result() {
        promise_type& promise = handle_.promise();
        if (promise.error) {
            std::rethrow_exception(promise.error);
        }
        return std::move(*promise.value);
    }

private:
    explicit Step(Handle handle) : handle_(handle) {}

    Handle handle_;
};

}  // namespace photo::internal
