#pragma once

#include "CurveShape.h"
#include "Parameters.h"

#include <array>

class ZereRiserProcessor;

namespace zirod
{

    /** What makes a sound: every parameter's plain value and the drawn curve. The
    standalone app keeps one of the preset or file it loaded last, to tell whether the
    sound has been changed since. */
    struct SoundSnapshot
    {
        std::array<float, kNumParams> values {};
        riser::CurveShape curve;

        /** The sound the processor holds now. Message thread. */
        static SoundSnapshot of (const ZereRiserProcessor&);

        /** The sound a saved state's tree ("ZERUZIZIR") loads as: a parameter it lacks takes
        its default, the curve is read as loading reads it. */
        static SoundSnapshot of (const juce::ValueTree& state);

        /** The same sound: every value equal to within the rounding of a stored value's
        last digit, and the same curve. */
        bool sameSoundAs (const SoundSnapshot& other) const noexcept;
    };

}   // namespace zirod
