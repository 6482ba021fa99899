#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "XErrors.h"

/** Puts a component into a real window of its own for the life of this object, so
    that it is painted through the window system as a user would see it. */
class OnScreen
{
public:
    explicit OnScreen (juce::Component& c) : component (c)
    {
        ignoreXErrorsAsTheAppDoes();

        // the pointer goes out of the way: a key under it would light up as hovered
        if (auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            juce::Desktop::setMousePosition (screen->totalArea.getBottomRight() - juce::Point<int> (1, 1));

        component.setTopLeftPosition (0, 0);
        component.addToDesktop (0);
        component.setVisible (true);
    }

    ~OnScreen()
    {
        component.removeFromDesktop();
    }

private:
    juce::Component& component;

    JUCE_DECLARE_NON_COPYABLE (OnScreen)
};
