#pragma once

#include <juce_core/juce_core.h>

namespace zirod
{

    /** What a .vstpreset file says about its preset, for hosts' preset browsers. */
    struct Vst3PresetInfo
    {
        juce::String name;
        juce::String category;   // the library's group
    };

    /** A VST3 preset file (the SDK's PresetFile format) that gives the plugin's component
    the state block, with the preset's meta information, for the component class
    the framework's VST3 wrapper registers for this plugin. */
    juce::MemoryBlock vst3PresetFile (const juce::MemoryBlock& componentState, const Vst3PresetInfo& info);

}   // namespace zirod
