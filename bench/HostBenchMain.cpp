#include <juce_gui_basics/juce_gui_basics.h>

#include <benchmark/benchmark.h>

namespace
{
    juce::JUCEApplicationBase* noApplicationObject() { return nullptr; }
}

// The benchmarks through a host run as a host does: an application with windows, whose
// framework sets the display up for one (Xlib's threads, its error handler, which a
// window manager's missing atoms need) only when it knows it runs an application. The
// plugin's own framework inside does the same for itself, after the host's.
int main (int argc, char** argv)
{
    juce::JUCEApplicationBase::createInstance = &noApplicationObject;
    juce::ScopedJuceInitialiser_GUI framework;
    juce::Desktop::getInstance().getDisplays();

    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
