#pragma once

#include "FactoryPreset.h"

#include <vector>

namespace zirod
{

    /** The folder of the user's own presets, where the standalone app's save and load
    dialogs start: on Linux "yons-zirod/presets" under $XDG_DATA_HOME (when it is an
    absolute path, as the XDG rules ask) or else under ~/.local/share; elsewhere
    "Yon's Zirod/Presets" in the user's documents. Nothing is created here. */
    juce::File userPresetFolder();

    /** The same, from the value of XDG_DATA_HOME and the home folder given (Linux). */
    juce::File userPresetFolder (const juce::String& xdgDataHome, const juce::File& home);

    /** The subfolder of the user's presets that holds the factory presets as state files,
    one folder per group: one step from where the dialogs start. */
    juce::File factoryPresetFolderIn (const juce::File& userFolder);

    /** Creates the user's folder where it is missing and writes every factory preset whose
    state file is missing from its subfolder. A file already there is left as it is:
    the user may have saved a sound of their own under that name. Returns false when the
    folder cannot be made (the dialogs then start elsewhere); a preset file that cannot
    be written is left out. */
    bool prepareUserPresetFolder (const juce::File& userFolder, const std::vector<FactoryPreset>& presets);

}   // namespace zirod
