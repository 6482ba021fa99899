// Blocks saved by the build before the state reader moved to expat (tests/fixtures/state):
// each must load to the parameters and curve it was saved with, and save again to the
// very same bytes, so no user's project or settings file reads differently.

#include "ProcessorFixture.h"
#include "StateInvariants.h"

using namespace statecheck;

namespace
{
    juce::MemoryBlock fixture (const char* name)
    {
        juce::MemoryBlock block;
        const auto file = juce::File (ZIROD_STATE_FIXTURES).getChildFile (name);
        EXPECT_TRUE (file.loadFileAsData (block)) << file.getFullPathName();
        return block;
    }

    juce::String curveTextOf (const juce::MemoryBlock& block)
    {
        // the fixtures are our own bytes: the framework's parser may read them here
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml == nullptr ? juce::String() : xml->getStringAttribute ("drawnCurve");
    }
}

TEST (StateFixtures, EverySavedBlockLoadsAndSavesToTheSameBytes)
{
    for (auto* name : { "default.state", "drawn-curve.state", "odd-values.state", "newer-version.state" })
    {
        SCOPED_TRACE (name);
        const auto saved = fixture (name);

        ZereRiserProcessor p;
        ASSERT_EQ (p.loadState (saved.getData(), saved.getSize()), "");
        EXPECT_EQ (acceptedLoadFaults (p), "");
        EXPECT_EQ (snapshotOf (p).curveText, curveTextOf (saved));

        // every parameter holds the number written for it, to the last bit
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        ASSERT_NE (xml, nullptr);

        for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = child->getStringAttribute ("id");
            EXPECT_EQ (plainValue (p, id.toRawUTF8()), (float) child->getDoubleAttribute ("value")) << id;
        }
        EXPECT_EQ (savedState (p), saved);
    }
}

TEST (StateFixtures, TheParametersAndCurveAreThoseThatWereSaved)
{
    ZereRiserProcessor fresh, p;
    load (p, fixture ("default.state"));
    EXPECT_EQ (snapshotOf (p).values, snapshotOf (fresh).values);
    EXPECT_TRUE (p.getCurve() == fresh.getCurve());

    load (p, fixture ("drawn-curve.state"));
    EXPECT_EQ (plainValue (p, "tempo"), 97.5f);
    EXPECT_EQ (plainValue (p, "noise"), 4.0f);
    EXPECT_EQ (plainValue (p, "gain"), -12.5f);
    EXPECT_EQ (plainValue (p, "curve"), -0.45f);
    EXPECT_EQ (plainValue (p, "curveMode"), 1.0f);
    ASSERT_EQ (p.getCurve().numPoints, 5);
    EXPECT_EQ (p.getCurve().x[1], 0.2f);
    EXPECT_EQ (p.getCurve().x[2], 0.2f);
    EXPECT_EQ (p.getCurve().y[3], 0.98765f);
    EXPECT_EQ (p.getCurve().bend[1], -1.0f);

    load (p, fixture ("odd-values.state"));
    EXPECT_EQ (plainValue (p, "tempo"), 40.0f);   // saved clamped to the range's end
    EXPECT_EQ (plainValue (p, "cutoff"), 20000.0f);
    EXPECT_EQ (plainValue (p, "gain"), -24.0f);   // saved clamped to the range's end
    EXPECT_EQ (p.getCurve().numPoints, riser::CurveShape::kMaxPoints);
    EXPECT_EQ (p.getCurve().bend[0], -1.0f);   // four decimals in the text
    EXPECT_EQ (p.getCurve().y[31], 1.0f);

    // a later version's attribute and child stay in the tree and in what is saved
    load (p, fixture ("newer-version.state"));
    EXPECT_EQ (p.apvts.state.getProperty ("futureSetting").toString(), "7.5");
    const auto future = p.apvts.state.getChildWithName ("FUTURE");
    ASSERT_TRUE (future.isValid());
    EXPECT_EQ (future.getProperty ("kind").toString(), "macro");
    EXPECT_EQ (future.getChildWithName ("STEP").getProperty ("at").toString(), "0.25");
}

TEST (StateFixtures, TheStandalonesSettingsFileHoldsTheSameState)
{
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (juce::File (ZIROD_STATE_FIXTURES).getChildFile ("standalone.settings"), options);

    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (settings.getValue ("filterState")));
    EXPECT_EQ (block, fixture ("drawn-curve.state"));

    ZereRiserProcessor p;
    EXPECT_EQ (p.loadState (block.getData(), block.getSize()), "");
    EXPECT_EQ (plainValue (p, "tempo"), 97.5f);
}
