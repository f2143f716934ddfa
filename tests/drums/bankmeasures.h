// Level and spectrum measures of 16-bit recordings, for checking the bank.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "ZelkDrums/bank/layout.h"

namespace drumtest {

inline constexpr double kBankRate = drumbank::kRecordingRate;
inline constexpr long kMs = static_cast<long>(kBankRate / 1000.0); // samples per millisecond

inline double Peak(const int16_t* x, long n)
{
    int peak = 0;
    for (long i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(x[i])));
    return peak / 32768.0;
}

// RMS over the first `window` samples (the body of the hit, where levels are compared).
inline double Rms(const int16_t* x, long n, long window)
{
    n = std::min(n, window);
    double sum = 0.0;
    for (long i = 0; i < n; ++i)
        sum += static_cast<double>(x[i]) * x[i];
    return std::sqrt(sum / static_cast<double>(std::max(n, 1l))) / 32768.0;
}

// ITU-R BS.1770 K-weighting at 48 kHz: a high shelf, then a high pass.
class KWeighting {
public:
    double operator()(double v)
    {
        for (int k = 0; k < 2; ++k) {
            const double y =
                b[k][0] * v + b[k][1] * s[k][0] + b[k][2] * s[k][1] - a[k][0] * s[k][2] - a[k][1] * s[k][3];
            s[k][1] = s[k][0];
            s[k][0] = v;
            s[k][3] = s[k][2];
            s[k][2] = y;
            v = y;
        }
        return v;
    }

private:
    static constexpr double b[2][3] = {{1.53512485958697, -2.69169618940638, 1.19839281085285},
                                       {1.0, -2.0, 1.0}};
    static constexpr double a[2][2] = {{-1.69065929318241, 0.73248077421585},
                                       {-1.99004745483398, 0.99007225036621}};
    double s[2][4] = {}; // x1, x2, y1, y2 per stage
};

// Loudness as meters weigh it (K-weighted) over the first `window` samples,
// in dB of full scale.
inline double Loudness(const int16_t* x, long n, long window)
{
    KWeighting weigh;
    n = std::min(n, window);
    double sum = 0.0;
    for (long i = 0; i < n; ++i) {
        const double v = weigh(x[i] / 32768.0);
        sum += v * v;
    }
    return 10.0 * std::log10(sum / static_cast<double>(std::max(n, 1l)) + 1e-30);
}

inline double Db(double ratio)
{
    return 20.0 * std::log10(ratio);
}

inline void Fft(std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j)
            std::swap(a[i], a[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const double ang = -2.0 * M_PI / static_cast<double>(len);
        const std::complex<double> wl(std::cos(ang), std::sin(ang));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w(1.0);
            for (size_t k = 0; k < len / 2; ++k, w *= wl) {
                const auto u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

// Spectral centroid in Hz of the average magnitude spectrum over the first
// `seconds` of the recording (Hann-windowed frames of 2048 with half overlap).
inline double Centroid(const int16_t* x, long n, double seconds = 0.5)
{
    constexpr size_t kFrame = 2048;
    const long limit = std::min<long>(n, static_cast<long>(seconds * kBankRate));
    std::vector<double> mag(kFrame / 2, 0.0);
    std::vector<std::complex<double>> buf(kFrame);
    for (long start = 0; start == 0 || start + static_cast<long>(kFrame) <= limit; start += kFrame / 2) {
        for (size_t i = 0; i < kFrame; ++i) {
            const long at = start + static_cast<long>(i);
            const double w = 0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / kFrame);
            buf[i] = at < n ? w * x[at] : 0.0;
        }
        Fft(buf);
        for (size_t k = 0; k < kFrame / 2; ++k)
            mag[k] += std::abs(buf[k]);
    }
    double num = 0.0, den = 0.0;
    for (size_t k = 0; k < kFrame / 2; ++k) {
        num += mag[k] * static_cast<double>(k) * kBankRate / kFrame;
        den += mag[k];
    }
    return den > 0.0 ? num / den : 0.0;
}

// Fundamental of a drum in Hz: the strongest spectral peak from 35 to 450 Hz
// over 50 to 600 ms after the start, between FFT bins by a parabola through
// the log magnitudes.
inline double Pitch(const int16_t* x, long n)
{
    constexpr size_t kSize = 1 << 18;
    const long from = std::min<long>(n, static_cast<long>(0.05 * kBankRate));
    const long to = std::min<long>(n, static_cast<long>(0.6 * kBankRate));
    std::vector<std::complex<double>> buf(kSize);
    for (long i = from; i < to; ++i) {
        const double w =
            0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i - from) / static_cast<double>(to - from));
        buf[static_cast<size_t>(i - from)] = w * x[i];
    }
    Fft(buf);
    const double bin = kBankRate / kSize;
    size_t best = static_cast<size_t>(35.0 / bin);
    for (size_t k = best; k < static_cast<size_t>(450.0 / bin); ++k)
        if (std::abs(buf[k]) > std::abs(buf[best]))
            best = k;
    const double a = std::log(std::abs(buf[best - 1]) + 1e-30), b = std::log(std::abs(buf[best]) + 1e-30),
                 c = std::log(std::abs(buf[best + 1]) + 1e-30);
    return (static_cast<double>(best) + 0.5 * (a - c) / (a - 2.0 * b + c)) * bin;
}

// Integrated loudness of a stereo signal at 48 kHz in LUFS (ITU-R BS.1770:
// K-weighting, 400 ms blocks overlapping by 75 %, gated at -70 LUFS and at
// 10 LU below the ungated level).
inline double IntegratedLoudness(const std::vector<float>& left, const std::vector<float>& right)
{
    std::vector<double> power(left.size(), 0.0);
    for (const std::vector<float>* ch : {&left, &right}) {
        KWeighting weigh;
        for (size_t i = 0; i < ch->size(); ++i) {
            const double v = weigh((*ch)[i]);
            power[i] += v * v;
        }
    }
    constexpr size_t kBlock = 19200, kStep = 4800;
    std::vector<double> blocks;
    for (size_t at = 0; at + kBlock <= power.size(); at += kStep) {
        double sum = 0.0;
        for (size_t i = at; i < at + kBlock; ++i)
            sum += power[i];
        blocks.push_back(sum / kBlock);
    }
    auto lufs = [](double p) { return -0.691 + 10.0 * std::log10(p + 1e-30); };
    auto gatedMean = [&](double gate) {
        double sum = 0.0;
        int n = 0;
        for (double p : blocks)
            if (lufs(p) > gate) {
                sum += p;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const double relative = lufs(gatedMean(-70.0)) - 10.0;
    return lufs(gatedMean(std::max(-70.0, relative)));
}

// Level in dB of the difference of two takes over their first `window`
// samples, against the takes' own mean level there.
inline double DifferenceDb(const int16_t* a, long na, const int16_t* b, long nb, long window)
{
    const long n = std::min({na, nb, window});
    double diff = 0.0, own = 0.0;
    for (long i = 0; i < n; ++i) {
        const double d = static_cast<double>(a[i]) - b[i];
        diff += d * d;
        own += 0.5 * (static_cast<double>(a[i]) * a[i] + static_cast<double>(b[i]) * b[i]);
    }
    return 10.0 * std::log10(diff / own);
}

} // namespace drumtest
