#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class ZereRiserProcessor;

namespace zirod
{

    /** One preset of the factory library, read from its source file in presets/library/:

        <PRESET name="…" group="…" description="…">
          <ZERUZIZIR drawnCurve="…"> <PARAM id="…" value="…"/> … </ZERUZIZIR>
        </PRESET>

    The inner element is the state tree exactly as the instrument saves it, so the
    preset reaches every host through the instrument's own state code. */
    struct FactoryPreset
    {
        juce::String name;   // shown in hosts; unique in the library
        juce::String group;   // "Klassisch", "Dunkel", …
        juce::String description;   // one German line
        juce::String slug;   // the source's file name without its number and ".xml"
        juce::ValueTree state;   // the ZERUZIZIR tree

        /** The state as getStateInformation writes it, for setStateInformation. */
        juce::MemoryBlock stateBlock() const;

        /** The plain value the source gives a parameter. */
        float valueOf (const juce::String& parameterId) const;

        /** Where its state file lies in a folder of preset files: "<group>/<name>.zirod". */
        juce::String stateFilePath() const;
    };

    /** The ending of a saved state's file name. */
    inline const char* const kStateFileSuffix = ".zirod";

    /** A source file read into a preset, or the reason it is not one. */
    struct PresetReading
    {
        FactoryPreset preset;
        juce::String error;   // empty when the source is a sound preset

        bool ok() const { return error.isEmpty(); }
    };

    /** Reads one source file's text. It is refused, with a message that names the file,
    when it is not well-formed XML, lacks the name, group or description, holds
    anything but PARAM children with an id and a plain number as value, or names a
    parameter twice. */
    PresetReading readPresetSource (const juce::String& text, const juce::String& fileName);

    /** Checks a preset against the processor's parameters (their IDs, ranges, steps and
    choices): every parameter exactly once, none it does not have, every value inside
    its range and on its step (a choice's index whole), and a drawnCurve in the
    normalised text form the instrument writes. Returns the reason, or an empty string. */
    juce::String checkPreset (const FactoryPreset& preset, ZereRiserProcessor& processor);

    /** Loads the preset into the processor through the instrument's state reader, as a
    saved state loads. Returns the reader's refusal, or an empty string. */
    juce::String applyPreset (const FactoryPreset& preset, ZereRiserProcessor& processor);

    /** The library compiled into this program, in the order of its file names. */
    const std::vector<FactoryPreset>& factoryPresets();

    /** The preset of that name (compared without regard to case), or nullptr. */
    const FactoryPreset* findFactoryPreset (const juce::String& name);

}   // namespace zirod
