#pragma once

#include "plugin/HostedPlugin.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

/** The built VST3 in the project's own host, prepared as a DAW prepares it; the
    benchmark is skipped with the reason when it does not load. The bundle is the build
    tree's, or the one ZIROD_VST3_BUNDLE names. */
inline bool loadBuiltVst3 (HostedPlugin& plugin, double rate, int block, benchmark::State& state)
{
    const char* named = std::getenv ("ZIROD_VST3_BUNDLE");
    const juce::File bundle (named != nullptr ? juce::String::fromUTF8 (named) : juce::String::fromUTF8 (ZIROD_VST3_BUNDLE));

    if (const auto error = plugin.load (HostedPlugin::Format::vst3, bundle, rate, block); error.isNotEmpty())
    {
        state.SkipWithError (error.toRawUTF8());
        return false;
    }

    return true;
}

/** Sets one of the instrument's parameters to the value its text names, as a host's
    parameter list does; false when the plugin does not take the text. */
inline bool setByText (HostedPlugin& plugin, const char* nameUtf8, const char* textUtf8)
{
    auto* p = plugin.parameter (juce::String::fromUTF8 (nameUtf8));

    if (p == nullptr)
        return false;

    const auto text = juce::String::fromUTF8 (textUtf8);
    p->setValue (p->getValueForText (text));
    return p->getCurrentValueAsText() == text;
}
