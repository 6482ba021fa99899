#include "StateReader.h"

#include "CurveText.h"

#include <expat.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <unordered_set>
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

            if (sizeInBytes > kMaxStateBytes)
                return { nullptr, 0, "it is larger than " + juce::String ((juce::int64) kMaxStateBytes) + " bytes" };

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

        /** What the limits of a text do not count: the names and the number of elements and
        attributes that the instrument's own content brings (none for other texts). The
        exact count of what is not the instrument's own follows the parse (UnknownContent);
        while parsing, the limits leave this much room for it. */
        struct OwnAllowance
        {
            std::set<std::string> names;
            int elements = 0, attributesPerElement = 0, attributes = 0;
        };

        OwnAllowance stateAllowance (int numParameters)
        {
            return { { "PARAM", "id", "value", "drawnCurve" }, 1 + numParameters, 2, 1 + 2 * numParameters };
        }

        /** Builds the tree from expat's events, and stops the parse at the first thing a
        saved state may not hold. */
        class TreeBuilder
        {
        public:
            TreeBuilder (XML_Parser p, const juce::Identifier& type, const OwnAllowance& ownContent)
                : parser (p), stateType (type), rootName (type.toString().toStdString()), own (ownContent)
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
            std::string rootName;
            const OwnAllowance& own;
            std::vector<juce::ValueTree> open;
            std::unordered_set<std::string> namesSeen;
            int elements = 0, attributesInAll = 0;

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
                    builder.opened (name, attributes);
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

            bool isRootName (const std::string& name) const
            {
                return name.size() == rootName.size()
                    && std::equal (name.begin(), name.end(), rootName.begin(), [] (char a, char b) { return juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) a)
                                                                                                         == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) (unsigned char) b); });
            }

            /** Whether a name may become an identifier: checked before it does, as every
            new one costs the framework's pool time in proportion to all it holds. */
            bool nameIsTaken (const XML_Char* name)
            {
                const auto length = std::strlen (name);

                if (length > (size_t) kMaxStateNameLength)
                {
                    refuse ("it has a name longer than " + juce::String (kMaxStateNameLength) + " bytes");
                    return false;
                }

                std::string text (name, length);

                if (own.names.count (text) == 0 && ! isRootName (text)
                    && namesSeen.insert (std::move (text)).second
                    && (int) namesSeen.size() > kMaxStateNames)
                {
                    refuse ("it uses more than " + juce::String (kMaxStateNames) + " different names");
                    return false;
                }

                return true;
            }

            void opened (const XML_Char* rawName, const XML_Char** attributes)
            {
                if ((int) open.size() >= kMaxStateNesting)
                    return refuse ("its elements nest deeper than " + juce::String (kMaxStateNesting) + " levels");

                if (++elements > kMaxStateElements + own.elements)
                    return refuse ("it has more than " + juce::String (kMaxStateElements) + " elements");

                int count = 0;

                while (attributes[2 * count] != nullptr)
                    ++count;

                if (count > kMaxStateAttributes + own.attributesPerElement)
                    return refuse ("an element has more than " + juce::String (kMaxStateAttributes) + " attributes");

                if ((attributesInAll += count) > kMaxStateAttributeCount + own.attributes)
                    return refuse ("it has more than " + juce::String (kMaxStateAttributeCount) + " attributes");

                if (! nameIsTaken (rawName))
                    return;

                for (int i = 0; i < count; ++i)
                    if (! nameIsTaken (attributes[2 * i]))
                        return;

                const auto name = juce::String::fromUTF8 (rawName);

                const bool isRoot = open.empty();

                const bool anyRoot = ! stateType.isValid();

                if (isRoot && ! anyRoot && ! name.equalsIgnoreCase (stateType.toString()))
                    return refuse ("its root element is <" + name + ">, not <" + stateType.toString() + ">");

                // "zeruzizir" is taken, but the live tree keeps its own type
                juce::ValueTree element (isRoot && ! anyRoot ? stateType : juce::Identifier (name));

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

    namespace
    {
        XmlTreeReading readTree (const char* text, int length, const juce::Identifier& rootType, const OwnAllowance& own)
        {
            XmlTreeReading reading;

            // UTF-8 whatever the declaration says, as the text has always been read
            std::unique_ptr<XML_ParserStruct, ParserFree> parser (XML_ParserCreate ("UTF-8"));

            if (parser == nullptr)
            {
                reading.refusal = "there is no memory to read it";
                return reading;
            }

            TreeBuilder builder (parser.get(), rootType, own);

            if (XML_Parse (parser.get(), text, length, XML_TRUE) != XML_STATUS_OK)
            {
                reading.refusal = builder.refusal.isNotEmpty()
                    ? builder.refusal
                    : "its text is not well-formed XML: "
                        + juce::String (XML_ErrorString (XML_GetErrorCode (parser.get())))
                        + " at line " + juce::String ((juce::int64) XML_GetCurrentLineNumber (parser.get()))
                        + ", column " + juce::String ((juce::int64) XML_GetCurrentColumnNumber (parser.get()));
                reading.readBeforeRefusal = builder.root;
                return reading;
            }

            reading.tree = builder.root;
            return reading;
        }

        size_t decimalDigits (juce::uint32 n)
        {
            size_t digits = 1;

            for (; n >= 10; n /= 10)
                ++digits;

            return digits;
        }

        /** The bytes the framework's writer gives a text inside quotes: it writes a few
        characters as they are and every other one as a reference. */
        size_t writtenBytes (const juce::String& text)
        {
            size_t bytes = 0;

            for (auto t = text.getCharPointer(); ! t.isEmpty();)
            {
                const auto c = (juce::uint32) t.getAndAdvance();

                if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                    || (c < 128 && std::strchr (" .,;:-()_+=?!$#@[]/|*%~{}'\\", (int) c) != nullptr))
                    bytes += 1;
                else if (c == '&')
                    bytes += 5;   // &amp;
                else if (c == '"')
                    bytes += 6;   // &quot;
                else if (c == '<' || c == '>')
                    bytes += 4;   // &lt; &gt;
                else
                    bytes += 3 + decimalDigits (c);   // &#N;
            }

            return bytes;
        }

        size_t nameBytes (const juce::Identifier& name)
        {
            return name.toString().getNumBytesAsUTF8();
        }

        /** What a tree holds that is not the instrument's own (see readStateBlock), counted
        as the framework writes it, and the first reason it cannot be saved again. */
        class UnknownContent
        {
        public:
            UnknownContent (const juce::ValueTree& root, const juce::StringArray& ids)
                : parameterIds (ids), rootTypeBytes (nameBytes (root.getType()))
            {
                static const juce::Identifier drawnCurve ("drawnCurve"), id ("id"), value ("value");

                addAttributes (root, { drawnCurve });

                // the parameter tree takes the last child that names a parameter
                std::vector<bool> isOwn ((size_t) root.getNumChildren(), false);
                std::set<juce::String> named;

                for (int i = root.getNumChildren(); --i >= 0;)
                {
                    const auto& child = root.getChild (i);
                    const auto parameterId = child.getProperty (id).toString();

                    if (parameterIds.contains (parameterId) && named.insert (parameterId).second)
                        isOwn[(size_t) i] = true;
                }

                for (int i = 0; i < root.getNumChildren(); ++i)
                {
                    const auto child = root.getChild (i);

                    if (! isOwn[(size_t) i])
                    {
                        addElement (child);
                        continue;
                    }

                    if (writtenBytes (child.getProperty (value).toString()) > (size_t) kMaxStateValueLength)
                        refuse ("the value of " + child.getProperty (id).toString() + " is longer than "
                                + juce::String (kMaxStateValueLength) + " characters");

                    addAttributes (child, { id, value });

                    for (const auto& grandChild : child)
                        addElement (grandChild);
                }

                if (elements > kMaxStateElements)
                    refuse ("it has more than " + juce::String (kMaxStateElements) + " elements");

                if (attributes > kMaxStateAttributeCount)
                    refuse ("it has more than " + juce::String (kMaxStateAttributeCount) + " attributes");

                if (bytes > kMaxStateBlockBytes - ownContentBytes())
                    refuse ("it carries more than the instrument can save again ("
                            + juce::String ((juce::int64) bytes) + " bytes it does not know)");
            }

            juce::String refusal;

        private:
            const juce::StringArray& parameterIds;
            size_t rootTypeBytes;
            size_t bytes = 0;
            int elements = 0, attributes = 0;

            void refuse (const juce::String& reason)
            {
                if (refusal.isEmpty())
                    refusal = reason;
            }

            /** Room for the instrument's own content at its largest: the block's framing,
            the XML declaration, the root, the curve of 32 points, and for each parameter
            a child with the longest tag, its ID and the longest value. */
            size_t ownContentBytes() const
            {
                constexpr size_t framing = 8 + 1;
                constexpr size_t declaration = sizeof ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> ") - 1;
                const size_t root = 2 * rootTypeBytes + 5;   // <R></R>
                constexpr size_t curveNumber = 8;   // -0.00000
                constexpr size_t curve = sizeof (" drawnCurve=\"\"") - 1
                    + riser::CurveShape::kMaxPoints * (3 * curveNumber + 3);   // two blanks and a bar
                constexpr size_t child = 2 * kMaxStateNameLength + 5   // <T></T>
                    + sizeof (" id=\"\"") - 1 + sizeof (" value=\"\"") - 1 + kMaxStateValueLength;

                size_t ids = 0;

                for (const auto& id : parameterIds)
                    ids += id.getNumBytesAsUTF8();

                return framing + declaration + root + curve + (size_t) parameterIds.size() * child + ids;
            }

            void addAttributes (const juce::ValueTree& element, std::initializer_list<juce::Identifier> own)
            {
                int count = 0;

                for (int i = 0; i < element.getNumProperties(); ++i)
                {
                    const auto name = element.getPropertyName (i);

                    if (std::find (own.begin(), own.end(), name) != own.end())
                        continue;

                    ++count;
                    bytes += 4 + nameBytes (name) + writtenBytes (element.getProperty (name).toString());   // ' n=""'
                }

                attributes += count;

                if (count > kMaxStateAttributes)
                    refuse ("an element has more than " + juce::String (kMaxStateAttributes) + " attributes");
            }

            void addElement (const juce::ValueTree& element)
            {
                ++elements;
                const auto tag = nameBytes (element.getType());
                bytes += element.getNumChildren() > 0 ? 2 * tag + 5 : tag + 3;   // <T></T> or <T/>

                addAttributes (element, {});

                for (const auto& child : element)
                    addElement (child);
            }
        };

        const OwnAllowance& noAllowance()
        {
            static const OwnAllowance none;
            return none;
        }
    }

    XmlTreeReading readXmlTree (const char* text, int length, const juce::Identifier& rootType)
    {
        return readTree (text, length, rootType, noAllowance());
    }

    StateReading readStateBlock (const void* data, size_t sizeInBytes, const juce::Identifier& stateType,
                                 const juce::StringArray& parameterIds)
    {
        const auto text = textOfBlock (data, sizeInBytes);

        if (text.refusal.isNotEmpty())
            return refused (text.refusal);

        auto xml = readTree (text.bytes, text.length, stateType, stateAllowance (parameterIds.size()));

        if (! xml.accepted())
            return refused (xml.refusal);

        if (const UnknownContent unknown (xml.tree, parameterIds); unknown.refusal.isNotEmpty())
            return refused (unknown.refusal);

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

}   // namespace zirod
