/*
 * Turns a preset's XML source into a FactoryPreset, tests it against the processor's live
 * parameters and loads it there the way a saved state is loaded. The steps build on each other:
 * readPresetSource judges the text alone, checkPreset needs a preset that was read without error,
 * and applyPreset hands its block to loadState. Failures travel as message text, where an empty
 * string means success. factoryPresets runs only the reading step, on the compiled-in sources, and
 * keeps the result for the life of the program, which lets findFactoryPreset return pointers into
 * it.
 */
#include "FactoryPreset.h"

#include "CurveText.h"
#include "FactoryPresetData.h"
#include "PluginProcessor.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zirod
{

    namespace
    {
        const juce::Identifier kPresetTag { "PRESET" };
        const juce::Identifier kParamTag { "PARAM" };

        /** "07-glasfunken.xml" → "glasfunken": the number only orders the library. */
        juce::String slugOf (const juce::String& fileName)
        {
            // plain text, not a path: the same on every platform
            auto stem = fileName.fromLastOccurrenceOf ("/", false, false)
                            .fromLastOccurrenceOf ("\\", false, false)
                            .upToLastOccurrenceOf (".", false, false);
            const auto dash = stem.indexOfChar ('-');

            // Only the first dash counts, so "12-a-b" becomes "a-b", while "hin-zurueck" stays
            // whole because "hin" is no number. Testing for dash > 0 leaves names without a dash,
            // or starting with one, unchanged.
            if (dash > 0 && stem.substring (0, dash).containsOnly ("0123456789"))
                stem = stem.substring (dash + 1);

            return stem;
        }

        // The text passes only when strtod uses up every character: "0.5" does, "0.5 dB" stops at
        // the space, and " 0.5" already differs from its trimmed form.
        bool isPlainNumber (const juce::String& text)
        {
            const auto t = text.trim();

            if (t.isEmpty() || t != text)
                return false;

            const auto* start = t.toRawUTF8();
            char* end = nullptr;
            const double value = std::strtod (start, &end);
            // isfinite refuses "nan" and "inf", which strtod accepts as numbers, and "1e999",
            // which overflows to infinity.
            return end != nullptr && *end == 0 && std::isfinite (value);
        }

        /** A value lies on a parameter's step when snapping it to the range changes nothing
        beyond the rounding of the text's decimals. */
        bool onStep (const juce::NormalisableRange<float>& range, float value)
        {
            const float snapped = range.snapToLegalValue (value);
            // The tolerance is 0.0001 up to a magnitude of 1 and grows with the value beyond it,
            // as float rounding does: at 2000 it is 0.2. With a step of 0.1 from 0, the value 0.33
            // snaps to 0.3 and fails by 0.03.
            return std::abs (snapped - value) <= 1.0e-4f * std::max (1.0f, std::abs (value));
        }
    }

    juce::MemoryBlock FactoryPreset::stateBlock() const
    {
        juce::MemoryBlock block;

        // An invalid tree has no XML, so the block then stays empty.
        if (auto xml = state.createXml())
            juce::AudioProcessor::copyXmlToBinary (*xml, block);

        return block;
    }

    float FactoryPreset::valueOf (const juce::String& parameterId) const
    {
        // A tree read from XML holds its values as text, so the number is converted on each call.
        // An id that is not in the tree gives NaN, which fails every ordered comparison; callers
        // that need a real value check for the child first, as checkPreset does.
        const auto child = state.getChildWithProperty ("id", parameterId);
        return child.isValid() ? (float) (double) child.getProperty ("value") : std::nanf ("");
    }

    juce::String FactoryPreset::stateFilePath() const
    {
        return group + "/" + name + kStateFileSuffix;
    }

    PresetReading readPresetSource (const juce::String& text, const juce::String& fileName)
    {
        PresetReading reading;
        auto& preset = reading.preset;
        // Returns a copy of the reading with whatever was filled in so far, so a refused reading
        // may carry a name and group. Callers must ask ok() before they use the preset.
        const auto refuse = [&reading, &fileName] (const juce::String& why) {
            reading.error = fileName + ": " + why;
            return reading;
        };

        juce::XmlDocument document (text);
        const auto xml = document.getDocumentElement();

        if (xml == nullptr)
            return refuse ("not well-formed XML: " + (document.getLastParseError().isNotEmpty() ? document.getLastParseError() : juce::String ("no element")));

        if (! xml->hasTagName (kPresetTag.toString()))
            return refuse ("the root element is <" + xml->getTagName() + ">, not <PRESET>");

        preset.name = xml->getStringAttribute ("name").trim();
        preset.group = xml->getStringAttribute ("group").trim();
        preset.description = xml->getStringAttribute ("description").trim();
        preset.slug = slugOf (fileName);

        for (const auto* attribute : { "name", "group", "description" })
            if (xml->getStringAttribute (attribute).trim().isEmpty())
                return refuse (juce::String ("<PRESET> has no ") + attribute);

        // JUCE counts text between elements as a child too, so stray words beside the state
        // element are refused here as well.
        if (xml->getNumChildElements() != 1 || ! xml->getChildElement (0)->hasTagName ("ZERUZIZIR"))
            return refuse ("<PRESET> must hold exactly one <ZERUZIZIR> element, the saved state");

        const auto* stateXml = xml->getChildElement (0);
        juce::StringArray seen;

        for (const auto* child : stateXml->getChildIterator())
        {
            if (! child->hasTagName (kParamTag.toString()))
                return refuse ("<" + child->getTagName() + "> in <ZERUZIZIR>: only <PARAM> elements belong there");

            const auto id = child->getStringAttribute ("id");
            const auto valueText = child->getStringAttribute ("value");

            if (id.isEmpty())
                return refuse ("a <PARAM> without an id");

            // A lookup by id finds only the first match, so a second entry would never be seen by
            // valueOf or by the range checks.
            if (seen.contains (id))
                return refuse ("the parameter '" + id + "' is given twice");

            if (! child->hasAttribute ("value") || ! isPlainNumber (valueText))
                return refuse ("the parameter '" + id + "' has the value '" + valueText + "', not a plain number");

            seen.add (id);
        }

        // Set last, so a refused reading never carries a state tree.
        preset.state = juce::ValueTree::fromXml (*stateXml);
        return reading;
    }

    // Stops at the first problem it finds. The first pass goes from the processor to the preset
    // and finds missing or bad values; the second goes from the preset to the processor and finds
    // ids the processor lacks.
    juce::String checkPreset (const FactoryPreset& preset, ZereRiserProcessor& processor)
    {
        const auto where = "preset '" + preset.name + "': ";
        juce::StringArray known;

        for (auto* parameter : processor.getParameters())
        {
            const auto* withId = dynamic_cast<juce::RangedAudioParameter*> (parameter);

            if (withId == nullptr)
                continue;

            const auto id = withId->getParameterID();
            known.add (id);

            if (! preset.state.getChildWithProperty ("id", id).isValid())
                return where + "the parameter '" + id + "' is missing (a preset sets every parameter)";

            const float value = preset.valueOf (id);
            // The range is tested before the step because snapping also clamps: 1.2 in a range of
            // 0 to 1 would otherwise be reported as off its step. The negated form of the range
            // test also catches NaN.
            const auto& range = withId->getNormalisableRange();

            if (auto* choice = dynamic_cast<const juce::AudioParameterChoice*> (withId))
            {
                // With three choices 0, 1 and 2 pass; 1.5 fails because its floor is 1, and 3
                // fails because it equals the count.
                if (value != std::floor (value) || value < 0.0f || value >= (float) choice->choices.size())
                    return where + "'" + id + "' is " + juce::String (value) + ", not the index of one of its "
                        + juce::String (choice->choices.size()) + " choices (0 to "
                        + juce::String (choice->choices.size() - 1) + ")";
            }
            else if (! (value >= range.start && value <= range.end))
            {
                return where + "'" + id + "' is " + juce::String (value) + ", out of its range "
                    + juce::String (range.start) + " to " + juce::String (range.end);
            }
            else if (! onStep (range, value))
            {
                return where + "'" + id + "' is " + juce::String (value) + ", off its step of "
                    + juce::String (range.interval);
            }
        }

        // Has to follow the loop above, which fills the list of known ids.
        for (const auto& child : preset.state)
            if (const auto id = child.getProperty ("id").toString(); ! known.contains (id))
                return where + "unknown parameter '" + id + "' (known: " + known.joinIntoString (", ") + ")";

        const auto curveText = preset.state.getProperty ("drawnCurve").toString();
        // The text is read into a curve and written out again; only text that survives this round
        // trip unchanged is accepted, and the message shows the form to use instead.
        const auto normalised = curveToText (curveFromText (curveText));

        if (curveText != normalised)
            return where + "drawnCurve '" + curveText + "' is not in the form the instrument writes; it reads as '"
                + normalised + "'";

        return {};
    }

    juce::String applyPreset (const FactoryPreset& preset, ZereRiserProcessor& processor)
    {
        // Held in a local because loadState receives only a pointer and a size; the memory must
        // last for the whole call.
        const auto block = preset.stateBlock();
        return processor.loadState (block.getData(), block.getSize());
    }

    const std::vector<FactoryPreset>& factoryPresets()
    {
        // Built once, on the first call, and constant afterwards, so references and pointers into
        // it stay valid.
        static const std::vector<FactoryPreset> library = [] {
            std::map<juce::String, juce::String> sources;   // file name → text, in file-name order

            for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
            {
                int size = 0;
                const auto* resource = FactoryPresetData::namedResourceList[i];

                // The resource list holds identifiers made from the file names; the original name
                // is needed for the sort order and the slug. Sorting is by text, so "02-" comes
                // before "10-", but "2-" would come after it.
                if (const auto* data = FactoryPresetData::getNamedResource (resource, size))
                    sources[FactoryPresetData::getNamedResourceOriginalFilename (resource)]
                        = juce::String::fromUTF8 (data, size);
            }

            std::vector<FactoryPreset> presets;

            // the build checked every source (zirod-presets), so each one reads
            for (const auto& [fileName, text] : sources)
                if (auto reading = readPresetSource (text, fileName); reading.ok())
                    presets.push_back (std::move (reading.preset));

            return presets;
        }();

        return library;
    }

    const FactoryPreset* findFactoryPreset (const juce::String& name)
    {
        // Case and the spaces around the requested name are ignored; on equal names the first in
        // library order wins.
        for (const auto& preset : factoryPresets())
            if (preset.name.equalsIgnoreCase (name.trim()))
                return &preset;

        return nullptr;
    }

}   // namespace zirod
