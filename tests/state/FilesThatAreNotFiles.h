#pragma once

#include "StateFile.h"

#include <filesystem>
#include <vector>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
#endif

/** Names a user or a command line may give as a saved state that are no file to read
    whole, each with the state file reader's refusal: made in a temporary folder of their
    own (the large files are sparse: they take no room on the disk). */
struct FilesThatAreNotFiles
{
    using Refusal = zirod::FileReading::Refusal;

    struct Case
    {
        const char* what;
        juce::File file;
        Refusal refusal;
        const char* reason;   // what the reader's reason says
    };

    FilesThatAreNotFiles()
    {
        folder.createDirectory();

        const auto sized = [this] (const char* name, std::uintmax_t bytes) {
            const auto file = folder.getChildFile (name);
            file.create();
            std::filesystem::resize_file (file.getFullPathName().toStdString(), bytes);
            return file;
        };

        cases.push_back ({ "a missing file", folder.getChildFile ("missing.state"), Refusal::missing, "no such file" });
        folder.getChildFile ("folder.state").createDirectory();
        cases.push_back ({ "a folder", folder.getChildFile ("folder.state"), Refusal::folder, "folder" });
        cases.push_back ({ "one byte more than a state may have", sized ("large.state", zirod::kMaxStateBytes + 1),
                           Refusal::tooLarge, "larger than 16 MB" });
#if ! JUCE_WINDOWS
        cases.push_back ({ "four gigabytes", sized ("huge.state", std::uintmax_t (4) << 30), Refusal::tooLarge, "larger than 16 MB" });
        cases.push_back ({ "an endless device", juce::File ("/dev/zero"), Refusal::notAFile, "not a regular file" });

        const auto fifo = folder.getChildFile ("fifo.state");
        mkfifo (fifo.getFullPathName().toRawUTF8(), 0600);
        cases.push_back ({ "a pipe nobody writes into", fifo, Refusal::notAFile, "not a regular file" });
#endif
    }

    ~FilesThatAreNotFiles() { folder.deleteRecursively(); }

    juce::File folder = juce::File::createTempFile ("not-files");
    std::vector<Case> cases;
};
