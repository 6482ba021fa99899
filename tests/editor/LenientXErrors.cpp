/*
 * Replaces Xlib's process-wide error handler with one that ignores every error.
 */
#include "LenientXErrors.h"

#include <X11/Xlib.h>

namespace
{
    int ignoreError (Display*, XErrorEvent*)
    {
        return 0;
    }
}

void installLenientXErrorHandler()
{
    XSetErrorHandler (ignoreError);
}
