#include "StandaloneWindow.h"

#include "StateFile.h"

#include <iostream>

namespace zirod
{

namespace
{
    enum MenuItem { audioSettings = 1, saveState, loadState, resetState };

    juce::String germanReason (const FileReading& reading)
    {
        using Refusal = FileReading::Refusal;
        const auto german = [] (const char* text) { return juce::String::fromUTF8 (text); };

        switch (reading.refusal)
        {
            case Refusal::missing:    return german ("Es gibt sie nicht.");
            case Refusal::folder:     return german ("Sie ist ein Ordner, keine Datei.");
            case Refusal::notAFile:   return german ("Sie ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe "
                                                     "oder ein Socket, aus dem ohne Ende gelesen werden könnte.");
            case Refusal::tooLarge:   return german ("Sie ist größer als ") + juce::String (kMaxStateBytes / (1024 * 1024))
                                           + german (" MB; so groß ist kein gespeicherter Zustand.");
            case Refusal::unreadable: return german ("Sie lässt sich nicht lesen (fehlt die Berechtigung?).");
            case Refusal::none:       break;
        }

        return {};
    }
}

void StandaloneWindow::buttonClicked (juce::Button*)
{
    // the framework's menu, item for item
    juce::PopupMenu menu;
    menu.addItem (audioSettings, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, TRANS ("Save current state..."));
    menu.addItem (loadState, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));

    menu.showMenuAsync (juce::PopupMenu::Options(), [safe = juce::Component::SafePointer<StandaloneWindow> (this)] (int result)
    {
        if (safe == nullptr || result == 0)
            return;

        if (result == loadState)
            safe->askUserToLoadState();
        else
            safe->handleMenuResult (result);
    });
}

void StandaloneWindow::askUserToLoadState()
{
    auto& holder = *pluginHolder;
    holder.stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), holder.getLastFile());

    // the chooser belongs to the holder: gone with it, it calls nothing back
    holder.stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                          [this, &holder] (const juce::FileChooser& chooser)
    {
        const auto file = chooser.getResult();

        if (file == juce::File())
            return;

        holder.setLastFile (chooser);
        const auto reading = readStateFile (file);

        if (! reading.accepted())
        {
            std::cerr << file.getFullPathName() << " was not loaded: " << reading.reason << std::endl;
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    TRANS ("Error whilst loading"),
                                                    juce::String::fromUTF8 ("Die gewählte Datei\n") + file.getFullPathName()
                                                        + juce::String::fromUTF8 ("\nwurde nicht geladen. ") + germanReason (reading)
                                                        + juce::String::fromUTF8 ("\n\nDer Klang bleibt, wie er war."),
                                                    {}, this);
            return;
        }

        // the editor tells the user when the processor refuses what the file holds
        holder.processor->setStateInformation (reading.bytes.getData(), (int) reading.bytes.getSize());
    });
}

} // namespace zirod
