// The core-properties part of a package as an XML document: the five texts
// found by qualified name, set in place, and the document written back whole.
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

    // For each index, the text content of the root's first direct child with
    // that qualified name (letters compared without regard to case); empty
    // when there is no such child.
    TFileInfoArray ReadTexts() const;

    // Sets all five elements' text, creating a missing one as the root's last
    // child. Characters XML cannot hold (most control characters) are dropped.
    void WriteTexts(const TFileInfoArray& texts);

    // The whole document as UTF-8 with an XML declaration; empty if the
    // result would not be valid UTF-8.
    QByteArray Serialize() const;

private:
    struct Document;
    std::unique_ptr<Document> FDocument;
};
