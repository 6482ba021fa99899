#pragma once

/** Lets the X server's complaints pass, as the framework does in a standalone app.

    A test program is no standalone app, so the framework leaves Xlib's default error
    handler in place, which ends the process. Without a window manager some window
    properties name atoms nobody has made yet, and showing a popup window then fails
    that way. Call before a test opens a window of its own (a popup menu). */
void installLenientXErrorHandler();
