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
