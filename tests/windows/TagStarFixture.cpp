// TagStarFixture: the extra clips, the view and the dialog helpers.
#include "TagStarFixture.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "support/ClassifiedPackage.h"
#include "support/NamespacedCoreReader.h"
#include "windows/frmDialogBase.h"
#include "windows/frmMainForm.h"

#include <QTest>
#include <QWindow>

void TagStarFixture::SetUpTestSuite()
{
    WindowFixture::SetUpTestSuite();
    // Names are zero-padded to three digits, so rate7 becomes rate007.pptx and text order of the
    // names equals index order; odd indexes get dark cyan thumbnails and even ones yellow.
    const QString drop = tmp->file("drop-rate");
    for (int i = 0; i < kRateClips; ++i)
        ASSERT_TRUE(SaveClassifiedPackage(QString("%1/rate%2.pptx").arg(drop).arg(i, 3, 10, QLatin1Char('0')),
                                          {.category = QString::fromUtf8("SJTB-数据图表")},
                                          i % 2 ? Qt::darkCyan : Qt::yellow));
    // The base setup has already imported its own clips; emptying first keeps only this drop
    // folder in the list, and the chain of && stops at the first import step that fails.
    TNV_PPTFile_Mgr& mgr = *centre->PPTFileMgr();
    mgr.Empty();
    mgr.AddFileOrDir(drop);
    ASSERT_TRUE(mgr.DirToFileList() && mgr.FileDecode() && mgr.FileCopyToPath() && mgr.FileListCopyToDB());
    // The file list and the manager's values are cleared again, the same way the base setup ends.
    mgr.Empty();
    centre->DBMgr()->ClearDBValue();
}

TfrmMainForm& TagStarFixture::openView(int level1Index)
{
    // Passing the fixture's dialogs makes the window use the real dialogs instead of the base
    // fixture's empty set.
    TfrmMainForm& main = makeForm(&dialogs);
    main.ShowLevel1(level1Index);
    waitListed();
    return main;
}

void TagStarFixture::waitListed()
{
    // Both conditions are needed, because the grid worker can still be running after the listing
    // has finished; a timeout is only recorded as a failure, and the test goes on with what has
    // been listed.
    EXPECT_TRUE(waitFor([this] { return form->IsListingFinished() && !form->IsGridWorkerRunning(); }));
}

void TagStarFixture::selectCells(const QList<int>& cells)
{
    TNV_ImageGrids* grid = form->Controls().imggridPPTGrid;
    // Any earlier selection is cleared first, so only the given cells end up selected; the grid is
    // repainted once, after every cell is set.
    grid->SetSelectItemAll(false);
    for (const int cell : cells)
        grid->SetSelectItem(cell, true);
    grid->Paint();
}

QStringList TagStarFixture::filesOf(const QList<int>& rows) const
{
    QStringList files;
    for (const int row : rows)
        files << centre->DBMgr()->Items(row)->FileName;
    return files;
}

// Each file scans every row, so a missing file adds nothing and a file held by several rows adds
// each of them; the result can therefore be shorter or longer than the list passed in.
QList<int> TagStarFixture::rowsOf(const QStringList& files) const
{
    QList<int> rows;
    for (const QString& file : files)
        for (int i = 0; i < centre->DBMgr()->Count(); ++i)
            if (centre->DBMgr()->Items(i)->FileName == file)
                rows << i;
    return rows;
}

std::unique_ptr<TNV_DB_FieldValue_Tag> TagStarFixture::storedRow(const QString& file)
{
    // A listing of its own, as a fresh view would read it.
    TNV_DB_Mgr reader(data.get());
    TNV_DB_FieldValue_Tag filter;
    // An empty filter lists every row; the flag set by the query is not used.
    filter.EmptyFilter();
    bool over = false;
    if (!reader.QueryDB_PPTInfo_Level(&filter, 0, 0, over))
        return nullptr;
    for (int i = 0; i < reader.Count(); ++i)
        if (reader.Items(i)->FileName == file) {
            auto row = std::make_unique<TNV_DB_FieldValue_Tag>();
            // The row is copied because the reader and its items are freed on return; nullptr
            // means the query failed or no row holds this file.
            row->Assign(reader.Items(i));
            return row;
        }
    return nullptr;
}

QString TagStarFixture::keywordsOf(const QString& file)
{
    const NamespacedCore core = ReadNamespacedCore(CorePartOf(file));
    // A malformed core part is only recorded as a failure, with the reader's error, and its text
    // is still returned.
    EXPECT_TRUE(core.wellFormed) << core.error.toStdString();
    return core.texts[1];
}

QStringList TagStarFixture::tagsOf(const QString& file)
{
    const NamespacedCore core = ReadNamespacedCore(CorePartOf(file));
    EXPECT_TRUE(core.wellFormed) << core.error.toStdString();
    // Empty pieces are dropped, so "a;;b;" gives [a, b] and an empty description gives an empty
    // list.
    return core.texts[3].split(u';', Qt::SkipEmptyParts);
}

QString TagStarFixture::countText() const
{
    return form->Controls().lblPPTFileCount->Text();
}

void TagStarFixture::clickIn(TfrmDialogBase& dialog, QWidget* control, const QPoint& at)
{
    // Any negative x counts as no point given and means the centre; the modal dialog is clicked
    // through its own window, with the point mapped into the dialog's coordinates.
    const QPoint local = at.x() < 0 ? control->rect().center() : at;
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, control->mapTo(&dialog, local));
}

bool TagStarFixture::waitWorkDone(TfrmDialogBase& dialog)
{
    // The dialog may delete itself while this waits, so it is held through a QPointer and a
    // deleted dialog counts as done; the limit is 60 s instead of the default 20 s.
    const QPointer<TfrmDialogBase> alive(&dialog);
    return waitFor([&] { return alive.isNull() || !alive->IsWorking(); }, 60000);
}
