#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace zirod
{

    /** Largest settings file the standalone app reads: the state in it is at most 16 MB,
    which its Base64 form makes about 22 MB. */
    constexpr juce::int64 kMaxSettingsFileBytes = 64 * 1024 * 1024;

    /** Where the standalone app keeps its settings: the framework's default file,
    "~/.config/Yon's Zirod.settings" on Linux, in its XML form. */
    juce::PropertiesFile::Options standaloneSettingsOptions();

    /** Whether the standalone app's settings file may reach the framework, and what of a
    file that may not can still be given back to the user. */
    struct StandaloneSettingsCheck
    {
        juce::String refusal;   // why the framework may not read the file; empty when it may
        bool stateRefused = false;   // the refusal is the saved state itself (a foreign or later one)
        juce::MemoryBlock savedState;   // a refused file's saved state that the instrument still reads

        bool refused() const { return refusal.isNotEmpty(); }
    };

    /** Checks the standalone app's settings file before the framework reads it. The framework
    reads the file with its own XML parser (recursive: deep nesting crashes it), parses
    every value that begins with a tag again as XML (the device setup, "audioSetup"), and
    decodes the saved state "filterState" trusting its byte count; a state the instrument
    refuses would be lost without a word, the defaults saved over it on closing.

    A missing or empty file may be read (the app starts afresh). Otherwise it must be a
    regular file of at most kMaxSettingsFileBytes, well-formed XML with the root
    <PROPERTIES> read under the same rules as a saved state (expat, strict UTF-8, no
    document type, processing instruction or foreign entity, the same nesting limit),
    every value that begins with a tag must pass the same reader, and a "filterState"
    must be a Base64 text whose byte count the framework can take, holding a state the
    instrument's reader accepts.

    A refused file whose "filterState" was read whole and is such a state (a file cut off
    after it while being written, a damaged device setup) gives that state back in
    savedState. parameterIds are the instrument's parameters, whose values in the state
    are its own content. */
    StandaloneSettingsCheck checkStandaloneSettings (const juce::File& file, const juce::StringArray& parameterIds);

}   // namespace zirod
