#pragma once

#include "ZelkCompress/source/plugcore.h"

// The engine's per-frame loop written the plain way, one sample at a time,
// kept as the reference the span-wise engine must match bit for bit.
namespace reference {

// CoreProcess on a record that CoreCreate and CoreParameter have set up.
long CoreProcess(CORE* core, float** out, float** in, long frames, long channels);

} // namespace reference
