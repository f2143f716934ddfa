#include "ZelkDrums/bank/generator/process.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace drumgen {
namespace {

// Normalised correlation of a and b shifted by lag, over the first n samples.
double Correlation(const std::vector<float>& a, const std::vector<float>& b, long lag, long n)
{
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (long i = std::max(0l, -lag); i < n && i + lag < static_cast<long>(b.size()); ++i) {
        ab += static_cast<double>(a[i]) * b[i + lag];
        aa += static_cast<double>(a[i]) * a[i];
        bb += static_cast<double>(b[i + lag]) * b[i + lag];
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
}

double Energy(const std::vector<float>& x)
{
    double e = 0.0;
    for (float v : x)
        e += static_cast<double>(v) * v;
    return e;
}

} // namespace

double Peak(const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max(p, std::fabs(v));
    return p;
}

std::vector<float> ToMono(const Stereo& s)
{
    const long n = static_cast<long>(std::min<size_t>(s.left.size(), static_cast<size_t>(0.3 * s.rate)));
    const long maxLag = static_cast<long>(0.002 * s.rate);
    const double atZero = Correlation(s.left, s.right, 0, n);
    double elsewhere = 0.0;
    for (long lag = -maxLag; lag <= maxLag; ++lag)
        if (lag != 0)
            elsewhere = std::max(elsewhere, Correlation(s.left, s.right, lag, n));
    if (atZero >= 0.95 && atZero >= elsewhere) {
        std::vector<float> m(s.left.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = 0.5f * (s.left[i] + s.right[i]);
        return m;
    }
    return Energy(s.left) >= Energy(s.right) ? s.left : s.right;
}

std::vector<float> Resample(const std::vector<float>& x, double from, double to)
{
    if (from == to)
        return x;
    std::vector<float> y(static_cast<size_t>(std::ceil(static_cast<double>(x.size()) * to / from)) + 16);
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    const soxr_error_t err =
        soxr_oneshot(from, to, 1, x.data(), x.size(), nullptr, y.data(), y.size(), &done, &io, &quality, nullptr);
    if (err)
        throw std::runtime_error(std::string("soxr: ") + err);
    y.resize(done);
    return y;
}

std::vector<float> TrimToHit(const std::vector<float>& x, size_t limit)
{
    const double peak = Peak(x);
    if (peak <= 0.0)
        throw std::runtime_error("silent recording");
    // The recording starts at most 1 ms before the stroke reaches -20 dB of
    // its peak, and where it is already audible (-60 dB), so its first sample
    // sounds.
    const size_t lead = static_cast<size_t>(0.001 * kBankRate);
    size_t onset = 0;
    while (onset < x.size() && std::fabs(x[onset]) < 0.1 * peak)
        ++onset;
    size_t start = onset > lead ? onset - lead : 0;
    while (start < onset && std::fabs(x[start]) < 0.001 * peak)
        ++start;

    // The tail ends where the last 10 ms window reaching -60 dB ends.
    const size_t window = static_cast<size_t>(0.01 * kBankRate);
    size_t end = start;
    for (size_t at = start; at < x.size(); at += window) {
        float p = 0.0f;
        for (size_t i = at; i < std::min(x.size(), at + window); ++i)
            p = std::max(p, std::fabs(x[i]));
        if (p >= 0.001 * peak)
            end = std::min(x.size(), at + window);
    }
    size_t fade = static_cast<size_t>(0.005 * kBankRate);
    end = std::min(x.size(), end + fade); // the fade runs below -60 dB
    if (end - start > limit) {
        end = start + limit;
        fade = static_cast<size_t>(0.05 * kBankRate);
    }
    std::vector<float> y(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(end));
    fade = std::min(fade, y.size());
    for (size_t i = 0; i < fade; ++i) {
        const float ramp = static_cast<float>(i) / static_cast<float>(fade);
        y[y.size() - 1 - i] *= ramp * ramp;
    }
    return y;
}

bool LimitPeaks(std::vector<float>& x, double ceiling)
{
    std::vector<double> need(x.size(), 1.0);
    bool any = false;
    for (size_t i = 0; i < x.size(); ++i)
        if (std::fabs(x[i]) > 1.06 * ceiling) { // within half a dB is close enough
            need[i] = ceiling / std::fabs(x[i]);
            any = true;
        }
    if (!any)
        return false;
    // Each peak's gain reaches back over the attack time (a ramp down ending
    // at the peak), then recovers exponentially.
    const size_t attack = static_cast<size_t>(0.001 * kBankRate);
    const double release = std::exp(-1.0 / (0.03 * kBankRate));
    std::vector<double> gain(x.size(), 1.0);
    for (size_t i = 0; i < x.size(); ++i) {
        if (need[i] >= 1.0)
            continue;
        for (size_t k = 0; k <= attack && k <= i; ++k) {
            const double ramp = need[i] + (1.0 - need[i]) * static_cast<double>(k) / static_cast<double>(attack);
            gain[i - k] = std::min(gain[i - k], ramp);
        }
    }
    double g = 1.0;
    for (size_t i = 0; i < x.size(); ++i) {
        g = std::min(gain[i], 1.0 - (1.0 - g) * release);
        x[i] = static_cast<float>(x[i] * g);
    }
    return true;
}

} // namespace drumgen
