/*
 * Turns test steps such as clicks, drags and typed text into input events that the X server
 * delivers like a person's. The larger actions are built from single moves, presses and releases,
 * and each of these makes one XTest request on a shared connection and then waits for the server.
 * A button or key stays down on the server until its release is sent, so presses and releases must
 * be paired.
 */
#include "XInput.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cctype>
#include <string>
#include <X11/extensions/XTest.h>

namespace
{
    // a connection of its own: the framework's connection receives the input like a user's
    Display* connection()
    {
        // Opened at the first call, on the display the DISPLAY environment variable names, and
        // shared by all later calls.
        static Display* const display = XOpenDisplay (nullptr);
        return display;
    }

    void send()
    {
        // Xlib buffers requests; XSync flushes them and waits until the server has processed them.
        // False keeps the events already queued.
        XSync (connection(), False);
    }

    void key (const char* keySymbol, bool down)
    {
        const auto code = XKeysymToKeycode (connection(), XStringToKeysym (keySymbol));
        XTestFakeKeyEvent (connection(), code, down ? True : False, CurrentTime);
        send();
    }
}

namespace xinput
{
    void moveTo (juce::Point<int> p)
    {
        XTestFakeMotionEvent (connection(), -1, p.x, p.y, CurrentTime);
        send();
    }

    void buttonDown()
    {
        XTestFakeButtonEvent (connection(), 1, True, CurrentTime);
        send();
    }

    void buttonUp()
    {
        XTestFakeButtonEvent (connection(), 1, False, CurrentTime);
        send();
    }

    void keyDown (const char* keySymbol) { key (keySymbol, true); }
    void keyUp (const char* keySymbol) { key (keySymbol, false); }

    void clickAt (juce::Point<int> p)
    {
        moveTo (p);
        buttonDown();
        buttonUp();
    }

    void dragFromTo (juce::Point<int> from, juce::Point<int> to)
    {
        moveTo (from);
        buttonDown();

        // From (0, 0) to (100, 40) this visits (25, 10), (50, 20), (75, 30) and (100, 40); the
        // last step lands exactly on the target.
        for (int step = 1; step <= 4; ++step)
            moveTo (from + (to - from) * step / 4);

        buttonUp();
    }

    void typeKey (const char* keySymbol, std::initializer_list<const char*> modifiers)
    {
        for (auto* m : modifiers)
            keyDown (m);

        keyDown (keySymbol);
        keyUp (keySymbol);

        for (auto* m : modifiers)
            keyUp (m);
    }

    void typeText (const char* text)
    {
        for (const auto* c = text; *c != 0; ++c)
        {
            // The <cctype> functions are undefined for negative values, which a plain char may
            // hold.
            const auto ch = (unsigned char) *c;

            if (std::isdigit (ch) || std::islower (ch))
                typeKey (std::string (1, (char) ch).c_str());
            else if (std::isupper (ch))
                typeKey (std::string (1, (char) std::tolower (ch)).c_str(), { "Shift_L" });
            else if (ch == ',')
                typeKey ("comma");
            else if (ch == '.')
                typeKey ("period");
            else if (ch == ' ')
                typeKey ("space");
            else if (ch == '-')
                typeKey ("minus");
            else if (ch == '%')
                typeKey ("5", { "Shift_L" });
        }
    }
}
