#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace zirod
{

    /** One preset as an LV2 bundle lists it. */
    struct Lv2Preset
    {
        juce::String slug;   // the last part of its URI
        juce::String label;
        juce::String group;   // its bank
        juce::String description;
        juce::String stateString;   // the state block as the framework's LV2 wrapper stores it
    };

    /** The Turtle of a bundle's presets, in two parts: entries for manifest.ttl that tell a
    host where each preset is, and presets.ttl with labels, banks and states. */
    struct Lv2PresetTurtle
    {
        juce::String manifestEntries;
        juce::String presetsFile;
    };

    /** The framework's LV2 wrapper restores a state from the property <URI:StateString>,
    a string holding the state block in the framework's Base64 form. */
    Lv2PresetTurtle lv2PresetTurtle (const juce::String& pluginUri, const std::vector<Lv2Preset>& presets);

}   // namespace zirod
