#pragma once

#include <juce_graphics/juce_graphics.h>

/** A user's mouse and keys, sent to the X server as real input (the XTest extension):
    the framework sees them as it sees a person's, focus changes and key states included.
    Keys are named by their X key symbols ("a", "Escape", "Control_L"). */
namespace xinput
{
    void moveTo (juce::Point<int> screenPosition);
    void buttonDown();
    void buttonUp();
    void keyDown (const char* keySymbol);
    void keyUp (const char* keySymbol);

    /** Moves to a place, presses the left button and lets go. */
    void clickAt (juce::Point<int> screenPosition);

    /** Presses the left button at one place, moves to another in steps and lets go. */
    void dragFromTo (juce::Point<int> from, juce::Point<int> to);

    /** Presses and releases a key with the given modifier keys held. */
    void typeKey (const char* keySymbol, std::initializer_list<const char*> modifiers = {});

    /** Types a text on a US keyboard layout: letters, digits, blanks and , . - % only. */
    void typeText (const char* text);
}
