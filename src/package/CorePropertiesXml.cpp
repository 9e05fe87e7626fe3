// pugixml behind CorePropertiesXml. Everything not touched by WriteTexts
// (other elements, attributes, namespace declarations, comments, the XML
// declaration) is kept in the tree and written back.
#include "package/CorePropertiesXml.h"

#include <QStringDecoder>

#include <pugixml.hpp>

#include <string>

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

QString NodeName(const pugi::xml_node& node)
{
    return QString::fromUtf8(node.name());
}

pugi::xml_node FindChild(const pugi::xml_node& root, const QString& name)
{
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling()) {
        if (child.type() == pugi::node_element && NodeName(child).compare(name, Qt::CaseInsensitive) == 0) {
            return child;
        }
    }
    return {};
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
    return true;
}

QString CorePropertiesXml::RootName() const
{
    return NodeName(FDocument->xml.document_element());
}

TFileInfoArray CorePropertiesXml::ReadTexts() const
{
    TFileInfoArray texts;
    const pugi::xml_node root = FDocument->xml.document_element();
    for (size_t index = 0; index < texts.size(); ++index) {
        const pugi::xml_node element = FindChild(root, QString::fromLatin1(C_FileInfo_ElementNames[index]));
        if (element) {
            texts[index] = TextContent(element);
        }
    }
    return texts;
}

void CorePropertiesXml::WriteTexts(const TFileInfoArray& texts)
{
    pugi::xml_node root = FDocument->xml.document_element();
    if (!root) {
        return;
    }
    for (size_t index = 0; index < texts.size(); ++index) {
        const char* name = C_FileInfo_ElementNames[index];
        pugi::xml_node element = FindChild(root, QString::fromLatin1(name));
        if (!element) {
            element = root.append_child(name);
        }
        while (element.first_child()) {
            element.remove_child(element.first_child());
        }
        const QByteArray value = XmlSafeUtf8(texts[index]);
        if (!value.isEmpty()) {
            element.append_child(pugi::node_pcdata).set_value(value.constData());
        }
    }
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
