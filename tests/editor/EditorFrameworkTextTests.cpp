/*
 * Checks that the framework's English texts turn German while a processor exists and turn back
 * when the last one is gone, and that the editor translates the options button and reports a
 * refused state in the standalone only. Translations, the wrapper type for the next processor and
 * the open windows are shared beyond a single test, so each test has to leave them as it found
 * them. Editors are built after their processor and destroyed before it.
 */
#include "EditorAccess.h"
#include "OnScreen.h"
#include "ShownTexts.h"

#include "processor/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
    struct Translation
    {
        const char* english;
        const char* german;
    };

    // what a producer meets first: the standalone's menu and settings, the file dialogs
    const Translation kShown[] = {
        { "Options", "Optionen" },
        { "Audio/MIDI Settings...", "Audio-/MIDI-Einstellungen …" },
        { "Save current state...", "Zustand speichern …" },
        { "Load a saved state...", "Gespeicherten Zustand laden …" },
        { "Reset to default state", "Auf Grundeinstellung zurücksetzen" },
        { "Audio/MIDI Settings", "Audio-/MIDI-Einstellungen" },
        { "Output:", "Ausgang:" },
        { "Active MIDI inputs:", "Aktive MIDI-Eingänge:" },
        { "Test", "Testen" },
        { "none", "keins" },
        { "Sample rate:", "Abtastrate:" },
        { "Audio buffer size:", "Puffergröße:" },
        { "Save current state", "Zustand speichern" },
        { "Load a saved state", "Gespeicherten Zustand laden" },
        { "Error whilst loading", "Fehler beim Laden" },
        { "Open", "Öffnen" },
        { "Cancel", "Abbrechen" },
        { "file:", "Datei:" },
        { "Cut", "Ausschneiden" },
        { "Paste", "Einfügen" },
    };

    // The base class reads the wrapper type during construction, so it is set before new and reset
    // afterwards, or later processors would inherit it. The caller owns the result.
    juce::AudioProcessor* makeProcessor (juce::AudioProcessor::WrapperType type)
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (type);
        auto* p = new ZereRiserProcessor();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        return p;
    }
}

TEST (FrameworkText, TheFrameworksOwnTextsSpeakGermanWhileAnInstrumentLives)
{
    // Without a mapping TRANS returns its key, so this also fails if an earlier test left a
    // processor or a translation behind.
    for (const auto& t : kShown)
        EXPECT_EQ (TRANS (t.english), t.english) << "before any instrument";

    {
        ZereRiserProcessor processor;

        for (const auto& t : kShown)
            EXPECT_EQ (TRANS (t.english), juce::String::fromUTF8 (t.german)) << t.english;

        // the framework's settings panel, as the standalone's dialog holds it
        juce::AudioDeviceManager devices;
        // Asks for no inputs and two outputs. The returned error is not read, so the test does not
        // insist on a working sound device.
        devices.initialise (0, 2, nullptr, false);
        juce::AudioDeviceSelectorComponent selector (devices, 0, 0, 0, 2, true, false, true, false);
        selector.setSize (500, 400);

        juce::StringArray texts;
        collectTexts (selector, texts);
        EXPECT_TRUE (texts.contains (juce::String::fromUTF8 ("Aktive MIDI-Eingänge:"))) << texts.joinIntoString (" | ");
        EXPECT_FALSE (texts.contains ("Active MIDI inputs:"));
        EXPECT_FALSE (texts.contains ("Output:"));
        // The framework puts the brackets around the translated word "none", so an untranslated
        // entry would show up in this form.
        EXPECT_FALSE (texts.contains ("<< none >>"));
    }

    // taken away with the last instrument
    for (const auto& t : kShown)
        EXPECT_EQ (TRANS (t.english), t.english) << "after the last instrument";
}

TEST (FrameworkText, AnApplicationsOwnTranslationsAreLeftAsTheyAre)
{
    // setCurrentMappings takes ownership, so own is not deleted here; the pointer serves to
    // recognise the same object later.
    auto* own = new juce::LocalisedStrings ("language: Français\n\"Cancel\" = \"Annuler\"\n", false);
    juce::LocalisedStrings::setCurrentMappings (own);

    {
        ZereRiserProcessor processor;
        EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), own);
        EXPECT_EQ (TRANS ("Cancel"), "Annuler");
    }

    // The processor's departure must not remove a mapping that it did not install.
    EXPECT_EQ (juce::LocalisedStrings::getCurrentMappings(), own);
    // Deletes own and restores the untranslated state that the test above starts from.
    juce::LocalisedStrings::setCurrentMappings (nullptr);
}

TEST (FrameworkText, TheStandaloneWindowsOptionsButtonSpeaksGerman)
{
    for (const auto type : { juce::AudioProcessor::wrapperType_Standalone, juce::AudioProcessor::wrapperType_VST3 })
    {
        std::unique_ptr<juce::AudioProcessor> processor (makeProcessor (type));

        // the framework's window: its button as it names it, the editor inside
        juce::Component window;
        juce::TextButton options ("Options");
        window.addAndMakeVisible (options);
        ZereRiserEditor editor { static_cast<ZereRiserProcessor&> (*processor) };
        // The editor gets its parent here, and with it a way to the button beside it. The text is
        // read without pumping, so the change has to happen within this call.
        window.addAndMakeVisible (editor);

        EXPECT_EQ (options.getButtonText(),
                   type == juce::AudioProcessor::wrapperType_Standalone ? "Optionen" : "Options");
    }
}

TEST (FrameworkText, TheStandaloneSaysInGermanWhenAFileIsNotAState)
{
    std::unique_ptr<juce::AudioProcessor> processor (makeProcessor (juce::AudioProcessor::wrapperType_Standalone));
    auto& riser = static_cast<ZereRiserProcessor&> (*processor);

    // a state refused before the editor opens (the app's own, at start-up) is not told
    const char junk[] = "not a state";
    riser.setStateInformation (junk, (int) sizeof (junk));

    ZereRiserEditor editor { riser };
    OnScreen onScreen { editor };
    EditorTestAccess::runTimerStep (editor);
    // An absent window proves something only after the message loop has had time to open one.
    pumpMessages (50);
    EXPECT_EQ (shownOnDesktop<juce::AlertWindow>(), nullptr);

    const auto before = riser.apvts.copyState().toXmlString();
    riser.setStateInformation (junk, (int) sizeof (junk));
    ASSERT_TRUE (pumpUntil ([] { return shownOnDesktop<juce::AlertWindow>() != nullptr; }));

    auto* alert = shownOnDesktop<juce::AlertWindow>();
    EXPECT_EQ (alert->getName(), ZereRiserEditor::refusedStateTitle());
    EXPECT_EQ (riser.apvts.copyState().toXmlString(), before);

    // Closing finishes through the message loop, so the next line waits for it; otherwise the
    // alert would still be on the desktop for the next test.
    alert->exitModalState (0);
    EXPECT_TRUE (pumpUntil ([] { return shownOnDesktop<juce::AlertWindow>() == nullptr; }));
}

TEST (FrameworkText, InAHostARefusedStateShowsNoMessage)
{
    std::unique_ptr<juce::AudioProcessor> processor (makeProcessor (juce::AudioProcessor::wrapperType_VST3));
    auto& riser = static_cast<ZereRiserProcessor&> (*processor);
    ZereRiserEditor editor { riser };
    OnScreen onScreen { editor };

    const char junk[] = "not a state";
    riser.setStateInformation (junk, (int) sizeof (junk));
    // Proves that the state really was refused, so the missing alert below is not due to nothing
    // having happened.
    EXPECT_EQ (riser.refusedStates.load(), 1);
    EditorTestAccess::runTimerStep (editor);
    pumpMessages (100);
    EXPECT_EQ (shownOnDesktop<juce::AlertWindow>(), nullptr);
}
