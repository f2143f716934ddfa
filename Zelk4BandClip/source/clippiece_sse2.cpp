// The clipper's piece work on four lanes, for every x86-64 processor.

#include "Zelk4BandClip/source/clippiece.h"

namespace {

// The four-lane vector type the clippiece templates are built over; with kWidth 4 a knee byte uses
// only its low four bits, and both channel counts use FourLaneFilters.
struct Sse2 {
    using F = __m128;
    static constexpr int kWidth = 4;
    template <int Channels> using Filters = clippiece::FourLaneFilters<Channels>;

    static F Load(const float* p) { return _mm_loadu_ps(p); }
    static F LoadAligned(const float* p) { return _mm_load_ps(p); }
    static void Store(float* p, F v) { _mm_storeu_ps(p, v); }
    static void StoreAligned(float* p, F v) { _mm_store_ps(p, v); }
    static F Set(float v) { return _mm_set1_ps(v); }
    static F Add(F a, F b) { return _mm_add_ps(a, b); }
    static F Sub(F a, F b) { return _mm_sub_ps(a, b); }
    static F Mul(F a, F b) { return _mm_mul_ps(a, b); }
    static F Div(F a, F b) { return _mm_div_ps(a, b); }
    static F Abs(F a) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), a); }
    // peak = v > peak ? v : peak, lane by lane: a NaN never enters.
    static F KeepMax(F peak, F v) { return _mm_max_ps(v, peak); }
    static F Greater(F a, F b) { return _mm_cmpgt_ps(a, b); }
    static F GreaterEqual(F a, F b) { return _mm_cmpge_ps(a, b); }
    static F Less(F a, F b) { return _mm_cmplt_ps(a, b); }
    static F And(F a, F b) { return _mm_and_ps(a, b); }
    static F AndNot(F a, F b) { return _mm_andnot_ps(a, b); }
    static F Xor(F a, F b) { return _mm_xor_ps(a, b); }
    // SSE2 has no blend, so the mask picks bits: a where the lane is all ones, b where it is zero,
    // which is what the compares give.
    static F Select(F mask, F a, F b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
    static int Mask(F m) { return _mm_movemask_ps(m); }
    // Each lane widened, multiplied in double precision and rounded back.
    static F ScaleInDouble(F v, double k)
    {
        const __m128d factor = _mm_set1_pd(k);
        const __m128 low = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(v), factor));
        // movehl brings lanes 2 and 3 down for the second conversion; movelh puts the two rounded
        // pairs back, e.g. [a, b, c, d] gives [ka, kb, kc, kd].
        const __m128 high = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(v, v)), factor));
        return _mm_movelh_ps(low, high);
    }
};

} // namespace

// Always the library's sine, taken lane by lane through the knee flags.
void ClipPieceSse2(CORE* core, float* const* out, const float* const* in, long at, long n, long channels)
{
    clippiece::Piece<Sse2>(core, out, in, at, n, channels, clippiece::LibraryKneeSines<Sse2::kWidth>);
}
