// The standalone app: the framework's plugin window and device settings, started only
// once its settings file has been found fit to read. The framework reads that file with
// its own XML parser and decodes the saved state in it trusting its byte count, so a
// damaged file could hang or crash the app at every start; such a file is moved aside
// (kept, for the user to look at or send in) and the app starts with its defaults.

#include "StandaloneSettings.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// the window's header defines a menu callback that only the framework's own app uses
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wunused-function")
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <iostream>

namespace
{
    /** Moves a settings file the framework must not read aside, to a free name beside it
        ("Yon's Zirod.settings.damaged", then "... (2)", ...); returns where it went, or
        the file itself where it could not be moved (it is then left out of the way by
        starting without settings). */
    juce::File moveAside (const juce::File& settings)
    {
        const auto aside = settings.getSiblingFile (settings.getFileName() + ".damaged")
                                   .getNonexistentSibling (true);
        return settings.moveFileTo (aside) ? aside : settings;
    }

    class ZirodStandaloneApp final : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override    { return juce::String::fromUTF8 (JucePlugin_Name); }
        const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override          { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            const auto options = zirod::standaloneSettingsOptions();
            const auto file = options.getDefaultFile();
            const auto refusal = zirod::refusalOfStandaloneSettings (file);
            bool useSettings = true;

            if (refusal.isNotEmpty())
            {
                movedTo = moveAside (file);
                useSettings = movedTo != file;
                std::cerr << file.getFullPathName() << " is damaged (" << refusal << "); "
                          << (useSettings ? "moved to " + movedTo.getFullPathName() : juce::String ("left unread"))
                          << ", starting with the default settings" << std::endl;
            }

            properties.setStorageParameters (options);

            // a file that could not be moved is not read at all: the app then runs without
            // a settings file and saves nothing over the damaged one
            window = std::make_unique<juce::StandaloneFilterWindow> (
                getApplicationName(),
                juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                useSettings ? properties.getUserSettings() : nullptr,
                false);
            window->setVisible (true);

            if (refusal.isNotEmpty())
                tellTheUser (file);
        }

        void shutdown() override
        {
            window = nullptr;
            properties.saveIfNeeded();
        }

        void systemRequestedQuit() override
        {
            if (window != nullptr)
                window->pluginHolder->savePluginState();

            // an open dialog is closed first; the request comes round again once it has gone
            if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            {
                juce::Timer::callAfterDelay (100, []
                {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
                return;
            }

            quit();
        }

    private:
        juce::ApplicationProperties properties;
        std::unique_ptr<juce::StandaloneFilterWindow> window;
        juce::File movedTo;

        void tellTheUser (const juce::File& file) const
        {
            auto message = juce::String::fromUTF8 ("Die gespeicherten Einstellungen in\n")
                         + file.getFullPathName()
                         + juce::String::fromUTF8 ("\nwaren beschädigt und wurden nicht geladen. ");

            if (movedTo != file)
                message << juce::String::fromUTF8 ("Die Datei liegt jetzt unter\n") << movedTo.getFullPathName()
                        << juce::String::fromUTF8 ("\nYon's Zirod startet mit den Grundeinstellungen.");
            else
                message << juce::String::fromUTF8 ("Yon's Zirod startet mit den Grundeinstellungen "
                                                   "und speichert in dieser Sitzung nichts.");

            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    juce::String::fromUTF8 ("Einstellungen beschädigt"),
                                                    message, "OK", window.get());
        }
    };
}

START_JUCE_APPLICATION (ZirodStandaloneApp)
