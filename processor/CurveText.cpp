#include "CurveText.h"

namespace zirod
{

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

    juce::StringArray pieces;
    pieces.addTokens (text, "|", {});

    // empty pieces count: "a||b" is three pieces, and an empty text is one
    if (pieces.size() < 2)
        return curve;

    curve.numPoints = juce::jmin (pieces.size(), riser::CurveShape::kMaxPoints);

    for (int i = 0; i < curve.numPoints; ++i)
    {
        // split at every single blank: two blanks in a row leave an empty part
        juce::StringArray parts;
        parts.addTokens (pieces[i], " ", {});

        curve.x[i] = parts[0].getFloatValue();
        curve.y[i] = parts[1].getFloatValue();
        curve.bend[i] = parts[2].getFloatValue();
    }

    curve.sanitise();
    return curve;
}

} // namespace zirod
