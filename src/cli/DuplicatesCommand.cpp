// DuplicatesCommand: the index's groups of equal content keys, as blocks of
// paths for people or as JSON for scripts.
#include "cli/DuplicatesCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString DuplicatesCommand::Description() const
{
    return QStringLiteral("list the groups of clips with the same content (slides, media, layouts), whatever "
                          "their names and classifications");
}

int DuplicatesCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    // A false result means the index could not be read. A successful read with no groups prints "0
    // groups, 0 clips".
    const auto groups = Session.ControlCenter().DBMgr()->DuplicateGroups();
    if (!groups)
        return Failed(QStringLiteral("the index could not be read"));
    if (Arguments.Has(QStringLiteral("json"))) {
        QJsonArray list;
        for (const TNV_DB_DuplicateGroup& group : *groups)
            list.append(QJsonObject{{QStringLiteral("key"), group.ContentKey},
                                    {QStringLiteral("files"), QJsonArray::fromStringList(group.FileNames)}});
        // Trimmed to drop the trailing newline, because Out adds one.
        Out(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Indented)).trimmed());
        return cesOk;
    }
    qsizetype clips = 0;
    for (const TNV_DB_DuplicateGroup& group : *groups) {
        // Each group is a header line "key  N clips" followed by its paths, each indented two
        // spaces.
        Out(QStringLiteral("%1  %2 clips").arg(group.ContentKey).arg(group.FileNames.size()));
        for (const QString& file : group.FileNames)
            Out(QStringLiteral("  ") + file);
        // Counts every file in every group, so the summary's clip total includes all members of
        // each group.
        clips += group.FileNames.size();
    }
    Out(QStringLiteral("%1 groups, %2 clips").arg(groups->size()).arg(clips));
    return cesOk;
}
