// Keeps a bank's memory in RAM, so that playing it never waits for a page:
// locked where the machine's memory-lock limit allows, else read in.
#pragma once

#include <cstddef>

#include "ZelkDrums/bank/bank.h"

class Residency {
public:
    // The memory of every recording of a bank (all of them, in bank order).
    explicit Residency(const BANKRECORDING* recordings);
    ~Residency();
    Residency(const Residency&) = delete;
    Residency& operator=(const Residency&) = delete;

    // Reads in every page that is not locked: pages the system dropped since
    // come back here rather than on the audio thread.
    void touch() const;
    bool locked() const { return isLocked; }

private:
    const char* begin = nullptr;
    const char* end = nullptr;
    bool isLocked = false;
};
