// The standalone app's settings file reaches the framework only when the framework can
// read it: its own XML parser reads the file and every value that looks like XML, its
// Base64 decoder trusts the state's byte count, and a state the instrument refuses would
// be lost on closing. The file the framework itself writes always passes; what a refused
// file still holds of the user's state whole is given back.

#include "Parameters.h"
#include "ProcessorFixture.h"
#include "StandaloneSettings.h"
#include "StateReader.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
    /** A settings file as the standalone app saves it, with the processor's state in it. */
    juce::String writtenByTheFramework()
    {
        juce::TemporaryFile temporary (".settings");
        auto options = zirod::standaloneSettingsOptions();
        juce::PropertiesFile settings (temporary.getFile(), options);

        ZereRiserProcessor processor;
        juce::MemoryBlock state;
        processor.getStateInformation (state);
        settings.setValue ("filterState", state.toBase64Encoding());

        auto setup = std::make_unique<juce::XmlElement> ("DEVICESETUP");
        setup->setAttribute ("deviceType", "ALSA");
        setup->setAttribute ("audioOutputDeviceName", juce::String::fromUTF8 ("Gerät"));
        settings.setValue ("audioSetup", setup.get());
        settings.saveIfNeeded();
        return temporary.getFile().loadFileAsString();
    }

    zirod::StandaloneSettingsCheck checkOf (const std::string& bytes)
    {
        juce::TemporaryFile temporary (".settings");
        temporary.getFile().replaceWithData (bytes.data(), bytes.size());
        return zirod::checkStandaloneSettings (temporary.getFile(), zirod::parameterIds());
    }

    juce::String refusalOf (const std::string& bytes)
    {
        return checkOf (bytes).refusal;
    }

    std::string withState (const std::string& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"filterState\" val=\""
            + value + "\"/>\n</PROPERTIES>\n";
    }

    /** The Base64 text of a block holding the tree root as its XML. */
    std::string stateOf (const juce::XmlElement& root)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (root, block);
        return block.toBase64Encoding().toStdString();
    }

    /** The processor's own tree with elements nested levels deep inside it, as a later
        version might save. */
    std::string stateNested (int levels)
    {
        ZereRiserProcessor processor;
        auto root = processor.apvts.copyState().createXml();
        auto* inner = root.get();

        for (int level = 1; level < levels; ++level)
            inner = inner->createNewChildElement ("FUTURE");

        return stateOf (*root);
    }

    std::string nestedTags (int levels, const std::string& open, const std::string& close)
    {
        std::string text;

        for (int i = 0; i < levels; ++i)
            text += open;
        for (int i = 0; i < levels; ++i)
            text += close;

        return text;
    }

    std::string withAudioSetup (const std::string& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"audioSetup\" val=\""
            + value + "\"/>\n</PROPERTIES>\n";
    }

    /** text up to and with the first end of a tag after marker */
    std::string cutAfter (const std::string& text, const std::string& marker)
    {
        return text.substr (0, text.find ("/>", text.find (marker)) + 2);
    }
}

TEST (StandaloneSettings, TheFileTheFrameworkWritesIsRead)
{
    const auto written = writtenByTheFramework();
    ASSERT_TRUE (written.contains ("filterState"));
    EXPECT_EQ (refusalOf (written.toStdString()), juce::String());

    // and the one the app saved before it checked its file
    EXPECT_EQ (zirod::checkStandaloneSettings (juce::File (ZIROD_STATE_FIXTURES).getChildFile ("standalone.settings"), zirod::parameterIds()).refusal,
               juce::String());
}

TEST (StandaloneSettings, AMissingOrEmptyFileStartsAfresh)
{
    EXPECT_EQ (zirod::checkStandaloneSettings (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                   .getNonexistentChildFile ("none", ".settings"),
                                               zirod::parameterIds())
                   .refusal,
               juce::String());
    EXPECT_EQ (refusalOf (""), juce::String());
}

TEST (StandaloneSettings, ADamagedFileIsRefusedWithItsReason)
{
    const auto written = writtenByTheFramework().toStdString();
    std::string truncated = written.substr (0, written.size() / 2);
    std::string binary ("\x50\x52\x4f\x50\x01\x00\x00\x00", 8);   // looks like the framework's binary form

    std::string deep = "<PROPERTIES>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";

    const struct
    {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        { "a negative byte count", withState ("-5.abcdef"), "byte count" },
        { "a count past the largest state", withState ("99999999999.abc"), "byte count" },
        { "no count", withState (".abc"), "byte count" },
        { "text cut off", truncated, "not well-formed" },
        { "a processing instruction", "<PROPERTIES><?x?>y</PROPERTIES>", "processing instruction" },
        { "a document type", "<!DOCTYPE PROPERTIES [<!ENTITY a \"b\">]><PROPERTIES/>", "document type" },
        { "deep nesting", deep, "nest deeper" },
        { "another root", "<SETTINGS/>", "root element" },
        { "a device setup of 100,000 nested tags", withAudioSetup (nestedTags (100000, "&lt;a&gt;", "&lt;/a&gt;")), "nest deeper" },
        { "a device setup cut off", withAudioSetup ("&lt;DEVICESETUP deviceType=&quot;ALSA&quot;"), "not well-formed" },
        { "a device setup with a document type", withAudioSetup ("&lt;!DOCTYPE a&gt;&lt;a/&gt;"), "document type" },
        { "broken UTF-8", "<PROPERTIES><VALUE name=\"x\" val=\"\xc3\x28\"/></PROPERTIES>", "not well-formed" },
        { "the binary form", binary, "not well-formed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (refusalOf (c.bytes).contains (c.reason)) << refusalOf (c.bytes);
    }
}

TEST (StandaloneSettings, AStateTheInstrumentRefusesRefusesTheFile)
{
    ZereRiserProcessor processor;
    const auto nesting = zirod::kMaxStateNesting;

    const struct
    {
        const char* name;
        std::string value;
        const char* reason;
    } cases[] = {
        { "a foreign root", stateOf (juce::XmlElement ("SOMEONEELSE")), "root element" },
        { "deeper nesting than a state may have", stateNested (nesting + 1), "nest deeper" },
        { "no XML in the block", juce::MemoryBlock ("VC2!\x05\0\0\0hello", 13).toBase64Encoding().toStdString(), "not well-formed" },
        { "nothing in it", "0.", "empty" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto check = checkOf (withState (c.value));

        EXPECT_TRUE (check.refusal.contains ("saved state")) << check.refusal;
        EXPECT_TRUE (check.refusal.contains (c.reason)) << check.refusal;
        EXPECT_TRUE (check.stateRefused);
        EXPECT_TRUE (check.savedState.isEmpty());
    }

    // nesting up to the limit is what a later version may add, and is read
    EXPECT_EQ (refusalOf (withState (stateNested (nesting))), juce::String());
}

TEST (StandaloneSettings, ARefusedFileGivesBackTheStateItHoldsWhole)
{
    const auto written = writtenByTheFramework().toStdString();
    ASSERT_LT (written.find ("filterState"), written.find ("audioSetup"));
    const auto stateText = juce::PropertiesFile (juce::File (ZIROD_STATE_FIXTURES).getChildFile ("standalone.settings"),
                                                 zirod::standaloneSettingsOptions())
                               .getValue ("filterState");
    const auto fixture = juce::File (ZIROD_STATE_FIXTURES).getChildFile ("standalone.settings").loadFileAsString().toStdString();

    juce::MemoryBlock fixtureState;
    ASSERT_TRUE (fixtureState.fromBase64Encoding (stateText));

    const struct
    {
        const char* name;
        std::string bytes;
        bool givesBack;
    } cases[] = {
        { "cut off after the state", cutAfter (fixture, "filterState"), true },
        { "cut off after the state and a blank", cutAfter (fixture, "filterState") + "\n  <VAL", true },
        { "cut off inside the state", fixture.substr (0, fixture.find ("filterState") + 200), false },
        { "cut off before the state", fixture.substr (0, fixture.find ("filterState") - 10), false },
        { "a device setup too deep after the state",
          cutAfter (fixture, "filterState") + "<VALUE name=\"audioSetup\" val=\"" + nestedTags (20, "&lt;a&gt;", "&lt;/a&gt;")
              + "\"/></PROPERTIES>",
          true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto check = checkOf (c.bytes);

        EXPECT_TRUE (check.refused());
        EXPECT_FALSE (check.stateRefused);
        EXPECT_EQ (check.savedState, c.givesBack ? fixtureState : juce::MemoryBlock()) << check.refusal;
    }

    // a file read whole gives nothing back: the framework reads it itself
    EXPECT_TRUE (checkOf (fixture).savedState.isEmpty());
    EXPECT_FALSE (checkOf (fixture).refused());
}
