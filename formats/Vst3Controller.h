#pragma once

// The VST3 plugin's edit controller as hosts see it (Vst3Entry.cpp makes every one the
// factory creates pass through here).

namespace Steinberg
{
    class FUnknown;
}

namespace zirod
{
    /** Wraps the framework's edit controller, taking over the one reference given, so
        that its emulated MIDI controller parameters (16 channels of 130, which carry the
        pitch wheel from a host) are flagged hidden: a host lists only the instrument's
        own parameters and Bypass, and still maps the pitch wheel to its parameter.
        Returns the wrapper with one reference, or null when the controller lacks an
        interface the wrapper passes calls on to. */
    Steinberg::FUnknown* withHiddenMidiControllerParameters (Steinberg::FUnknown* frameworkController);
}
