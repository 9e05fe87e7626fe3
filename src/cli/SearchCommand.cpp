// SearchCommand: the library's text index through the library manager, which
// rebuilds it first when it is missing, damaged or behind.
#include "cli/SearchCommand.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "cli/CliSession.h"
#include "cli/ProgressLine.h"
#include "cli/StopSignal.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/ClipTextFollower.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <atomic>
#include <cstdio>

namespace {

// The listing filter of a whole category view, as the main window's tab shows it.
TNV_DB_FieldValue_Tag CategoryFilter(const CategoryLookup& Lookup, int Level1)
{
    TNV_DB_FieldValue_Tag filter;
    // Both the row's values and its filter fields are reset before the level-1 filter is set.
    filter.Empty();
    filter.EmptyFilter();
    constexpr bool IsNotEmpty = false;
    constexpr bool IsEnabled = true;
    // An index at or beyond C_Level1Index_Other, or one the lookup cannot find, gets an enabled
    // but empty level-1 filter and no folder path.
    const TNV_Level_Property* node = Level1 < C_Level1Index_Other ? Lookup.Category(Level1) : nullptr;
    if (node == nullptr) {
        filter.SetLevel1(QString(), QString(), IsNotEmpty, IsEnabled);
        return filter;
    }
    filter.SetLevel1(node->Code(), node->Text(), IsNotEmpty, IsEnabled);
    // Also limits the filter to the category's clip-bin folder.
    filter.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(Level1);
    return filter;
}

QString Where(const TClipTextHit& Hit)
{
    // A non-positive slide number is shown as "several slides".
    if (Hit.SlideNumber <= 0)
        return QStringLiteral("several slides");
    return Hit.InNotes ? QStringLiteral("slide %1 notes").arg(Hit.SlideNumber)
                       : QStringLiteral("slide %1").arg(Hit.SlideNumber);
}

} // namespace

QString SearchCommand::Synopsis() const
{
    return QStringLiteral("TEXT [--in CATEGORY]... [--json]");
}

QString SearchCommand::Description() const
{
    return QStringLiteral("find clips by the words on their slides and in their notes");
}

QSet<QString> SearchCommand::ValueOptions() const
{
    return {QStringLiteral("in")};
}

QSet<QString> SearchCommand::Flags() const
{
    return {QStringLiteral("json")};
}

int SearchCommand::Run(CliSession& Session, const CliArguments& Arguments)
{
    if (Arguments.Positionals().isEmpty())
        return UsageError(QStringLiteral("name the words to search for"));
    // Words are joined with single spaces, so search a b and search "a b" look for the same text.
    const QString text = Arguments.Positionals().join(u' ');
    const CategoryLookup lookup(*Session.ControlCenter().CategoryInfo_XML());
    std::vector<TNV_DB_FieldValue_Tag> filters;
    // Each --in adds one filter. An unknown name aborts before the text index is touched.
    for (const QString& category : Arguments.Values(QStringLiteral("in"))) {
        const int level1 = lookup.Level1Index(category);
        if (level1 < 0)
            return UsageError(QStringLiteral("no such category: %1").arg(category));
        filters.push_back(CategoryFilter(lookup, level1));
    }
    ClipTextFollower& follower = *Session.FileMgr().ClipText();
    std::atomic<bool> stop{false};
    // signal holds the address of stop for the rest of Run, so stop has to outlive it.
    const StopSignal signal({&stop});
    // A rebuild, or taking in others' changes, can read many packages: on a
    // terminal a line counts them.
    QElapsedTimer sinceDrawn;
    bool drawn = false;
    if (ProgressLine::IsTerminal())
        follower.SetReadProgress([&](int read) {
            // After the first draw, redraws come at most once every 200 ms.
            if (drawn && sinceDrawn.elapsed() < 200)
                return;
            sinceDrawn.start();
            drawn = true;
            std::fputs(QStringLiteral("\rreading the slides' text: %1 clips\x1b[K").arg(read).toLocal8Bit().constData(),
                       stderr);
            std::fflush(stderr);
        });
    const auto erase = [&] {
        if (drawn)
            std::fputs("\r\x1b[K", stderr);
        drawn = false;
    };
    // The callback captures locals by reference, so it is cleared on every return path before they
    // go away, and any drawn line is erased.
    const auto done = qScopeGuard([&] {
        follower.SetReadProgress({});
        erase();
    });
    if (!follower.IsComplete()) {
        // When the rebuild fails, the stop flag decides whether the failure is reported as a stop
        // or as a rebuild error.
        const bool made = follower.Rebuild(stop);
        erase();
        if (!made)
            return Failed(stop ? QStringLiteral("stopped") : QStringLiteral("the text index could not be rebuilt"));
        Err(QStringLiteral("the text index was rebuilt from the packages (%1 clips)")
                .arg(follower.Index().ClipCount()));
    }
    int total = 0;
    QString error;
    bool rebuilt = false;
    const std::vector<TClipTextHit> hits =
        follower.Search(text, filters, 0, std::max(1, follower.Index().ClipCount()), total, error, rebuilt, stop);
    erase();
    if (!error.isEmpty())
        return Failed(error);
    if (Arguments.Has(QStringLiteral("json"))) {
        QJsonArray items;
        for (const TClipTextHit& hit : hits)
            items.append(QJsonObject{{QStringLiteral("file"), hit.FileName},
                                     {QStringLiteral("slide"), hit.SlideNumber},
                                     {QStringLiteral("notes"), hit.InNotes},
                                     {QStringLiteral("snippet"), hit.Snippet},
                                     {QStringLiteral("relevance"), hit.Relevance}});
        // The indented JSON is trimmed of its trailing newline.
        Out(QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Indented)).trimmed());
        return cesOk;
    }
    for (const TClipTextHit& hit : hits)
        Out(QStringLiteral("%1\n    %2: %3").arg(hit.FileName, Where(hit), hit.Snippet));
    // Uses the singular for exactly one hit.
    Out(hits.size() == 1 ? QStringLiteral("1 clip") : QStringLiteral("%1 clips").arg(hits.size()));
    return cesOk;
}
