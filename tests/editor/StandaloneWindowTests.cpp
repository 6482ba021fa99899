#include "EditorAccess.h"
#include "ShownTexts.h"
#include "XErrors.h"

#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

#include <gtest/gtest.h>

#include <memory>

// The framework's own standalone window, as the app opens it, with the instrument inside:
// its Options menu and its audio and MIDI settings, as a producer meets them.
namespace
{
    juce::StringArray textsOf (juce::Component& c)
    {
        juce::StringArray texts;
        collectTexts (c, texts, true);
        texts.removeEmptyStrings();
        return texts;
    }
}

TEST (StandaloneWindow, OptionsMenuAndSettingsSpeakGerman)
{
    ignoreXErrorsAsTheAppDoes();

    juce::PropertySet settings;   // in memory: nothing is written

    auto window = std::make_unique<juce::StandaloneFilterWindow> ("Yon's Zirod", juce::Colours::black,
                                                                  &settings, false);
    window->setVisible (true);
    ASSERT_TRUE (pumpUntil ([&] { return window->isShowing(); }));

    // the button beside the title
    const auto titleBar = textsOf (*window);
    EXPECT_TRUE (titleBar.contains ("Optionen")) << titleBar.joinIntoString (" | ");
    EXPECT_FALSE (titleBar.contains ("Options"));

    juce::Button* optionsButton = nullptr;

    for (auto* child : window->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            optionsButton = b;

    ASSERT_NE (optionsButton, nullptr);
    // the menu opens in a window of its own
    auto& desktop = juce::Desktop::getInstance();
    const auto otherWindows = [&]
    {
        int count = 0;

        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (desktop.getComponent (i) != window.get() && desktop.getComponent (i)->isShowing())
                ++count;

        return count;
    };

    optionsButton->triggerClick();
    ASSERT_TRUE (pumpUntil ([&] { return otherWindows() > 0; }));

    // the menu's window holds one component per item
    juce::StringArray menu;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (desktop.getComponent (i) != window.get())
            menu.addArray (textsOf (*desktop.getComponent (i)));

    for (const char* item : { "Audio-/MIDI-Einstellungen …", "Zustand speichern …",
                              "Gespeicherten Zustand laden …", "Auf Grundeinstellung zurücksetzen" })
        EXPECT_TRUE (menu.contains (juce::String::fromUTF8 (item))) << item << " in " << menu.joinIntoString (" | ");

    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE (pumpUntil ([&] { return otherWindows() == 0; }));

    // the audio and MIDI settings
    window->pluginHolder->showAudioSettingsDialog();
    ASSERT_TRUE (pumpUntil ([] { return shownOnDesktop<juce::DialogWindow>() != nullptr; }));
    auto* dialog = shownOnDesktop<juce::DialogWindow>();
    EXPECT_EQ (dialog->getName(), "Audio-/MIDI-Einstellungen");

    const auto panel = textsOf (*dialog);
    EXPECT_TRUE (panel.contains (juce::String::fromUTF8 ("Aktive MIDI-Eingänge:"))) << panel.joinIntoString (" | ");

    for (const char* english : { "Output:", "Device:", "Test", "<< none >>", "Active MIDI inputs:",
                                 "Sample rate:", "Audio buffer size:" })
        EXPECT_FALSE (panel.contains (english)) << english << " in " << panel.joinIntoString (" | ");

    delete dialog;
    window = nullptr;
}
