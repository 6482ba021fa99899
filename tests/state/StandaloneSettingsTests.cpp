// The standalone app's settings file reaches the framework only when the framework can
// read it: its own XML parser reads the file and its Base64 decoder trusts the state's
// byte count. The file the framework itself writes always passes.

#include "ProcessorFixture.h"
#include "StandaloneSettings.h"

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

    juce::String refusalOf (const std::string& bytes)
    {
        juce::TemporaryFile temporary (".settings");
        temporary.getFile().replaceWithData (bytes.data(), bytes.size());
        return zirod::refusalOfStandaloneSettings (temporary.getFile());
    }

    std::string withState (const std::string& value)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"filterState\" val=\""
             + value + "\"/>\n</PROPERTIES>\n";
    }
}

TEST (StandaloneSettings, TheFileTheFrameworkWritesIsRead)
{
    const auto written = writtenByTheFramework();
    ASSERT_TRUE (written.contains ("filterState"));
    EXPECT_EQ (refusalOf (written.toStdString()), juce::String());

    // and the one the app saved before it checked its file
    EXPECT_EQ (zirod::refusalOfStandaloneSettings (juce::File (ZIROD_STATE_FIXTURES).getChildFile ("standalone.settings")),
               juce::String());
}

TEST (StandaloneSettings, AMissingOrEmptyFileStartsAfresh)
{
    EXPECT_EQ (zirod::refusalOfStandaloneSettings (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                       .getNonexistentChildFile ("none", ".settings")),
               juce::String());
    EXPECT_EQ (refusalOf (""), juce::String());
}

TEST (StandaloneSettings, ADamagedFileIsRefusedWithItsReason)
{
    const auto written = writtenByTheFramework().toStdString();
    std::string truncated = written.substr (0, written.size() / 2);
    std::string binary ("\x50\x52\x4f\x50\x01\x00\x00\x00", 8);   // looks like the framework's binary form

    std::string deep = "<PROPERTIES>";
    for (int i = 0; i < 200000; ++i) deep += "<a>";

    const struct { const char* name; std::string bytes; const char* reason; } cases[] = {
        { "a negative byte count", withState ("-5.abcdef"), "byte count" },
        { "a count past the largest state", withState ("99999999999.abc"), "byte count" },
        { "no count", withState (".abc"), "byte count" },
        { "text cut off", truncated, "not well-formed" },
        { "a processing instruction", "<PROPERTIES><?x?>y</PROPERTIES>", "processing instruction" },
        { "a document type", "<!DOCTYPE PROPERTIES [<!ENTITY a \"b\">]><PROPERTIES/>", "document type" },
        { "deep nesting", deep, "nest deeper" },
        { "another root", "<SETTINGS/>", "root element" },
        { "broken UTF-8", "<PROPERTIES><VALUE name=\"x\" val=\"\xc3\x28\"/></PROPERTIES>", "not well-formed" },
        { "the binary form", binary, "not well-formed" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (refusalOf (c.bytes).contains (c.reason)) << refusalOf (c.bytes);
    }
}
