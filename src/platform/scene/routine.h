// Timed routines: C++20 coroutines that wait in scaled game time.
//
//   kv::Routine Fade() {
//       co_await kv::waitSeconds(2);   // scaled game time
//       co_await kv::nextFrame();
//       co_await kv::endOfFrame();
//   }
//   handle = startRoutine(Fade());   // the first step runs at once
//
// A routine ends when it returns, when its handle is stopped, or with its object.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace kv {

enum class WaitKind { none, seconds, frame, endOfFrame };

struct RoutineControl {
    bool stopRequested = false;
    bool finished = false;
};

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::none;
        float seconds = 0;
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

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    // Hands the coroutine frame to the scheduler.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

// The awaiters are small classes with constructors (not aggregates): g++ 12
// mishandles brace-initialised temporaries inside a co_await operand.
class WaitAwaiter {
  public:
    WaitAwaiter(WaitKind kind, float seconds) : kind_(kind), seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind_;
        h.promise().seconds = seconds_;
    }
    void await_resume() const noexcept {}

  private:
    WaitKind kind_;
    float seconds_;
};

inline WaitAwaiter waitSeconds(float seconds) {
    return WaitAwaiter(WaitKind::seconds, seconds);
}
inline WaitAwaiter nextFrame() {
    return WaitAwaiter(WaitKind::frame, 0);
}
inline WaitAwaiter endOfFrame() {
    return WaitAwaiter(WaitKind::endOfFrame, 0);
}

// Returned by startRoutine; stopping it ends the routine before its next step.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineControl> control)
        : control_(std::move(control)) {}
    void stop() const {
        if (control_) control_->stopRequested = true;
    }
    bool running() const { return control_ && !control_->finished && !control_->stopRequested; }
    explicit operator bool() const { return control_ != nullptr; }

  private:
    std::shared_ptr<RoutineControl> control_;
};

}  // namespace kv
