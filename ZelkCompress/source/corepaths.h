#pragma once
// The engine's block work exists twice with identical results: with every
// power a library call, and with the hard law's powers in AVX2 lanes, taken
// where the processor has AVX2 and FMA and the lanes proved equal to the
// library's powf when the module loaded.

#include "ZelkCompress/source/plugcore.h"

enum class CorePath { Scalar, Lanes };

// True when the lane path may run here.
bool CoreLanesUsable();
// The path CoreProcess takes.
CorePath CoreBestPath();
// CoreProcess on the given path; Lanes falls back to Scalar where not usable.
long CoreProcessOn(CorePath path, CORE* core, float** out, float** in, long frames, long channels);
