#pragma once

#include "CurveShape.h"

#include <cstdint>

namespace riser
{

/** One snapshot of the sound parameters, copied whole into every voice.
    The fields are named after the parameter IDs; the processor fills them once
    per block. It holds no pointers, so a copy is always complete. */
struct Params
{
    int32_t noise = 0;          // colour 0..6
    int32_t filter = 0;         // 0 low-pass, 1 band-pass, 2 high-pass
    int32_t play = 1;           // 0 hold, 1 one-shot
    bool targetMode = false;    // false: by octaves, true: to the target note
    int32_t direction = 0;      // 0 up, 1 down, 2 up and back
    int32_t octaves = 2;        // 1..6
    int32_t target = 84;        // MIDI note 24..108
    float tone = 0.55f;
    float rough = 0.3f;
    float cutoff = 900.0f;      // Hz
    float resonance = 0.25f;
    float tracking = 1.0f;      // 0..2
    float curve = 0.3f;         // -1..1
    bool curveMode = false;     // false: knob curve, true: drawn curve
    CurveShape shape;           // the drawn curve
    float swell = 0.7f;
    float swirl = 0.2f;
    float width = 0.6f;
    float release = 0.4f;       // seconds
};

/** The note a riser travels to: the target note, or the start note moved by the
    octave span, downwards for direction 1 ("Runter"). */
inline int32_t endNoteFor (int32_t startNote, const Params& p) noexcept
{
    if (p.targetMode)
        return p.target;

    const int32_t span = (p.octaves < 0 ? -p.octaves : p.octaves) * 12;
    return p.direction == 1 ? startNote - span : startNote + span;
}

} // namespace riser
