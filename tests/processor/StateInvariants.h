#pragma once

// What a load must leave behind, shared by the state tests, the seeded fuzz test and the
// libFuzzer target: everything a listener could notice, and checks that name what broke.

#include "CurveText.h"
#include "PluginProcessor.h"
#include "StateReader.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace statecheck
{

    /** A block as copyXmlToBinary lays it out, around any bytes: magic, stored length, the
    bytes and a closing zero. */
    inline juce::MemoryBlock blockWithBytes (const void* bytes, size_t numBytes)
    {
        juce::MemoryBlock block;
        juce::MemoryOutputStream out (block, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) numBytes);
        out.write (bytes, numBytes);
        out.writeByte (0);
        out.flush();
        return block;
    }

    /** The text's bytes as they are, broken UTF-8 included (getNumBytesAsUTF8 would stop
    at a broken sequence). */
    inline juce::MemoryBlock blockWithText (const juce::String& text)
    {
        return blockWithBytes (text.toRawUTF8(), std::strlen (text.toRawUTF8()));
    }

    inline juce::MemoryBlock blockOf (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    inline juce::MemoryBlock savedState (ZereRiserProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    inline void load (ZereRiserProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
    }

    /** Everything a load may change. */
    struct Snapshot
    {
        std::vector<float> values;   // plain values, in the host's parameter order
        riser::CurveShape curve;
        juce::String curveText;   // the tree's "drawnCurve"
        int version = 0;
    };

    inline Snapshot snapshotOf (const ZereRiserProcessor& p)
    {
        Snapshot s;

        for (auto* param : p.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param))
                s.values.push_back (p.apvts.getRawParameterValue (ranged->getParameterID())->load());

        s.curve = p.getCurve();
        s.curveText = p.apvts.state.getProperty ("drawnCurve").toString();
        s.version = p.curveVersion.load();
        return s;
    }

    /** Empty when both snapshots agree bit for bit (NaN included), else what differs. */
    inline juce::String differences (const Snapshot& a, const Snapshot& b)
    {
        juce::String found;

        for (size_t i = 0; i < a.values.size() && i < b.values.size(); ++i)
            if (std::memcmp (&a.values[i], &b.values[i], sizeof (float)) != 0)
                found << "parameter " << (int) i << ": " << a.values[i] << " -> " << b.values[i] << "; ";

        if (a.curve != b.curve)
            found << "curve changed; ";

        if (a.curveText != b.curveText)
            found << "curve text \"" << a.curveText << "\" -> \"" << b.curveText << "\"; ";

        if (a.version != b.version)
            found << "curve version " << a.version << " -> " << b.version << "; ";

        return found;
    }

    /** Empty when the curve keeps every promise of a sanitised curve, else the broken one. */
    inline juce::String curveFaults (const riser::CurveShape& c)
    {
        if (c.numPoints < 2 || c.numPoints > riser::CurveShape::kMaxPoints)
            return "point count " + juce::String (c.numPoints);

        if (c.x[0] != 0.0f || c.x[c.numPoints - 1] != 1.0f)
            return "the ends are not at x 0 and 1";

        for (int i = 0; i < c.numPoints; ++i)
        {
            const auto at = " at point " + juce::String (i);

            if (! (c.x[i] >= 0.0f && c.x[i] <= 1.0f) || (i > 0 && ! (c.x[i - 1] <= c.x[i])))
                return "x out of order" + at;

            if (! (c.y[i] >= 0.0f && c.y[i] <= 1.0f))
                return "y out of range" + at;

            if (! (c.bend[i] >= -1.0f && c.bend[i] <= 1.0f))
                return "bend out of range" + at;
        }

        return {};
    }

    /** Empty when every parameter is finite, inside its range and, for a choice, a whole index. */
    inline juce::String parameterFaults (const ZereRiserProcessor& p)
    {
        for (auto* param : p.getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (param);

            if (ranged == nullptr)
                continue;

            const auto id = ranged->getParameterID();
            const float value = p.apvts.getRawParameterValue (id)->load();
            const auto& range = ranged->getNormalisableRange();

            if (! std::isfinite (value) || value < range.start || value > range.end)
                return id + " = " + juce::String (value) + " is outside its range";

            if (dynamic_cast<juce::AudioParameterChoice*> (param) != nullptr && value != std::round (value))
                return id + " = " + juce::String (value) + " is no choice index";
        }

        return {};
    }

    /** Empty when a load that was taken left a sound state: a sanitised curve, the tree
    holding that curve's text, and every parameter in range. */
    inline juce::String acceptedLoadFaults (const ZereRiserProcessor& p)
    {
        const auto curve = p.getCurve();

        if (auto fault = curveFaults (curve); fault.isNotEmpty())
            return "curve: " + fault;

        const auto text = p.apvts.state.getProperty ("drawnCurve").toString();

        if (text != zirod::curveToText (curve))
            return "the tree holds \"" + text + "\", not the curve's text";

        if (p.apvts.state.getType().toString() != "ZERUZIZIR")
            return "the tree's type became " + p.apvts.state.getType().toString();

        return parameterFaults (p);
    }

    /** Whether the rules take a block: the state reader finds our tree in it. */
    inline bool takenByTheRules (const void* data, int sizeInBytes)
    {
        return zirod::readStateBlock (data, (size_t) juce::jmax (0, sizeInBytes), "ZERUZIZIR", zirod::parameterIds()).accepted();
    }

    /** Empty when loading the block left the processor as the rules say: a rejected block
    changes nothing at all, a taken one (setCurve ran once) leaves a sound state. */
    inline juce::String loadFaults (const Snapshot& before, const ZereRiserProcessor& p,
                                    const void* data, int sizeInBytes)
    {
        const auto after = snapshotOf (p);
        const bool taken = after.version != before.version;

        if (taken != takenByTheRules (data, sizeInBytes))
            return taken ? "taken though the rules refuse it" : "refused though the rules take it";

        if (! taken)
        {
            const auto changes = differences (before, after);
            return changes.isEmpty() ? juce::String() : "a rejected block changed " + changes;
        }

        if (after.version != before.version + 1)
            return "setCurve ran " + juce::String (after.version - before.version) + " times";

        return acceptedLoadFaults (p);
    }

    /** Empty when the processor's own saved state loads into the other one with the same
    parameters and curve text. */
    inline juce::String reloadFaults (ZereRiserProcessor& p, ZereRiserProcessor& other)
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        other.setStateInformation (saved.getData(), (int) saved.getSize());

        const auto original = snapshotOf (p), reloaded = snapshotOf (other);

        if (original.values != reloaded.values || original.curveText != reloaded.curveText)
            return "its saved state loads differently: " + differences (original, reloaded);

        return {};
    }

}   // namespace statecheck
