#pragma once

/** Lets X protocol errors pass as the framework's own applications do, so that a test
    can open a real window on an X server without a window manager. */
void ignoreXErrorsAsTheAppDoes();

/** Sends a window an event it ignores, from a connection of the test's own. The framework
    reads its X events when its connection has something to read; while it waits for a
    paint to complete it takes the waiting events into its queue and leaves all but that
    one there, and then nothing wakes it for them (a window's map and expose can wait a
    second or more on a busy machine). This event wakes it, and it handles them all. */
void wakeWindowEventHandling (unsigned long window);
