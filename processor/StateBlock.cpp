#include "StateBlock.h"

#include "XmlParseGuard.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace zirod
{

namespace
{
    /** A damaged text can name an attribute twice. The tree reads the first, but would
        write the last when saved, so a parameter or the curve would silently come back
        different, and every later curve edit would be lost behind the stale copy. */
    void keepFirstOfEachAttribute (juce::XmlElement& element)
    {
        std::set<juce::String> names;
        std::vector<std::pair<juce::String, juce::String>> firstOnes;

        for (int i = 0; i < element.getNumAttributes(); ++i)
            if (names.insert (element.getAttributeName (i)).second)
                firstOnes.emplace_back (element.getAttributeName (i), element.getAttributeValue (i));

        if ((int) firstOnes.size() < element.getNumAttributes())
        {
            element.removeAllAttributes();

            for (const auto& [name, value] : firstOnes)
                element.setAttribute (name, value);
        }

        // the nesting is bounded by the parse guard
        for (auto* child : element.getChildIterator())
            keepFirstOfEachAttribute (*child);
    }
}

juce::String xmlTextOfBlock (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != kXmlBlockMagic)
        return {};

    // a stored length of 2^31 or more reads as negative, as it does for the framework
    const auto storedLength = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

    if (storedLength <= 0)
        return {};

    return juce::String::fromUTF8 (static_cast<const char*> (data) + 8,
                                   juce::jmin (sizeInBytes - 8, storedLength));
}

juce::ValueTree readStateBlock (const void* data, int sizeInBytes, const juce::Identifier& stateType)
{
    if (data == nullptr || ! isSafeForXmlParser (xmlTextOfBlock (data, sizeInBytes)))
        return {};

    const auto xml = juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase (stateType.toString()))
        return {};

    // "zeruzizir" is accepted, but the live tree keeps its own type
    xml->setTagName (stateType);
    keepFirstOfEachAttribute (*xml);
    auto tree = juce::ValueTree::fromXml (*xml);

    // the parameter tree reads "value" from every child that names a parameter
    static const juce::Identifier value ("value");

    for (auto child : tree)
        if (child.hasProperty (value) && std::isnan ((float) child.getProperty (value)))
            child.removeProperty (value, nullptr);

    return tree;
}

} // namespace zirod
