// CountCommand: the view's row count, or the per-category clip counts.
#include "cli/CountCommand.h"

#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/ViewSelection.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"

#include <QJsonDocument>
#include <QJsonObject>

QString CountCommand::Synopsis() const
{
    // The whole view part is bracketed because a count without a view counts every category
    // instead.
    return QStringLiteral("[") + ViewSelection::Synopsis() + QStringLiteral("] [--json]");
}

QString CountCommand::Description() const
{
    return QStringLiteral("count the clips of a view, or of every category");
}

QSet<QString> CountCommand::ValueOptions() const
{
    return ViewSelection::ValueOptions();
}

QSet<QString> CountCommand::Flags() const
{
    // The view's own flags plus "json", so Parse accepts both sets.
    return ViewSelection::Flags() + QSet<QString>{QStringLiteral("json")};
}

int CountCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    ViewSelection view;
    // The view options are checked against the category tree. A bad category or axis is a usage
    // error, status 2.
    if (!view.Parse(Arguments, *Session.ControlCenter().CategoryInfo_XML()))
        return UsageError(view.Error());
    // When no view option is given, the per-category table is printed instead of one row count.
    if (view.IsEmpty())
        return CountCategories(Session, Arguments.Has(QStringLiteral("json")));
    TIntegerList select;
    // Load fills select with the view's rows. A failure there is a read failure, status 1, not a
    // usage error.
    if (!view.Load(*Session.ControlCenter().DBMgr(), select))
        return Failed(view.Error());
    if (Arguments.Has(QStringLiteral("json")))
        Out(QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("count"), select.Count()}}).toJson()));
    else
        Out(QString::number(select.Count()));
    return cesOk;
}

int CountCommand::CountCategories(CliSession& Session, bool Json) const
{
    const TNV_CategoryInfo_XML& tree = *Session.ControlCenter().CategoryInfo_XML();
    TNV_DB_Mgr& db = *Session.ControlCenter().DBMgr();
    QJsonObject counts;
    QList<TNV_Level_Code_Text> all;
    // Index 5 is the bin: clips without a category, counted by an empty pair.
    for (int level1 = 0; level1 <= C_Level1Index_Other; ++level1) {
        const TNV_Level_Property* node = level1 < C_Level1Index_Other ? tree.GetLevel1Node(level1) : nullptr;
        // A missing first-level node is skipped, so it gets no line, no JSON key and no part in
        // the total.
        if (level1 < C_Level1Index_Other && node == nullptr)
            continue;
        const TNV_Level_Code_Text pair{node ? node->Code() : QString(), node ? node->Text() : QString(), false, true};
        all << pair;
        const QList<TNV_Level_Code_Text> one{pair};
        // Each category is counted on its own by passing a one-element list.
        const std::int32_t count = db.QueryDB_PPTClipCount(&one);
        // A negative count means the index could not be read. In text mode, lines already printed
        // stay, and the command ends with status 1.
        if (count < 0)
            return Failed(QStringLiteral("the index could not be read"));
        const QString name = TNV_LibraryLayout::Level1DirName(level1);
        counts.insert(name, count);
        if (!Json)
            Out(QStringLiteral("%1  %2  %3").arg(level1).arg(count, 6).arg(name));
    }
    // The total is queried with all the pairs at once, not summed from the lines above.
    const std::int32_t total = db.QueryDB_PPTClipCount(&all);
    if (total < 0)
        return Failed(QStringLiteral("the index could not be read"));
    if (Json) {
        counts.insert(QStringLiteral("total"), total);
        Out(QString::fromUtf8(QJsonDocument(counts).toJson()));
    } else {
        // Unlike the space-padded lines, the total is zero-padded: 42 prints as "000042".
        Out(QStringLiteral("全部素材 %1").arg(total, 6, 10, QLatin1Char('0')));
    }
    return cesOk;
}
