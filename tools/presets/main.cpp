// zirod-presets: checks the factory library's sources and writes the preset files that
// the build delivers, with the instrument's own state code:
//
//   zirod-presets OUT_DIR LV2_PLUGIN_URI SOURCE.xml...
//
//   OUT_DIR/state/<group>/<name>.zirod          state blocks ("Gespeicherten Zustand laden …")
//   OUT_DIR/vst3/<group>/<name>.vstpreset       VST3 preset files
//   OUT_DIR/lv2/presets.ttl, manifest-presets.ttl   the LV2 bundle's presets
//
// A source that is malformed, names an unknown parameter or gives a value out of range,
// or a group whose files are not numbered one after another, stops it with a message
// naming the file or the preset, and the build fails.

#include "FactoryPreset.h"
#include "Lv2Presets.h"
#include "PluginProcessor.h"
#include "Vst3PresetFile.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <iostream>

namespace
{
    bool writeFile (const juce::File& file, const void* data, size_t size)
    {
        return file.getParentDirectory().createDirectory() && file.replaceWithData (data, size);
    }

    bool writeFile (const juce::File& file, const juce::String& text)
    {
        return writeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    /** A name or group becomes one file or folder name. */
    bool usableAsFileName (const juce::String& name)
    {
        return name == juce::File::createLegalFileName (name) && ! name.startsWithChar ('.');
    }

    /** After loading, the instrument must hold what the source says. */
    juce::String compareLoaded (const zirod::FactoryPreset& preset, ZereRiserProcessor& processor)
    {
        for (auto* parameter : processor.getParameters())
        {
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            {
                const float loaded = ranged->convertFrom0to1 (ranged->getValue());
                const float given = preset.valueOf (ranged->getParameterID());

                if (std::abs (loaded - given) > 1.0e-3f * std::max (1.0f, std::abs (given)))
                    return "preset '" + preset.name + "': '" + ranged->getParameterID() + "' loads as "
                        + juce::String (loaded) + ", not " + juce::String (given);
            }
        }

        return {};
    }
}

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI framework;   // the parameter tree needs the message machinery

    if (argc < 4)
    {
        std::cerr << "usage: zirod-presets OUT_DIR LV2_PLUGIN_URI SOURCE.xml...\n";
        return 2;
    }

    const juce::File out (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[1])));
    const auto pluginUri = juce::String::fromUTF8 (argv[2]);

    ZereRiserProcessor processor;
    std::vector<zirod::FactoryPreset> presets;
    juce::StringArray problems, names, slugs;

    for (int i = 3; i < argc; ++i)
    {
        const juce::File source (juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (argv[i])));
        juce::MemoryBlock bytes;

        if (! source.loadFileAsData (bytes))
        {
            problems.add (source.getFullPathName() + ": cannot read it");
            continue;
        }

        auto reading = zirod::readPresetSource (juce::String::fromUTF8 ((const char*) bytes.getData(), (int) bytes.getSize()),
                                                source.getFileName());

        if (! reading.ok())
        {
            problems.add (reading.error);
            continue;
        }

        const auto& preset = reading.preset;
        auto problem = zirod::checkPreset (preset, processor);

        if (problem.isEmpty() && (! usableAsFileName (preset.name) || ! usableAsFileName (preset.group)))
            problem = "preset '" + preset.name + "': its name and group must be usable as file names";

        if (problem.isEmpty() && names.contains (preset.name, true))
            problem = "a second preset named '" + preset.name + "'";

        if (problem.isEmpty() && (slugs.contains (preset.slug) || ! preset.slug.containsOnly ("abcdefghijklmnopqrstuvwxyz0123456789-")))
            problem = "the file name must be NN-slug.xml with a slug of its own in a-z, 0-9 and '-'";

        if (problem.isNotEmpty())
        {
            problems.add (source.getFileName() + ": " + problem);
            continue;
        }

        names.add (preset.name);
        slugs.add (preset.slug);
        presets.push_back (preset);
    }

    // hosts and menus list the presets in file order under their group's heading: a group
    // whose files are not numbered one after another would appear twice
    juce::StringArray groupsSeen;

    for (const auto& preset : presets)
    {
        if (! groupsSeen.isEmpty() && groupsSeen[groupsSeen.size() - 1] == preset.group)
            continue;

        if (groupsSeen.contains (preset.group))
            problems.add ("preset '" + preset.name + "': the presets of the group '" + preset.group
                          + "' must follow one another in the file numbering");

        groupsSeen.add (preset.group);
    }

    if (! problems.isEmpty())
    {
        for (const auto& problem : problems)
            std::cerr << "zirod-presets: " << problem << "\n";

        return 1;
    }

    // a renamed or removed preset leaves no file behind
    for (const auto* folder : { "state", "vst3", "lv2" })
        out.getChildFile (folder).deleteRecursively();

    std::vector<zirod::Lv2Preset> lv2;

    for (const auto& preset : presets)
    {
        // the state exactly as the instrument saves it once the preset is loaded
        if (const auto refusal = zirod::applyPreset (preset, processor); refusal.isNotEmpty())
        {
            std::cerr << "zirod-presets: preset '" << preset.name << "': the state reader refuses it: " << refusal << "\n";
            return 1;
        }

        if (const auto problem = compareLoaded (preset, processor); problem.isNotEmpty())
        {
            std::cerr << "zirod-presets: " << problem << "\n";
            return 1;
        }

        juce::MemoryBlock state;
        processor.getStateInformation (state);

        const auto vst3 = zirod::vst3PresetFile (state, { preset.name, preset.group });

        if (vst3.isEmpty()
            || ! writeFile (out.getChildFile ("state/" + preset.stateFilePath()), state.getData(), state.getSize())
            || ! writeFile (out.getChildFile ("vst3/" + preset.group + "/" + preset.name + ".vstpreset"),
                            vst3.getData(), vst3.getSize()))
        {
            std::cerr << "zirod-presets: cannot write the files of '" << preset.name << "' under " << out.getFullPathName() << "\n";
            return 1;
        }

        lv2.push_back ({ preset.slug, preset.name, preset.group, preset.description, state.toBase64Encoding() });
    }

    const auto turtle = zirod::lv2PresetTurtle (pluginUri, lv2);

    if (! writeFile (out.getChildFile ("lv2/presets.ttl"), turtle.presetsFile)
        || ! writeFile (out.getChildFile ("lv2/manifest-presets.ttl"), turtle.manifestEntries))
    {
        std::cerr << "zirod-presets: cannot write the LV2 presets under " << out.getFullPathName() << "\n";
        return 1;
    }

    std::cout << "zirod-presets: " << presets.size() << " presets written to " << out.getFullPathName() << "\n";
    return 0;
}
