#pragma once

/** Lets X protocol errors pass as the framework's own applications do, so that a test
    can open a real window on an X server without a window manager. Does nothing on Windows. */
void ignoreXErrorsAsTheAppDoes();
