#include "Render.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    struct CommandRun
    {
        int exitCode;
        std::string out, err;
    };

    CommandRun runCommand (const juce::StringArray& args)
    {
        std::ostringstream out, err;
        const int code = zirod::runRenderCommand (args, out, err, false);
        return { code, out.str(), err.str() };
    }

    struct TempFolder
    {
        TempFolder()  { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        juce::File folder = juce::File::createTempFile ("zirod-render-test");
    };
}

TEST (RenderArguments, HelpExplainsItselfAndSucceeds)
{
    const auto run = runCommand ({ "--help" });
    EXPECT_EQ (run.exitCode, 0);
    EXPECT_NE (run.out.find ("Usage: zirod-render"), std::string::npos);
    EXPECT_NE (run.out.find ("--seed"), std::string::npos);
}

TEST (RenderArguments, BadInputFailsWithItsMessageAndWritesNoFile)
{
    TempFolder temp;
    const auto wav = temp.folder.getChildFile ("riser.wav").getFullPathName();

    temp.folder.getChildFile ("garbage.state").replaceWithText ("this is no state");
    temp.folder.getChildFile ("other.state").replaceWithText ("VC2!");
    temp.folder.getChildFile ("garbage.mid").replaceWithText ("MThd nonsense");

    struct Case { juce::StringArray args; const char* message; };

    const Case cases[] = {
        { { "--note", "C4" },                                     "no output file" },
        { { "--set", "colour=Rosa", "-o", wav },                  "unknown parameter 'colour'" },
        { { "--set", "noise=Pink", "-o", wav },                   "is not a choice of noise" },
        { { "--set", "octaves=9", "-o", wav },                    "index runs from 0 to 5" },
        { { "--set", "cutoff=5", "-o", wav },                     "out of range" },
        { { "--set", "cutoff=loud", "-o", wav },                  "takes a number" },
        { { "--set", "cutoff", "-o", wav },                       "ID=VALUE" },
        { { "--note", "H4", "-o", wav },                          "not a MIDI note" },
        { { "--note", "128", "-o", wav },                         "not a MIDI note" },
        { { "--velocity", "1.5", "-o", wav },                     "--velocity" },
        { { "--rate", "8000", "-o", wav },                        "--rate" },
        { { "--bits", "12", "-o", wav },                          "--bits" },
        { { "--time-signature", "4/3", "-o", wav },               "--time-signature" },
        { { "--tempo", "0", "-o", wav },                          "--tempo" },
        { { "--seed", "-4", "-o", wav },                          "--seed" },
        { { "--frobnicate", "1", "-o", wav },                     "unknown option" },
        { { "--note" },                                           "needs a value" },
        { { "--state", temp.folder.getChildFile ("missing.state").getFullPathName(), "-o", wav }, "cannot read the state file" },
        { { "--state", temp.folder.getChildFile ("garbage.state").getFullPathName(), "-o", wav }, "not a state saved by Yon's Zirod" },
        { { "--state", temp.folder.getChildFile ("other.state").getFullPathName(), "-o", wav },   "not a state saved by Yon's Zirod" },
        { { "--midi", temp.folder.getChildFile ("garbage.mid").getFullPathName(), "-o", wav },    "cannot read the MIDI file" },
        { { "--max-seconds", "0.1", "-o", temp.folder.getChildFile ("no/such/folder.wav").getFullPathName() }, "cannot write" },
        { { "--max-seconds", "0.1", "-o", temp.folder.getFullPathName() }, "cannot write" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCommand (c.args);

        EXPECT_NE (run.exitCode, 0);
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        EXPECT_FALSE (juce::File (wav).exists());
    }

    // nothing but the files the test put there: no partial file was left behind
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}

TEST (RenderArguments, ADamagedStateFileIsRefusedWithItsReasonAndWritesNoFile)
{
    TempFolder temp;
    const auto wav = temp.folder.getChildFile ("riser.wav");

    // correctly wrapped blocks around damaged text: "VC2!", the length, the text, a zero
    const auto wrapped = [] (const std::string& text)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    std::string deep;
    for (int i = 0; i < 200000; ++i) deep += "<a>";

    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "processing instruction", wrapped ("<ZERUZIZIR><?x?>y</ZERUZIZIR>") },
        { "nest deeper", wrapped ("<ZERUZIZIR>" + deep) },
        { "document type declaration", wrapped ("<!DOCTYPE r [<!ENTITY a \"&a;\">]><ZERUZIZIR drawnCurve=\"&a;\"/>") },
        { "not well-formed", wrapped ("<ZERUZIZIR drawnCurve=\"0 0|1 1\"") },
    };

    for (const auto& [reason, block] : cases)
    {
        SCOPED_TRACE (reason);
        const auto file = temp.folder.getChildFile ("damaged.state");
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));

        const auto run = runCommand ({ "--state", file.getFullPathName(), "-o", wav.getFullPathName() });

        EXPECT_EQ (run.exitCode, 2);
        EXPECT_NE (run.err.find ("is not a state saved by Yon's Zirod"), std::string::npos) << run.err;
        EXPECT_NE (run.err.find (reason), std::string::npos) << run.err;
        EXPECT_FALSE (wav.exists());
    }
}

TEST (RenderArguments, NoteNames)
{
    struct Case { const char* text; int note; };

    const Case cases[] = {
        { "60", 60 }, { "C4", 60 }, { "c4", 60 }, { "A4", 69 }, { "C#4", 61 }, { "Db4", 61 },
        { "C-1", 0 }, { "G9", 127 }, { "G#9", -1 }, { "B#3", 60 }, { "Cb4", 59 },
        { "-1", -1 }, { "", -1 }, { "X4", -1 }, { "C", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zirod::parseNote (c.text), c.note) << c.text;
}
