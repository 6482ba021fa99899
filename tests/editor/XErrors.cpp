#include "XErrors.h"

#if defined(_WIN32)

// Windows has no X server and no such errors: nothing to let pass, nothing to wake.
void ignoreXErrorsAsTheAppDoes() {}
void wakeWindowEventHandling (unsigned long) {}

#else

 #include <X11/Xlib.h>

namespace
{
    // Without a window manager, a fresh X server has never interned atoms such as
    // _NET_WM_WINDOW_TYPE or _NET_WM_PING; the framework looks them up "if they exist"
    // and sets window properties with the empty atom it gets back. The X server answers
    // BadAtom. A framework application ignores such errors with a handler of its own,
    // installed only when a JUCEApplication runs; a test has none, and Xlib's default
    // handler would end the process.
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

void ignoreXErrorsAsTheAppDoes()
{
    XSetErrorHandler (ignoreError);
}

void wakeWindowEventHandling (unsigned long window)
{
    // one connection for the life of the test program, used from the message thread only
    static Display* const display = XOpenDisplay (nullptr);

    if (display == nullptr || window == 0)
        return;

    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = (Window) window;
    event.xclient.message_type = XInternAtom (display, "ZIROD_TEST_WAKE_UP", False);
    event.xclient.format = 32;
    XSendEvent (display, (Window) window, False, NoEventMask, &event);
    XFlush (display);
}

#endif
