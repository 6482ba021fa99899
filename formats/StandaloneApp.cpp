// The standalone app: the framework's plugin window and device settings, started only
// once its settings file has been found fit to read. The framework reads that file with
// its own XML parser and decodes the saved state in it trusting its byte count, so a
// damaged file could hang or crash the app at every start, and a state the instrument
// does not read would be replaced by the defaults on closing; such a file is moved aside
// (kept, for the user to look at or send in), the user is told, and the app starts with
// its defaults, or with the saved state where that could still be read whole.

#include "Parameters.h"
#include "StandaloneSettings.h"
#include "StandaloneWindow.h"
#include "UserPresetFolder.h"

#include <clocale>
#include <iostream>

#if JUCE_LINUX || JUCE_BSD
 #include <langinfo.h>
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
    /** X11 takes the window's title in the character set of the C library's locale, which
        stays "C" unless a program asks for the user's: the preset names' umlauts and the
        dash in the title would be dropped from what the taskbar shows. Only the character
        set is taken; numbers are still read and written the C way. */
    void takeAUtf8CharacterSet()
    {
        if (std::setlocale (LC_CTYPE, "") == nullptr || juce::String (nl_langinfo (CODESET)) != "UTF-8")
            std::setlocale (LC_CTYPE, "C.UTF-8");
    }
#else
    void takeAUtf8CharacterSet()
    {}
#endif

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
        const juce::String getApplicationName() override { return juce::String::fromUTF8 (JucePlugin_Name); }
        const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
        bool moreThanOneInstanceAllowed() override { return true; }
        void anotherInstanceStarted (const juce::String&) override {}

        void initialise (const juce::String&) override
        {
            takeAUtf8CharacterSet();

            const auto options = zirod::standaloneSettingsOptions();
            const auto file = options.getDefaultFile();
            const auto check = zirod::checkStandaloneSettings (file, zirod::parameterIds());
            bool useSettings = true;

            if (check.refused())
            {
                movedTo = moveAside (file);
                useSettings = movedTo != file;
                std::cerr << file.getFullPathName() << " is damaged (" << check.refusal << "); "
                          << (useSettings ? "moved to " + movedTo.getFullPathName() : juce::String ("left unread"))
                          << (check.savedState.isEmpty() ? ", starting with the default settings"
                                                         : ", starting with the saved state it still holds")
                          << std::endl;
            }

            properties.setStorageParameters (options);

            // a file that could not be moved is not read at all: the app then runs without
            // a settings file and saves nothing over the damaged one
            window = std::make_unique<zirod::StandaloneWindow> (
                getApplicationName(),
                useSettings ? properties.getUserSettings() : nullptr,
                zirod::factoryPresets(),
                zirod::userPresetFolder());
            window->setVisible (true);

            if (! check.savedState.isEmpty())
            {
                // given back, and into the fresh settings at once rather than on closing
                window->getAudioProcessor()->setStateInformation (check.savedState.getData(), (int) check.savedState.getSize());
                window->pluginHolder->savePluginState();
            }

            if (check.refused())
                tellTheUser (file, check);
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
                juce::Timer::callAfterDelay (100, [] {
                    if (auto* app = juce::JUCEApplicationBase::getInstance())
                        app->systemRequestedQuit();
                });
                return;
            }

            quit();
        }

    private:
        juce::ApplicationProperties properties;
        std::unique_ptr<zirod::StandaloneWindow> window;
        juce::File movedTo;

        void tellTheUser (const juce::File& file, const zirod::StandaloneSettingsCheck& check) const
        {
            auto message = check.stateRefused
                ? juce::String::fromUTF8 ("Der Zustand in den gespeicherten Einstellungen\n") + file.getFullPathName()
                    + juce::String::fromUTF8 ("\nist keiner, den diese Version von Yon's Zirod lesen kann "
                                              "(vielleicht stammt er von einer neueren Version). ")
                : juce::String::fromUTF8 ("Die gespeicherten Einstellungen in\n") + file.getFullPathName()
                    + juce::String::fromUTF8 (check.savedState.isEmpty() ? "\nwaren beschädigt und wurden nicht geladen. "
                                                                         : "\nwaren beschädigt. ");

            if (movedTo != file)
                message << juce::String::fromUTF8 ("Die Datei liegt unverändert unter\n") << movedTo.getFullPathName() << "\n";
            else
                message << juce::String::fromUTF8 ("Die Datei bleibt unverändert; Yon's Zirod speichert in dieser Sitzung nichts. ");

            message << (check.savedState.isEmpty()
                            ? juce::String::fromUTF8 ("Yon's Zirod startet mit den Grundeinstellungen.")
                            : juce::String::fromUTF8 ("Der zuletzt gespeicherte Klang ist wiederhergestellt; "
                                                      "die übrigen Einstellungen beginnen neu."));

            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    juce::String::fromUTF8 (check.stateRefused ? "Gespeicherter Zustand nicht lesbar"
                                                                                               : "Einstellungen beschädigt"),
                                                    message, "OK", window.get());
        }
    };
}

START_JUCE_APPLICATION (ZirodStandaloneApp)
