// Test packages that carry a classification: the core-property texts the
// library reads its category, flags and theme from, named by meaning.
#pragma once

#include "support/PackageBuilder.h"

#include <QColor>
#include <QString>

struct PackageTexts
{
    QString subject;     // theme
    QString keywords;    // flags and star level
    QString category;    // level-1 category
    QString description; // tags
    QString creator = QStringLiteral("tester");
};

// The smallest package with `texts` in docProps/core.xml, to add more entries to.
PackageBuilder ClassifiedPackage(const PackageTexts& texts);

// Writes ClassifiedPackage(texts) with a small thumbnail of `colour` to
// `file`, making its folder first; false when it could not be written.
bool SaveClassifiedPackage(const QString& file, const PackageTexts& texts, const QColor& colour);
