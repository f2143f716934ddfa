#pragma once
// Status codes of the bass engine and of its modules. Every function answers
// one of these; nothing throws.

#include <cstdint>

enum : int64_t {
    kBassOk = 0,
    kBassNullRecord = -1,
    kBassNoBuffers = -2, // missing buffers or setup, or an allocation that failed
    kBassNoStorage = -3, // processing asked of a module that holds no storage
};
