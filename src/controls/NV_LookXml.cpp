// Reading the look file with the stream reader: no DTD, no entity expansion.
#include "controls/NV_LookXml.h"

#include "common/IntegerList.h"
#include "common/StrFunc_Share.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {
// The look file is a few hundred bytes; anything far larger is not ours.
constexpr qint64 kMaxLookFileSize = 1 << 20;
// Loading fails as soon as an element would open at depth 33.
constexpr int kMaxDepth = 32;
} // namespace

// Searches direct children only, and the first match wins.
const TNV_LookXmlNode* TNV_LookXmlNode::Child(const QString& name) const
{
    for (const auto& child : Children) {
        if (child->Name.compare(name, Qt::CaseInsensitive) == 0)
            return child.get();
    }
    return nullptr;
}

// A null value pointer just tests for presence. An attribute that is present but empty still
// returns true.
bool TNV_LookXmlNode::Attribute(const QString& name, QString* value) const
{
    for (const auto& [key, text] : Attributes) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            if (value)
                *value = text;
            return true;
        }
    }
    return false;
}

// Empty when absent, which ParseInteger rejects, so readers fall back to their default.
QString TNV_LookXmlNode::AttributeText(const QString& name) const
{
    QString value;
    Attribute(name, &value);
    return value;
}

std::int32_t TNV_LookXmlNode::ReadInteger(const QString& name, std::int32_t defaultValue) const
{
    std::int32_t value = defaultValue;
    if (!TNV_LookXml::ParseInteger(AttributeText(name), &value))
        return defaultValue;
    return value;
}

// Reads the bits as a signed integer and gives them back unsigned. For example, a default of
// 0xFF000011 becomes negative on the way in and returns unchanged.
std::uint32_t TNV_LookXmlNode::ReadColor(const QString& name, std::uint32_t defaultValue) const
{
    return static_cast<std::uint32_t>(ReadInteger(name, static_cast<std::int32_t>(defaultValue)));
}

// The fallback text goes through the same parser as file text.
QMargins TNV_LookXmlNode::ReadMargins(const QString& name) const
{
    QString text;
    if (!Attribute(name, &text))
        text = QString::fromLatin1(C_Default_Margins);
    return TNV_LookXml::ParseMargins(text);
}

// A sign comes first, then "$" or "0x" hex, or decimal. Hex keeps all 32 bits and reinterprets
// them as signed. For example, "-$FFFFFFFF" gives magnitude -1 and then 1.
bool TNV_LookXml::ParseInteger(const QString& text, std::int32_t* value)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.startsWith(u'-') || t.startsWith(u'+')) {
        negative = t.startsWith(u'-');
        t.remove(0, 1);
    }
    bool ok = false;
    qint64 magnitude = 0;
    if (t.startsWith(u'$')) {
        // Hexadecimal takes all 32 bits, so 0xFF000011 reads as the colour it names.
        const quint64 bits = t.mid(1).toULongLong(&ok, 16);
        ok = ok && bits <= 0xFFFFFFFFull;
        magnitude = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    } else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const quint64 bits = t.mid(2).toULongLong(&ok, 16);
        ok = ok && bits <= 0xFFFFFFFFull;
        magnitude = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    } else {
        magnitude = t.toLongLong(&ok, 10);
        // One more is allowed when negative, so "-2147483648" parses and "2147483648" is rejected.
        ok = ok && magnitude <= 0x7FFFFFFFll + (negative ? 1 : 0);
    }
    if (!ok)
        return false;
    *value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    return true;
}

// Order is left, top, right, bottom. Any count other than four gives zero margins.
QMargins TNV_LookXml::ParseMargins(const QString& text)
{
    TIntegerList values;
    if (StrFunc_Share_Object->SplitIntegers(text, QStringLiteral("|"), 0, &values) != 4)
        return {};
    return QMargins(values[0], values[1], values[2], values[3]);
}

// FRoot is cleared first so a failed load leaves no tree. Only element names, attributes and
// nesting are kept; text and comments are skipped. The stack holds the open elements, whose nodes
// are owned by the tree.
bool TNV_LookXml::Load(const QString& fileName)
{
    FRoot.reset();
    QFile file(fileName);
    if (!file.exists() || file.size() > kMaxLookFileSize || !file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader reader(&file);
    std::vector<TNV_LookXmlNode*> stack;
    std::unique_ptr<TNV_LookXmlNode> root;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Refusing before the push keeps the stack within kMaxDepth.
            if (static_cast<int>(stack.size()) >= kMaxDepth)
                return false;
            auto node = std::make_unique<TNV_LookXmlNode>();
            node->Name = reader.name().toString();
            for (const auto& attribute : reader.attributes())
                node->Attributes.append({attribute.name().toString(), attribute.value().toString()});
            // The pointer is taken before the move; the node itself does not move, so the pointer
            // stays valid.
            TNV_LookXmlNode* raw = node.get();
            if (stack.empty()) {
                // A second top-level element fails the load.
                if (root)
                    return false;
                root = std::move(node);
            } else {
                stack.back()->Children.push_back(std::move(node));
            }
            stack.push_back(raw);
        } else if (token == QXmlStreamReader::EndElement) {
            if (!stack.empty())
                stack.pop_back();
        }
    }
    // A malformed file fails here and FRoot stays empty.
    if (reader.hasError() || !root)
        return false;
    FRoot = std::move(root);
    return true;
}

const TNV_LookXmlNode* TNV_LookXml::Section(const QString& name) const
{
    return FRoot ? FRoot->Child(name) : nullptr;
}

// The returned node is owned by this object and lives until the next Load or its destruction.
const TNV_LookXmlNode* TNV_LookXml::LoadSection(const QString& fileName, const QString& name)
{
    if (!QFileInfo(fileName).isFile() || !Load(fileName))
        return nullptr;
    return Section(name);
}
