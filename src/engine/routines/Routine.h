// Routines: C++20 coroutines run by the World's frame loop, each started on a component.
//
//     Engine::Routine Serve() {
//         while (progress < 1) { progress += ...; co_await Engine::WaitForNextFrame{}; }
//         co_await Engine::WaitForSeconds{0.5f};
//         co_await PlayFinish(); // a nested routine runs inside this one, to its end
//     }
//     component.StartRoutine(Serve());
//
// A started routine runs synchronously up to its first wait. A wait begun in frame N resumes in
// frame N+1 at the earliest (the end-of-frame wait resumes at the end of frame N itself). The frame
// order is in World.h. A routine that throws is stopped and the error is logged.
#pragma once

#include "engine/routines/Coroutine.h"

#include <cstdint>
#include <exception>
#include <utility>

namespace Engine {

class RoutineScheduler;
struct RoutineRecord;

enum class RoutineWait : std::uint8_t { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until };

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = Coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        Coro::coroutine_handle<> await_suspend(Handle handle) noexcept {
            if (auto next = handle.promise().continuation) {
                return next;
            }
            return Coro::noop_coroutine();
        }
        void await_resume() noexcept {}
    };

    struct promise_type {
        RoutineRecord* record = nullptr;
        Coro::coroutine_handle<> continuation;
        std::exception_ptr exception;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) {
                handle_.destroy();
            }
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle Release() { return std::exchange(handle_, nullptr); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Awaiting a routine runs it as part of the awaiting one, up to its end.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    Coro::coroutine_handle<> await_suspend(Handle parent) noexcept {
        handle_.promise().record = parent.promise().record;
        handle_.promise().continuation = parent;
        return handle_;
    }
    void await_resume() {
        if (handle_ && handle_.promise().exception) {
            std::rethrow_exception(handle_.promise().exception);
        }
    }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Identifies a started routine, for StopRoutine. Empty when the routine ended in its first step.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

namespace Detail {
void RegisterWait(Routine::Handle handle, RoutineWait kind, double seconds, bool (*until)(void*),
                  void* context);
}

struct WaitForNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        Detail::RegisterWait(handle, RoutineWait::NextFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        Detail::RegisterWait(handle, RoutineWait::EndOfFrame, 0, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Scaled game time.
struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        Detail::RegisterWait(handle, RoutineWait::ScaledSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Unscaled time, unaffected by the time scale.
struct WaitForSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const {
        Detail::RegisterWait(handle, RoutineWait::RealSeconds, seconds, nullptr, nullptr);
    }
    void await_resume() const noexcept {}
};

// Checked once per frame from the next frame on; the predicate lives in the routine's frame, so
// waiting allocates nothing.
template <class Predicate> struct WaitUntil {
    Predicate predicate;
    explicit WaitUntil(Predicate p) : predicate(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) {
        Detail::RegisterWait(handle, RoutineWait::Until, 0, &Check, this);
    }
    void await_resume() const noexcept {}

private:
    static bool Check(void* self) { return static_cast<WaitUntil*>(self)->predicate(); }
};

template <class Predicate> auto WaitWhile(Predicate predicate) {
    return WaitUntil([p = std::move(predicate)]() mutable { return !p(); });
}

} // namespace Engine
