// The look file "Res/config.xml": its elements with their attributes, and the
// readers for the integers, colours and margin quadruples the sections hold.
#pragma once

#include <QList>
#include <QMargins>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

struct TNV_LookXmlNode
{
    QString Name;
    QList<std::pair<QString, QString>> Attributes;
    std::vector<std::unique_ptr<TNV_LookXmlNode>> Children;

    // First child whose name matches without regard to letter case.
    const TNV_LookXmlNode* Child(const QString& name) const;
    // First attribute whose name matches without regard to letter case.
    bool Attribute(const QString& name, QString* value) const;
    QString AttributeText(const QString& name) const;
    // Decimal, or hexadecimal with "$" or "0x", optionally signed; else the default.
    std::int32_t ReadInteger(const QString& name, std::int32_t defaultValue) const;
    std::uint32_t ReadColor(const QString& name, std::uint32_t defaultValue) const;
    // "left|top|right|bottom"; a missing attribute reads "2|2|2|2"; anything
    // that does not give exactly four integers gives all zeros.
    QMargins ReadMargins(const QString& name) const;
};

class TNV_LookXml
{
public:
    // Parses the file; false when it is missing, too large or not well-formed.
    bool Load(const QString& fileName);
    const TNV_LookXmlNode* Root() const { return FRoot.get(); }
    // A direct child of the root element, or none.
    const TNV_LookXmlNode* Section(const QString& name) const;
    // Loads the file (which must be a plain file) and gives its section; none when
    // the file is missing or unreadable or lacks the section.
    const TNV_LookXmlNode* LoadSection(const QString& fileName, const QString& name);

    static bool ParseInteger(const QString& text, std::int32_t* value);
    static QMargins ParseMargins(const QString& text);

private:
    std::unique_ptr<TNV_LookXmlNode> FRoot;
};

constexpr const char* C_Default_Margins = "2|2|2|2";
