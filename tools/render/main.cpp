#include "Render.h"

#include <juce_events/juce_events.h>

#include <iostream>
#include <unistd.h>

int main (int argc, char* argv[])
{
    // the parameter tree runs on the framework's message machinery
    juce::ScopedJuceInitialiser_GUI framework;

    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    return zirod::runRenderCommand (args, std::cout, std::cerr, isatty (STDERR_FILENO) != 0);
}
