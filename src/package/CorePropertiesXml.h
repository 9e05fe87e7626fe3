// The core-properties part of a package as an XML document: the five texts
// found by namespace and local name (by qualified name in a part that declares
// no namespaces), set in place, and the document written back whole.
#pragma once

#include "package/NV_FileInfo_Base.h"

#include <QByteArray>
#include <QString>

#include <memory>

class CorePropertiesXml
{
public:
    CorePropertiesXml();
    ~CorePropertiesXml();
    CorePropertiesXml(const CorePropertiesXml&) = delete;
    CorePropertiesXml& operator=(const CorePropertiesXml&) = delete;

    // False for malformed XML, a document type declaration (entities are
    // never expanded), invalid UTF-8, or a document without a root element.
    bool Parse(const QByteArray& bytes);

    // Qualified name of the root element, prefix included.
    QString RootName() const;

    // Whether the root is the core-properties element: by its namespace and
    // local name, whatever the prefix; in a part without any namespace
    // declaration, by the exact qualified name cp:coreProperties.
    bool IsCoreProperties() const;

    // For each index, the text content of the root's first direct child that
    // is that property: same namespace and local name, or, in a part without
    // namespace declarations, the same qualified name with letters compared
    // without regard to case. Empty when there is no such child.
    TFileInfoArray ReadTexts() const;

    // Sets all five properties' text, creating a missing one as the root's
    // last child and dropping later copies of one given twice. Characters XML
    // cannot hold (most control characters) are dropped. The document always
    // stays namespace-well-formed: prefixes it uses are declared on the root,
    // and where that cannot be done (not a core-properties part, a prefix of
    // unknown meaning, a declaration no reader accepts) nothing is written and
    // the result is false; the document may then be half changed.
    bool WriteTexts(const TFileInfoArray& texts);

    // The whole document as UTF-8 with an XML declaration; empty if the
    // result would not be valid UTF-8.
    QByteArray Serialize() const;

private:
    struct Document;
    std::unique_ptr<Document> FDocument;
    // Set at parsing: false only for a part that declares no namespace at all.
    bool FByNamespace = true;
};
