#include "CurveText.h"

namespace zirod
{

    namespace
    {
        /** The text split at every separator, empty pieces included ("a||b" is three pieces,
        "" is one); only the first maxPieces are taken, the rest is never read. */
        juce::StringArray firstPieces (const juce::String& text, juce::juce_wchar separator, int maxPieces)
        {
            juce::StringArray pieces;
            auto start = text.getCharPointer();

            for (;;)
            {
                auto end = start;

                while (! end.isEmpty() && *end != separator)
                    ++end;

                pieces.add (juce::String (start, end));

                if (end.isEmpty() || pieces.size() == maxPieces)
                    return pieces;

                start = end + 1;
            }
        }
    }

    juce::String curveToText (const riser::CurveShape& curve)
    {
        juce::StringArray entries;

        for (int i = 0; i < curve.numPoints; ++i)
            entries.add (juce::String ((double) curve.x[i], 5) + " "
                         + juce::String ((double) curve.y[i], 5) + " "
                         + juce::String ((double) curve.bend[i], 4));

        return entries.joinIntoString ("|");
    }

    riser::CurveShape curveFromText (const juce::String& text)
    {
        riser::CurveShape curve;

        const auto entries = firstPieces (text, '|', riser::CurveShape::kMaxPoints);

        // the property is missing, empty or holds one point: the default line stays
        if (entries.size() < 2)
            return curve;

        curve.numPoints = entries.size();

        for (int i = 0; i < curve.numPoints; ++i)
        {
            // split at every single blank: two blanks in a row leave an empty part, and a
            // missing or unreadable part is 0
            const auto parts = firstPieces (entries[i], ' ', 3);

            curve.x[i] = parts[0].getFloatValue();
            curve.y[i] = parts[1].getFloatValue();
            curve.bend[i] = parts[2].getFloatValue();
        }

        curve.sanitise();
        return curve;
    }

}   // namespace zirod
