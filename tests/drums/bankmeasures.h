// Level and spectrum measures of 16-bit recordings, for checking the bank.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

namespace drumtest {

inline constexpr double kBankRate = 48000.0;
inline constexpr long kMs = 48; // samples per millisecond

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

// Loudness as meters weigh it (ITU-R BS.1770 K-weighting at 48 kHz) over the
// first `window` samples, in dB of full scale.
inline double Loudness(const int16_t* x, long n, long window)
{
    const double b[2][3] = {{1.53512485958697, -2.69169618940638, 1.19839281085285}, {1.0, -2.0, 1.0}};
    const double a[2][2] = {{-1.69065929318241, 0.73248077421585}, {-1.99004745483398, 0.99007225036621}};
    double s[2][4] = {}; // x1, x2, y1, y2 per stage
    n = std::min(n, window);
    double sum = 0.0;
    for (long i = 0; i < n; ++i) {
        double v = x[i] / 32768.0;
        for (int k = 0; k < 2; ++k) {
            const double y = b[k][0] * v + b[k][1] * s[k][0] + b[k][2] * s[k][1] - a[k][0] * s[k][2] - a[k][1] * s[k][3];
            s[k][1] = s[k][0];
            s[k][0] = v;
            s[k][3] = s[k][2];
            s[k][2] = y;
            v = y;
        }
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
