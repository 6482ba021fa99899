#include "XErrors.h"

#if defined (_WIN32)

// Windows has no X server and no such errors: nothing to let pass.
void ignoreXErrorsAsTheAppDoes() {}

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

#endif
