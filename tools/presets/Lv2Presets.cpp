/*
 * Builds the Turtle text that announces presets to LV2 hosts, as strings only; writing them to
 * disk is left to the caller. One pass over the presets fills both the manifest entries and the
 * body of presets.ttl and collects the banks on the way, and a second pass then describes each
 * bank. Both parts must use the same preset URIs, since a host finds a preset in the manifest and
 * follows it to the other file.
 */
#include "Lv2Presets.h"

#include <map>

namespace zirod
{

    namespace
    {
        juce::String turtleString (const juce::String& text)
        {
            // Backslashes go first; otherwise those added in front of quotes would be doubled in
            // turn.
            return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"") + "\"";
        }

        /** Banks are named after their group, in ASCII: "Hin & zurück" → "hin-zurueck". */
        juce::String bankSlug (const juce::String& group)
        {
            // Lower case comes first, so that "Ä" also ends up as "ae".
            auto s = group.toLowerCase().replace (juce::String::fromUTF8 ("ä"), "ae").replace (juce::String::fromUTF8 ("ö"), "oe").replace (juce::String::fromUTF8 ("ü"), "ue").replace (juce::String::fromUTF8 ("ß"), "ss");
            juce::String slug;

            for (auto c : s)
            {
                // A run of other characters becomes a single dash: in "hin & zurueck" the first
                // space adds it, and "&" and the second space add nothing. Accented letters count
                // as letters too, hence the limit of 128: "Café noir" gives "caf-noir".
                if (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128)
                    slug << juce::String::charToString (c);
                else if (slug.isNotEmpty() && ! slug.endsWithChar ('-'))
                    slug << "-";
            }

            return slug.trimCharactersAtEnd ("-");
        }

        /** A preset's URI: the plugin's URI, "/presets/" and the slug. */
        juce::String lv2PresetUri (const juce::String& pluginUri, const juce::String& slug)
        {
            return pluginUri + "/presets/" + slug;
        }
    }

    Lv2PresetTurtle lv2PresetTurtle (const juce::String& pluginUri, const std::vector<Lv2Preset>& presets)
    {
        Lv2PresetTurtle turtle;
        const auto plugin = "<" + pluginUri + ">";

        juce::String body;
        body << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
                "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
                "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
                "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n";

        std::map<juce::String, juce::String> banks;   // slug → label, written once each

        for (const auto& preset : presets)
        {
            const auto uri = "<" + lv2PresetUri (pluginUri, preset.slug) + ">";
            const auto bank = "<" + pluginUri + "/banks/" + bankSlug (preset.group) + ">";
            // The key is the whole bracketed URI. Presets of one group write the same entry again,
            // so the bank is described once.
            banks[bank] = preset.group;

            // These entries declare no prefixes of their own, so they belong in a manifest that
            // already declares lv2, pset and rdfs. The relative link works only while the other
            // part is saved beside it as presets.ttl.
            turtle.manifestEntries << uri << "\n"
                                   << "\ta pset:Preset ;\n"
                                   << "\tlv2:appliesTo " << plugin << " ;\n"
                                   << "\trdfs:seeAlso <presets.ttl> .\n\n";

            body << "\n"
                 << uri << "\n"
                 << "\ta pset:Preset ;\n"
                 << "\tlv2:appliesTo " << plugin << " ;\n"
                 << "\trdfs:label " << turtleString (preset.label) << " ;\n"
                 << "\trdfs:comment " << turtleString (preset.description) << " ;\n"
                 << "\tpset:bank " << bank << " ;\n"
                 << "\tstate:state [\n"
                 << "\t\t<" << pluginUri << ":StateString> " << turtleString (preset.stateString) << "\n"
                 << "\t] .\n";
        }

        // Banks come out in the order of their URIs, not in that of the library.
        for (const auto& [bank, label] : banks)
            body << "\n"
                 << bank << "\n"
                 << "\ta pset:Bank ;\n"
                 << "\tlv2:appliesTo " << plugin << " ;\n"
                 << "\trdfs:label " << turtleString (label) << " .\n";

        turtle.presetsFile = body;
        return turtle;
    }

}   // namespace zirod
