/*
 * Saves, alters and loads state blocks and compares the processor before and after. Blocks come
 * from a processor's own save, from an XML tree or from raw text, and go in through
 * setStateInformation or through loadState, whose result is empty for an accepted block and a
 * reason for a refused one. An accepted load has to replace the parameters, the curve, the curve's
 * text in the tree and raise curveVersion by one; a refused one has to leave them untouched. The
 * target is usually moved away from its defaults first, so that a load that did nothing would be
 * noticed.
 */
#include "FrameworkBase64.h"
#include "LargestStates.h"
#include "ProcessorFixture.h"
#include "StateInvariants.h"
#include "StateReader.h"
#include "Vst3StateDoor.h"

using namespace statecheck;

namespace
{
    // The text of a straight line from (0, 0) to (1, 1). An entry is x, y and bend, separated by
    // blanks, with five, five and four decimals, and a bar separates the entries.
    constexpr auto kDefaultLineText = "0.00000 0.00000 0.0000|1.00000 1.00000 0.0000";

    /** Every parameter away from its default, and a drawn curve of four points. */
    void changeEverything (ZereRiserProcessor& p)
    {
        const std::pair<const char*, float> values[] = {
            { "noise", 4 }, { "play", 0 }, { "filter", 2 }, { "length", 18 }, { "tempo", 97.5f }, { "targetMode", 1 }, { "direction", 2 }, { "octaves", 4 }, { "target", 71 }, { "tone", 0.123f }, { "rough", 0.9f }, { "cutoff", 2500 }, { "resonance", 0.77f }, { "tracking", 1.5f }, { "curve", -0.45f }, { "curveMode", 1 }, { "swell", 0.05f }, { "swirl", 0.95f }, { "width", 0.0f }, { "release", 2.25f }, { "hall", 1.0f }, { "gain", -12.5f }
        };

        for (const auto& [id, value] : values)
            setPlainValue (p, id, value);

        riser::CurveShape curve;
        curve.numPoints = 4;
        // Points 1 and 2 share x = 0.25, a vertical step that must survive a save. The numbers fit
        // into the text's decimals, 0.3125 using all four of a bend, so the curve comes back
        // exactly.
        const float x[] = { 0.0f, 0.25f, 0.25f, 1.0f }, y[] = { 0.1f, 0.6f, 0.3f, 0.95f },
                    bend[] = { 0.5f, -1.0f, 0.3125f, 0.0f };

        for (int i = 0; i < 4; ++i)
        {
            curve.x[i] = x[i];
            curve.y[i] = y[i];
            curve.bend[i] = bend[i];
        }

        p.setCurve (curve);
    }

    // A null pointer leaves the attribute out, while an empty string writes it with nothing in it.
    // The reader meets these as two different inputs.
    juce::MemoryBlock stateWithCurveText (const juce::String* curveText)
    {
        juce::XmlElement root ("ZERUZIZIR");

        if (curveText != nullptr)
            root.setAttribute ("drawnCurve", *curveText);

        return blockOf (root);
    }

    std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
    {
        return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    }

    // built as std::string: appending to a juce::String piece by piece is slow at this size
    juce::String nested (int depth)
    {
        // The root counts as the first level, which is why the loop starts at 1: depth 1 is the
        // bare root, and depth 3 is the root with one <a> inside another.
        std::string open, close;

        for (int i = 1; i < depth; ++i)
        {
            open += "<a>";
            close += "</a>";
        }

        return "<ZERUZIZIR>" + open + close + "</ZERUZIZIR>";
    }

    juce::String manyAttributes (int count)
    {
        // The names are numbered because a repeated attribute is refused by itself, which would
        // hide whether the limit on their number works.
        std::string text = "<ZERUZIZIR";

        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string (i) + "=\"1\"";

        return text + "/>";
    }
}

//==============================================================================
TEST (StateRoundTrip, AFreshProcessorSavesTheDefaultLineAndEveryParameter)
{
    ZereRiserProcessor fresh;
    const auto block = savedState (fresh);

    // the framework's wrapping: "VC2!", the text length, the text and a zero byte
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (block.getData()), 0x21324356u);
    // The 9 bytes around the text are 4 of magic number, 4 of length and the closing zero.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (block.getData(), 4)),
               (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (static_cast<const char*> (block.getData())[block.getSize() - 1], 0);

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "ZERUZIZIR");
    EXPECT_EQ (xml->getStringAttribute ("drawnCurve"), kDefaultLineText);

    juce::StringArray ids;

    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
    {
        ids.add (child->getStringAttribute ("id"));
        EXPECT_TRUE (child->hasAttribute ("value")) << child->getStringAttribute ("id");
    }

    // The count catches a parameter saved twice or one too many; the loop after it catches one
    // that is left out.
    EXPECT_EQ (ids.size(), 22);

    for (auto* param : fresh.getParameters())
        EXPECT_TRUE (ids.contains (dynamic_cast<juce::RangedAudioParameter*> (param)->getParameterID()));

    // an instance that had everything changed comes back to the fresh state
    ZereRiserProcessor other;
    // Loading into an untouched instance would pass even if the load did nothing, so this one is
    // moved away from the defaults first.
    changeEverything (other);
    load (other, block);

    const auto expected = snapshotOf (fresh), got = snapshotOf (other);
    EXPECT_EQ (expected.values, got.values);
    EXPECT_TRUE (expected.curve == got.curve);
    EXPECT_EQ (got.curveText, kDefaultLineText);
}

TEST (StateRoundTrip, AChangedProcessorComesBackIdenticalInAnotherInstance)
{
    ZereRiserProcessor original;
    changeEverything (original);
    const auto block = savedState (original);

    ZereRiserProcessor copy;
    load (copy, block);

    const auto expected = snapshotOf (original), got = snapshotOf (copy);
    EXPECT_EQ (expected.values, got.values);
    EXPECT_TRUE (expected.curve == got.curve);
    EXPECT_EQ (got.curveText,
               "0.00000 0.10000 0.5000|0.25000 0.60000 -1.0000|0.25000 0.30000 0.3125|1.00000 0.95000 0.0000");
    // A fresh processor already stands at version 1 and the load adds one. A result of 3 would
    // mean that the curve was set twice during a single load.
    EXPECT_EQ (got.version, 2);

    // saved again, it is the same block byte for byte
    EXPECT_EQ (savedState (copy), block);
}

TEST (StateRoundTrip, ACurveFinerThanTheTextKeepsItsTextAndMovesLessThanItsLastDecimal)
{
    ZereRiserProcessor original;
    riser::CurveShape curve;
    curve.numPoints = 3;
    // These have more decimals than the text holds: x is written as 0.43726, y as 0.12346 and the
    // bend as -0.3333.
    curve.x[1] = 0.4372619f;
    curve.y[1] = 0.1234567f;
    curve.bend[1] = -0.333333f;
    curve.x[2] = 1.0f;
    curve.y[2] = 0.987654f;
    original.setCurve (curve);

    ZereRiserProcessor copy;
    load (copy, savedState (original));

    const auto loaded = copy.getCurve();
    ASSERT_EQ (loaded.numPoints, 3);
    // Rounding moves a number by at most half its last decimal: 0.5e-5 for five decimals and
    // 0.5e-4 for the four of a bend. Here x moves by about 0.0000019 and the bend by about
    // 0.000033.
    EXPECT_NEAR (loaded.x[1], curve.x[1], 0.5e-5);
    EXPECT_NEAR (loaded.y[1], curve.y[1], 0.5e-5);
    EXPECT_NEAR (loaded.bend[1], curve.bend[1], 0.5e-4);
    EXPECT_EQ (snapshotOf (copy).curveText, snapshotOf (original).curveText);
}

//==============================================================================
struct CurveTextCase
{
    const char* name;
    juce::String text;   // what "drawnCurve" holds in the loaded block
    // When false, the attribute is left out and `text` is not used. An empty text alone could not
    // say this, because the empty attribute is a case too.
    bool hasProperty;
    juce::String expected;   // the tree's text after loading
};

static juce::String fortyEntries()
{
    juce::StringArray entries;

    // The x values run from 0.00 to 0.39, padded to two digits so that entry 7 reads 0.07 and not
    // 0.7.
    for (int i = 0; i < 40; ++i)
        entries.add ("0." + juce::String (i).paddedLeft ('0', 2) + " 0.5 0");

    return entries.joinIntoString ("|");
}

static juce::String firstThirtyTwoOfForty()
{
    juce::StringArray entries;

    // Entries 0 to 30 come back with their decimals filled up. Entry 31 is the last one kept, so
    // its x of 0.31 is not what is expected for it.
    for (int i = 0; i < 31; ++i)
        entries.add ("0." + juce::String (i).paddedLeft ('0', 2) + "000 0.50000 0.0000");

    entries.add ("1.00000 0.50000 0.0000");   // the last point kept moves to x = 1
    return entries.joinIntoString ("|");
}

TEST (StateCurveText, LoadingAStoredCurveTextGivesItsNormalisedCurve)
{
    // In the case about clamping, the first x goes from 0.3 to 0 and the last from 0.9 to 1, while
    // 0.4 is raised to the 0.8 before it, so the points keep their order in the text. In the case
    // about infinity, 1e30 still fits a float and is clamped to 1, but 1e39 does not, becomes
    // infinite and so reads as 0.
    const CurveTextCase cases[] = {
        { "a short middle entry has bend 0", "0 0 0.5|0.5 0.75|1 1 0", true,
          "0.00000 0.00000 0.5000|0.50000 0.75000 0.0000|1.00000 1.00000 0.0000" },
        { "40 entries keep the first 32", fortyEntries(), true, firstThirtyTwoOfForty() },
        { "two blanks leave an empty y and make the number the bend", "0 0 0|0.5  0.75|1 1 0", true,
          "0.00000 0.00000 0.0000|0.50000 0.00000 0.7500|1.00000 1.00000 0.0000" },
        { "one entry gives the default line", "0.5 0.5 0.5", true, kDefaultLineText },
        { "an empty text gives the default line", "", true, kDefaultLineText },
        { "no property gives the default line", "", false, kDefaultLineText },
        { "missing bends and short decimals are filled in", "0 0|0.5 0.25|1 1", true,
          "0.00000 0.00000 0.0000|0.50000 0.25000 0.0000|1.00000 1.00000 0.0000" },
        { "garbage reads as 0", "abc|x y z", true, "0.00000 0.00000 0.0000|1.00000 0.00000 0.0000" },
        { "a bare separator is two empty points", "|", true, "0.00000 0.00000 0.0000|1.00000 0.00000 0.0000" },
        { "NaN and infinity become 0, huge values are clamped or become 0",
          "0 nan inf|0.5 -inf 1e30|1 1e39 -nan", true,
          "0.00000 0.00000 0.0000|0.50000 0.00000 1.0000|1.00000 0.00000 0.0000" },
        { "out of range values are clamped and x is never sorted",
          "0.3 -0.2 2|0.8 1.5 -3|0.4 0.5 0.25|0.9 0.5 0", true,
          "0.00000 0.00000 1.0000|0.80000 1.00000 -1.0000|0.80000 0.50000 0.2500|1.00000 0.50000 0.0000" },
        { "a leading blank shifts the parts", " 0.5 0.25|1 1", true,
          "0.00000 0.50000 0.2500|1.00000 1.00000 0.0000" },
        { "numbers are read up to where they stop", "0 0.25abc 0.5xyz|1 1", true,
          "0.00000 0.25000 0.5000|1.00000 1.00000 0.0000" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        ZereRiserProcessor p;
        changeEverything (p);
        // Read after changeEverything, which sets a curve itself and so moves the version.
        const auto versionBefore = p.curveVersion.load();

        load (p, stateWithCurveText (c.hasProperty ? &c.text : nullptr));

        // Even a missing or unreadable text sets a curve, the default one if need be, so the
        // version goes up by exactly one in these cases.
        EXPECT_EQ (p.curveVersion.load(), versionBefore + 1);
        // The text in the tree and the curve in use are two separate copies. Checking both shows
        // that the normalised text was written back and not just the curve corrected.
        EXPECT_EQ (p.apvts.state.getProperty ("drawnCurve").toString(), c.expected);
        EXPECT_EQ (zirod::curveToText (p.getCurve()), c.expected);
        EXPECT_EQ (curveFaults (p.getCurve()), "");
    }
}

TEST (StateCurveText, TheTextHoldsFiveDecimalsForPositionsAndFourForBends)
{
    riser::CurveShape curve;
    curve.numPoints = 3;
    curve.x[1] = 0.123456f;
    curve.y[1] = 0.5f;
    // Rounds to -0.9877, while x = 0.123456 rounds to 0.12346. The bend of point 0 is set as well,
    // because an end point's bend is also written.
    curve.bend[1] = -0.98766f;
    curve.bend[0] = 1.0f;
    curve.x[2] = 1.0f;
    curve.y[2] = 0.0f;

    EXPECT_EQ (zirod::curveToText (curve),
               "0.00000 0.00000 1.0000|0.12346 0.50000 -0.9877|1.00000 0.00000 0.0000");
}

//==============================================================================
TEST (StateRejection, BlocksThatAreNotOurStateChangeNothing)
{
    ZereRiserProcessor source;
    changeEverything (source);
    const auto valid = savedState (source);

    // Returns a copy of the valid block with its second 32-bit word, the stored length, replaced.
    // The word is kept little-endian whatever the machine, and `valid` itself is not touched.
    const auto withLength = [&valid] (juce::uint32 length) {
        auto block = valid;
        static_cast<juce::uint32*> (block.getData())[1] = juce::ByteOrder::swapIfBigEndian (length);
        return block;
    };

    auto wrongMagic = valid;
    static_cast<char*> (wrongMagic.getData())[0] = 'W';

    juce::XmlElement otherTag ("OTHERPLUGIN");
    // A readable curve that differs from the one in p, so that accepting the tree in spite of its
    // tag would show up in the snapshot.
    otherTag.setAttribute ("drawnCurve", "0 0|1 0");

    // The cases damage one thing at a time: the size, the magic number, the length, the text or
    // the tag. The random block uses a fixed seed, so a failure can be repeated.
    const std::pair<const char*, juce::MemoryBlock> cases[] = {
        { "no bytes", juce::MemoryBlock() },
        { "8 bytes", juce::MemoryBlock (valid.getData(), 8) },
        { "a wrong magic number", wrongMagic },
        { "a stored length of 0", withLength (0) },
        { "a negative stored length", withLength (0x80000000u) },
        { "text that is not XML", blockWithText ("ZERUZIZIR drawnCurve=0 0|1 1") },
        { "XML cut off in the middle", juce::MemoryBlock (valid.getData(), valid.getSize() / 2) },
        { "another root tag", blockOf (otherTag) },
        { "a root tag that only starts like ours", blockWithText ("<ZERUZIZIRX drawnCurve=\"0 0|1 0\"/>") },
        { "random bytes", [] { juce::MemoryBlock b (4096); juce::Random r (7);
                                for (size_t i = 0; i < b.getSize(); ++i) b[i] = (char) r.nextInt (256);
                                return b; }() },
    };

    ZereRiserProcessor p;
    changeEverything (p);
    // Without this, p would hold the same sound as `source`, and a wrongly accepted piece of the
    // valid block could pass unnoticed. changeEverything puts "hall" at 1, so 0.5 also shows that
    // the last load really happens.
    setPlainValue (p, "hall", 0.5f);

    for (const auto& [name, block] : cases)
    {
        SCOPED_TRACE (name);
        // Taken anew for each case, so a fault in one is not reported again by the next.
        const auto before = snapshotOf (p);
        load (p, block);
        EXPECT_EQ (differences (before, snapshotOf (p)), "");
    }

    // nothing was broken: the valid block is still taken
    load (p, valid);
    EXPECT_EQ (snapshotOf (p).values, snapshotOf (source).values);
}

TEST (StateRejection, TextThatIsNotAStateTreeIsRefusedWithItsReason)
{
    // Broken UTF-8 is passed with its length in bytes, so a literal edited here needs its number
    // changed too: the 24 of the first one counts the 23 bytes up to the quote and the lone \xf0.
    // Nesting and attributes are tried just past their limit and far beyond it, since both have to
    // end in a plain refusal.
    const std::pair<const char*, juce::String> cases[] = {
        { "an entity that names itself", "<?xml version=\"1.0\"?><!DOCTYPE ZERUZIZIR [<!ENTITY a \"&a;\">]>"
                                         "<ZERUZIZIR drawnCurve=\"&a;\"/>" },
        { "any document type", "<!DOCTYPE ZERUZIZIR><ZERUZIZIR drawnCurve=\"0 0|1 0\"/>" },
        { "a document type after a comment", "<!-- x --> <!DOCTYPE r><ZERUZIZIR/>" },
        { "an entity XML does not define", "<ZERUZIZIR drawnCurve=\"&nbsp;\"/>" },
        { "a hex reference cut off by the end", "<ZERUZIZIR drawnCurve=\"0 0|1 0&#x3" },
        { "elements hidden in an entity name", "<ZERUZIZIR>&<a><a></a></a>;</ZERUZIZIR>" },
        { "an instruction among the tree", "<ZERUZIZIR><?x?>y</ZERUZIZIR>" },
        { "an instruction between elements", "<ZERUZIZIR> <?x?> <PARAM id=\"tempo\" value=\"90\"/></ZERUZIZIR>" },
        { "an attribute written twice", "<ZERUZIZIR drawnCurve=\"0 0|0.5 0.5|1 1\" drawnCurve=\"0 1|1 0\"/>" },
        { "a value written twice", "<ZERUZIZIR><PARAM id=\"noise\" value=\"5\" value=\"1\"/></ZERUZIZIR>" },
        { "a broken multi-byte character at the end", juce::String::fromUTF8 ("<ZERUZIZIR drawnCurve=\"\xf0", 24) },
        { "a lone continuation byte", juce::String::fromUTF8 ("<ZERUZIZIR>\x80</ZERUZIZIR>", 24) },
        { "an overlong encoding", juce::String::fromUTF8 ("<ZERUZIZIR a='\xc0\xb2'/>", 19) },
        { "an encoded surrogate", juce::String::fromUTF8 ("<ZERUZIZIR a='\xed\xa0\x80'/>", 20) },
        { "Latin-1 text under a Latin-1 declaration",
          juce::String::fromUTF8 ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><ZERUZIZIR a='\xe4'/>", 62) },
        { "a reference to a surrogate", "<ZERUZIZIR a='&#xD800;'/>" },
        { "a reference beyond Unicode", "<ZERUZIZIR>&#1114112;</ZERUZIZIR>" },
        { "a reference to 0", "<ZERUZIZIR>&#0;</ZERUZIZIR>" },
        { "text after the tree", "<ZERUZIZIR drawnCurve=\"0 0|1 0\"/>x" },
        { "a second tree", "<ZERUZIZIR/><ZERUZIZIR/>" },
        { "nesting one level too deep", nested (zirod::kMaxStateNesting + 1) },
        { "two hundred thousand levels", nested (200000) },
        { "attributes past the limit", manyAttributes (zirod::kMaxStateAttributes + 1) },
        { "fifty thousand attributes", manyAttributes (50000) },
    };

    ZereRiserProcessor p;
    changeEverything (p);

    for (const auto& [name, text] : cases)
    {
        SCOPED_TRACE (name);
        const auto block = blockWithText (text);
        const auto before = snapshotOf (p);

        // Calls loadState directly because its result carries the reason; the setStateInformation
        // behind load() returns nothing.
        EXPECT_NE (p.loadState (block.getData(), block.getSize()), "");
        EXPECT_EQ (differences (before, snapshotOf (p)), "");
    }
}

//==============================================================================
TEST (StateAcceptance, ALowerCaseRootTagIsTakenAndTheTreeKeepsItsOwnType)
{
    ZereRiserProcessor p;
    load (p, blockWithText ("<zeruzizir drawnCurve=\"0 0|0.5 0.25|1 1\">"
                            "<PARAM id=\"tempo\" value=\"150\"/></zeruzizir>"));

    EXPECT_EQ (plainValue (p, "tempo"), 150.0f);
    EXPECT_EQ (p.getCurve().numPoints, 3);
    // The save takes its root tag from the tree's type, so a lower-case type kept from the block
    // would end up in what is saved next.
    EXPECT_EQ (p.apvts.state.getType().toString(), "ZERUZIZIR");
    EXPECT_EQ (xmlOf (savedState (p))->getTagName(), "ZERUZIZIR");
}

TEST (StateAcceptance, ABlockMissingItsLastBytesIsReadAsFarAsItGoes)
{
    ZereRiserProcessor source;
    changeEverything (source);
    // If the whole block has 1000 bytes, its header stores 991. Cutting one leaves 999, which are
    // the 8 of the header and the 991 of the text, so nothing but the closing zero is gone.
    const auto valid = savedState (source);

    // without the closing zero the stored length runs past the end, and the text is whole
    ZereRiserProcessor p;
    load (p, juce::MemoryBlock (valid.getData(), valid.getSize() - 1));
    EXPECT_EQ (snapshotOf (p).values, snapshotOf (source).values);
    EXPECT_EQ (snapshotOf (p).curveText, snapshotOf (source).curveText);
}

TEST (StateAcceptance, CommentsSectionsReferencesAndTextAreReadAsXmlMeansThem)
{
    // The references spell out parts of numbers: &#x33; is a 3, which makes the tempo 133, &#54;
    // is a 6, and &#x20; is the blank between the x and y of the middle point. The <PARAM/> in the
    // CDATA section is text and must not count as a child. The declared encoding does no harm
    // here, as the bytes are plain ASCII.
    ZereRiserProcessor p;
    load (p, blockWithText ("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<!-- a comment -->"
                            "<ZERUZIZIR drawnCurve='0 0|0.5&#x20;0.25|1 1'>text <![CDATA[<PARAM/>]]>&gt;"
                            "<PARAM id=\"tempo\" value=\"1&#x33;3\"><!-- --></PARAM>\n"
                            "<PARAM id=\"noise\" value=\"&#54;\"/></ZERUZIZIR>\n"));

    EXPECT_EQ (plainValue (p, "tempo"), 133.0f);
    EXPECT_EQ (plainValue (p, "noise"), 6.0f);
    EXPECT_EQ (p.getCurve().numPoints, 3);
    EXPECT_EQ (p.getCurve().y[1], 0.25f);
    EXPECT_EQ (acceptedLoadFaults (p), "");
}

TEST (StateAcceptance, CharactersBeyondAsciiSurviveASave)
{
    // the writer puts every character beyond ASCII as a reference; the reader takes both forms
    ZereRiserProcessor p;
    load (p, blockWithText (juce::String::fromUTF8 ("<ZERUZIZIR note=\"Fl\xc3\xb6te &#x1F3B5; \xe2\x80\x93\"/>")));

    // The characters take two, four and three bytes in UTF-8. The middle one was loaded as a
    // reference and is expected here as the bytes of the same character.
    const auto expected = juce::String::fromUTF8 ("Fl\xc3\xb6te \xf0\x9f\x8e\xb5 \xe2\x80\x93");
    EXPECT_EQ (p.apvts.state.getProperty ("note").toString(), expected);

    // A second instance reads the save, so the text has to survive being written as references and
    // turned back again.
    ZereRiserProcessor copy;
    load (copy, savedState (p));
    EXPECT_EQ (copy.apvts.state.getProperty ("note").toString(), expected);
}

TEST (StateAcceptance, NestingUpToTheLimitIsTaken)
{
    ZereRiserProcessor p;
    // The tree holds no parameters and no curve, so a fresh processor sounds the same whether the
    // block is taken or not. The version is what tells the two apart.
    const auto versionBefore = p.curveVersion.load();
    load (p, blockWithText (nested (zirod::kMaxStateNesting)));
    EXPECT_EQ (p.curveVersion.load(), versionBefore + 1);
}

TEST (StateAcceptance, ThousandsOfEntriesAreTakenAsFarAsTheyMeanSomething)
{
    juce::XmlElement root ("ZERUZIZIR");
    juce::StringArray entries;

    for (int i = 0; i < 5000; ++i)
    {
        // x runs from 0.00000 to 0.99980 in rising order. The curve keeps its first kMaxPoints
        // entries and drops the rest without refusing the block.
        entries.add (juce::String (i / 5000.0, 5) + " 0.5 0.25");

        auto* child = root.createNewChildElement ("PARAM");
        child->setAttribute ("id", "unknown" + juce::String (i));
        child->setAttribute ("value", i);
    }

    root.setAttribute ("drawnCurve", entries.joinIntoString ("|"));
    // The one known parameter is added last, behind 5000 children with unknown ids, so it is found
    // only if the reader goes on past them.
    root.createNewChildElement ("PARAM")->setAttribute ("id", "tempo");
    root.getChildElement (root.getNumChildElements() - 1)->setAttribute ("value", 133.3);

    ZereRiserProcessor p;
    load (p, blockOf (root));

    EXPECT_EQ (p.getCurve().numPoints, riser::CurveShape::kMaxPoints);
    EXPECT_EQ (plainValue (p, "tempo"), 133.3f);
    EXPECT_EQ (acceptedLoadFaults (p), "");
}

//==============================================================================
namespace
{
    /** The root with `count` copies of what `piece` makes (given its number) inside it. */
    std::string rootHolding (int count, const std::function<std::string (int)>& piece, const std::string& rootAttributes = {})
    {
        // The attributes follow the tag name directly, so a text given for them has to begin with
        // a blank, as what attributes() makes does.
        std::string text = "<ZERUZIZIR" + rootAttributes + ">";

        for (int i = 0; i < count; ++i)
            text += piece (i);

        return text + "</ZERUZIZIR>";
    }

    // The prefix tells apart attributes made for different places; the values are empty, since the
    // number of attributes is what matters.
    std::string attributes (int count, const char* prefix = "a")
    {
        std::string text;

        for (int i = 0; i < count; ++i)
            text += " " + std::string (prefix) + std::to_string (i) + "=\"\"";

        return text;
    }

    // A number in the tag makes each element a new name, while plainElement repeats one name. That
    // way a case can go past the limit on names or on elements without touching the other.
    std::string numberedElement (int i) { return "<e" + std::to_string (i) + "/>"; }
    std::string plainElement (int) { return "<e/>"; }
    std::string elementOf256Attributes (int) { return "<e" + attributes (256) + "/>"; }

    // `more` goes inside the same tag behind the value, so it too must be empty or begin with a
    // blank.
    std::string cutoffChild (const std::string& value, const std::string& more = {})
    {
        return "<PARAM id=\"cutoff\" value=\"" + value + "\"" + more + "/>";
    }

    struct LimitCase
    {
        const char* name;
        // The two texts differ by a single unit of the limit under test, so a check that is off by
        // one in either direction fails.
        std::string atTheLimit, onePast;
    };

    std::vector<LimitCase> limitCases()
    {
        using namespace zirod;
        // Pads 1000 with zeros after the point: a length of 8 gives 1000.000. The number stays the
        // same, so only its length can be the reason for a refusal. The length must be at least 5,
        // the size of the fixed part.
        const auto valueOfLength = [] (int n) { return "1000." + std::string ((size_t) n - 5, '0'); };

        // The cases at the limit hold drawnCurve, id or value on top of the full number of
        // attributes, so the instrument's own ones must not use up the allowance. The case for
        // attributes in all divides by 256, so kMaxStateAttributeCount has to be a multiple of 256
        // for it to land exactly on the limit; the root's r0 is then the one too many.
        return {
            { "distinct names", rootHolding (kMaxStateNames, numberedElement), rootHolding (kMaxStateNames + 1, numberedElement) },
            { "elements", rootHolding (kMaxStateElements, plainElement), rootHolding (kMaxStateElements + 1, plainElement) },
            { "attributes in all", rootHolding (kMaxStateAttributeCount / 256, elementOf256Attributes),
              rootHolding (kMaxStateAttributeCount / 256, elementOf256Attributes, attributes (1, "r")) },
            { "attributes of the root", rootHolding (0, plainElement, attributes (kMaxStateAttributes) + " drawnCurve=\"0 0|1 1\""),
              rootHolding (0, plainElement, attributes (kMaxStateAttributes + 1)) },
            { "attributes of a parameter's child", "<ZERUZIZIR>" + cutoffChild ("1000", attributes (kMaxStateAttributes)) + "</ZERUZIZIR>",
              "<ZERUZIZIR>" + cutoffChild ("1000", attributes (kMaxStateAttributes + 1)) + "</ZERUZIZIR>" },
            { "a name's length", "<ZERUZIZIR><" + std::string ((size_t) kMaxStateNameLength, 'n') + "/></ZERUZIZIR>",
              "<ZERUZIZIR><" + std::string ((size_t) kMaxStateNameLength + 1, 'n') + "/></ZERUZIZIR>" },
            { "a parameter's value", "<ZERUZIZIR>" + cutoffChild (valueOfLength (kMaxStateValueLength)) + "</ZERUZIZIR>",
              "<ZERUZIZIR>" + cutoffChild (valueOfLength (kMaxStateValueLength + 1)) + "</ZERUZIZIR>" },
        };
    }

    juce::MemoryBlock blockWith (const std::string& text)
    {
        return largest::blockWithText (text);
    }
}

TEST (StateLimits, EachLimitTakesItsLastAndRefusesOnePastAndWhatIsTakenComesBackFromASave)
{
    for (const auto& c : limitCases())
    {
        SCOPED_TRACE (c.name);

        // a state at every limit, without the instrument's own content: loading adds it,
        // and the saved state, which has it, is taken again
        ZereRiserProcessor p;
        const auto atTheLimit = blockWith (c.atTheLimit);
        ASSERT_EQ (p.loadState (atTheLimit.getData(), atTheLimit.getSize()), "");

        const auto saved = savedState (p);
        ZereRiserProcessor again;
        EXPECT_EQ (again.loadState (saved.getData(), saved.getSize()), "");
        // Loading added the instrument's content once. The equal bytes show that a second round
        // adds nothing more, so a state at the limit cannot grow past it by being saved again and
        // again.
        EXPECT_EQ (savedState (again), saved);

        // The refused block goes to the processor that has just accepted the one at the limit,
        // which shows that a refusal keeps the state already loaded.
        const auto before = snapshotOf (p);
        const auto onePast = blockWith (c.onePast);
        EXPECT_NE (p.loadState (onePast.getData(), onePast.getSize()), "");
        EXPECT_EQ (differences (before, snapshotOf (p)), "");
    }
}

TEST (StateLimits, TheLargestStateTakenSavesToOneEveryDoorTakesBack)
{
    // characters that the framework's writer makes longer: a quote (&quot;), and every
    // character beyond ASCII as a reference (&#233;, &#127925;)
    const std::pair<std::string, size_t> pieces[] = { { "\"", 6 }, { "\xc3\xa9", 6 }, { "\xf0\x9f\x8e\xb5", 9 } };

    // A save can be far longer than the text it came from: a quote grows from 1 byte to 6, the
    // accented letter from 2 to 6 and the note from 4 to 9. A limit on the incoming size alone
    // would let in states whose own save is too large to load.
    for (const auto& [piece, writtenBytes] : pieces)
    {
        SCOPED_TRACE (piece);
        const auto [taken, refused] = largest::largestTakenWithUnknownValue (piece, writtenBytes);
        ASSERT_FALSE (taken.isEmpty());

        ZereRiserProcessor p;
        ASSERT_EQ (p.loadState (taken.getData(), taken.getSize()), "");
        // A temporary processor takes the refused block, so p goes on holding just the accepted
        // one.
        EXPECT_NE (ZereRiserProcessor().loadState (refused.getData(), refused.getSize()), "");

        const auto saved = savedState (p);
        EXPECT_LE (saved.getSize(), zirod::kMaxStateBlockBytes);
        // The block may also travel with a wrapper around it, whose bytes count towards a separate
        // limit.
        EXPECT_LE (saved.getSize() + zirod::vst3WrapperBytes(), zirod::kMaxStateBytes);

        // Kept in a variable so that the pointer and the size passed to the check below belong to
        // the same living string.
        const auto base64 = saved.toBase64Encoding().toStdString();
        EXPECT_TRUE (zirod::isSafeFrameworkBase64 (base64.data(), base64.size()));

        // the limit is what the save needs, not much less: the instrument's own content
        // takes some kilobytes at most
        EXPECT_GT (saved.getSize(), zirod::kMaxStateBlockBytes - 32 * 1024);

        ZereRiserProcessor again;
        EXPECT_EQ (again.loadState (saved.getData(), saved.getSize()), "");
        EXPECT_EQ (again.apvts.state.getProperty ("junk"), p.apvts.state.getProperty ("junk"));
    }
}

//==============================================================================
struct ParameterValueCase
{
    const char* written;   // the "value" text, or nullptr for a child without one
    float tempo, gain, noise;   // what the parameters hold afterwards
};

// One text is given to three parameters with different ranges, so it can mean three things: "-5"
// is raised to 40 for the tempo, stands as -5 for the gain and is raised to 0 for the noise.
// Infinity has a direction and goes to that end of the range; NaN has none and gives the default.
TEST (StateParameters, StoredValuesAreBroughtIntoRange)
{
    // tempo 40..240 (default 120), gain -24..6 dB (default 0), noise a choice 0..6 (default 0)
    const ParameterValueCase cases[] = {
        { "nan", 120.0f, 0.0f, 0.0f },   // no position at all: the default
        { " NaN", 120.0f, 0.0f, 0.0f },
        { "inf", 240.0f, 6.0f, 6.0f },
        { "-inf", 40.0f, -24.0f, 0.0f },
        { "1e30", 240.0f, 6.0f, 6.0f },
        { "-5", 40.0f, -5.0f, 0.0f },
        { "2.7", 40.0f, 2.7f, 3.0f },   // a choice rounds to the nearest index
        { "abc", 40.0f, 0.0f, 0.0f },   // unreadable text reads as 0, then is clamped
        { nullptr, 120.0f, 0.0f, 0.0f },   // a child without a value: the default
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.written == nullptr ? "no value" : c.written);

        juce::XmlElement root ("ZERUZIZIR");

        for (auto* id : { "tempo", "gain", "noise" })
        {
            auto* child = root.createNewChildElement ("PARAM");
            child->setAttribute ("id", id);

            // A null leaves the attribute out altogether, which has to give the default, whereas
            // unreadable text is read as 0.
            if (c.written != nullptr)
                child->setAttribute ("value", c.written);
        }

        ZereRiserProcessor p;
        // Since the values start away from their defaults, the rows that expect 120, 0 and 0 show
        // that the load writes the defaults and does not merely leave things alone.
        changeEverything (p);
        load (p, blockOf (root));

        EXPECT_EQ (plainValue (p, "tempo"), c.tempo);
        // The gain is compared with a tolerance of a few float steps, as 2.7 has no exact float
        // and may be rounded on its way through the range. The other two expect whole numbers and
        // are compared exactly.
        EXPECT_FLOAT_EQ (plainValue (p, "gain"), c.gain);
        EXPECT_EQ (plainValue (p, "noise"), c.noise);
        EXPECT_EQ (parameterFaults (p), "");
    }
}

TEST (StateParameters, AParameterMissingFromTheTreeTakesItsDefault)
{
    ZereRiserProcessor p;
    changeEverything (p);
    load (p, blockWithText ("<ZERUZIZIR><PARAM id=\"gain\" value=\"-3\"/></ZERUZIZIR>"));

    EXPECT_EQ (plainValue (p, "gain"), -3.0f);
    // changeEverything had set 97.5 for the tempo, 4 for the noise and 2500 for the cutoff, so old
    // values that stayed behind would be seen here.
    EXPECT_EQ (plainValue (p, "tempo"), 120.0f);
    EXPECT_EQ (plainValue (p, "noise"), 0.0f);
    EXPECT_EQ (plainValue (p, "cutoff"), 900.0f);
    EXPECT_EQ (parameterFaults (p), "");

    // and saved and loaded again, the defaults stay
    ZereRiserProcessor other;
    // Again moved away first, so the values can match only if the save holds the defaults or
    // leaves them to be filled in.
    changeEverything (other);
    load (other, savedState (p));
    EXPECT_EQ (snapshotOf (other).values, snapshotOf (p).values);
}
