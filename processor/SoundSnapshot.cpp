#include "SoundSnapshot.h"

#include "CurveText.h"
#include "PluginProcessor.h"

#include <cmath>

namespace zirod
{

    SoundSnapshot SoundSnapshot::of (const ZereRiserProcessor& processor)
    {
        SoundSnapshot sound;

        for (int i = 0; i < kNumParams; ++i)
            sound.values[(size_t) i] = processor.parameters().plain ((Param) i);

        sound.curve = processor.getCurve();
        return sound;
    }

    SoundSnapshot SoundSnapshot::of (const juce::ValueTree& state)
    {
        SoundSnapshot sound;

        for (int i = 0; i < kNumParams; ++i)
        {
            const auto& row = rowOf ((Param) i);
            const auto child = state.getChildWithProperty ("id", juce::String (row.id));
            sound.values[(size_t) i] = child.isValid() ? (float) (double) child.getProperty ("value") : row.defaultValue;
        }

        sound.curve = curveFromText (state.getProperty ("drawnCurve").toString());
        return sound;
    }

    bool SoundSnapshot::sameSoundAs (const SoundSnapshot& other) const noexcept
    {
        // a value written as text and read back into a parameter lands on the parameter's
        // step in single precision: equal to a few parts in a million
        for (size_t i = 0; i < values.size(); ++i)
            if (! (std::abs (values[i] - other.values[i]) <= 1.0e-5f * std::max (1.0f, std::abs (values[i]))))
                return false;

        return curve == other.curve;
    }

}   // namespace zirod
