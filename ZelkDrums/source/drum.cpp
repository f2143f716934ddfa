// Drum voice playback: hits, round robin, velocity layers and cut fades.
#include "ZelkDrums/source/drum.h"

#include <algorithm>
#include <climits>

const int32_t iRound_2[11] = {0, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1};
const int32_t iRound_3[11] = {0, 1, 2, 1, 0, 2, 0, 1, 2, 1, 0};
const int32_t iRound_4[11] = {0, 1, 2, 3, 1, 3, 2, 0, 3, 0, 2};
const int32_t iRound_5[11] = {0, 1, 2, 3, 4, 1, 3, 0, 2, 4, 1};

namespace {

// Host frame offsets far beyond any block only delay a hit; capping them keeps
// the cut arithmetic inside 32 bits.
constexpr long kMaxOffset = 1 << 24;

void FreePlayed(DrumVoice& v)
{
    v.state = kVoiceFree;
    v.key = 0;
    v.position = 0;
}

void FreeFaded(DrumVoice& v)
{
    v.state = kVoiceFree;
    v.key = 0;
    v.fadeLength = 0;
    v.fadePosition = 0;
}

// Plays the fade of a cut voice from frame f1 to n - 1.
void Fade(DrumVoice& v, float* left, float* right, long f1, long n, float gL, float gR)
{
    if (f1 >= n)
        return;
    // The fade continues the recording from the cut point; when the cut fell on
    // the recording's last sample there is nothing left to fade.
    if (v.data == nullptr || v.position < 0 || v.position >= v.length) {
        FreeFaded(v);
        return;
    }
    const long fadeLeft = std::max<long>(v.fadeLength - v.fadePosition, 1);
    const long dataLeft = static_cast<long>(v.length - v.position);
    const long frames = std::min({fadeLeft, dataLeft, n - f1});
    const float length = static_cast<float>(v.fadeLength);
    const int16_t* src = v.data + v.position;
    float* l = left + f1;
    float* r = right + f1;
    for (long j = 0; j < frames; ++j) {
        const float g = static_cast<float>(v.fadeLength - v.fadePosition - static_cast<int32_t>(j)) / length;
        const float s = static_cast<float>(src[j]);
        l[j] += (gL * g) * s;
        r[j] += (g * gR) * s;
    }
    if (frames == fadeLeft) {
        v.position += static_cast<int32_t>(frames - 1); // the last faded frame does not advance
        FreeFaded(v);
    } else if (frames == dataLeft) {
        v.position += static_cast<int32_t>(frames);
        FreeFaded(v);
    } else {
        v.position += static_cast<int32_t>(frames);
        v.fadePosition += static_cast<int32_t>(frames);
    }
}

// Plays a voice at full level from frame f0 until its end or the block's end.
void Play(DrumVoice& v, float* left, float* right, long f0, long n, float gL, float gR)
{
    if (f0 >= n)
        return;
    if (v.data == nullptr || v.position < 0 || v.position >= v.length) { // nothing (left) to play
        FreePlayed(v);
        return;
    }
    // At least one frame plays, even when a cut lies before the current position.
    long frames = std::max<long>(v.end - v.position, 1);
    frames = std::min({frames, static_cast<long>(v.length - v.position), n - f0});
    const int16_t* src = v.data + v.position;
    float* l = left + f0;
    float* r = right + f0;
    for (long i = 0; i < frames; ++i) {
        const float s = static_cast<float>(src[i]);
        l[i] += gL * s;
        r[i] += s * gR;
    }
    v.position += static_cast<int32_t>(frames);
    if (v.position < v.end && v.position < v.length)
        return; // the block ended first
    if (v.end < v.length) {
        v.state = kVoiceFading;
        v.fadeLength = kDrumFadeLength;
        v.fadePosition = 0;
        Fade(v, left, right, f0 + frames, n, gL, gR);
    } else {
        FreePlayed(v);
    }
}

int32_t Layer(int32_t layerCount, long velocity)
{
    if (layerCount == 3)
        return velocity < 48 ? 0 : (velocity < 92 ? 1 : 2);
    if (layerCount == 2)
        return velocity >= 64 ? 1 : 0;
    return 0;
}

} // namespace

long DrumEvent(DRUM* drum, long /*channel*/, long key, long offset, long velocity)
{
    if (drum == nullptr)
        return -1;
    if (velocity < 1)
        return 0;
    velocity = std::min(velocity, 127l);
    offset = std::clamp(offset, 0l, kMaxOffset);

    // Cut the newest voice at the new hit's frame.
    const int32_t newest = static_cast<int32_t>(static_cast<uint32_t>(drum->currentVoice) % 4u);
    DrumVoice& old = drum->voice[newest];
    if (old.key != 0 && (old.state == kVoicePlaying || old.state == kVoicePending)) {
        const int64_t cut =
            old.state == kVoicePlaying ? int64_t{old.position} + offset : offset - int64_t{old.start};
        old.end = static_cast<int32_t>(std::min(cut, old.length));
    }

    drum->currentVoice = (newest + 1) % 4;
    DrumVoice& v = drum->voice[drum->currentVoice];
    int32_t key32 = static_cast<int32_t>(key);
    if (key32 == 0 && key != 0)
        key32 = 1; // a sounding key must stay sounding
    v.key = key32;
    v.velocity = static_cast<int32_t>(velocity);
    v.start = static_cast<int32_t>(offset);
    v.position = 0;

    const int32_t layer = Layer(drum->layerCount, velocity);
    int32_t round = 0;
    const int32_t* order = nullptr;
    switch (drum->rrCount) {
    case 2: order = iRound_2; break;
    case 3: order = iRound_3; break;
    case 4: order = iRound_4; break;
    case 5: order = iRound_5; break;
    default: break;
    }
    if (order != nullptr) {
        if (drum->rrCounter < 0 || drum->rrCounter > 10)
            drum->rrCounter = 0;
        round = order[drum->rrCounter];
        drum->rrCounter = drum->rrCounter <= 9 ? drum->rrCounter + 1 : 0;
    }
    // A drum has four slots; more layers or round robins than fit play the last slot.
    const int32_t slot = std::min(layer * std::max(drum->rrCount, 1) + round, 3);
    v.data = drum->sample[slot];
    v.length = drum->length[slot];
    v.end = static_cast<int32_t>(std::clamp<int64_t>(v.length, 0, INT32_MAX));
    v.state = kVoicePending;
    return 0;
}

long DrumProcess(DRUM* drum, float* left, float* right, long n)
{
    if (drum == nullptr)
        return -1;
    for (DrumVoice& v : drum->voice) {
        if (v.key == 0)
            continue;
        const float amp =
            drum->gain * static_cast<float>(v.velocity) * static_cast<float>(v.velocity) * 0x1p-28f;
        const double pan = static_cast<double>(drum->pan) + 1.0;
        const float gL = static_cast<float>((1.0 - pan * 0.5) * static_cast<double>(amp));
        const float gR = static_cast<float>((pan * static_cast<double>(amp)) * 0.5);
        switch (v.state) {
        case kVoicePending: {
            v.state = kVoicePlaying;
            const long from = std::max<long>(v.start, 0);
            v.start = 0;
            if (from < n)
                Play(v, left, right, from, n, gL, gR);
            break;
        }
        case kVoicePlaying: Play(v, left, right, 0, n, gL, gR); break;
        case kVoiceFading: Fade(v, left, right, 0, n, gL, gR); break;
        default: break;
        }
    }
    return 0;
}

long DrumClear(DRUM* drum)
{
    if (drum == nullptr)
        return -1;
    drum->currentVoice = 0;
    return 0;
}

long DrumDestroy(DRUM* drum)
{
    return drum == nullptr ? -1 : 0;
}
