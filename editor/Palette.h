#pragma once

#include <juce_graphics/juce_graphics.h>

/** The editor's colours, named once: the look-and-feel, the backdrop, the curve display
    and the keyboard all paint from here. A colour drawn see-through is one of these
    with an alpha byte (faded). */
namespace tarn::palette
{
    inline const juce::Colour navy { 0xff061430 };   // panels, menus, the knob body's foot
    inline const juce::Colour deepNavy { 0xff0a2147 };   // the backdrop's middle
    inline const juce::Colour midnight { 0xff12386e };   // the backdrop's top, key labels
    inline const juce::Colour track { 0xff1d3b66 };   // knob tracks, the display's frame and grid
    inline const juce::Colour outline { 0xff2f5f9e };   // outlines, knob rims at rest
    inline const juce::Colour stripeBlue { 0xff2f7fc4 };   // the header's rules
    inline const juce::Colour accent { 0xff2aa7ff };   // selection, focus, hovered rims
    inline const juce::Colour lightBlue { 0xff8fd0ff };   // captions, combo arrows
    inline const juce::Colour glow { 0xff8fe0ff };   // the riser's glow and the ribbon
    inline const juce::Colour paleBlue { 0xffcfe3ff };   // general text
    inline const juce::Colour muted { 0xffa9bbd6 };   // secondary text
    inline const juce::Colour white { 0xffffffff };
    inline const juce::Colour amber { 0xffffcf3f };   // the value arc's start, curve points
    inline const juce::Colour orange { 0xffff7a2a };   // the value arc's end
    inline const juce::Colour knobTop { 0xff415f8b };   // the knob body's light top
    inline const juce::Colour noticeNavy { 0xff071a33 };   // the no-audio-device notice's box
    inline const juce::Colour warning { 0xffffa53a };   // the no-audio-device notice's frame
    inline const juce::Colour whiteKey { 0xfff4f8ff };
    inline const juce::Colour blackKey { 0xff030a18 };
    inline const juce::Colour black { 0xff000000 };

    /** A palette colour with the given alpha byte (0 clear .. 255 opaque). */
    inline juce::Colour faded (juce::Colour colour, int alphaByte)
    {
        return colour.withAlpha ((juce::uint8) alphaByte);
    }
}
