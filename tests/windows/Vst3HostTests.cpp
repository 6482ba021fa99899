// Loads the built VST3 bundle through the framework's VST3 hosting, as a Windows DAW
// would, and checks what a producer meets first: the plugin is found as an instrument,
// its 22 parameters read their default texts, a note sounds, the state survives a
// round trip into a second instance, and the editor opens at its design size.
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace
{
    juce::String bundlePath;

    // The plugin's parameters come first, in host order, with the texts they show after
    // loading. VST3 hosts know them by number, so the test knows them by name. (After
    // them the framework's wrapper adds its own: the MIDI controllers and pitch wheel,
    // which VST3 sends as parameters, and a bypass.)
    const struct
    {
        const char* name;
        const char* text;
    } kDefaults[] = {
        { "Rauschen", "Weiß" },
        { "Spiel", "Einmalig" },
        { "Filter", "Tiefpass" },
        { "Länge", "1 Takt" },
        { "Tempo ohne DAW", "120.0 BPM" },
        { "Ziel", "Oktaven" },
        { "Richtung", "Hoch" },
        { "Oktaven", "2 Okt" },
        { "Zielton", "C6" },
        { "Ton", "55 %" },
        { "Rauheit", "30 %" },
        { "Cutoff", "900 Hz" },
        { "Resonanz", "25 %" },
        { "Mitlauf", "100 %" },
        { "Kurve", "Spät 30 %" },
        { "Kurvenart", "Regler" },
        { "Anschwellen", "70 %" },
        { "Wirbel", "20 %" },
        { "Breite", "60 %" },
        { "Ausklang", "400 ms" },
        { "Hall", "30 %" },
        { "Lautstärke", "0.0 dB" },
    };

    constexpr double kRate = 48000.0;
    constexpr int kBlock = 512;

    struct Host
    {
        juce::VST3PluginFormat format;
        std::unique_ptr<juce::AudioPluginInstance> plugin;

        Host()
        {
            juce::OwnedArray<juce::PluginDescription> found;
            format.findAllTypesForFile (found, bundlePath);
            if (found.size() != 1)
                return;

            juce::String error;
            plugin = format.createInstanceFromDescription (*found[0], kRate, kBlock, error);
        }

        /** Plays the blocks and returns the largest absolute sample; false in `finite`
            when any sample was not a number or infinite. */
        float play (juce::MidiBuffer& firstBlockMidi, int blocks, bool& finite)
        {
            juce::AudioBuffer<float> buffer (2, kBlock);
            float peak = 0.0f;
            finite = true;

            for (int b = 0; b < blocks; ++b)
            {
                buffer.clear();
                juce::MidiBuffer midi;
                if (b == 0)
                    midi = firstBlockMidi;

                plugin->processBlock (buffer, midi);

                for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                    for (int i = 0; i < kBlock; ++i)
                    {
                        const auto s = buffer.getSample (ch, i);
                        finite = finite && std::isfinite (s);
                        peak = std::max (peak, std::abs (s));
                    }
            }
            return peak;
        }

        juce::AudioProcessorParameter* parameter (const char* name) const
        {
            for (auto* p : plugin->getParameters())
                if (p->getName (100) == juce::String::fromUTF8 (name))
                    return p;
            return nullptr;
        }
    };
}

TEST (Vst3Host, FindsTheBundleAsAnInstrument)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath);

    ASSERT_EQ (found.size(), 1) << bundlePath;
    EXPECT_EQ (found[0]->name, "Yon's Zirod");
    EXPECT_EQ (found[0]->manufacturerName, "Tarn Zaze");
    EXPECT_EQ (found[0]->version, "1.0.1");
    EXPECT_TRUE (found[0]->isInstrument);
    EXPECT_EQ (found[0]->numInputChannels, 0);
    EXPECT_EQ (found[0]->numOutputChannels, 2);
}

TEST (Vst3Host, TwentyTwoParametersWithTheirDefaultTexts)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);

    const auto& params = host.plugin->getParameters();
    const int ours = (int) std::size (kDefaults);
    ASSERT_GE (params.size(), ours);

    for (int i = 0; i < ours; ++i)
    {
        SCOPED_TRACE (kDefaults[i].name);
        EXPECT_EQ (params[i]->getName (100), juce::String::fromUTF8 (kDefaults[i].name));
        EXPECT_EQ (params[i]->getCurrentValueAsText(), juce::String::fromUTF8 (kDefaults[i].text));
        EXPECT_TRUE (params[i]->isAutomatable());
    }

    // the wrapper's own come after ours and none of them carries one of our names
    for (int i = ours; i < params.size(); ++i)
        for (const auto& row : kDefaults)
            EXPECT_NE (params[i]->getName (100), juce::String::fromUTF8 (row.name)) << i;
}

TEST (Vst3Host, ANotePlaysFiniteSoundWithinFullScale)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    host.plugin->setPlayConfigDetails (0, 2, kRate, kBlock);
    host.plugin->prepareToPlay (kRate, kBlock);

    juce::MidiBuffer silence;
    bool finite = false;
    EXPECT_EQ (host.play (silence, 4, finite), 0.0f);

    juce::MidiBuffer note;
    note.addEvent (juce::MidiMessage::noteOn (1, 60, 1.0f), 0);
    const auto peak = host.play (note, 100, finite);   // about a second

    EXPECT_TRUE (finite);
    EXPECT_GT (peak, 0.01f);
    EXPECT_LE (peak, 1.0f);
    host.plugin->releaseResources();
}

TEST (Vst3Host, StateRoundTripsIntoASecondInstance)
{
    Host first;
    ASSERT_NE (first.plugin, nullptr);

    auto* cutoff = first.parameter ("Cutoff");
    auto* noise = first.parameter ("Rauschen");
    ASSERT_NE (cutoff, nullptr);
    ASSERT_NE (noise, nullptr);
    cutoff->setValueNotifyingHost (0.75f);
    noise->setValueNotifyingHost (1.0f);
    const auto cutoffText = cutoff->getCurrentValueAsText();
    ASSERT_NE (cutoffText, "900 Hz");
    EXPECT_EQ (noise->getCurrentValueAsText(), "Samt");

    juce::MemoryBlock state;
    first.plugin->getStateInformation (state);
    ASSERT_GT (state.getSize(), 0u);

    Host second;
    ASSERT_NE (second.plugin, nullptr);
    second.plugin->setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_EQ (second.parameter ("Cutoff")->getCurrentValueAsText(), cutoffText);
    EXPECT_EQ (second.parameter ("Rauschen")->getCurrentValueAsText(), "Samt");

    juce::MemoryBlock again;
    second.plugin->getStateInformation (again);
    EXPECT_EQ (again, state);
}

TEST (Vst3Host, TheEditorOpensAtItsDesignSize)
{
    Host host;
    ASSERT_NE (host.plugin, nullptr);
    ASSERT_TRUE (host.plugin->hasEditor());

    std::unique_ptr<juce::AudioProcessorEditor> editor (host.plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 980);
    EXPECT_EQ (editor->getHeight(), 680);

    // on a window of its own, as a DAW shows it; the plugin's view attaches to it
    juce::DocumentWindow window ("Yon's Zirod", juce::Colours::black, 0);
    window.setContentNonOwned (editor.get(), true);
    window.setVisible (true);
    EXPECT_TRUE (editor->isShowing());
    EXPECT_EQ (window.getContentComponent()->getWidth(), 980);

    window.clearContentComponent();
    editor.reset();
}

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI framework;

    if (argc != 2)
    {
        std::fprintf (stderr, "usage: vst3_host_tests PATH-OF-THE-VST3-BUNDLE\n");
        return 2;
    }

    bundlePath = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1])).getFullPathName();
    return RUN_ALL_TESTS();
}
