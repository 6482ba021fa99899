#include "StateReader.h"

#include "CurveText.h"

#include <expat.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace zirod
{

namespace
{
    /** The XML text inside a block, as the framework has always taken it: bytes 8 onwards,
        as many as the stored length says and the block holds, up to the first zero. */
    struct BlockText
    {
        const char* bytes = nullptr;
        int length = 0;
        juce::String refusal;
    };

    BlockText textOfBlock (const void* data, size_t sizeInBytes)
    {
        if (data == nullptr || sizeInBytes <= 8)
            return { nullptr, 0, "it is too short to be a saved state" };

        if (juce::ByteOrder::littleEndianInt (data) != kXmlBlockMagic)
            return { nullptr, 0, "it is not a saved state (no \"VC2!\" at its start)" };

        const auto storedLength = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));

        if (storedLength == 0 || storedLength > (juce::uint32) std::numeric_limits<int>::max())
            return { nullptr, 0, "its stored text length is " + juce::String (storedLength) };

        const auto* text = static_cast<const char*> (data) + 8;
        const auto available = (size_t) juce::jmin ((juce::uint64) storedLength, (juce::uint64) sizeInBytes - 8);
        const auto* zero = static_cast<const char*> (std::memchr (text, 0, available));
        return { text, (int) (zero != nullptr ? zero - text : (std::ptrdiff_t) available), {} };
    }

    /** Builds the tree from expat's events, and stops the parse at the first thing a
        saved state may not hold. */
    class TreeBuilder
    {
    public:
        TreeBuilder (XML_Parser p, const juce::Identifier& type)
            : parser (p), stateType (type)
        {
            XML_SetUserData (parser, this);
            XML_SetElementHandler (parser, startElement, endElement);
            XML_SetStartDoctypeDeclHandler (parser, startDoctype);
            XML_SetProcessingInstructionHandler (parser, instruction);
            // never reached without a document type, which is refused first; kept so that
            // no path through expat can declare an entity
            XML_SetEntityDeclHandler (parser, entityDeclaration);
        }

        juce::ValueTree root;
        juce::String refusal;

    private:
        XML_Parser parser;
        juce::Identifier stateType;
        std::vector<juce::ValueTree> open;

        void refuse (const juce::String& reason)
        {
            if (refusal.isEmpty())
                refusal = reason;

            XML_StopParser (parser, XML_FALSE);
        }

        static TreeBuilder& of (void* userData) { return *static_cast<TreeBuilder*> (userData); }

        // expat may still report the end of an empty element whose start was refused
        static void XMLCALL startElement (void* userData, const XML_Char* name, const XML_Char** attributes)
        {
            if (auto& builder = of (userData); builder.refusal.isEmpty())
                builder.opened (juce::String::fromUTF8 (name), attributes);
        }

        static void XMLCALL endElement (void* userData, const XML_Char*)
        {
            if (auto& builder = of (userData); builder.refusal.isEmpty())
                builder.open.pop_back();
        }

        static void XMLCALL startDoctype (void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int)
        {
            of (userData).refuse ("its text has a document type declaration");
        }

        // the framework's writer never puts one into a tree (the XML declaration is none)
        static void XMLCALL instruction (void* userData, const XML_Char*, const XML_Char*)
        {
            of (userData).refuse ("its text holds a processing instruction");
        }

        static void XMLCALL entityDeclaration (void* userData, const XML_Char*, int, const XML_Char*, int,
                                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
        {
            of (userData).refuse ("its text declares an entity");
        }

        void opened (const juce::String& name, const XML_Char** attributes)
        {
            if ((int) open.size() >= kMaxStateNesting)
                return refuse ("its elements nest deeper than " + juce::String (kMaxStateNesting) + " levels");

            int count = 0;

            while (attributes[2 * count] != nullptr)
                ++count;

            if (count > kMaxStateAttributes)
                return refuse ("an element has more than " + juce::String (kMaxStateAttributes) + " attributes");

            const bool isRoot = open.empty();

            if (isRoot && ! name.equalsIgnoreCase (stateType.toString()))
                return refuse ("its root element is <" + name + ">, not <" + stateType.toString() + ">");

            // "zeruzizir" is taken, but the live tree keeps its own type
            juce::ValueTree element (isRoot ? stateType : juce::Identifier (name));

            // expat has refused any attribute written twice, so each name is set once
            for (int i = 0; i < count; ++i)
                element.setProperty (juce::String::fromUTF8 (attributes[2 * i]),
                                     juce::String::fromUTF8 (attributes[2 * i + 1]), nullptr);

            if (isRoot)
                root = element;
            else
                open.back().appendChild (element, nullptr);

            open.push_back (element);
        }
    };

    struct ParserFree
    {
        void operator() (XML_Parser parser) const { XML_ParserFree (parser); }
    };

    StateReading refused (const juce::String& reason)
    {
        StateReading reading;
        reading.refusal = reason;
        return reading;
    }
}

XmlTreeReading readXmlTree (const char* text, int length, const juce::Identifier& rootType)
{
    XmlTreeReading reading;

    // UTF-8 whatever the declaration says, as the text has always been read
    std::unique_ptr<XML_ParserStruct, ParserFree> parser (XML_ParserCreate ("UTF-8"));

    if (parser == nullptr)
    {
        reading.refusal = "there is no memory to read it";
        return reading;
    }

    TreeBuilder builder (parser.get(), rootType);

    if (XML_Parse (parser.get(), text, length, XML_TRUE) != XML_STATUS_OK)
    {
        reading.refusal = builder.refusal.isNotEmpty()
            ? builder.refusal
            : "its text is not well-formed XML: "
                + juce::String (XML_ErrorString (XML_GetErrorCode (parser.get())))
                + " at line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser.get()))
                + ", column " + juce::String ((juce::int64) XML_GetCurrentColumnNumber (parser.get()));
        return reading;
    }

    reading.tree = builder.root;
    return reading;
}

StateReading readStateBlock (const void* data, size_t sizeInBytes, const juce::Identifier& stateType)
{
    const auto text = textOfBlock (data, sizeInBytes);

    if (text.refusal.isNotEmpty())
        return refused (text.refusal);

    auto xml = readXmlTree (text.bytes, text.length, stateType);

    if (! xml.accepted())
        return refused (xml.refusal);

    StateReading reading;
    reading.tree = xml.tree;

    // the parameter tree reads "value" from every child that names a parameter
    static const juce::Identifier value ("value");

    for (auto child : reading.tree)
        if (child.hasProperty (value) && std::isnan ((float) child.getProperty (value)))
            child.removeProperty (value, nullptr);

    // a tree without a curve (or with a broken one) gets the default line
    reading.curve = curveFromText (reading.tree.getProperty ("drawnCurve").toString());
    return reading;
}

} // namespace zirod
