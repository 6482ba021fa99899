#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

// Every benchmark program here starts the framework: the parameter tree needs its
// message manager, and the editor's components its fonts and desktop.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
