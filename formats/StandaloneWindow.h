#pragma once

#include "FactoryPreset.h"
#include "SoundSnapshot.h"

#include <juce_audio_plugin_client/juce_audio_plugin_client.h>
#include <juce_audio_utils/juce_audio_utils.h>

// the window's header defines a menu callback that only the framework's own app uses
JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wunused-function")
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
JUCE_END_IGNORE_WARNINGS_GCC_LIKE

#include <optional>
#include <vector>

class ZereRiserProcessor;

namespace zirod
{

    /** The standalone app's window: the framework's, with an Options menu that also offers
    the factory presets by group, save and load dialogs that start in the user's own
    presets, and a title that names the preset or file last loaded or saved, with a
    trailing " *" while the sound differs from it. */
    class StandaloneWindow final : public juce::StandaloneFilterWindow,
                                   private juce::Timer
    {
    public:
        /** The menu's entries; a factory preset's is kFirstPreset plus its place in the library. */
        enum MenuItem
        {
            audioSettings = 1,
            saveState,
            loadState,
            resetState,
            kFirstPreset = 1000
        };

        /** presetFolder: where the user's own presets live (created when a dialog first needs it). */
        StandaloneWindow (const juce::String& appName, juce::PropertySet* settings,
                          const std::vector<FactoryPreset>& library, const juce::File& presetFolder);
        ~StandaloneWindow() override;

        /** The Options menu as it opens now. */
        juce::PopupMenu optionsMenu() const;

        /** Acts on an entry of the Options menu. */
        void choose (int menuItem);

        /** Loads a state file as "Gespeicherten Zustand laden …" does once a file is chosen:
        false (and nothing changed) when it holds no state of the instrument. */
        bool loadStateFile (const juce::File&);

        /** Saves the state as "Zustand speichern …" does once a file is chosen; false when
        it could not be written. */
        bool saveStateFile (const juce::File&);

        /** The window's title for that name (none: the app's name alone). */
        static juce::String titleFor (const juce::String& appName, const juce::String& soundName, bool changed);

    private:
        /** The sound loaded or saved last, to name it and tell when it has been changed. */
        struct KnownSound
        {
            juce::String name;
            juce::File file;   // the file it came from or went to, if any
            int preset = -1;   // its place in the factory library, if it is a factory preset
            SoundSnapshot sound;
        };

        ZereRiserProcessor* riserProcessor() const;
        void remember (const juce::String& name, const juce::File& file, int preset);
        void recogniseFactoryPreset();
        void updateTitle();
        juce::File dialogFolder();
        void askWhereToSave();
        void askWhatToLoad();
        void saveAfterAskingToOverwrite (const juce::File&);

        void buttonClicked (juce::Button*) override;
        void timerCallback() override;

        juce::String appName;
        const std::vector<FactoryPreset>& library;
        juce::File presetFolder;
        std::optional<KnownSound> known;
        std::unique_ptr<juce::FileChooser> chooser;

        JUCE_DECLARE_NON_COPYABLE (StandaloneWindow)
    };

}   // namespace zirod
