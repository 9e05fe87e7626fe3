// Every library operation, run to its end or stopped, leaves the progress
// stack as it found it (empty) and never shows more than the whole.
#include "LibraryFixture.h"

#include "index/NV_DB_Mgr.h"

#include <QDir>
#include <functional>

namespace {

// The forward declaration lets TidyCase hold a function taking ProgressTidy before the fixture is
// defined.
class ProgressTidy;

struct TidyCase
{
    const char* name;
    std::function<bool(ProgressTidy&)> run; // false: the operation failed
};

// gtest calls this to print a parameter, so a failure shows the case name.
void PrintTo(const TidyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Public wrappers let the free functions in the case table reach the fixture's protected members.
class ProgressTidy : public LibraryFixture, public testing::WithParamInterface<TidyCase>
{
public:
    // The fixture's members for the operations of the table.
    TNV_PPTFile_Mgr& Mgr() { return *mgr; }
    TNV_Win7TaskBar_ProgressMgr& Progress() { return *progress; }
    QString Drop() const { return tmp.file("drop"); }
    QString Out() const { return tmp.file("out"); }
    bool Import(const QStringList& paths) { return import(paths); }
    int List(int level1) { return listFolder(level1); }
    TIntegerList All() const { return allRows(); }
    void StopAfter(std::atomic<bool>& flag, int packages) { stopAfter(flag, packages); }

protected:
    // Three Logic packages go at the top of drop and one Charts package into a subfolder. Only the
    // three Logic packages land in level-1 folder 1, which Prepare counts.
    void SetUp() override
    {
        LibraryFixture::SetUp();
        for (int i = 0; i < 3; ++i)
            makePackage(QStringLiteral("drop/p%1.pptx").arg(i), Cat::Logic);
        makePackage(QStringLiteral("drop/sub/q.pptx"), Cat::Charts);
        QDir().mkpath(tmp.file("out"));
    }

    // The imported packages listed in the current rows, outside the measure.
    void Prepare()
    {
        // Prepare runs before the observer is added, so its own progress is not measured.
        ASSERT_TRUE(import({tmp.file("drop")}));
        ASSERT_EQ(listFolder(1), 3);
    }
};

bool importOnce(ProgressTidy& t)
{
    return t.Import({t.Drop()});
}

// Runs the import phases one by one so the stop flag can be armed between decoding and copying.
// The case succeeds only if the copy returns true and the flag ended up set.
bool stoppedImport(ProgressTidy& t)
{
    t.Mgr().Empty();
    t.Mgr().AddFileOrDir(t.Drop());
    if (!t.Mgr().DirToFileList() || !t.Mgr().FileDecode())
        return false;
    // CopyToPathStop returns the manager's flag by reference, and StopAfter sets it once the
    // innermost progress reaches two packages.
    t.StopAfter(t.Mgr().CopyToPathStop(), 2);
    return t.Mgr().FileCopyToPath() && t.Mgr().CopyToPathStop();
}

bool rescan(ProgressTidy& t)
{
    return t.Mgr().UpdateClipBinAndDB(1);
}

bool classifyWrite(ProgressTidy& t)
{
    const TIntegerList rows = t.All();
    for (int i = 0; i < t.Mgr().DBMgr()->Count(); ++i)
        t.Mgr().DBMgr()->Items(i)->SetXingLevel(4);
    int written = 0;
    return t.Mgr().BackupDB(&rows) && t.Mgr().WritePPTAndDB(&rows, true, written) && written == 3;
}

bool categoryWrite(ProgressTidy& t)
{
    const TIntegerList rows = t.All();
    int written = 0;
    // Moves all three rows to level-1 index 0, the Theme category.
    return t.Mgr().WritePPTLevel1AndDB(&rows, 0, written) && written == 3;
}

bool exportAll(ProgressTidy& t)
{
    const TIntegerList rows = t.All();
    int exported = 0;
    return t.Mgr().ExportPPTToDir(&rows, t.Out(), exported) && exported == 3;
}

bool removal(ProgressTidy& t)
{
    const TIntegerList rows = t.All();
    int removed = 0;
    return t.Mgr().DeletePPTToRecycleBin(&rows, removed) && removed == 3;
}

// Like the stopped import, this succeeds only when the removal returns true and the stop flag was
// set after two packages.
bool stoppedRemoval(ProgressTidy& t)
{
    const TIntegerList rows = t.All();
    t.StopAfter(t.Mgr().DeletePPTFileStop(), 2);
    int removed = 0;
    return t.Mgr().DeletePPTToRecycleBin(&rows, removed) && t.Mgr().DeletePPTFileStop();
}

} // namespace

TEST_P(ProgressTidy, LeavesAnEmptyStackAndNeverPassesTheWhole)
{
    const TidyCase& c = GetParam();
    // The cases are told apart by name, so renaming "Import" or "StoppedImport" would make that
    // case run Prepare.
    const bool needsRows = std::string(c.name) != "Import" && std::string(c.name) != "StoppedImport";
    if (needsRows)
        Prepare();
    ASSERT_EQ(progress->Count(), 0);

    std::uint64_t worstCompleted = 0;
    std::uint64_t worstTotal = 1;
    int refreshes = 0;
    // Snapshots without tasks or with a zero total are skipped; they neither count as refreshes
    // nor change the worst fraction.
    progress->AddObserver([&](const ProgressSnapshot& snapshot) {
        if (!snapshot.hasTasks || snapshot.total == 0)
            return;
        ++refreshes;
        // completed / total > worstCompleted / worstTotal, without rounding.
        if (snapshot.completed * worstTotal > worstCompleted * snapshot.total) {
            worstCompleted = snapshot.completed;
            worstTotal = snapshot.total;
        }
    });
    ASSERT_TRUE(c.run(*this));
    EXPECT_GT(refreshes, 0);
    // Holds only if no snapshot reported more completed than its total.
    EXPECT_LE(worstCompleted, worstTotal) << "reported " << worstCompleted << " of " << worstTotal;
    EXPECT_EQ(progress->Count(), 0) << "a task outlived its operation";
}

// Each case's name becomes the test name's suffix, so names must stay unique and be valid gtest
// identifiers.
INSTANTIATE_TEST_SUITE_P(Operations, ProgressTidy,
                         testing::Values(TidyCase{"Import", importOnce}, TidyCase{"StoppedImport", stoppedImport},
                                         TidyCase{"Rescan", rescan}, TidyCase{"ClassifyWrite", classifyWrite},
                                         TidyCase{"CategoryWrite", categoryWrite}, TidyCase{"Export", exportAll},
                                         TidyCase{"Removal", removal}, TidyCase{"StoppedRemoval", stoppedRemoval}),
                         [](const testing::TestParamInfo<TidyCase>& info) { return std::string(info.param.name); });
