#include "Render.h"

#include <juce_events/juce_events.h>

#include <iostream>

#if JUCE_WINDOWS
 #include <fcntl.h>
 #include <io.h>
 #include <windows.h>
 #include <shellapi.h>   // after windows.h, whose types it uses
#else
 #include <unistd.h>
#endif

namespace
{
    /** The arguments as the system gives them, in Unicode: Windows hands a program's
        char arguments over in its ANSI code page, which has no room for most names
        (and turns the others' umlauts into other letters), so they are taken from its
        own UTF-16 command line there. */
    juce::StringArray arguments ([[maybe_unused]] int argc, [[maybe_unused]] char* argv[])
    {
        juce::StringArray args;

#if JUCE_WINDOWS
        int count = 0;

        if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
        {
            for (int i = 1; i < count; ++i)
                args.add (juce::String (wide[i]));

            LocalFree (wide);
        }
#else
        for (int i = 1; i < argc; ++i)
            args.add (juce::String::fromUTF8 (argv[i]));
#endif

        return args;
    }

    bool messagesGoToATerminal()
    {
#if JUCE_WINDOWS
        return _isatty (_fileno (stderr)) != 0;
#else
        return isatty (STDERR_FILENO) != 0;
#endif
    }
}

int main (int argc, char* argv[])
{
#if JUCE_WINDOWS
    // every text is written in UTF-8; a console shows it as such, and a WAV sent to
    // standard output passes without line-end translation
    SetConsoleOutputCP (CP_UTF8);
    _setmode (_fileno (stdout), _O_BINARY);
#endif

    // the parameter tree runs on the framework's message machinery
    juce::ScopedJuceInitialiser_GUI framework;

    return zirod::runRenderCommand (arguments (argc, argv), std::cout, std::cerr, messagesGoToATerminal());
}
