/*
 * Wraps a component state in the VST3 SDK's preset container, entirely in memory. The state goes
 * into one SDK stream, savePreset combines it with the class ID and the XML meta information in a
 * second one, and the bytes of that are copied out.
 */
#include "Vst3PresetFile.h"

#include "public.sdk/source/common/memorystream.h"
#include "public.sdk/source/vst/vstpresetfile.h"

namespace zirod
{

    namespace
    {
        /** The framework's VST3 wrapper registers its component under this class ID,
        made of two fixed words and the manufacturer and plugin codes. */
        Steinberg::FUID componentClassId()
        {
            // Must match the ID the plugin registers, because a preset file names the class it
            // belongs to.
            return Steinberg::FUID (0xABCDEF01, 0x9182FAEB, (Steinberg::uint32) JucePlugin_ManufacturerCode,
                                    (Steinberg::uint32) JucePlugin_PluginCode);
        }

        juce::String metaInfo (const Vst3PresetInfo& info)
        {
            // Built as an XML tree so that characters such as "&" in a name are escaped on output.
            juce::XmlElement meta ("MetaInfo");

            const auto attribute = [&meta] (const char* id, const juce::String& value) {
                auto* attr = meta.createNewChildElement ("Attr");
                attr->setAttribute ("id", id);
                attr->setAttribute ("value", value);
                attr->setAttribute ("type", "string");
                attr->setAttribute ("flags", "writeProtected");
            };

            attribute ("MediaType", "VstPreset");
            attribute ("PlugInName", JucePlugin_Name);
            attribute ("PlugInCategory", "Instrument|Synth");
            attribute ("Name", info.name);
            attribute ("MusicalCategory", info.category);

            return meta.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
        }
    }

    juce::MemoryBlock vst3PresetFile (const juce::MemoryBlock& componentState, const Vst3PresetInfo& info)
    {
        // the SDK's streams count their references; these live on the stack and are never released
        Steinberg::MemoryStream component;
        component.write (const_cast<void*> (componentState.getData()), (Steinberg::int32) componentState.getSize(), nullptr);
        // Writing leaves the position at the end; without the rewind savePreset would find nothing
        // to read.
        component.seek (0, Steinberg::IBStream::kIBSeekSet, nullptr);

        Steinberg::MemoryStream file;
        const auto meta = metaInfo (info);

        // The null stands for a separate controller state, which is not stored. The length is in
        // bytes, not characters: "ü" takes two. An empty block tells the caller that saving
        // failed.
        if (! Steinberg::Vst::PresetFile::savePreset (&file, componentClassId(), &component, nullptr,
                                                      meta.toRawUTF8(), (Steinberg::int32) meta.getNumBytesAsUTF8()))
            return {};

        return juce::MemoryBlock (file.getData(), (size_t) file.getSize());
    }

}   // namespace zirod
