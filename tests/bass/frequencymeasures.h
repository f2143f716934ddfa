#pragma once
// Amplitude of one frequency component of a signal (a single DFT bin).

#include <cmath>
#include <complex>
#include <vector>

inline double ComponentAmplitude(const std::vector<float>& x, size_t first, size_t count, double frequency,
                                 double sampleRate)
{
    std::complex<double> acc = 0.0;
    const double step = -2.0 * M_PI * frequency / sampleRate;
    for (size_t i = 0; i < count; ++i)
        acc += static_cast<double>(x[first + i]) * std::polar(1.0, step * static_cast<double>(i));
    return 2.0 * std::abs(acc) / static_cast<double>(count);
}

// Combined amplitude of the components from low to high (inclusive), taken
// at the resolution of the analysed span so the bins are independent.
inline double BandAmplitude(const std::vector<float>& x, size_t first, size_t count, double low, double high,
                            double sampleRate)
{
    const double resolution = sampleRate / static_cast<double>(count);
    double power = 0.0;
    for (double f = std::ceil(low / resolution) * resolution; f <= high; f += resolution) {
        const double a = ComponentAmplitude(x, first, count, f, sampleRate);
        power += a * a;
    }
    return std::sqrt(power);
}

// The bin between low and high with the largest amplitude.
inline double StrongestFrequency(const std::vector<float>& x, size_t first, size_t count, double low,
                                 double high, double sampleRate)
{
    const double resolution = sampleRate / static_cast<double>(count);
    double best = low, bestAmplitude = -1.0;
    for (double f = std::ceil(low / resolution) * resolution; f <= high; f += resolution) {
        const double a = ComponentAmplitude(x, first, count, f, sampleRate);
        if (a > bestAmplitude) {
            bestAmplitude = a;
            best = f;
        }
    }
    return best;
}

inline std::vector<float> Sine(double frequency, double sampleRate, size_t count, float amplitude)
{
    std::vector<float> x(count);
    for (size_t i = 0; i < count; ++i)
        x[i] = amplitude * static_cast<float>(std::sin(2.0 * M_PI * frequency * i / sampleRate));
    return x;
}
