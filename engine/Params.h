#pragma once

#include "CurveShape.h"

#include <cstdint>

namespace riser
{

    /** The main filter's response; the value is the "filter" choice index. */
    enum class FilterType : int32_t
    {
        lowPass = 0,   // "Tiefpass"
        bandPass = 1,   // "Bandpass"
        highPass = 2   // "Hochpass"
    };

    /** What the key does; the value is the "play" choice index. */
    enum class PlayMode : int32_t
    {
        hold = 0,   // "Halten": the riser climbs while the key is held
        oneShot = 1   // "Einmalig": one hit runs the whole length
    };

    /** Which way the riser travels; the value is the "direction" choice index. */
    enum class Direction : int32_t
    {
        up = 0,   // "Hoch"
        down = 1,   // "Runter"
        upAndBack = 2   // "Hoch & zurück": back the same way
    };

    /** One snapshot of the sound parameters, copied whole into every voice.
    The fields are named after the parameter IDs; the processor fills them once
    per block. It holds no pointers, so a copy is always complete. */
    struct Params
    {
        int32_t noise = 0;   // colour 0..6
        FilterType filter = FilterType::lowPass;
        PlayMode play = PlayMode::oneShot;
        bool targetMode = false;   // false: by octaves, true: to the target note
        Direction direction = Direction::up;
        int32_t octaves = 2;   // 1..6
        int32_t target = 84;   // MIDI note 24..108
        float tone = 0.55f;
        float rough = 0.3f;
        float cutoff = 900.0f;   // Hz
        float resonance = 0.25f;
        float tracking = 1.0f;   // 0..2
        float curve = 0.3f;   // -1..1
        bool curveMode = false;   // false: knob curve, true: drawn curve
        CurveShape shape;   // the drawn curve
        float swell = 0.7f;
        float swirl = 0.2f;
        float width = 0.6f;
        float release = 0.4f;   // seconds
    };

    /** The note a riser travels to: the target note, or the start note moved by the
    octave span, downwards for a falling riser. */
    inline int32_t endNoteFor (int32_t startNote, const Params& p) noexcept
    {
        if (p.targetMode)
            return p.target;

        const int32_t span = (p.octaves < 0 ? -p.octaves : p.octaves) * 12;
        return p.direction == Direction::down ? startNote - span : startNote + span;
    }

}   // namespace riser
