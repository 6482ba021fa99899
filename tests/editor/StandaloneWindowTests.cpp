#include "EditorAccess.h"
#include "ShownTexts.h"
#include "XErrors.h"

#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "StandaloneWindow.h"

#include <gtest/gtest.h>

#include <memory>

// The app's window, the framework's with our Options menu, as the app opens it with the
// instrument inside: the menu with the factory presets, the title that names what is
// loaded, and the audio and MIDI settings, as a producer meets them.
namespace
{
    juce::StringArray textsOf (juce::Component& c)
    {
        juce::StringArray texts;
        collectTexts (c, texts, true);
        texts.removeEmptyStrings();
        return texts;
    }

    /** A folder for the user's presets that is gone after the test. */
    struct ScratchFolder
    {
        juce::TemporaryFile file;
        juce::File presets = file.getFile().getChildFile ("presets");

        ~ScratchFolder() { file.getFile().deleteRecursively(); }
    };

    /** The app's window, on settings kept in memory (nothing is written). */
    std::unique_ptr<zirod::StandaloneWindow> openWindow (juce::PropertySet& settings, const juce::File& presets)
    {
        auto window = std::make_unique<zirod::StandaloneWindow> ("Yon's Zirod", &settings, zirod::factoryPresets(), presets);
        window->setVisible (true);
        return window;
    }

    ZereRiserProcessor& processorOf (zirod::StandaloneWindow& window)
    {
        return *dynamic_cast<ZereRiserProcessor*> (window.getAudioProcessor());
    }
}

TEST (StandaloneWindow, OptionsMenuAndSettingsSpeakGerman)
{
    ignoreXErrorsAsTheAppDoes();

    juce::PropertySet settings;   // in memory: nothing is written
    ScratchFolder folder;

    auto window = openWindow (settings, folder.presets);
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
    const auto otherWindows = [&] {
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

    for (const char* item : { "Audio-/MIDI-Einstellungen …", "Werkspresets", "Zustand speichern …",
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

TEST (StandaloneWindow, OptionsMenuOffersTheFactoryPresetsByGroup)
{
    ignoreXErrorsAsTheAppDoes();

    juce::PropertySet settings;
    ScratchFolder folder;
    auto window = openWindow (settings, folder.presets);

    // the library as the build compiled it in, its groups in the order of their first preset
    const auto& library = zirod::factoryPresets();
    juce::StringArray groups, shownGroups;
    std::vector<juce::StringArray> namesByGroup, shownNames;

    for (const auto& preset : library)
    {
        if (groups.addIfNotAlreadyThere (preset.group))
            namesByGroup.emplace_back();

        namesByGroup[(size_t) groups.indexOf (preset.group)].add (preset.name);
    }

    const auto menu = window->optionsMenu();

    for (juce::PopupMenu::MenuItemIterator items (menu); items.next();)
    {
        const auto& item = items.getItem();

        if (item.subMenu == nullptr)
            continue;

        shownGroups.add (item.text);
        shownNames.emplace_back();

        for (juce::PopupMenu::MenuItemIterator presets (*item.subMenu); presets.next();)
        {
            const auto& entry = presets.getItem();
            shownNames.back().add (entry.text);

            // each entry loads its preset
            const auto& preset = library[(size_t) (entry.itemID - zirod::StandaloneWindow::kFirstPreset)];
            EXPECT_EQ (preset.name, entry.text);
        }
    }

    EXPECT_EQ (shownGroups, groups);
    EXPECT_TRUE (shownNames == namesByGroup);
}

TEST (StandaloneWindow, TitleNamesTheLoadedPresetAndMarksAChange)
{
    ignoreXErrorsAsTheAppDoes();

    juce::PropertySet settings;
    ScratchFolder folder;
    auto window = openWindow (settings, folder.presets);
    auto& processor = processorOf (*window);
    const auto& library = zirod::factoryPresets();
    const auto dash = juce::String::fromUTF8 (" – ");

    EXPECT_EQ (window->getName(), "Yon's Zirod");

    // a preset from the menu: loaded, named and ticked in its group
    const auto index = library.size() / 2;
    const auto& preset = library[index];
    window->choose (zirod::StandaloneWindow::kFirstPreset + (int) index);
    EXPECT_EQ (window->getName(), "Yon's Zirod" + dash + preset.name);
    EXPECT_NEAR (processor.parameters().plain (zirod::Param::cutoff), preset.valueOf ("cutoff"), 0.5f);

    const auto menu = window->optionsMenu();

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().itemID > 0 || items.getItem().subMenu != nullptr)
            EXPECT_EQ (items.getItem().isTicked, items.getItem().text == preset.name || items.getItem().text == preset.group)
                << items.getItem().text;

    // turning a knob marks the title; turning it back takes the mark away again
    auto& cutoff = processor.parameters().object (zirod::Param::cutoff);
    const auto before = cutoff.getValue();
    cutoff.setValueNotifyingHost (before > 0.5f ? 0.1f : 0.9f);
    EXPECT_TRUE (pumpUntil ([&] { return window->getName() == "Yon's Zirod" + dash + preset.name + " *"; }))
        << window->getName();
    cutoff.setValueNotifyingHost (before);
    EXPECT_TRUE (pumpUntil ([&] { return window->getName() == "Yon's Zirod" + dash + preset.name; }))
        << window->getName();

    // a drawn curve edit marks it too
    auto curve = processor.getCurve();
    curve.bend[0] = 0.25f;
    processor.setCurve (curve);
    EXPECT_TRUE (pumpUntil ([&] { return window->getName().endsWith (" *"); })) << window->getName();

    // saving names the saved file, unchanged
    ASSERT_TRUE (folder.presets.createDirectory());
    const auto saved = folder.presets.getChildFile ("Mein Riser.zirod");
    ASSERT_TRUE (window->saveStateFile (saved));
    EXPECT_EQ (window->getName(), "Yon's Zirod" + dash + "Mein Riser");

    // a file that is no state changes nothing, the title included
    const auto foreign = folder.presets.getChildFile ("Einkaufsliste.zirod");
    ASSERT_TRUE (foreign.replaceWithText ("Milch, Brot"));
    EXPECT_FALSE (window->loadStateFile (foreign));
    EXPECT_EQ (window->getName(), "Yon's Zirod" + dash + "Mein Riser");
    // the editor says so
    ASSERT_TRUE (pumpUntil ([] { return shownOnDesktop<juce::AlertWindow>() != nullptr; }));
    EXPECT_EQ (shownOnDesktop<juce::AlertWindow>()->getName(), ZereRiserEditor::refusedStateTitle());
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    ASSERT_TRUE (pumpUntil ([] { return shownOnDesktop<juce::AlertWindow>() == nullptr; }));

    // another preset, then the saved file again: the file's sound and name come back
    window->choose (zirod::StandaloneWindow::kFirstPreset);
    EXPECT_EQ (window->getName(), "Yon's Zirod" + dash + library.front().name);
    ASSERT_TRUE (window->loadStateFile (saved));
    EXPECT_EQ (window->getName(), "Yon's Zirod" + dash + "Mein Riser");
    EXPECT_EQ (processor.getCurve(), curve);

    // back to the defaults: no name
    window->choose (zirod::StandaloneWindow::resetState);
    EXPECT_EQ (window->getName(), "Yon's Zirod");
}

TEST (StandaloneWindow, ARestoredFactoryPresetIsNamedAtOnce)
{
    ignoreXErrorsAsTheAppDoes();

    // the settings hold the state the app saved at its last close: a factory preset
    const auto& preset = zirod::factoryPresets().back();
    juce::PropertySet settings;
    settings.setValue ("filterState", preset.stateBlock().toBase64Encoding());
    ScratchFolder folder;

    auto window = openWindow (settings, folder.presets);
    EXPECT_EQ (window->getName(), "Yon's Zirod" + juce::String::fromUTF8 (" – ") + preset.name);
}
