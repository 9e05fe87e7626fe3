// pugixml behind CorePropertiesXml. Everything not touched by WriteTexts
// (other elements, attributes, namespace declarations, comments, the XML
// declaration) is kept in the tree and written back.
#include "package/CorePropertiesXml.h"

#include "package/NV_FileInfo_PPTX.h"
#include "package/XmlNamespaces.h"

#include <QStringDecoder>

#include <pugixml.hpp>

#include <set>
#include <string>
#include <string_view>
#include <vector>

struct CorePropertiesXml::Document
{
    pugi::xml_document xml;
};

namespace {

constexpr unsigned ParseOptions = pugi::parse_default | pugi::parse_declaration | pugi::parse_pi |
                                  pugi::parse_comments | pugi::parse_doctype | pugi::parse_ws_pcdata_single;

bool IsValidUtf8(const char* data, size_t size)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(QByteArrayView(data, static_cast<qsizetype>(size)));
    return !decoder.hasError();
}

class DoctypeFinder : public pugi::xml_tree_walker
{
public:
    bool found = false;
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() == pugi::node_doctype) {
            found = true;
            return false;
        }
        return true;
    }
};

// UTF-8 without the code points XML 1.0 forbids: C0 controls other than tab,
// line feed and carriage return, and U+FFFE, U+FFFF.
bool IsXmlText(std::string_view utf8)
{
    for (size_t at = 0; at < utf8.size(); ++at) {
        const auto byte = static_cast<unsigned char>(utf8[at]);
        if (byte < 0x20 && byte != 0x9 && byte != 0xA && byte != 0xD) {
            return false;
        }
        if (byte == 0xEF && at + 2 < utf8.size() && static_cast<unsigned char>(utf8[at + 1]) == 0xBF &&
            (static_cast<unsigned char>(utf8[at + 2]) & 0xFE) == 0xBE) {
            return false;
        }
    }
    return true;
}

// Parsing is lenient about characters XML cannot hold; written back they
// would make a part no strict reader accepts, so such a part is not written.
class IllegalCharacterFinder : public pugi::xml_tree_walker
{
public:
    bool found = false;
    bool for_each(pugi::xml_node& node) override
    {
        found = !IsXmlText(node.name()) || !IsXmlText(node.value());
        for (const pugi::xml_attribute& attribute : node.attributes()) {
            found = found || !IsXmlText(attribute.name()) || !IsXmlText(attribute.value());
        }
        return !found;
    }
};

QString NodeName(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.name());
}

// All character data below the element, in document order, without recursion.
QString TextContent(const pugi::xml_node& element)
{
    QByteArray text;
    pugi::xml_node node = element.first_child();
    while (node && node != element) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
            text += node.value();
        }
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        while (node && node != element && !node.next_sibling()) {
            node = node.parent();
        }
        if (node && node != element) {
            node = node.next_sibling();
        }
    }
    return QString::fromUtf8(text);
}

bool IsXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

QByteArray XmlSafeUtf8(const QString& text)
{
    std::u32string kept;
    kept.reserve(static_cast<size_t>(text.size()));
    for (const uint c : text.toUcs4()) {
        if (IsXmlChar(c)) {
            kept.push_back(static_cast<char32_t>(c));
        }
    }
    return QString::fromUcs4(kept.data(), static_cast<qsizetype>(kept.size())).toUtf8();
}

// The document is always written as UTF-8, whatever it was read as, and
// always with a declaration saying so.
void NormaliseDeclaration(pugi::xml_document& xml)
{
    pugi::xml_node declaration = xml.first_child();
    if (declaration.type() != pugi::node_declaration) {
        declaration = xml.prepend_child(pugi::node_declaration);
        declaration.append_attribute("version") = "1.0";
        declaration.append_attribute("encoding") = "UTF-8";
        declaration.append_attribute("standalone") = "yes";
    } else if (pugi::xml_attribute encoding = declaration.attribute("encoding")) {
        encoding.set_value("UTF-8");
    }
}

class ByteWriter : public pugi::xml_writer
{
public:
    QByteArray bytes;
    void write(const void* data, size_t size) override
    {
        bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size));
    }
};

constexpr const char* CorePropertiesLocalName = "coreProperties";

// The five properties by namespace and local name, in the index order of
// C_FileInfo_ElementNames.
struct Property
{
    const char* uri;
    const char* local;
    const char* preferredPrefix;
};
constexpr std::array<Property, 5> Properties = {{
    {XmlNamespaces::C_DublinCore_Uri, "subject", "dc"},
    {XmlNamespaces::C_CoreProperties_Uri, "keywords", "cp"},
    {XmlNamespaces::C_CoreProperties_Uri, "category", "cp"},
    {XmlNamespaces::C_DublinCore_Uri, "description", "dc"},
    {XmlNamespaces::C_DublinCore_Uri, "creator", "dc"},
}};

// Every direct child of the root that stands for a property, grouped by the
// property's index, in document order.
using PropertyElements = std::array<std::vector<pugi::xml_node>, 5>;

PropertyElements FindProperties(const pugi::xml_node& root, bool byNamespace)
{
    PropertyElements found;
    if (byNamespace) {
        for (const XmlNamespaces::ExpandedChild& child : XmlNamespaces::ExpandChildren(root)) {
            for (size_t index = 0; index < Properties.size() && child.name; ++index) {
                if (child.name->uri == Properties[index].uri && child.name->local == Properties[index].local) {
                    found[index].push_back(child.node);
                }
            }
        }
        return found;
    }
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) {
            continue;
        }
        const QString name = NodeName(child);
        for (size_t index = 0; index < Properties.size(); ++index) {
            if (name.compare(QLatin1String(C_FileInfo_ElementNames[index]), Qt::CaseInsensitive) == 0) {
                found[index].push_back(child);
            }
        }
    }
    return found;
}

// Declares on the root the standard prefixes the document uses without a
// declaration. False when it uses any other undeclared prefix, or breaks a
// namespace rule that no declaration can mend.
bool DeclareStandardPrefixes(pugi::xml_document& xml)
{
    const XmlNamespaces::ScanResult scan = XmlNamespaces::Scan(xml);
    if (scan.malformed) {
        return false;
    }
    for (const std::string& prefix : scan.undeclared) {
        if (XmlNamespaces::StandardUri(prefix) == nullptr) {
            return false;
        }
    }
    pugi::xml_node root = xml.document_element();
    for (const std::string& prefix : scan.undeclared) {
        root.append_attribute(("xmlns:" + prefix).c_str()) = XmlNamespaces::StandardUri(prefix);
    }
    return true;
}

// A prefix bound to the property's namespace on the root ("" when that is
// the default namespace), declaring one when none is.
std::string PrefixFor(pugi::xml_node root, const Property& property)
{
    std::set<std::string, std::less<>> declared;
    for (const pugi::xml_attribute& attribute : root.attributes()) {
        if (const auto prefix = XmlNamespaces::DeclaredPrefix(attribute.name())) {
            if (std::string_view(attribute.value()) == property.uri) {
                return std::string(*prefix);
            }
            declared.emplace(*prefix);
        }
    }
    std::string prefix = property.preferredPrefix;
    for (int number = 1; declared.count(prefix) != 0; ++number) {
        prefix = property.preferredPrefix + std::to_string(number);
    }
    root.append_attribute(("xmlns:" + prefix).c_str()) = property.uri;
    return prefix;
}

} // namespace

CorePropertiesXml::CorePropertiesXml() : FDocument(std::make_unique<Document>()) {}

CorePropertiesXml::~CorePropertiesXml() = default;

bool CorePropertiesXml::Parse(const QByteArray& bytes)
{
    FDocument->xml.reset();
    const pugi::xml_parse_result result = FDocument->xml.load_buffer(
        bytes.constData(), static_cast<size_t>(bytes.size()), ParseOptions, pugi::encoding_auto);
    if (!result) {
        FDocument->xml.reset();
        return false;
    }
    // Input that pugixml took as UTF-8 is kept byte for byte, so it must be
    // valid; other encodings were converted by the parser.
    bool valid = result.encoding != pugi::encoding_utf8 || IsValidUtf8(bytes.constData(), bytes.size());
    DoctypeFinder finder;
    FDocument->xml.traverse(finder);
    valid = valid && !finder.found && FDocument->xml.document_element();
    if (!valid) {
        FDocument->xml.reset();
        return false;
    }
    NormaliseDeclaration(FDocument->xml);
    FByNamespace = XmlNamespaces::DeclaresAny(FDocument->xml);
    return true;
}

QString CorePropertiesXml::RootName() const
{
    return NodeName(FDocument->xml.document_element());
}

bool CorePropertiesXml::IsCoreProperties() const
{
    const pugi::xml_node root = FDocument->xml.document_element();
    if (!root) {
        return false;
    }
    if (!FByNamespace) {
        return std::string_view(root.name()) == C_PPTX_CorePropertiesRoot;
    }
    const auto name = XmlNamespaces::Expand(root);
    return name && name->uri == XmlNamespaces::C_CoreProperties_Uri && name->local == CorePropertiesLocalName;
}

TFileInfoArray CorePropertiesXml::ReadTexts() const
{
    TFileInfoArray texts;
    const pugi::xml_node root = FDocument->xml.document_element();
    if (!root) {
        return texts;
    }
    const PropertyElements found = FindProperties(root, FByNamespace);
    for (size_t index = 0; index < texts.size(); ++index) {
        if (!found[index].empty()) {
            texts[index] = TextContent(found[index].front());
        }
    }
    return texts;
}

bool CorePropertiesXml::WriteTexts(const TFileInfoArray& texts)
{
    pugi::xml_node root = FDocument->xml.document_element();
    if (!IsCoreProperties()) {
        return false;
    }
    IllegalCharacterFinder illegal;
    FDocument->xml.traverse(illegal);
    if (illegal.found) {
        return false;
    }
    std::array<pugi::xml_node, 5> elements;
    const PropertyElements found = FindProperties(root, FByNamespace);
    for (size_t index = 0; index < elements.size(); ++index) {
        if (found[index].empty()) {
            continue;
        }
        elements[index] = found[index].front();
        // Readers take the first; a later copy would only contradict it.
        for (size_t copy = 1; copy < found[index].size(); ++copy) {
            root.remove_child(found[index][copy]);
        }
        // Without declarations the element was matched by its name alone;
        // its usual name gets its declaration below.
        if (!FByNamespace) {
            elements[index].set_name(C_FileInfo_ElementNames[index]);
        }
    }
    if (!DeclareStandardPrefixes(FDocument->xml)) {
        return false;
    }
    for (size_t index = 0; index < elements.size(); ++index) {
        pugi::xml_node element = elements[index];
        if (!element) {
            const std::string prefix = PrefixFor(root, Properties[index]);
            const std::string name =
                prefix.empty() ? std::string(Properties[index].local) : prefix + ':' + Properties[index].local;
            element = root.append_child(name.c_str());
        }
        while (element.first_child()) {
            element.remove_child(element.first_child());
        }
        const QByteArray value = XmlSafeUtf8(texts[index]);
        if (!value.isEmpty()) {
            element.append_child(pugi::node_pcdata).set_value(value.constData());
        }
    }
    return XmlNamespaces::Scan(FDocument->xml).WellFormed();
}

QByteArray CorePropertiesXml::Serialize() const
{
    ByteWriter writer;
    FDocument->xml.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    if (!IsValidUtf8(writer.bytes.constData(), static_cast<size_t>(writer.bytes.size()))) {
        return {};
    }
    return writer.bytes;
}
