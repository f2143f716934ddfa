#pragma once

#include <atomic>

namespace Zelk {

// A plain value that two threads share: hosts may call the controller's
// notify on the audio thread, which then writes what the user-interface
// thread reads. Every access is one relaxed atomic load or store, so no value
// is ever read half written; nothing else is ordered by it, and a step such
// as ++ is a load and a store, for values with a single writer.
template <typename T> class Relaxed {
public:
    constexpr Relaxed(T v = T{}) noexcept : value(v) {}
    Relaxed(const Relaxed& other) noexcept : value(other.get()) {}
    Relaxed& operator=(const Relaxed& other) noexcept
    {
        set(other.get());
        return *this;
    }
    Relaxed& operator=(T v) noexcept
    {
        set(v);
        return *this;
    }

    operator T() const noexcept { return get(); }
    T get() const noexcept { return value.load(std::memory_order_relaxed); }
    void set(T v) noexcept { value.store(v, std::memory_order_relaxed); }
    // The one read-modify-write that both threads may make.
    T exchange(T v) noexcept { return value.exchange(v, std::memory_order_relaxed); }

    T operator++() noexcept
    {
        const T next = get() + 1;
        set(next);
        return next;
    }
    T operator++(int) noexcept
    {
        const T old = get();
        set(old + 1);
        return old;
    }

private:
    std::atomic<T> value;
};

} // namespace Zelk
