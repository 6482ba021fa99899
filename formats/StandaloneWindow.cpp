/*
 * Runs the standalone window: its title, its options menu, and the saving and loading of state
 * files. The name of the current sound is held in one optional record, together with a snapshot of
 * the sound taken when it got that name. Choosing a preset, saving or loading replaces the record
 * once the work has succeeded, and a reset empties it. The title is worked out afresh from that
 * record and the processor's present state, at each of these events and on a timer, because edits
 * to the sound are not reported here. Menu and dialogs return at once; their callbacks carry on
 * the work later.
 */
#include "StandaloneWindow.h"

#include "PluginProcessor.h"
#include "StateFile.h"
#include "StateSize.h"
#include "UserPresetFolder.h"
#include "Utf8.h"

#include <iostream>

namespace zirod
{

    namespace
    {
        // These sentences follow "Die gewählte Datei ... wurde nicht geladen." in loadStateFile(),
        // so "sie" refers back to that file. Rewording either half means checking the other. The
        // reading's own reason text goes to std::cerr instead.
        juce::String germanReason (const FileReading& reading)
        {
            using Refusal = FileReading::Refusal;

            // There is no default case, so a compiler that warns about unhandled enumerators can
            // point out a refusal added later.
            switch (reading.refusal)
            {
                case Refusal::missing: return utf8 ("Es gibt sie nicht.");
                case Refusal::folder: return utf8 ("Sie ist ein Ordner, keine Datei.");
                case Refusal::notAFile: return utf8 ("Sie ist keine gewöhnliche Datei, sondern ein Gerät, eine Pipe "
                                                     "oder ein Socket, aus dem ohne Ende gelesen werden könnte.");
                // The integer division shows whole megabytes, rounded down: a limit of 3 * 1024 *
                // 1024 bytes reads as 3.
                case Refusal::tooLarge: return utf8 ("Sie ist größer als ") + juce::String (kMaxStateBytes / (1024 * 1024))
                    + utf8 (" MB; so groß ist kein gespeicherter Zustand.");
                case Refusal::unreadable: return utf8 ("Sie lässt sich nicht lesen (fehlt die Berechtigung?).");
                case Refusal::none: break;
            }

            return {};
        }
    }

    // The base class comes first and brings the processor that recogniseFactoryPreset() looks at.
    // The false leaves the settings in the caller's ownership, so they must outlive the window;
    // null runs it without stored settings.
    StandaloneWindow::StandaloneWindow (const juce::String& name, juce::PropertySet* settings,
                                        const std::vector<FactoryPreset>& presets, const juce::File& folder)
        : juce::StandaloneFilterWindow (name,
                                        juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
                                        settings, false),
          appName (name),
          library (presets),
          presetFolder (folder)
    {
        // the state the app restored at start-up: a factory preset is named as such
        recogniseFactoryPreset();
        // recogniseFactoryPreset() only fills the record, so the title has to be set here, whether
        // or not a preset matched.
        updateTitle();

        // a few looks a second are quick enough for a title and cost nothing
        startTimerHz (5);
    }

    StandaloneWindow::~StandaloneWindow()
    {
        // No tick may arrive once the members that updateTitle() reads begin to go.
        stopTimer();
    }

    //==============================================================================
    juce::String StandaloneWindow::titleFor (const juce::String& app, const juce::String& soundName, bool changed)
    {
        // Without a name there is nothing to compare with, so the mark for changes is left out
        // too.
        if (soundName.isEmpty())
            return app;

        // For example, app "A", sound "Mein Riser" and changed true give "A – Mein Riser *".
        return app + utf8 (" – ") + soundName + (changed ? " *" : "");
    }

    // Null means there is no processor or one of another type. Callers test for it and fetch the
    // pointer anew for each operation.
    ZereRiserProcessor* StandaloneWindow::riserProcessor() const
    {
        // the framework makes the processor anew when the state is reset: never kept
        return dynamic_cast<ZereRiserProcessor*> (getAudioProcessor());
    }

    // Call this only after the sound is in the processor, since the snapshot is taken from there
    // and later edits are measured against it. The preset is an index into the library, or -1 for
    // a sound from a file; a factory preset comes with an empty file.
    void StandaloneWindow::remember (const juce::String& name, const juce::File& file, int preset)
    {
        if (auto* processor = riserProcessor())
            known = KnownSound { name, file, preset, SoundSnapshot::of (*processor) };

        updateTitle();
    }

    void StandaloneWindow::recogniseFactoryPreset()
    {
        auto* processor = riserProcessor();

        if (processor == nullptr)
            return;

        const auto now = SoundSnapshot::of (*processor);

        // The first match wins, so of two presets that sound the same the earlier one gives the
        // name. With no match the record stays as it was, which at start-up means the title is the
        // app's name alone.
        for (size_t i = 0; i < library.size(); ++i)
            if (SoundSnapshot::of (library[i].state).sameSoundAs (now))
            {
                known = KnownSound { library[i].name, {}, (int) i, now };
                return;
            }
    }

    void StandaloneWindow::updateTitle()
    {
        const auto* processor = riserProcessor();
        // The sounds themselves are compared, not edits counted, so turning a control back to its
        // old value takes the mark away again. The record is tested first because its snapshot may
        // be read only when there is one; a missing processor counts as unchanged.
        const bool changed = known && processor != nullptr && ! SoundSnapshot::of (*processor).sameSoundAs (known->sound);
        const auto title = titleFor (appName, known ? known->name : juce::String(), changed);

        // A tick that finds the same title ends here without touching the window.
        if (getName() != title)
            setName (title);
    }

    void StandaloneWindow::timerCallback()
    {
        updateTitle();
    }

    //==============================================================================
    juce::PopupMenu StandaloneWindow::optionsMenu() const
    {
        juce::PopupMenu menu;
        menu.addItem (audioSettings, TRANS ("Audio/MIDI Settings..."));
        menu.addSeparator();

        // the groups in the library's order, each preset in its group's submenu
        menu.addSectionHeader ("Werkspresets");
        // Collects each group once, in order of first appearance.
        juce::StringArray groups;

        for (const auto& preset : library)
            groups.addIfNotAlreadyThere (preset.group);

        for (const auto& group : groups)
        {
            juce::PopupMenu presets;
            bool holdsTheLoadedOne = false;

            // The whole library is searched for each group, so presets of one group need not stand
            // next to each other.
            for (size_t i = 0; i < library.size(); ++i)
            {
                if (library[i].group != group)
                    continue;

                // A saved or loaded file has preset -1, which equals no index, so nothing is
                // ticked then. The tick marks the preset last chosen and stays while its sound is
                // being edited.
                const bool loaded = known && known->preset == (int) i;
                // choose() subtracts kFirstPreset again to get the index, so library entry 2 has
                // the id kFirstPreset + 2. The preset ids must not meet those of the fixed items,
                // which choose() tests first.
                presets.addItem (kFirstPreset + (int) i, library[i].name, true, loaded);
                holdsTheLoadedOne = holdsTheLoadedOne || loaded;
            }

            // The submenu is ticked as well, so the loaded preset can be found from the closed
            // menu.
            menu.addSubMenu (group, presets, true, nullptr, holdsTheLoadedOne);
        }

        menu.addSeparator();
        menu.addItem (saveState, TRANS ("Save current state..."));
        menu.addItem (loadState, TRANS ("Load a saved state..."));
        menu.addSeparator();
        menu.addItem (resetState, TRANS ("Reset to default state"));
        return menu;
    }

    void StandaloneWindow::buttonClicked (juce::Button* button)
    {
        // The window may be closed while the menu is open; the safe pointer is then null and the
        // choice is dropped.
        optionsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (button),
                                     [safe = juce::Component::SafePointer<StandaloneWindow> (this)] (int item) {
                                         // Item 0 is the menu's answer when it is dismissed
                                         // without a choice.
                                         if (safe != nullptr && item != 0)
                                             safe->choose (item);
                                     });
    }

    void StandaloneWindow::choose (int item)
    {
        switch (item)
        {
            case audioSettings: pluginHolder->showAudioSettingsDialog(); return;
            case saveState: askWhereToSave(); return;
            case loadState: askWhatToLoad(); return;
            case resetState:
                // The default state carries no name, so the record is emptied and the title falls
                // back to the app's name.
                resetToDefaultState();
                known.reset();
                updateTitle();
                return;
            default: break;
        }

        // An id below kFirstPreset gives a negative index here and is turned away by the range
        // check.
        const auto index = item - kFirstPreset;
        auto* processor = riserProcessor();

        if (index < 0 || index >= (int) library.size() || processor == nullptr)
            return;

        // the build checked every factory preset against the state reader
        if (applyPreset (library[(size_t) index], *processor).isEmpty())
            remember (library[(size_t) index].name, {}, index);
    }

    //==============================================================================
    juce::File StandaloneWindow::dialogFolder()
    {
        // Asked before each dialog rather than once at start-up, so the answer fits the disk as it
        // is now.
        if (prepareUserPresetFolder (presetFolder, library))
            return presetFolder;

        // a home the user may not write to: the dialogs start where the framework's did
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory);
    }

    void StandaloneWindow::askWhereToSave()
    {
        const auto folder = dialogFolder();
        const auto factory = factoryPresetFolderIn (presetFolder);

        // the user's own file again; a factory preset's name as a new file among the user's
        juce::File suggestion = folder.getChildFile (juce::File::createLegalFileName (known ? known->name : "Mein Riser")
                                                     + kStateFileSuffix);

        // A file within the factory folder is not offered for overwriting, and one from outside
        // the preset folder is suggested by name among the user's presets. A factory preset has an
        // empty file, which lies in no folder, so its name stands as well.
        if (known && known->file.isAChildOf (presetFolder) && ! known->file.isAChildOf (factory))
            suggestion = known->file;

        // The chooser is a member because it must live on after this method returns, for as long
        // as its dialog is open.
        chooser = std::make_unique<juce::FileChooser> (TRANS ("Save current state"), suggestion,
                                                       juce::String ("*") + kStateFileSuffix);
        chooser->launchAsync (juce::FileBrowserComponent::saveMode | juce::FileBrowserComponent::canSelectFiles
                                  | juce::FileBrowserComponent::warnAboutOverwriting,
                              [this] (const juce::FileChooser& fc) {
                                  auto file = fc.getResult();

                                  // A cancelled dialog gives an empty file.
                                  if (file == juce::File())
                                      return;

                                  // Only a name with no extension gets the ending: "Riser" is
                                  // extended, while "Riser.v2" already counts as having one,
                                  // ".v2", and is saved as typed.
                                  if (file.getFileExtension().isEmpty())
                                  {
                                      // the ending is added here, so the dialog asked about another name
                                      file = file.getSiblingFile (file.getFileName() + kStateFileSuffix);

                                      if (file.exists())
                                      {
                                          saveAfterAskingToOverwrite (file);
                                          return;
                                      }
                                  }

                                  saveStateFile (file);
                              });
    }

    void StandaloneWindow::saveAfterAskingToOverwrite (const juce::File& file)
    {
        // The name goes in after translation, so a translated sentence can place it anywhere.
        const auto question = TRANS ("There's already a file called: FLNM").replace ("FLNM", file.getFileName())
            + "\n\n" + TRANS ("Are you sure you want to overwrite it?");

        // The box returns at once, so the answer comes in the callback. It holds its own copy of
        // the file, as the reference may be gone by then.
        juce::AlertWindow::showOkCancelBox (juce::MessageBoxIconType::WarningIcon, TRANS ("File already exists"), question,
                                            TRANS ("Overwrite"), TRANS ("Cancel"), this,
                                            juce::ModalCallbackFunction::create (
                                                [safe = juce::Component::SafePointer<StandaloneWindow> (this), file] (int overwrite) {
                                                    if (safe != nullptr && overwrite != 0)
                                                        safe->saveStateFile (file);
                                                }));
    }

    bool StandaloneWindow::saveStateFile (const juce::File& file)
    {
        auto* processor = riserProcessor();

        if (processor == nullptr)
            return false;

        juce::MemoryBlock state;
        processor->getStateInformation (state);

        // The data goes to a temporary file that then takes the target's place, so a failed write
        // leaves an earlier file as it was.
        if (! file.replaceWithData (state.getData(), state.getSize()))
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst saving"),
                                                    TRANS ("Couldn't write to the specified file!"), {}, this);
            return false;
        }

        // Reached only after a successful write: a failed save keeps the old name and its mark for
        // changes. The new snapshot clears the mark.
        remember (file.getFileNameWithoutExtension(), file, -1);
        return true;
    }

    void StandaloneWindow::askWhatToLoad()
    {
        auto start = dialogFolder();

        // back where the last file came from, while that lies among the user's presets
        if (known && known->file.isAChildOf (presetFolder) && known->file.getParentDirectory().isDirectory())
            start = known->file.getParentDirectory();

        // every file: states saved before the ending was added have none
        chooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), start, juce::String());
        chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& fc) {
                                  if (fc.getResult() != juce::File())
                                      loadStateFile (fc.getResult());
                              });
    }

    bool StandaloneWindow::loadStateFile (const juce::File& file)
    {
        auto* processor = riserProcessor();

        if (processor == nullptr)
            return false;

        // a regular file of no more than a state may hold: a device (/dev/zero) would exhaust
        // the memory and a pipe would stall the app
        const auto reading = readStateFile (file);

        // Refused before the processor sees a byte, so the sound and the record stay as they were.
        if (! reading.accepted())
        {
            std::cerr << file.getFullPathName() << " was not loaded: " << reading.reason << std::endl;
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst loading"),
                                                    utf8 ("Die gewählte Datei\n") + file.getFullPathName()
                                                        + utf8 ("\nwurde nicht geladen. ") + germanReason (reading)
                                                        + utf8 ("\n\nDer Klang bleibt, wie er war."),
                                                    {}, this);
            return false;
        }

        const auto& data = reading.bytes;

        // a refused block changes nothing; the editor counts it and tells the user
        const auto refusedBefore = processor->refusedStates.load();
        // setStateInformation() returns nothing, so a refusal shows only as a change in the
        // counter, which is why it is read before the call.
        processor->setStateInformation (data.getData(), (int) data.getSize());

        if (processor->refusedStates.load() != refusedBefore)
            return false;

        // The sound now goes by the file's name, and a later save suggests this same file if it
        // lies among the user's own presets.
        remember (file.getFileNameWithoutExtension(), file, -1);
        return true;
    }

}   // namespace zirod
