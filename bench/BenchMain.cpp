#include "RunBenchmarks.h"

#include <juce_events/juce_events.h>

// Every benchmark program here starts the framework: the parameter tree needs its
// message manager, and the editor's components its fonts and desktop.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI framework;
    return runBenchmarks (argc, argv);
}
