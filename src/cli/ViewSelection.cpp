// ViewSelection: building the listing filter the way the main window does,
// and finding the index rows of packages named by path.
#include "cli/ViewSelection.h"

#include "cli/CategoryLookup.h"
#include "cli/CliArguments.h"
#include "common/NV_LibraryLayout.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_CategoryInfo_XML.h"

#include <QFileInfo>
#include <QHash>

namespace {
// Resolves symlinks and "." or ".." parts so that a named path and an index row's file name
// compare as equal. canonicalFilePath() gives an empty string for a path that does not exist, so
// the absolute path stands in for it then. Both sides of the lookup in LoadPaths go through this
// same function.
QString canonical(const QString& Path)
{
    const QString path = QFileInfo(Path).canonicalFilePath();
    return path.isEmpty() ? QFileInfo(Path).absoluteFilePath() : path;
}
} // namespace

QSet<QString> ViewSelection::ValueOptions()
{
    return {QStringLiteral("in"), QStringLiteral("axis"), QStringLiteral("stars"), QStringLiteral("tag")};
}

QSet<QString> ViewSelection::Flags()
{
    return {QStringLiteral("all")};
}

QString ViewSelection::Synopsis()
{
    return QStringLiteral("(--in CATEGORY [--axis AXIS=OPTION|none]... [--stars N] [--tag TAG]... | --all)");
}

// Tree is kept by pointer in FTree and read again by BuildFilter through Load, so it must outlive
// any later Load call. With Paths given, the named packages replace any view; without it, any
// positional is an error.
bool ViewSelection::Parse(const CliArguments& Arguments, const TNV_CategoryInfo_XML& Tree, const QStringList* Paths)
{
    FTree = &Tree;
    FError.clear();
    const bool hasFilters = Arguments.Has(QStringLiteral("axis")) || Arguments.Has(QStringLiteral("stars")) ||
                            Arguments.Has(QStringLiteral("tag"));
    const bool hasIn = Arguments.Has(QStringLiteral("in"));
    const bool hasAll = Arguments.Has(QStringLiteral("all"));
    if (Paths != nullptr)
        FPaths = *Paths;
    else if (!Arguments.Positionals().isEmpty())
        FError = QStringLiteral("unexpected argument '%1'").arg(Arguments.Positionals().first());
    // At most one of path, --in and --all may name the clips. For example, "--in X --all" counts 1
    // + 1 + 0 = 2 and is refused. Naming none of them is allowed and leaves IsEmpty() true.
    if (FError.isEmpty() && int(hasIn) + int(hasAll) + int(!FPaths.isEmpty()) > 1)
        FError = QStringLiteral("name clips either by path, by --in or by --all");
    else if (FError.isEmpty() && hasFilters && !hasIn)
        FError = QStringLiteral("--axis, --stars and --tag narrow a view named by --in");
    if (!FError.isEmpty())
        return false;
    // Each path must be an existing file whose own folder is one of the level-1 folders under the
    // library root. The first path that fails stops the parse with its message.
    for (const QString& path : FPaths) {
        if (!QFileInfo(path).isFile())
            FError = QStringLiteral("no such package: %1").arg(path);
        else if (!TNV_LibraryLayout::IsClipBinDir(QFileInfo(path).absolutePath()))
            FError = QStringLiteral("not a clip of the library: %1").arg(path);
        if (!FError.isEmpty())
            return false;
    }
    // --all needs no further parsing, and it cannot come with --in, so the early return below
    // follows at once.
    if (hasAll)
        FLevel1 = C_AllClips;
    if (!hasIn)
        return true;
    const CategoryLookup lookup(Tree);
    // Level1Index gives a negative value for a name it does not know, which is reported here.
    FLevel1 = lookup.Level1Index(Arguments.Value(QStringLiteral("in")));
    if (FLevel1 < 0) {
        FError = QStringLiteral("unknown category '%1'").arg(Arguments.Value(QStringLiteral("in")));
        return false;
    }
    return ParseFilters(Arguments, Tree);
}

bool ViewSelection::ParseFilters(const CliArguments& Arguments, const TNV_CategoryInfo_XML& Tree)
{
    const bool hasFilters = Arguments.Has(QStringLiteral("axis")) || Arguments.Has(QStringLiteral("stars")) ||
                            Arguments.Has(QStringLiteral("tag"));
    // C_Level1Index_Other is the awaiting-sorting bin, which BuildFilter lists without a category.
    if (FLevel1 == C_Level1Index_Other && hasFilters) {
        // The bin has no axes; the main window also ignores filters there.
        FError = QStringLiteral("the awaiting-sorting bin takes no filters");
        return false;
    }
    const CategoryLookup lookup(Tree);
    // Each value has the form "AXIS=OPTION". For "A=B", equals is 1, the axis name is "A" and the
    // option is "B". A value with no '=' (equals -1) or one that starts with it (equals 0) gives
    // axis -1 and is refused. When the same axis is named twice, the later value overwrites the
    // earlier one.
    for (const QString& pair : Arguments.Values(QStringLiteral("axis"))) {
        const int equals = pair.indexOf(QLatin1Char('='));
        const int axis = equals > 0 ? lookup.AxisIndex(FLevel1, pair.left(equals)) : -1;
        const int option = axis >= 0 ? lookup.OptionIndex(FLevel1, axis, pair.mid(equals + 1)) : -1;
        if (option < 0) {
            FError = QStringLiteral("unknown axis or option in '%1' (see 'slidora-cli categories')").arg(pair);
            return false;
        }
        FAxisOption[static_cast<size_t>(axis)] = option;
    }
    if (Arguments.Has(QStringLiteral("stars"))) {
        bool isNumber = false;
        // toInt clears isNumber for text that is not a whole number. For example, "3" is accepted,
        // while "6", "-1" and "x" all give the error.
        FStars = Arguments.Value(QStringLiteral("stars")).toInt(&isNumber);
        if (!isNumber || FStars < 0 || FStars > 5) {
            FError = QStringLiteral("--stars takes a star level 0..5");
            return false;
        }
    }
    // Repeated --tag options build up a list, and the whole list goes into the comment filter.
    FTags = Arguments.Values(QStringLiteral("tag"));
    return true;
}

// Starts from an emptied filter that asks only for files that exist. For --all, that is the whole
// condition.
void ViewSelection::BuildFilter(TNV_DB_FieldValue_Tag& Filter) const
{
    Filter.Empty();
    Filter.EmptyFilter();
    Filter.IsFilterFileExists = true;
    // Each level named below takes part in the filter with its value as given
    // (an empty value matches the rows without one).
    constexpr bool IsNotEmpty = false;
    constexpr bool IsEnabled = true;
    if (FLevel1 == C_AllClips)
        return;
    const CategoryLookup lookup(*FTree);
    // Indexes below C_Level1Index_Other are categories with a node in the tree. The bin's index
    // gets no node and takes the branch below.
    const TNV_Level_Property* node = FLevel1 < C_Level1Index_Other ? lookup.Category(FLevel1) : nullptr;
    if (node == nullptr) {
        // The bin: clips without a category, wherever they lie.
        Filter.SetLevel1(QString(), QString(), IsNotEmpty, IsEnabled);
        return;
    }
    Filter.SetLevel1(node->Code(), node->Text(), IsNotEmpty, IsEnabled);
    // Limits the listing to the category's own folder under the library root.
    Filter.FilterFilePath = TNV_LibraryLayout::GetClipBinDirOfLevel1Index(FLevel1);
    // Axes left at -1 were not named and are not filtered. C_OptionNone sets an empty code and
    // text, which match the rows that have no option on that axis.
    for (int axis = 0; axis < C_Level2AxisCount; ++axis) {
        const int option = FAxisOption[static_cast<size_t>(axis)];
        if (option < 0)
            continue;
        const TNV_Level_Property* value = option == C_OptionNone ? nullptr : lookup.Option(FLevel1, axis, option);
        Filter.SetLevel2(axis, value ? value->Code() : QString(), value ? value->Text() : QString(), IsNotEmpty,
                         IsEnabled);
    }
    // A star level of -1 means no star filter was asked for. std::max keeps the stored level at 0
    // in that case instead of -1.
    Filter.IsFilterLevelXing = FStars >= 0;
    Filter.FilterLevelXing = std::max(FStars, 0);
    Filter.IsFilterComment = !FTags.isEmpty();
    Filter.FilterComment = FTags;
}

// The index rows and Select are both emptied first, so the rows and positions that follow come
// only from this selection.
bool ViewSelection::Load(TNV_DB_Mgr& DBMgr, TIntegerList& Select)
{
    DBMgr.ClearDBValue();
    Select.Clear();
    if (!FPaths.isEmpty())
        return LoadPaths(DBMgr, Select);
    TNV_DB_FieldValue_Tag filter;
    BuildFilter(filter);
    bool isOver = false;
    if (!DBMgr.QueryDB_PPTInfo_Level(&filter, 0, 0, isOver)) {
        FError = QStringLiteral("the index could not be read");
        return false;
    }
    // Select receives every row position from 0 to Count()-1, as selecting the whole grid would.
    for (int index = 0; index < DBMgr.Count(); ++index)
        Select.Add(index);
    return true;
}

bool ViewSelection::LoadPaths(TNV_DB_Mgr& DBMgr, TIntegerList& Select)
{
    // One listing per level-1 folder that holds named packages.
    QStringList wanted;
    QStringList folders;
    // Packages in the same folder share one query. For example, two paths under one category
    // folder give one entry in folders and two in wanted.
    for (const QString& path : FPaths) {
        wanted << canonical(path);
        const QString folder = QFileInfo(path).absolutePath();
        if (!folders.contains(folder))
            folders << folder;
    }
    for (const QString& folder : folders) {
        TNV_DB_FieldValue_Tag filter;
        filter.Empty();
        filter.EmptyFilter();
        filter.IsFilterFileExists = true;
        filter.FilterFilePath = folder;
        bool isOver = false;
        if (!DBMgr.QueryDB_PPTInfo_Level(&filter, 0, 0, isOver)) {
            FError = QStringLiteral("the index could not be read");
            return false;
        }
    }
    // Maps each row's canonical file name to its row position. If two rows have the same name,
    // QHash::insert keeps the later one.
    QHash<QString, int> rowOfFile;
    for (int index = 0; index < DBMgr.Count(); ++index)
        rowOfFile.insert(canonical(DBMgr.Items(index)->FileName), index);
    // wanted and FPaths run in parallel, so index i names the same package in both. Select follows
    // the order of the given paths, and a path given twice adds its row twice.
    for (int i = 0; i < wanted.size(); ++i) {
        const auto row = rowOfFile.constFind(wanted.at(i));
        if (row == rowOfFile.constEnd()) {
            FError = QStringLiteral("not in the index (rescan its category first): %1").arg(FPaths.at(i));
            return false;
        }
        Select.Add(row.value());
    }
    return true;
}
