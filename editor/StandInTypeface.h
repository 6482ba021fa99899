#pragma once

#include <juce_graphics/juce_graphics.h>

/** The stand-in typeface carried inside the Windows build (Lato's four faces).

    Windows measures a font's height from its "win" ascent and descent, which for Lato
    include the line gap: text there would come out a sixth smaller than on Linux, whose
    font engine measures the typographic ascent and descent that the editor was laid out
    with. Each face is therefore the system's own typeface, rescaled to those typographic
    metrics, so a text has the same size and width on every machine. */
namespace tarn::embedded
{

    /** True where the build carries the faces (ZIROD_EMBEDDED_FONTS). */
    bool available();

    /** The face for the framework's style flags (bit 0 bold, 2 or more italic); the faces
    are handed to the system once per process and made once. */
    juce::Typeface::Ptr face (int style);

}   // namespace tarn::embedded
