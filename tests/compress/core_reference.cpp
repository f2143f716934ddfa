/*
 * Frame-by-frame engine that the optimised paths are compared with. Each frame stores the gained
 * input in a delay ring and outputs the value stored there one ring length earlier. It also
 * detects a level, turns it into a target and moves the shared gain factor by one attack or
 * release step. CoreProcess validates the record, starts the waveforms and picks bypass or active
 * processing. The loops save the ring position for the next call.
 */
#include "tests/compress/core_reference.h"

#include <cmath>

namespace reference {
namespace {

inline void Peak(float* peak, float x)
{
    const float a = std::fabs(x);
    if (a > *peak)
        *peak = a;
}

// Target gain for a detected level; false when the level asks for none.
inline bool TargetGain(const CORE& c, float level, float kneeLow, float kneeHigh, float* t)
{
    // A soft knee moves the start of the hard law from the threshold up to 1.6 times it. Under the
    // hard law, slope 1 gives a target of 1, and slope 0 gives threshold over level.
    const float hardFrom = c.kneeMode ? kneeHigh : c.threshold;
    if (level > hardFrom) {
        *t = (c.threshold / level) * std::pow(level / c.threshold, c.slope);
        return true;
    }
    // The knee law is evaluated in double and rounded once: threshold 0.5, level 0.6 and slope
    // 0.25 give (0.4/0.6) * 1.5^0.5 = 0.81649655.
    if (c.kneeMode && level > kneeLow) {
        const float below = kneeLow / level;
        const float above = level / kneeLow;
        *t = static_cast<float>(static_cast<double>(below) *
                                std::pow(static_cast<double>(above), 2.0 * static_cast<double>(c.slope)));
        return true;
    }
    return false;
}

// Attack towards the target, then the linear release (which may overshoot 1
// by one step and stays there until the next attack).
inline void MoveGain(CORE& c, bool hasTarget, float t)
{
    // Attacks only when the factor lies above the target. The step is 1 - target/current spread
    // over attackSamples. The release step is then recomputed from the lowered factor, so that it
    // climbs back to 1 over decaySamples.
    if (hasTarget && c.currentGain > t) {
        c.targetGain = t;
        const float ratio = t / c.currentGain;
        c.attackStep =
            static_cast<float>((1.0 - static_cast<double>(ratio)) / static_cast<double>(c.attackSamples));
        c.currentGain = c.currentGain - c.attackStep;
        c.decayStep = static_cast<float>((1.0 - static_cast<double>(c.currentGain)) /
                                         static_cast<double>(c.decaySamples));
    }
    // Runs on every frame, the attack frame included; a factor of 0.999 with step 0.01 ends at
    // 1.009 and is not raised again.
    if (c.currentGain < 1.0f)
        c.currentGain = c.currentGain + c.decayStep;
}

void ProcessBypass(CORE& c, float** out, float** in, long frames, long channels)
{
    const long chunk = static_cast<long>(c.chunkLength);
    // Passes input through; the output waveform gets zeros and the gain waveform 1. Each frame is
    // read before it is written, so outputs may share buffers with inputs.
    if (frames > 0 && channels == 1) {
        const float* x = in[0];
        float* y = out[0];
        for (long i = 0; i < frames; ++i) {
            const float s = x[i];
            WaveformSample(&c.inWave, s, chunk);
            WaveformSample(&c.outWave, 0.0f, chunk);
            WaveformSample(&c.gainWave, 1.0f, chunk);
            y[i] = s;
        }
    } else if (frames > 0 && channels == 2) {
        const float* xl = in[0];
        const float* xr = in[1];
        float* yl = out[0];
        float* yr = out[1];
        for (long i = 0; i < frames; ++i) {
            const float l = xl[i];
            const float r = xr[i];
            WaveformSample(&c.inWave, l, 2 * chunk);
            WaveformSample(&c.inWave, r, 2 * chunk);
            WaveformSample(&c.outWave, 0.0f, chunk);
            WaveformSample(&c.gainWave, 1.0f, chunk);
            yl[i] = l;
            yr[i] = r;
        }
    }
    // Set even when the frame or channel count skips both loops.
    c.gainMeter = 1.0f;
}

void ProcessMono(CORE& c, float* y, const float* x, long frames, float kneeLow, float kneeHigh)
{
    float* const ring = c.ringBase;
    const int64_t length = c.ringEnd - c.ringBase;
    int64_t pos = c.ringPos - c.ringBase;
    // A saved position outside the ring restarts at slot 0.
    if (pos < 0 || pos >= length)
        pos = 0;
    const long chunk = static_cast<long>(c.chunkLength);

    for (long i = 0; i < frames; ++i) {
        const float s = x[i];
        WaveformSample(&c.inWave, s, chunk);
        // Read before the write below, so the output lags by the ring length and carries the
        // factor from before this frame's update.
        const float delayed = ring[pos];
        Peak(&c.inPeak, s);
        ring[pos] = c.currentGain * (c.gain * s);

        float level;
        if (c.rmsMode) {
            // Keeps a sum of the 16 most recent stored values, which are gained and already
            // attenuated; the peak detector uses the input times gain instead.
            int64_t w = pos - 16;
            if (w < 0)
                w += length;
            c.rmsSum = c.rmsSum - std::fabs(ring[w]);
            c.rmsSum = c.rmsSum + std::fabs(ring[pos]);
            level = c.rmsSum / 12.0f;
        } else {
            level = std::fabs(c.gain * s);
        }

        float t = 0.0f;
        const bool hasTarget = TargetGain(c, level, kneeLow, kneeHigh, &t);
        MoveGain(c, hasTarget, t);

        if (++pos >= length)
            pos = 0;
        y[i] = delayed;
        Peak(&c.outPeak, delayed);
        WaveformSample(&c.gainWave, c.currentGain, chunk);
        WaveformSample(&c.outWave, delayed, chunk);
    }
    c.ringPos = ring + pos;
}

void ProcessStereo(CORE& c, float* yl, float* yr, const float* xl, const float* xr, long frames,
                   float kneeLow, float kneeHigh)
{
    float* const ring = c.ringBase;
    const int64_t length = c.ringEnd - c.ringBase;
    int64_t pos = c.ringPos - c.ringBase;
    // Slots hold interleaved left/right pairs, so a position without room for a pair restarts at
    // 0.
    if (pos < 0 || pos > length - 2)
        pos = 0;
    const long chunk = static_cast<long>(c.chunkLength);

    for (long i = 0; i < frames; ++i) {
        const float l = xl[i];
        const float r = xr[i];
        WaveformSample(&c.inWave, l, 2 * chunk);
        WaveformSample(&c.inWave, r, 2 * chunk);
        const float delayedL = ring[pos];
        const float delayedR = ring[pos + 1];
        Peak(&c.inPeak, l);
        Peak(&c.inPeak, r);
        ring[pos] = c.currentGain * (c.gain * l);
        ring[pos + 1] = c.currentGain * (c.gain * r);

        float level;
        if (c.rmsMode) {
            int64_t w = pos - 32;
            if (w < 0)
                w += length;
            c.rmsSum = c.rmsSum - std::fabs(ring[w]) - std::fabs(ring[w + 1]);
            c.rmsSum = c.rmsSum + std::fabs(ring[pos]) + std::fabs(ring[pos + 1]);
            level = c.rmsSum / 12.0f;
        } else {
            const float a = std::fabs(c.gain * l);
            const float b = std::fabs(c.gain * r);
            // The louder channel drives the shared factor.
            level = b > a ? b : a;
        }

        float t = 0.0f;
        const bool hasTarget = TargetGain(c, level, kneeLow, kneeHigh, &t);
        MoveGain(c, hasTarget, t);

        pos += 2;
        if (pos > length - 2)
            pos = 0;
        yl[i] = delayedL;
        yr[i] = delayedR;
        Peak(&c.outPeak, delayedL);
        Peak(&c.outPeak, delayedR);
        WaveformSample(&c.gainWave, c.currentGain, chunk);
        WaveformSample(&c.outWave, delayedL, 2 * chunk);
        WaveformSample(&c.outWave, delayedR, 2 * chunk);
    }
    c.ringPos = ring + pos;
}

void ProcessActive(CORE& c, float** out, float** in, long frames, long channels)
{
    // The meter keeps the block-start factor while the loop moves currentGain on.
    c.gainMeter = c.currentGain;
    // Other channel counts return before the peaks are cleared and leave the ring untouched.
    if (channels != 1 && channels != 2)
        return;
    c.inPeak = 0.0f;
    c.outPeak = 0.0f;
    // Rounded once from double: threshold 0.5 gives bounds 0.4 and 0.8.
    const float kneeLow = static_cast<float>(0.8 * static_cast<double>(c.threshold));
    const float kneeHigh = static_cast<float>(1.6 * static_cast<double>(c.threshold));
    if (frames <= 0)
        return;
    if (channels == 1)
        ProcessMono(c, out[0], in[0], frames, kneeLow, kneeHigh);
    else
        ProcessStereo(c, out[0], out[1], in[0], in[1], frames, kneeLow, kneeHigh);
}

} // namespace

long CoreProcess(CORE* core, float** out, float** in, long frames, long channels)
{
    if (!core)
        return -1;
    if (!core->buffer)
        return -3;
    WaveformStart(&core->inWave);
    WaveformStart(&core->outWave);
    WaveformStart(&core->gainWave);
    if (core->bypass)
        ProcessBypass(*core, out, in, frames, channels);
    else
        ProcessActive(*core, out, in, frames, channels);
    // Returns 0 even when an unsupported channel count processed nothing.
    return 0;
}

} // namespace reference
