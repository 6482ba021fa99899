#pragma once

#include "Voice.h"

#include <cmath>
#include <vector>

/** The equal-tempered frequency of a MIDI note, A4 at 440 Hz. */
inline double noteHz (double note) { return 440.0 * std::pow (2.0, (note - 69.0) / 12.0); }

/** Parameters that make a riser easy to measure: a fixed note, no swell, swirl or
    hiss, the filter wide open. Each test turns on what it looks at. */
inline riser::Params plainParams()
{
    riser::Params p;
    p.play = riser::PlayMode::hold;
    p.targetMode = false;
    p.direction = riser::Direction::up;
    p.octaves = 2;
    p.tone = 0.55f;
    p.rough = 0.0f;
    p.cutoff = 20000.0f;
    p.resonance = 0.0f;
    p.tracking = 0.0f;
    p.curve = 0.0f;
    p.swell = 0.0f;
    p.swirl = 0.0f;
    p.width = 0.0f;
    p.release = 0.05f;
    return p;
}

/** A prepared voice with a few shortcuts for tests. */
struct TestVoice
{
    explicit TestVoice (float sampleRate = 48000.0f) { voice.prepare (sampleRate); }

    void start (int note, const riser::Params& p, float lengthSeconds,
                float velocity = 1.0f, uint32_t seed = 0x2545F491u)
    {
        voice.start (note, velocity, seed, p, lengthSeconds);
    }

    struct Stereo
    {
        std::vector<float> left, right;
    };

    Stereo render (int numSamples)
    {
        Stereo out;
        out.left.resize ((size_t) numSamples);
        out.right.resize ((size_t) numSamples);

        for (size_t i = 0; i < out.left.size(); ++i)
            voice.nextSample (out.left[i], out.right[i]);

        return out;
    }

    void skip (int numSamples)
    {
        float l, r;

        for (int i = 0; i < numSamples; ++i)
            voice.nextSample (l, r);
    }

    int samples (double seconds) const { return (int) std::lround (seconds * voice.sampleRate); }

    riser::Voice voice;
};
