// Whether the sound has changed since a preset or file was loaded: the standalone's
// title marks it so.

#include "ProcessorFixture.h"

#include "SoundSnapshot.h"

// Three routes to one sound are compared: the saved block read as a tree, the processor it was
// saved from and the processor it was loaded into. The last check, against a fresh processor,
// shows that sameSoundAs can also answer no.
TEST (SoundSnapshot, AStateLoadedIsTheSoundItsTreeDescribes)
{
    ZereRiserProcessor source;
    setPlainValue (source, "cutoff", 1234.0f);
    setPlainValue (source, "tone", 0.123f);
    setPlainValue (source, "noise", 3.0f);
    riser::CurveShape curve;
    curve.numPoints = 3;
    curve.x[1] = 0.4f;
    curve.y[1] = 0.7f;
    curve.bend[1] = -0.3f;
    curve.x[2] = 1.0f;
    curve.y[2] = 1.0f;
    source.setCurve (curve);

    juce::MemoryBlock block;
    source.getStateInformation (block);

    ZereRiserProcessor loaded;
    ASSERT_TRUE (loaded.loadState (block.getData(), block.getSize()).isEmpty());

    const auto tree = juce::ValueTree::fromXml (*juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize()));
    EXPECT_TRUE (zirod::SoundSnapshot::of (tree).sameSoundAs (zirod::SoundSnapshot::of (loaded)));
    EXPECT_TRUE (zirod::SoundSnapshot::of (source).sameSoundAs (zirod::SoundSnapshot::of (loaded)));
    EXPECT_FALSE (zirod::SoundSnapshot::of (ZereRiserProcessor()).sameSoundAs (zirod::SoundSnapshot::of (loaded)));
}

TEST (SoundSnapshot, AnyParameterOrTheCurveChangesTheSound)
{
    ZereRiserProcessor p;
    const auto before = zirod::SoundSnapshot::of (p);

    // every parameter, one step of its own away from where it was
    for (auto* parameter : p.getParameters())
    {
        const float value = parameter->getValue();
        // The jump goes to the far end of the 0 to 1 range, so 0.3 becomes 1 and 0.5 becomes 0.
        // That is a real change for a switch or a choice as well as for a slider.
        parameter->setValueNotifyingHost (value < 0.5f ? 1.0f : 0.0f);
        EXPECT_FALSE (zirod::SoundSnapshot::of (p).sameSoundAs (before)) << parameter->getName (40);
        // Putting the old value back before the next parameter keeps the changes from adding up,
        // so a miss is pinned to the parameter that is named.
        parameter->setValueNotifyingHost (value);
        EXPECT_TRUE (zirod::SoundSnapshot::of (p).sameSoundAs (before)) << parameter->getName (40);
    }

    auto bent = p.getCurve();
    bent.bend[0] = 0.5f;
    p.setCurve (bent);
    EXPECT_FALSE (zirod::SoundSnapshot::of (p).sameSoundAs (before));
}

TEST (SoundSnapshot, ATreeWithoutAParameterHasItsDefault)
{
    ZereRiserProcessor p;
    juce::ValueTree tree ("ZERUZIZIR");   // nothing in it: the default sound, default line
    EXPECT_TRUE (zirod::SoundSnapshot::of (tree).sameSoundAs (zirod::SoundSnapshot::of (p)));
}
