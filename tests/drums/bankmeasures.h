// Level and spectrum measures of 16-bit recordings, for checking the bank.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace drumtest {

inline constexpr double kBankRate = 44100.0;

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

// Start in ms of the loudest 10 ms RMS frame, frames taken every 1 ms.
inline double LoudestFrameMs(const int16_t* x, long n)
{
    constexpr long kFrame = 441, kHop = 44;
    std::vector<double> sum(static_cast<size_t>(n) + 1, 0.0);
    for (long i = 0; i < n; ++i)
        sum[i + 1] = sum[i] + static_cast<double>(x[i]) * x[i];
    long best = 0;
    double bestEnergy = -1.0;
    for (long at = 0; at + kFrame <= n; at += kHop) {
        const double e = sum[at + kFrame] - sum[at];
        if (e > bestEnergy) {
            bestEnergy = e;
            best = at;
        }
    }
    return 1000.0 * static_cast<double>(best) / kBankRate;
}

// Average power spectrum over Hann frames of `size` with half overlap, from
// sample `from` up to `to`; the samples outside the recording count as silence.
inline std::vector<double> PowerSpectrum(const int16_t* x, long n, long from, long to, size_t size)
{
    std::vector<double> power(size / 2, 0.0);
    std::vector<std::complex<double>> buf(size);
    for (long start = from; start == from || start + static_cast<long>(size) <= to;
         start += static_cast<long>(size / 2)) {
        for (size_t i = 0; i < size; ++i) {
            const long at = start + static_cast<long>(i);
            const double w =
                0.5 - 0.5 * std::cos(2.0 * M_PI * static_cast<double>(i) / static_cast<double>(size));
            buf[i] = at >= 0 && at < n ? w * x[at] : 0.0;
        }
        Fft(buf);
        for (size_t k = 0; k < size / 2; ++k)
            power[k] += std::norm(buf[k]);
    }
    return power;
}

// Share of a recording's energy between lo and hi Hz. The frames reach half a
// frame beyond both ends, so every sample weighs the same, the attack included.
inline double BandShare(const int16_t* x, long n, double lo, double hi)
{
    constexpr long kSize = 4096;
    const std::vector<double> power = PowerSpectrum(x, n, -kSize / 2, n + kSize / 2, kSize);
    double band = 0.0, all = 0.0;
    for (size_t k = 1; k < kSize / 2; ++k) {
        const double f = static_cast<double>(k) * kBankRate / kSize;
        all += power[k];
        if (f >= lo && f < hi)
            band += power[k];
    }
    return all > 0.0 ? band / all : 0.0;
}

// The partial pattern of a ringing plate: its spectrum from 30 ms to 530 ms in
// 1/24-octave bands from 300 Hz to 16 kHz, in dB, minus the average over the
// surrounding half octave. Strike noise and the overall tilt (brightness) drop
// out; what is left is where the plate's partials lie and how they compare.
inline std::vector<double> PartialPattern(const int16_t* x, long n)
{
    constexpr size_t kSize = 8192;
    constexpr int kBands = 24 * 6 - 11; // 300 Hz .. ~16 kHz
    const std::vector<double> power = PowerSpectrum(x, n, 1323, 23373, kSize);
    std::vector<double> band(kBands, 1e-9);
    for (size_t k = 1; k < kSize / 2; ++k) {
        const double f = static_cast<double>(k) * kBankRate / kSize;
        const int b = static_cast<int>(std::floor(24.0 * std::log2(f / 300.0)));
        if (b >= 0 && b < kBands)
            band[b] += power[k];
    }
    for (double& b : band)
        b = 10.0 * std::log10(b);
    std::vector<double> pattern(kBands);
    for (int b = 0; b < kBands; ++b) {
        double sum = 0.0;
        int count = 0;
        for (int c = std::max(0, b - 6); c <= std::min(kBands - 1, b + 6); ++c, ++count)
            sum += band[c];
        pattern[b] = band[b] - sum / count;
    }
    return pattern;
}

inline double Correlation(const std::vector<double>& a, const std::vector<double>& b)
{
    const size_t n = std::min(a.size(), b.size());
    double ma = 0.0, mb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= static_cast<double>(n);
    mb /= static_cast<double>(n);
    double ab = 0.0, aa = 0.0, bb = 0.0;
    for (size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return aa > 0.0 && bb > 0.0 ? ab / std::sqrt(aa * bb) : 0.0;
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
