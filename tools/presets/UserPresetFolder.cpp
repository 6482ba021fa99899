/*
 * Decides where the user's presets live and fills a subfolder there with the factory presets as
 * state files. The path functions only compute locations; prepareUserPresetFolder alone touches
 * the disk, and it can run again at any time because it adds only what is missing.
 */
#include "UserPresetFolder.h"

namespace zirod
{

    juce::File userPresetFolder (const juce::String& xdgDataHome, const juce::File& home)
    {
        // a relative XDG_DATA_HOME is invalid by the XDG rules and is ignored
        const auto dataHome = juce::File::isAbsolutePath (xdgDataHome) ? juce::File (xdgDataHome)
                                                                       : home.getChildFile (".local/share");
        return dataHome.getChildFile ("yons-zirod/presets");
    }

    juce::File userPresetFolder()
    {
#if JUCE_LINUX || JUCE_BSD
        // An unset variable arrives as an empty string, which is no absolute path, so the home
        // folder decides.
        return userPresetFolder (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {}),
                                 juce::File::getSpecialLocation (juce::File::userHomeDirectory));
#else
        return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory).getChildFile ("Yon's Zirod/Presets");
#endif
    }

    juce::File factoryPresetFolderIn (const juce::File& userFolder)
    {
        return userFolder.getChildFile ("Werkspresets");
    }

    bool prepareUserPresetFolder (const juce::File& userFolder, const std::vector<FactoryPreset>& presets)
    {
        // Also succeeds when the folder already exists.
        if (! userFolder.createDirectory())
            return false;

        const auto factory = factoryPresetFolderIn (userFolder);

        for (const auto& preset : presets)
        {
            const auto file = factory.getChildFile (preset.stateFilePath());

            // exists(), not existsAsFile(): whatever stands under that name is the user's
            if (file.exists() || ! file.getParentDirectory().createDirectory())
                continue;

            const auto block = preset.stateBlock();
            // JUCE writes a temporary file and then swaps it in, so a failed write leaves no
            // partial file that the exists() test would later keep.
            file.replaceWithData (block.getData(), block.getSize());
        }

        return userFolder.isDirectory();
    }

}   // namespace zirod
