/*
 * Runs the render command inside the test process and checks what its caller would see: the exit
 * status, the text on the two streams and whether a WAV appears. The tests of refusals walk tables
 * whose rows pair an input with a fragment of the expected message, and after each row they check
 * that no output file exists. The tests of numbers, note names and option spellings skip the
 * command and call the parsing functions directly. Tests that put files on disk do so in a
 * temporary folder that goes away with the test.
 */
#include "Render.h"
#include "state/FilesThatAreNotFiles.h"

#include <gtest/gtest.h>

#include <sstream>

namespace
{
    struct CommandRun
    {
        int exitCode;
        std::string out, err;
    };

    // String streams stand in for standard output and standard error, so the text of one run can
    // be searched and never mixes with that of the next.
    CommandRun runCommand (const juce::StringArray& args)
    {
        std::ostringstream out, err;
        const int code = zirod::runRenderCommand (args, out, err, false);
        return { code, out.str(), err.str() };
    }

    // A folder for one test. The destructor removes it with its contents, also when a failed
    // ASSERT leaves the test early.
    struct TempFolder
    {
        TempFolder() { folder.createDirectory(); }
        ~TempFolder() { folder.deleteRecursively(); }

        // createTempFile only picks an unused path and creates nothing. As a member it is set
        // before the constructor's body runs, which then makes the folder.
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

// Each row has to fail for its own reason: the status gives the kind of failure and the message
// fragment the cause, so a row refused on other grounds does not pass.
TEST (RenderArguments, BadInputFailsWithItsMessageAndWritesNoFile)
{
    TempFolder temp;
    // Only a path; the file must not exist after any of the rows, whichever way they fail.
    const auto wav = temp.folder.getChildFile ("riser.wav").getFullPathName();

    // The inputs for the --state and --midi rows. The first has no known start, the second has the
    // right four-character tag but nothing after it, and the third begins like a MIDI file. The
    // count at the end of the test expects exactly these three entries, so a further file here
    // changes that number.
    temp.folder.getChildFile ("garbage.state").replaceWithText ("this is no state");
    temp.folder.getChildFile ("other.state").replaceWithText ("VC2!");
    temp.folder.getChildFile ("garbage.mid").replaceWithText ("MThd nonsense");

    // the exit status says the kind: 2 for what the command was asked, 3 where the file was to go
    constexpr int badInput = 2, cannotWrite = 3;
    struct Case
    {
        juce::StringArray args;
        // A fragment to be found anywhere in the error text, so the wording around it may change.
        const char* message;
        int status;
    };

    // 33 points, one more than the 32 allowed. Their x runs from 0/32 to 32/32 = 1 in rising
    // order, so nothing but the count is wrong with this curve.
    juce::StringArray tooManyPoints;

    for (int i = 0; i < 33; ++i)
        tooManyPoints.add (juce::String (i / 32.0) + " 0.5");

    // Several numbers sit just past a limit or would look valid if cut to 32 bits: 4294967296 is 2
    // to the power of 32 and would become 0, a valid choice of noise, and 4294967300 would become
    // 4, turning 4294967300/4 into a plain 4/4. Others begin with a valid number, such as 0.5.5 or
    // 48000Hz, and must not be read up to the first odd character. The rows expecting cannotWrite
    // have valid settings and a bad target: a folder that is missing, a folder itself, a trailing
    // slash, and a name of 304 characters.
    const Case cases[] = {
        { { "--note", "C4" }, "no output file", badInput },
        { { "--set", "colour=Rosa", "-o", wav }, "unknown parameter 'colour'", badInput },
        { { "--set", "noise=Pink", "-o", wav }, "is not a choice of noise", badInput },
        { { "--set", "octaves=9", "-o", wav }, "index runs from 0 to 5", badInput },
        { { "--set", "cutoff=5", "-o", wav }, "out of range", badInput },
        { { "--set", "cutoff=loud", "-o", wav }, "takes a number", badInput },
        { { "--set", "cutoff=1e3e4", "-o", wav }, "takes a number", badInput },
        { { "--set", "gain=-6-1", "-o", wav }, "takes a number", badInput },
        { { "--set", "gain=nan", "-o", wav }, "takes a number", badInput },
        { { "--set", "cutoff", "-o", wav }, "ID=VALUE", badInput },
        { { "--note", "H4", "-o", wav }, "not a MIDI note", badInput },
        { { "--note", "128", "-o", wav }, "not a MIDI note", badInput },
        { { "--velocity", "1.5", "-o", wav }, "--velocity", badInput },
        { { "--velocity", "0.5.5", "-o", wav }, "--velocity", badInput },
        { { "--rate", "8000", "-o", wav }, "--rate", badInput },
        { { "--rate", "48000Hz", "-o", wav }, "--rate", badInput },
        { { "--bits", "12", "-o", wav }, "--bits", badInput },
        { { "--time-signature", "4/3", "-o", wav }, "--time-signature", badInput },
        { { "--time-signature", "4/0", "-o", wav }, "--time-signature", badInput },
        { { "--time-signature", "4/4294967296", "-o", wav }, "--time-signature", badInput },
        { { "--time-signature", "4294967300/4", "-o", wav }, "--time-signature", badInput },
        { { "--set", "noise=4294967296", "-o", wav }, "index runs from 0 to 6", badInput },
        { { "--set", "noise=99999999999999999999", "-o", wav }, "index runs from 0 to 6", badInput },
        { { "--note", "60", "--note", "61", "-o", wav }, "option --note is given more than once", badInput },
        { { "-o", wav, "--output", wav }, "is given more than once", badInput },
        { { "--tempo", "0", "-o", wav }, "--tempo", badInput },
        { { "--tempo", "130-5", "-o", wav }, "--tempo", badInput },
        { { "--tempo", "inf", "-o", wav }, "--tempo", badInput },
        { { "--hold", "1,5", "-o", wav }, "--hold", badInput },
        { { "--max-seconds", "0x10", "-o", wav }, "--max-seconds", badInput },
        { { "--seed", "-4", "-o", wav }, "--seed", badInput },
        { { "--seed", "4294967296", "-o", wav }, "--seed", badInput },
        { { "--frobnicate", "1", "-o", wav }, "unknown option", badInput },
        { { "-o", wav, "stray" }, "unexpected argument 'stray'", badInput },
        { { "--note" }, "needs a value", badInput },
        { { "--curve", "0 0", "-o", wav }, "2 to 32 points", badInput },
        { { "--curve", tooManyPoints.joinIntoString ("|"), "-o", wav }, "2 to 32 points", badInput },
        { { "--curve", "0 0|1", "-o", wav }, "point 2", badInput },
        { { "--curve", "0 0|0.5 0.5x|1 1", "-o", wav }, "point 2", badInput },
        { { "--curve", "0 0|0.5 0.5 2|1 1", "-o", wav }, "the bend from -1 to 1", badInput },
        { { "--curve", "0 0|0.5 1.5|1 1", "-o", wav }, "x and y run from 0 to 1", badInput },
        { { "--curve", "0 0|0.6 0.5|0.4 0.6|1 1", "-o", wav }, "left of the point before it", badInput },
        { { "--curve", "0.1 0|1 1", "-o", wav }, "start at x = 0 and end at x = 1", badInput },
        { { "--curve", "0 0|0.9 1", "-o", wav }, "start at x = 0 and end at x = 1", badInput },
        { { "--state", temp.folder.getChildFile ("missing.state").getFullPathName(), "-o", wav }, "cannot read the state file", badInput },
        { { "--state", temp.folder.getChildFile ("garbage.state").getFullPathName(), "-o", wav }, "not a state saved by Yon's Zirod", badInput },
        { { "--state", temp.folder.getChildFile ("other.state").getFullPathName(), "-o", wav }, "not a state saved by Yon's Zirod", badInput },
        { { "--midi", temp.folder.getChildFile ("garbage.mid").getFullPathName(), "-o", wav }, "cannot read the MIDI file", badInput },
        { { "--preset", "Gibt es nicht", "-o", wav }, "no factory preset is called 'Gibt es nicht'", badInput },
        { { "--preset", "", "-o", wav }, "--preset", badInput },
        { { "--preset", "Kellerflut", "--state", temp.folder.getChildFile ("other.state").getFullPathName(), "-o", wav },
          "take one of them",
          badInput },
        { { "--max-seconds", "0.1", "-o", temp.folder.getChildFile ("no/such/folder.wav").getFullPathName() }, "cannot write", cannotWrite },
        { { "--max-seconds", "0.1", "-o", temp.folder.getFullPathName() }, "cannot write", cannotWrite },
        { { "--max-seconds", "0.1", "-o", wav + "/" }, "names a folder", cannotWrite },
        { { "--max-seconds", "0.1", "-o", temp.folder.getChildFile (juce::String::repeatedString ("a", 300) + ".wav").getFullPathName() },
          "the name is too long",
          cannotWrite },
    };

    for (const auto& c : cases)
    {
        // Names the row in the failure message, as all rows share the same checks.
        SCOPED_TRACE (c.args.joinIntoString (" "));
        const auto run = runCommand (c.args);

        EXPECT_EQ (run.exitCode, c.status);
        EXPECT_NE (run.err.find (c.message), std::string::npos) << run.err;
        // Checked within the loop, so that a file written by mistake is reported with the row that
        // wrote it.
        EXPECT_FALSE (juce::File (wav).exists());
    }

    // nothing but the files the test put there: no partial file was left behind
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 3);
}

// The paths come from a shared fixture that gives each one with a description and the reason
// expected in the message. The general message alone would not do: the reason shows that the
// command recognised what kind of thing the path names.
TEST (RenderArguments, AStateThatIsNoFileToReadIsRefusedAtOnce)
{
    FilesThatAreNotFiles names;
    // The output lies in the fixture's own folder, so a refusal cannot be put down to a target
    // that is out of reach.
    const auto wav = names.folder.getChildFile ("riser.wav");

    for (const auto& c : names.cases)
    {
        SCOPED_TRACE (c.what);
        const auto run = runCommand ({ "--state", c.file.getFullPathName(), "-o", wav.getFullPathName() });

        EXPECT_EQ (run.exitCode, 2);
        EXPECT_NE (run.err.find ("cannot read the state file"), std::string::npos) << run.err;
        EXPECT_NE (run.err.find (c.reason), std::string::npos) << run.err;
        EXPECT_FALSE (wav.exists());
    }
}

TEST (RenderArguments, NumbersAreReadWhole)
{
    struct Case
    {
        const char* text;
        // No value means that the text must be refused.
        std::optional<double> number;
    };

    // Spaces around a number and a leading plus are accepted, but what remains must be one decimal
    // number to its end: 130-5 is neither 130 nor 125. Hexadecimal, nan and inf are refused
    // although the C library's strtod would take them, and 1e999 because it is too large for a
    // double.
    const Case cases[] = {
        { "120", 120.0 },
        { " 0.5 ", 0.5 },
        { "-6", -6.0 },
        { "+2", 2.0 },
        { "1e3", 1000.0 },
        { ".25", 0.25 },
        { "130-5", {} },
        { "0.5.5", {} },
        { "1e3e4", {} },
        { "+-1", {} },
        { "--1", {} },
        { "1,5", {} },
        { "0x10", {} },
        { "nan", {} },
        { "inf", {} },
        { "1e999", {} },
        { "", {} },
        { "-", {} },
        { "12 BPM", {} },
    };

    // Two optionals are equal when both are empty or both hold the same number, so this one
    // comparison covers accepted and refused texts alike.
    for (const auto& c : cases)
        EXPECT_EQ (zirod::parseNumber (c.text), c.number) << c.text;
}

TEST (RenderArguments, OptionsTakeBothSpellingsAndSetRepeats)
{
    // Mixes "--tempo=128" with "--seed 7". In "--set=cutoff=1200" only the first equals sign parts
    // the option from its value; the second belongs to the setting.
    const auto parsed = zirod::parseRenderArguments ({ "--tempo=128", "--set", "noise=Rosa", "--set=cutoff=1200",
                                                       "--curve", "0 0|0.5 0.2 0.6|1 1", "--seed", "7", "-q", "--voice-by-voice", "-o", "x.wav" });
    ASSERT_TRUE (parsed.error.isEmpty()) << parsed.error;

    const auto& o = parsed.options;
    EXPECT_EQ (o.tempo, 128.0);
    // An ASSERT, because the next lines index the list and must not run on a shorter one.
    ASSERT_EQ (o.settings.size(), 2u);
    // Settings keep the order of the command line and are still plain text at this stage; whether
    // the parameter and its choice exist is not decided by the parser.
    EXPECT_EQ (o.settings[0], std::make_pair (juce::String ("noise"), juce::String ("Rosa")));
    EXPECT_EQ (o.settings[1], std::make_pair (juce::String ("cutoff"), juce::String ("1200")));
    EXPECT_EQ (o.seed, 7u);
    EXPECT_TRUE (o.quiet);
    EXPECT_TRUE (o.voiceByVoice);
    EXPECT_EQ (o.output, "x.wav");

    riser::CurveShape curve;
    // The parsed options hold the curve as text, and this second step turns it into points. It
    // returns an error message, so empty means success.
    ASSERT_TRUE (zirod::readCurveArgument (*o.curveText, curve).isEmpty());
    EXPECT_EQ (curve.numPoints, 3);
    EXPECT_FLOAT_EQ (curve.y[1], 0.2f);
    // The third number of a point is its bend. The last point, "1 1", gives none and gets 0.
    EXPECT_FLOAT_EQ (curve.bend[1], 0.6f);
    EXPECT_FLOAT_EQ (curve.bend[2], 0.0f);
}

TEST (RenderArguments, ListsThePresetsByGroupAndStartsFromOneByName)
{
    const auto list = runCommand ({ "--list-presets" });
    EXPECT_EQ (list.exitCode, 0);
    // Position 0: the list opens with this group's heading, with nothing printed before it. Preset
    // names follow indented by two spaces.
    EXPECT_EQ (list.out.find ("Klassisch\n"), 0u);
    EXPECT_NE (list.out.find ("  Kellerflut "), std::string::npos);
    EXPECT_NE (list.out.find (juce::String::fromUTF8 ("Hin & zurück\n").toStdString()), std::string::npos);

    TempFolder temp;
    const auto wav = temp.folder.getChildFile ("kellerflut.wav");
    // The name is in lower case while the list shows "Kellerflut", so presets must be found
    // regardless of case.
    const auto run = runCommand ({ "--preset", "kellerflut", "--tempo", "240", "--seed", "1", "-q", "-o", wav.getFullPathName() });
    EXPECT_EQ (run.exitCode, 0) << run.err;
    EXPECT_TRUE (wav.existsAsFile());
}

// The wrapping is intact in each row, so the command has to get as far as the text inside and name
// what is wrong there.
TEST (RenderArguments, ADamagedStateFileIsRefusedWithItsReasonAndWritesNoFile)
{
    TempFolder temp;
    const auto wav = temp.folder.getChildFile ("riser.wav");

    // correctly wrapped blocks around damaged text: "VC2!", the length, the text, a zero
    const auto wrapped = [] (const std::string& text) {
        juce::MemoryOutputStream out;
        // writeInt puts the lowest byte first, so this number lands in the file as the four
        // characters "VC2!".
        out.writeInt (0x21324356);
        // The length counts the text alone, without the zero that follows it.
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    };

    // 200000 tags opened and none closed. The reason expected is the depth, not the missing ends.
    std::string deep;
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";

    // The first of each pair is the reason the message must contain. The entity in the third text
    // refers to itself, and the document type declaration is to be refused as such; the last text
    // breaks off before its tag is closed.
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
        // Every row overwrites the same file. Should that fail, the run would read the previous
        // row's block, so the test stops here.
        ASSERT_TRUE (file.replaceWithData (block.getData(), block.getSize()));

        const auto run = runCommand ({ "--state", file.getFullPathName(), "-o", wav.getFullPathName() });

        EXPECT_EQ (run.exitCode, 2);
        EXPECT_NE (run.err.find ("is not a state saved by Yon's Zirod"), std::string::npos) << run.err;
        // The general message must come with the particular reason, or the caller could not tell
        // one kind of damage from another.
        EXPECT_NE (run.err.find (reason), std::string::npos) << run.err;
        EXPECT_FALSE (wav.exists());
    }
}

TEST (RenderArguments, NoteNames)
{
    struct Case
    {
        const char* text;
        // -1 stands for a text that names no note.
        int note;
    };

    // C4 is 60, so a note is 12 * (octave + 1) plus its step: G9 gives 12 * 10 + 7 = 127, the
    // highest, and G#9 falls outside at 128. Sharps and flats are applied after the octave and may
    // cross its border: B#3 is 59 + 1 = 60, Cb4 is 60 - 1 = 59.
    const Case cases[] = {
        { "60", 60 },
        { "C4", 60 },
        { "c4", 60 },
        { "A4", 69 },
        { "C#4", 61 },
        { "Db4", 61 },
        { "C-1", 0 },
        { "G9", 127 },
        { "G#9", -1 },
        { "B#3", 60 },
        { "Cb4", 59 },
        { "-1", -1 },
        { "", -1 },
        { "X4", -1 },
        { "C", -1 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (zirod::parseNote (c.text), c.note) << c.text;
}
