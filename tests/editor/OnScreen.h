#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "Rendering.h"
#include "XErrors.h"

/** Puts a component into a real window of its own for the life of this object, so
    that it is painted through the window system as a user would see it.

    The constructor returns once the X server has mapped the window. Until then the
    window is not on screen: the framework may already have painted it into its own
    image, but the server's map and expose follow whenever the server gets to them (on a
    busy machine, a second or more later) and bring a full repaint with them. A test that
    watches what is repainted waits for that full paint before it starts watching. */
class OnScreen : private juce::ComponentListener
{
public:
    explicit OnScreen (juce::Component& c) : component (c)
    {
        ignoreXErrorsAsTheAppDoes();

        // the pointer goes out of the way: a key under it would light up as hovered
        if (auto* screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            juce::Desktop::setMousePosition (screen->totalArea.getBottomRight() - juce::Point<int> (1, 1));

        component.addComponentListener (this);
        component.setTopLeftPosition (0, 0);
        component.addToDesktop (0);
        component.setVisible (true);

        // the framework hears of the server's MapNotify as the window coming to the front;
        // the server sends the window's Expose right behind it
        const auto window = (unsigned long) (juce::pointer_sized_uint) component.getWindowHandle();

        EXPECT_TRUE (pumpUntil ([this, window] {
            wakeWindowEventHandling (window);
            return mapped;
        }))
            << "the X server never mapped the window";
    }

    ~OnScreen() override
    {
        component.removeComponentListener (this);
        component.removeFromDesktop();
    }

private:
    void componentBroughtToFront (juce::Component&) override { mapped = true; }

    juce::Component& component;
    bool mapped = false;

    JUCE_DECLARE_NON_COPYABLE (OnScreen)
};
