// Where the standalone's save and load dialogs start, and the factory presets one step
// from there.

#include "PluginProcessor.h"
#include "UserPresetFolder.h"

#include <gtest/gtest.h>

#if JUCE_LINUX || JUCE_BSD
TEST (UserPresetFolder, LiesWhereTheUserMayWriteData)
{
    const juce::File home ("/home/produzentin");

    struct Case
    {
        const char* xdgDataHome;
        const char* folder;
    };

    // An empty variable and a relative path both lead to .local/share under the home folder, while
    // an absolute path replaces that part altogether. The checks compare path text.
    const Case cases[] = {
        { "", "/home/produzentin/.local/share/yons-zirod/presets" },
        { "/data/ich", "/data/ich/yons-zirod/presets" },
        { "relativ/daten", "/home/produzentin/.local/share/yons-zirod/presets" },   // not absolute: ignored
    };

    for (const auto& c : cases)
        EXPECT_EQ (zirod::userPresetFolder (c.xdgDataHome, home).getFullPathName(), juce::String (c.folder)) << c.xdgDataHome;

    EXPECT_EQ (zirod::factoryPresetFolderIn (home).getFullPathName(), "/home/produzentin/Werkspresets");
}
#endif

TEST (UserPresetFolder, IsMadeWithTheFactoryPresetsAndKeepsWhatIsThere)
{
    // TemporaryFile picks a free name without creating anything. Here the name serves as a
    // directory, and the levels below it are missing too, so the call has to make the whole chain.
    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile().getChildFile ("data/yons-zirod/presets");
    const auto& library = zirod::factoryPresets();
    ASSERT_FALSE (library.empty());

    ASSERT_TRUE (zirod::prepareUserPresetFolder (folder, library));
    const auto factory = zirod::factoryPresetFolderIn (folder);

    // every preset a file in its group's folder, holding the preset's state
    for (const auto& preset : library)
    {
        // The path is put together by hand from group and name, which pins the layout on disk
        // independently of stateFilePath, used further down.
        const auto file = factory.getChildFile (preset.group).getChildFile (preset.name + ".zirod");
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes)) << file.getFullPathName();

        ZereRiserProcessor processor;
        // loadState returns an error text, so empty means success.
        ASSERT_TRUE (processor.loadState (bytes.getData(), bytes.getSize()).isEmpty()) << preset.name;

        // Compared in plain units, because a value loses a little precision on its way through 0
        // to 1. The tolerance is a thousandth of the value but at least 0.001: 2.0 for a value of
        // 2000, 0.001 for 0.5.
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
                EXPECT_NEAR (ranged->convertFrom0to1 (ranged->getValue()), preset.valueOf (ranged->getParameterID()),
                             1.0e-3f * std::max (1.0f, std::abs (preset.valueOf (ranged->getParameterID()))))
                    << preset.name << ": " << ranged->getParameterID();
    }

    // a file the user put under a preset's name, and a saved state of their own, stay as they are
    const auto& first = library.front();
    // The changed file belongs to the first preset and the deleted one to the last, so the library
    // needs at least two presets for the cases to stay apart.
    const auto overwritten = factory.getChildFile (first.stateFilePath());
    const auto own = folder.getChildFile ("Mein Riser.zirod");
    ASSERT_TRUE (overwritten.replaceWithText ("meins"));
    ASSERT_TRUE (own.replaceWithText ("auch meins"));
    const auto removed = factory.getChildFile (library.back().stateFilePath());
    ASSERT_TRUE (removed.deleteFile());

    ASSERT_TRUE (zirod::prepareUserPresetFolder (folder, library));
    EXPECT_EQ (overwritten.loadFileAsString(), "meins");
    EXPECT_EQ (own.loadFileAsString(), "auch meins");
    EXPECT_TRUE (removed.existsAsFile());   // a missing one comes back

    // TemporaryFile's own cleanup does not remove a directory that has contents, hence the
    // recursive delete.
    scratch.getFile().deleteRecursively();
}

TEST (UserPresetFolder, AFolderThatCannotBeMadeIsReported)
{
    // A regular file stands where a parent directory is needed, so creation fails whatever rights
    // the user running the test has.
    const juce::TemporaryFile blocker;
    ASSERT_TRUE (blocker.getFile().replaceWithText ("a file where the folder should go"));
    EXPECT_FALSE (zirod::prepareUserPresetFolder (blocker.getFile().getChildFile ("presets"), zirod::factoryPresets()));
}
