// ClipOpener: local paths as file URLs (so "#" and "%" in names survive), failures ignored.
#include "windows/ClipOpener.h"

#include "common/IntegerList.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

int ClipOpener::OpenClips(const TNV_DB_Mgr& DBMgr, const TIntegerList& Rows)
{
    int opened = 0;
    for (int position = 0; position < Rows.Count(); ++position) {
        // Null rows and names that are not regular files, folders included, are skipped and not
        // counted.
        const TNV_DB_FieldValue_Tag* row = DBMgr.Items(Rows.Get(position));
        if (row != nullptr && QFileInfo(row->FileName).isFile() && OpenLocalPath(row->FileName))
            ++opened;
    }
    return opened;
}

bool ClipOpener::OpenLocalPath(const QString& Path)
{
    if (Path.isEmpty() || !QFileInfo::exists(Path))
        return false;
    // Returns openUrl's answer, so an existing file that no program takes is not counted by
    // OpenClips.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(Path));
}

bool ClipOpener::OpenWebAddress(const QString& Address)
{
    if (Address.trimmed().isEmpty())
        return false;
    // fromUserInput adds a scheme to text such as "example.org"; whitespace alone counts as empty.
    return QDesktopServices::openUrl(QUrl::fromUserInput(Address.trimmed()));
}
