#include "RunBenchmarks.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::JUCEApplicationBase* noApplicationObject() { return nullptr; }
}

// The benchmarks through a host run as a host does: an application with windows, whose
// framework sets the display up for one (Xlib's threads, its error handler, which a
// window manager's missing atoms need) only when it knows it runs an application; the
// plugin's framework inside leaves them to its host, as in any DAW.
int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &noApplicationObject;
    juce::ScopedJuceInitialiser_GUI framework;
    juce::Desktop::getInstance().getDisplays();
    return runBenchmarks (argc, argv);
}
