// ClassifiedPackage: PackageBuilder with the texts in core-property order.
#include "support/ClassifiedPackage.h"

#include <QDir>
#include <QFileInfo>

PackageBuilder ClassifiedPackage(const PackageTexts& texts)
{
    PackageBuilder builder = PackageBuilder::Minimal();
    // The array order is subject, keywords, category, description, creator, which are the indices
    // CoreXml reads.
    builder.AddCoreProperties({texts.subject, texts.keywords, texts.category, texts.description, texts.creator});
    return builder;
}

bool SaveClassifiedPackage(const QString& file, const PackageTexts& texts, const QColor& colour)
{
    // The folder is made first so Save can create the archive file inside it.
    QDir().mkpath(QFileInfo(file).absolutePath());
    return ClassifiedPackage(texts).AddThumbnail(32, 24, colour).Save(file);
}
