#pragma once

/** Whether the display tells the framework of its vertical blank. On Windows the
    framework hands a window's repaints to the system only on the display's vertical
    blank, which it waits for through DXGI; where that wait is not implemented (Wine 8
    answers E_NOTIMPL), a window is painted only when the system asks for it, never for
    the framework's own repaints. On Linux repaints do not wait for it: always true. */
bool displayReportsVerticalBlank();
