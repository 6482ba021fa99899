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

/** Why the standalone app's settings file may not reach the framework, which reads it
    with its own XML parser and decodes the saved state in it trusting its byte count;
    empty when it may (a missing file may: the app starts afresh). The file must be
    well-formed XML with the root <PROPERTIES>, read under the same rules as a saved
    state (expat, strict UTF-8, no document type, processing instruction or foreign
    entity), no larger than kMaxSettingsFileBytes, and its "filterState" must be a Base64
    text whose byte count the framework can take. */
juce::String refusalOfStandaloneSettings (const juce::File& file);

} // namespace zirod
