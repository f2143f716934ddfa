#pragma once

// Counts the allocations made through operator new while a piece of code
// runs. allocationcounter.cpp replaces the global operators; link it into
// the test executable that uses this.

namespace zelk::test {

void startCountingAllocations();
long stopCountingAllocations();

template <typename Body> long allocationsDuring(Body&& body)
{
    startCountingAllocations();
    body();
    return stopCountingAllocations();
}

} // namespace zelk::test
