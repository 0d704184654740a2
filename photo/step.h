#pragma once

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace photo::internal {

// Runs steps one after another on a flat stack. A step that starts another, or ends and lets
// the one that awaits it go on, hands it to the scheduler and returns; the scheduler resumes
// it. (Resuming it directly would stack a frame for each step that ends without waiting for
// bytes, and a file of many small boxes would run out of stack where the machine has no tail
// calls, as WebAssembly has not.)
class Scheduler {
public:
    // Resumes `first`, then every step handed on, until a step waits for bytes or the
    // outermost one ends.
    static void Run(std::coroutine_handle<> first) {
        Scheduler scheduler;
        scheduler.next_ = first;
        Scheduler* const outer = std::exchange(current_, &scheduler);
        while (scheduler.next_) {
            std::exchange(scheduler.next_, {}).resume();
        }
        current_ = outer;
    }

    // The step to resume next.
    static void HandOn(std::coroutine_handle<> step) noexcept { current_->next_ = step; }

private:
    std::coroutine_handle<> next_;
    static inline thread_local Scheduler* current_ = nullptr;
};

// A step of reading a photo's size that may wait for bytes of the file: a coroutine that
// gives a T. A step starts when it is awaited (or, the outermost one, when its reader starts
// it) and runs until it needs bytes that it does not have; its reader then fetches them and
// resumes it. An error that a step throws travels to the step that awaits it, as if the two
// were ordinary calls, and out of the outermost one to its reader.
//
//   Step<Extent> ReadPng(Input& in) {
//       const Bytes header = co_await in.Read(0, 24);
//       co_return Extent{BigEndian32(header, 16), BigEndian32(header, 20)};
//   }
template <typename T>
class [[nodiscard]] Step {
public:
    struct promise_type {
        std::optional<T> value;
        std::exception_ptr error;
        std::coroutine_handle<> awaiting;  // none for the outermost step

        Step get_return_object() { return Step(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Finished: the step that awaits this one goes on.
        auto final_suspend() noexcept {
            struct HandOn {
                bool await_ready() noexcept { return false; }
                void await_suspend(Handle done) noexcept {
                    if (done.promise().awaiting) {
                        Scheduler::HandOn(done.promise().awaiting);
                    }
                }
                void await_resume() noexcept {}
            };
            return HandOn{};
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

    // Awaited from another step: this one runs next, until it waits or ends.
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) noexcept {
        handle_.promise().awaiting = awaiting;
        Scheduler::HandOn(handle_);
    }
    T await_resume() { return Result(); }

    // For the reader of the outermost step.
    void Start() { Scheduler::Run(handle_); }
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
