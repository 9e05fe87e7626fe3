// InfoCommand: one package through the codec, printed as its index row would be.
#include "cli/InfoCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/RowPrinter.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_SlidoraInfo_Decode.h"
#include "package/ZipPartReader.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

QString InfoCommand::Description() const
{
    return QStringLiteral("show the classification a package carries and where an import would file it");
}

int InfoCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    // Exactly one positional is allowed. Zero or two or more is a usage error.
    if (Arguments.Positionals().size() != 1)
        return UsageError(QStringLiteral("name one package"));
    const QFileInfo file(Arguments.Positionals().first());
    // isFile rejects both folders and missing paths.
    if (!file.isFile())
        return UsageError(QStringLiteral("no such file: %1").arg(file.filePath()));

    // The codec files an unreadable package as awaiting sorting; here the user
    // asked about this one file, so say plainly that it cannot be read.
    if (ZipPartReader archive; !archive.Open(file.absoluteFilePath()))
        return Failed(QStringLiteral("not a readable package: %1").arg(file.filePath()));
    TNV_SlidoraInfo_Decode& codec = *Session.ControlCenter().SlidoraInfoDecode();
    // The codec is shared through the control centre. Emptying it first keeps an earlier decode
    // out of this row.
    codec.Empty();
    codec.SetPPTFileName(file.absoluteFilePath());
    if (!codec.PPTInfoFile_Decode())
        return Failed(QStringLiteral("not a readable package: %1").arg(file.filePath()));
    TNV_DB_FieldValue_Tag row;
    codec.CopyToDBFieldValue(row);
    // The row shows the path as given. NewFileName is cleared because no copy into the library is
    // made.
    row.FileName = file.absoluteFilePath();
    row.NewFileName.clear();
    // A negative index files the package in the bin, so "folder" shows where an import would put
    // it.
    const int level1 = codec.Level1Index() >= 0 ? codec.Level1Index() : C_Level1Index_Other;

    QJsonObject json = RowPrinter::ToJson(row);
    json.insert(QStringLiteral("level1Index"), level1);
    json.insert(QStringLiteral("folder"), TNV_LibraryLayout::Level1DirName(level1));
    // The "imported" key is dropped from this output.
    json.remove(QStringLiteral("imported"));
    if (Arguments.Has(QStringLiteral("json"))) {
        Out(QString::fromUtf8(QJsonDocument(json).toJson()));
        return cesOk;
    }
    Out(QStringLiteral("file:      %1").arg(row.FileName));
    // Example: a package with no first-level code prints "category:  5 (none)  -> <bin folder>".
    Out(QStringLiteral("category:  %1 %2  -> %3")
            .arg(level1)
            .arg(row.Level1.Code.isEmpty() ? QStringLiteral("(none)")
                                           : TNV_Level_Property::CodeTextToStr(row.Level1.Code, row.Level1.Text),
                 TNV_LibraryLayout::Level1DirName(level1)));
    const QStringList level2 = RowPrinter::Level2Texts(row);
    // Axes run over the Level2Texts list, but only axes with a code are printed, each labelled by
    // its position.
    for (int axis = 0; axis < level2.size(); ++axis) {
        const TNV_Level_Code_Text& slot = row.Level2[static_cast<size_t>(axis)];
        if (!slot.Code.isEmpty())
            Out(QStringLiteral("axis %1:    %2")
                    .arg(axis)
                    .arg(TNV_Level_Property::CodeTextToStr(slot.Code, slot.Text)));
    }
    Out(QStringLiteral("stars:     %1").arg(row.XingLevel));
    // Tags and creators are joined with "; ". An empty list prints only the label.
    Out(QStringLiteral("tags:      %1").arg(row.COMMENT.join(QStringLiteral("; "))));
    Out(QStringLiteral("creators:  %1").arg(row.CREATOR.join(QStringLiteral("; "))));
    return cesOk;
}
