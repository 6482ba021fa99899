#pragma once

#include <juce_core/juce_core.h>

#include "CurveShape.h"

namespace zirod
{

    /** The drawn curve as saved-state text: one "x y bend" entry per point, entries
    joined by "|", x and y with 5 decimals and the bend with 4:
    "0.00000 0.00000 0.0000|1.00000 1.00000 0.0000". */
    juce::String curveToText (const riser::CurveShape& curve);

    /** Reads the text back. Unreadable numbers are 0, at most 32 points are kept, and
    fewer than two entries give the default line. The result is sanitised. */
    riser::CurveShape curveFromText (const juce::String& text);

}   // namespace zirod
