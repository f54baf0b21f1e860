#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace eng {

// A resumable routine: a C++20 coroutine that a component starts with start_routine(). It runs
// at once up to its first wait, then the engine resumes it when what it awaits is ready.
class Routine {
public:
    struct promise_type {
        std::function<bool()> ready;  // set by the awaiter the routine is suspended on
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { destroy(); }

    bool valid() const { return bool(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // Awaiting a routine from another routine runs it as a child; the parent resumes when it ends.
    bool await_ready() const noexcept { return done(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Suspends until `ready` returns true (checked once per frame, after timed calls).
struct PollAwaiter {
    std::function<bool()> ready;
    bool await_ready() const { return ready && ready(); }
    void await_suspend(Routine::Handle h) { h.promise().ready = ready; }
    void await_resume() const noexcept {}
};

PollAwaiter wait_seconds(float seconds);   // scaled scene time
PollAwaiter wait_unscaled(float seconds);  // real time, ignores the time scale
PollAwaiter next_frame();
PollAwaiter until(std::function<bool()> pred);

}  // namespace eng
