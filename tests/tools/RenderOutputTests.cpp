// Where zirod-render's --output puts the file: into what is not a regular file, over a
// regular one whole and at once, through links, and onto standard output.

#include "Render.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>

#if ! JUCE_WINDOWS
 #include <sys/stat.h>
 #include <unistd.h>
#endif

namespace
{
    // Holds each target and whatever the command puts beside it, so leftovers can be looked for at
    // the end. It is removed with its contents when the test ends.
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("zirod-render-output");
    };

    // The tests copy these and add their own output. The limit of a tenth of a second keeps each
    // render short.
    const juce::StringArray kShortRiser { "--max-seconds", "0.1", "--seed", "1" };

    bool isWav (const std::string& bytes)
    {
        // The plain WAV header takes 44 bytes, so a header without sound does not count. The size
        // is tested first because compare throws when its start lies past the end of the string.
        return bytes.size() > 44 && bytes.compare (0, 4, "RIFF") == 0 && bytes.compare (8, 4, "WAVE") == 0;
    }

    // read as a stream, as a FIFO has no size to read up to
    std::string contentsOf (const std::string& path)
    {
        // On a FIFO, opening waits for a writer and reading ends when the writer closes. A file
        // that cannot be opened gives an empty string, which isWav refuses.
        std::ifstream in (path, std::ios::binary);
        return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
    }
}

TEST (RenderOutput, ADashSendsTheWavToStandardOutputAndTheSummaryToTheMessages)
{
    // No -q here, as the summary is one of the things checked. It has to go to the error stream,
    // since text on standard output would end up inside the WAV.
    auto args = kShortRiser;
    args.addArray ({ "-o", "-" });

    std::ostringstream out, err;
    EXPECT_EQ (zirod::runRenderCommand (args, out, err, false), 0) << err.str();
    EXPECT_TRUE (isWav (out.str()));
    EXPECT_NE (err.str().find ("wrote standard output"), std::string::npos) << err.str();
}

#if ! JUCE_WINDOWS
TEST (RenderOutput, WhatIsNotARegularFileIsWrittenIntoAndARegularFileIsReplacedWithItsPermissions)
{
    TempFolder temp;
    const auto path = [&temp] (const char* name) { return temp.folder.getChildFile (name).getFullPathName().toStdString(); };

    // The loop calls prepare, runs the command on the path it returns, then calls check with that
    // path.
    struct Case
    {
        const char* name;
        std::function<std::string()> prepare;   // makes the target, returns what -o gets
        std::function<void (const std::string&)> check;   // after the run, given the same path
    };

    // lstat looks at a link itself instead of following it, which the link rows rely on. If the
    // path is missing, the mode stays 0 and matches no file type.
    const auto modeOf = [] (const std::string& p) { struct stat s {}; ::lstat (p.c_str(), &s); return s.st_mode; };
    // Both live outside the table because one row's prepare starts the thread and its check joins
    // it.
    std::thread reader;
    std::string readFromFifo;

    const Case cases[] = {
        { "a FIFO stays a FIFO and its reader gets the file",
          [&] { const auto fifo = path ("pipe");
                EXPECT_EQ (::mkfifo (fifo.c_str(), 0600), 0);
                // Opening a FIFO blocks until the other end is opened too, so the reader needs a
                // thread of its own while the command writes. It copies the path, as the local one
                // is gone once prepare returns.
                reader = std::thread ([fifo, &readFromFifo] { readFromFifo = contentsOf (fifo); });
                return fifo; },
          [&] (const std::string& fifo) { reader.join();
                                          // Only after the join is the text complete and free to
                                          // be read from this thread.
                                          EXPECT_TRUE (S_ISFIFO (modeOf (fifo)));
                                          EXPECT_TRUE (isWav (readFromFifo)); } },
        { "a device stays itself",
          [] { return std::string ("/dev/null"); },
          [&] (const std::string& device) { EXPECT_TRUE (S_ISCHR (modeOf (device))); } },
        { "a regular file keeps its permissions",
          [&] { const auto file = path ("old.wav");
                // The mode set next, 0604, is an unusual one, so a newly created file would hardly
                // have it by chance.
                juce::File (file).replaceWithText ("old");
                ::chmod (file.c_str(), 0604);
                return file; },
          [&] (const std::string& file) { EXPECT_EQ (modeOf (file) & 0777, 0604u);
                                          EXPECT_TRUE (isWav (contentsOf (file))); } },
        { "a link stays a link and its target gets the file",
          [&] { const auto target = path ("target.wav"), link = path ("link.wav");
                juce::File (target).replaceWithText ("old");
                ::chmod (target.c_str(), 0640);
                // A relative link counts from the folder the link is in, not from the working
                // directory, so the WAV must land beside it.
                EXPECT_EQ (::symlink ("target.wav", link.c_str()), 0);
                return link; },
          [&] (const std::string& link) { EXPECT_TRUE (S_ISLNK (modeOf (link)));
                                          EXPECT_EQ (modeOf (path ("target.wav")) & 0777, 0640u);
                                          EXPECT_TRUE (isWav (contentsOf (path ("target.wav")))); } },
        { "a link to nothing yet makes its target",
          [&] { const auto link = path ("dangling.wav");
                // made.wav does not exist yet; the run has to create it through the link and leave
                // the link in place.
                EXPECT_EQ (::symlink ("made.wav", link.c_str()), 0);
                return link; },
          [&] (const std::string& link) { EXPECT_TRUE (S_ISLNK (modeOf (link)));
                                          EXPECT_TRUE (isWav (contentsOf (path ("made.wav")))); } },
        { "every name of a hard-linked file sees the new file",
          [&] { const auto first = path ("first.wav"), second = path ("second.wav");
                juce::File (first).replaceWithText ("old");
                // Both names share one file. Moving a new file over the first name would leave
                // "old" under the second, so the bytes have to reach the shared file, and check
                // therefore reads the second name.
                EXPECT_EQ (::link (first.c_str(), second.c_str()), 0);
                return first; },
          [&] (const std::string&) { EXPECT_TRUE (isWav (contentsOf (path ("second.wav")))); } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Has to come before the run, as it makes the target and, for the FIFO, starts the reader.
        const auto target = c.prepare();

        auto args = kShortRiser;
        args.addArray ({ "-q", "-o", juce::String::fromUTF8 (target.c_str()) });

        std::ostringstream out, err;
        EXPECT_EQ (zirod::runRenderCommand (args, out, err, false), 0) << err.str();
        c.check (target);
    }

    // no partial file was left behind
    EXPECT_EQ (temp.folder.findChildFiles (juce::File::findFiles, false, ".zirod-render*").size(), 0);
}
#endif
