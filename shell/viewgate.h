#pragma once

#include <atomic>
#include <thread>

namespace Zelk {

// Hosts may call the controller's notify on the audio thread while the
// user-interface thread closes the editor. notify reads the editor and its
// views only while it holds a pass; the user-interface thread, before a view
// that notify can reach dies, clears every pointer to it and then waits until
// no pass taken before that is left. The audio thread never waits, locks or
// allocates: a pass is one atomic increment and one decrement.
//
// Every step is sequentially consistent, which is what makes it work: a pass
// counted after a pointer was cleared reads null; one counted before is
// waited for.
class ViewGate {
public:
    class Pass {
    public:
        explicit Pass(ViewGate& gate) noexcept : gate(gate) { gate.inside.fetch_add(1); }
        ~Pass() { gate.inside.fetch_sub(1); }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        ViewGate& gate;
    };

    // User-interface thread, after clearing a pointer: returns once nothing
    // read before can still be in use. Passes are brief, so this spins.
    void waitForPasses() const noexcept
    {
        while (inside.load() != 0)
            std::this_thread::yield();
    }

private:
    std::atomic<int> inside{0};
};

// A controller whose notify may reach the editor's views: the editor finds
// the gate to wait on through this.
class ViewGateOwner {
public:
    virtual ~ViewGateOwner() = default;
    virtual ViewGate& viewGate() = 0;
};

// A pointer that notify reads under a pass, set and cleared on the
// user-interface thread.
template <typename T> class GatedPointer {
public:
    GatedPointer() = default;
    GatedPointer(const GatedPointer&) = delete;
    GatedPointer& operator=(const GatedPointer&) = delete;

    GatedPointer& operator=(T* p) noexcept
    {
        pointer.store(p);
        return *this;
    }
    T* get() const noexcept { return pointer.load(); }
    operator T*() const noexcept { return get(); }

    // Clears the pointer and waits out every pass that may hold what it held.
    void clear(const ViewGate& gate) noexcept
    {
        pointer.store(nullptr);
        gate.waitForPasses();
    }

private:
    std::atomic<T*> pointer{nullptr};
};

} // namespace Zelk
