// ClipTextFollower: the package's slides through SlideTextReader into the
// index module's TClipTextIndex. Failures here never fail the operation: the
// index is marked incomplete and the next search rebuilds it.
#include "library/ClipTextFollower.h"

#include "common/DebugMode.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "index/dbfrmDataModule.h"
#include "package/SlideTextReader.h"

namespace {

// Rows listed and read per page of a rebuild: a page's thumbnails are held
// until it is done.
constexpr int RebuildPageRows = 200;

std::vector<TClipSlideText> ReadSlides(const QString& FileName)
{
    std::vector<TClipSlideText> slides;
    SlideTextReader reader;
    if (!reader.Read(FileName))
        return slides;
    for (const TSlideText& slide : reader.Slides())
        slides.push_back({slide.Number, slide.Text, slide.Notes});
    return slides;
}

} // namespace

ClipTextFollower::ClipTextFollower(TdbfrmDataModule* DataModule, const QString& Folder)
    : FDataModule(DataModule), FFolder(Folder)
{
}

ClipTextFollower::~ClipTextFollower() = default;

TClipTextIndex& ClipTextFollower::Index()
{
    if (!FIndex) {
        TdbfrmDataModule* module = FDataModule ? FDataModule : dbfrmDataModule;
        const QString folder = !FFolder.isEmpty() ? FFolder
                               : module           ? TClipTextIndex::FolderFor(module->ConnectParams())
                                                  : TClipTextIndex::FolderFor(TdbfrmDataModule::ProgramConnectParams());
        FIndex = std::make_unique<TClipTextIndex>(folder);
    }
    return *FIndex;
}

ClipTextFollower::Scope::Scope(ClipTextFollower& Follower) : FFollower(Follower)
{
    if (FFollower.FScopes++ == 0 && FFollower.FEnabled)
        FOpened = FFollower.Index().BeginWrite();
    else if (!FFollower.FEnabled)
        FFollower.Index().MarkIncomplete();
}

ClipTextFollower::Scope::~Scope()
{
    if (--FFollower.FScopes == 0 && FOpened)
        FFollower.Index().EndWrite();
}

void ClipTextFollower::Stored(const TNV_DB_FieldValue_Tag& Row)
{
    if (!Index().IsWriting())
        return;
    const QString name = Row.NewFileName.isEmpty() ? Row.FileName : Row.NewFileName;
    GuardedCall(false, [&] { return Index().Put(Row, ReadSlides(name)); });
}

void ClipTextFollower::Changed(const TNV_DB_FieldValue_Tag& Row, const QString& OldFileName)
{
    if (!Index().IsWriting())
        return;
    // A clip the index never had (written before the index existed) is read whole.
    if (!Index().UpdateRow(Row, OldFileName))
        Stored(Row);
}

void ClipTextFollower::Removed(const QString& FileName)
{
    if (Index().IsWriting())
        Index().Remove(FileName);
}

void ClipTextFollower::FolderRescanned(const QString& Folder, const QStringList& Present)
{
    if (Index().IsWriting())
        Index().RemoveFolderExcept(Folder, Present);
}

bool ClipTextFollower::IsComplete() const
{
    return const_cast<ClipTextFollower*>(this)->Index().IsComplete();
}

bool ClipTextFollower::Rebuild(const std::atomic<bool>& Stop)
{
    return GuardedCall(false, [&] {
        Scope scope(*this);
        if (!Index().IsWriting() || !Index().Clear())
            return false;
        // A manager of its own: the current rows of the library's one are the grid's.
        TNV_DB_Mgr rows(FDataModule);
        TNV_DB_FieldValue_Tag filter;
        filter.Empty();
        filter.EmptyFilter();
        for (int from = 1;; from += RebuildPageRows) {
            if (Stop)
                return false;
            bool isOver = false;
            rows.ClearDBValue();
            if (!rows.QueryDB_PPTInfo_Level(&filter, from, from + RebuildPageRows - 1, isOver))
                return false;
            for (int index = 0; index < rows.Count() && !Stop; ++index)
                Stored(*rows.Items(index));
            if (rows.Count() == 0)
                break;
        }
        rows.ClearDBValue();
        if (Stop)
            return false;
        Index().MarkComplete();
        return true;
    });
}

std::vector<TClipTextHit> ClipTextFollower::Search(const QString& Query,
                                                   const std::vector<TNV_DB_FieldValue_Tag>& Filters, int First,
                                                   int Count, int& Total, QString& Error, bool& Rebuilt,
                                                   const std::atomic<bool>& Stop)
{
    Rebuilt = false;
    if (!IsComplete()) {
        Rebuilt = true;
        if (!Rebuild(Stop)) {
            Total = 0;
            Error = Stop ? QStringLiteral("stopped") : QStringLiteral("the text index could not be rebuilt");
            return {};
        }
    }
    return Index().Search(Query, Filters, First, Count, Total, Error);
}
