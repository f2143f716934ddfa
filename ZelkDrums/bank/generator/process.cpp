#include "ZelkDrums/bank/generator/process.h"

#include "ZelkDrums/bank/layout.h"
#include "ZelkDrums/bank/quietstart.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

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

constexpr size_t kWindow = 480;  // 10 ms: the tail's level is the peak of each window
constexpr size_t kFade = 480;    // the closing fade, all of it below -60 dB
constexpr size_t kLeadIn = 4096; // silence ahead of a source, longer than any resampling filter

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

std::vector<float> Resample(const std::vector<float>& x, double from, double to, double semitones)
{
    from *= std::pow(2.0, semitones / 12.0);
    if (from == to)
        return x;
    std::vector<float> y(static_cast<size_t>(std::ceil(static_cast<double>(x.size()) * to / from)) + 16);
    size_t done = 0;
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
    const soxr_error_t err = soxr_oneshot(from, to, 1, x.data(), x.size(), nullptr, y.data(), y.size(), &done,
                                          &io, &quality, nullptr);
    if (err)
        throw std::runtime_error(std::string("soxr: ") + err);
    y.resize(done);
    return y;
}

std::vector<float> Prepare(const Stereo& s, double semitones)
{
    std::vector<float> mono = ToMono(s);
    const double peak = Peak(mono);
    if (peak <= 0.0)
        throw std::runtime_error("silent source");
    const size_t onset = drumbank::Onset(mono.data(), mono.size(), peak);
    // Silence before the stroke: a quiet sample, or a zero crossing that
    // falls between two samples at the source's rate.
    bool quiet = false;
    for (size_t i = 0; i < onset && !quiet; ++i)
        quiet =
            std::fabs(mono[i]) <= drumbank::kQuietStart * peak || (i > 0 && (mono[i - 1] < 0.0f) != (mono[i] < 0.0f));
    if (!quiet)
        throw std::runtime_error("the source starts on a step: no silence before its onset");
    mono.insert(mono.begin(), kLeadIn, 0.0f);
    return Resample(mono, s.rate, drumbank::kRecordingRate, semitones);
}

Hit CutHit(const std::vector<float>& x)
{
    const double peak = Peak(x);
    if (peak <= 0.0)
        throw std::runtime_error("silent source");
    const double quiet = kSilence * peak;

    // The recording starts next to silence, so that the stroke sounds on time.
    const size_t start = drumbank::QuietStart(x.data(), x.size(), peak);
    if (start == x.size())
        throw std::runtime_error("the source starts on a step: no silence before its onset");

    // The tail has died away after the last 10 ms window reaching -60 dB.
    size_t tailEnd = start;
    for (size_t at = start; at < x.size(); at += kWindow) {
        float p = 0.0f;
        for (size_t i = at; i < std::min(x.size(), at + kWindow); ++i)
            p = std::max(p, std::fabs(x[i]));
        if (p >= quiet)
            tailEnd = std::min(x.size(), at + kWindow);
    }

    // The fade runs over what follows the tail, below -60 dB. Where the
    // source ends first, or the tail outlasts the longest recording the bank
    // takes, it runs over the last 10 ms there are.
    Hit hit;
    hit.start = start;
    const size_t last = std::min(x.size(), start + kMaxRecording);
    size_t fadeStart = tailEnd, end = std::min(last, tailEnd + kFade);
    if (tailEnd >= last) {
        end = last;
        fadeStart = std::max(start, last - std::min(last, kFade));
        hit.endsWithSource = last == x.size();
        hit.cutAtLimit = !hit.endsWithSource;
    }
    hit.samples.assign(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(end));
    hit.fadeStart = fadeStart - start;

    const size_t fade = hit.samples.size() - hit.fadeStart;
    for (size_t i = 0; i < fade; ++i) {
        const float ramp = static_cast<float>(i) / static_cast<float>(fade);
        hit.samples[hit.samples.size() - 1 - i] *= ramp * ramp;
    }
    return hit;
}

} // namespace drumgen
