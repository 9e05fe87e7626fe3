// LibraryFixture: program folder, settings, index and packages for one test.
#include "LibraryFixture.h"

#include "common/AppSettings.h"
#include "common/ProgramFolder.h"
#include "index/NV_DB_Mgr.h"
#include "package/NV_FileInfo_PPTX.h"
#include "support/ClassifiedPackage.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

// The generator is seeded with the size, so the same size gives the same bytes on every run. Only
// the low byte of each generated value is kept.
QByteArray randomBytes(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.generate() & 0xff);
    return bytes;
}

void LibraryFixture::SetUp()
{
    // config.xml is copied from the source tree into the program folder. The two overrides make
    // ProgramFolder and AppSettings resolve inside the temporary folder.
    const QString program = tmp.file("app/bin");
    QDir().mkpath(program + "/config");
    QFile::copy(SourceDir() + "/resources/config/config.xml", program + "/config/config.xml");
    ProgramFolder::SetOverride(program);
    AppSettings::SetFileOverride(tmp.file("settings.ini"));

    // The progress manager is published through the global NVWin7TaskBarProgressMgr. TearDown
    // clears that global before freeing the object.
    progress = std::make_unique<TNV_Win7TaskBar_ProgressMgr>(nullptr);
    NVWin7TaskBarProgressMgr = progress.get();

    // The index is a database file in the temporary folder. A failed connection ends SetUp and
    // prints the module's error detail.
    TNV_DB_ConnectParams params;
    params.Database = tmp.file("index.fdb");
    params.UserName = "SYSDBA";
    params.Password = "masterkey";
    data = std::make_unique<TdbfrmDataModule>(params);
    ASSERT_TRUE(data->Connected()) << data->LastErrorDetail().toStdString();
    // The manager is given the data module by pointer, so the data module must outlive it.
    mgr = std::make_unique<TNV_PPTFile_Mgr>(data.get());
}

void LibraryFixture::TearDown()
{
    // Teardown runs in reverse order: the manager before its data module, and the global pointer
    // cleared before the progress object it names is freed.
    mgr.reset();
    data.reset();
    NVWin7TaskBarProgressMgr = nullptr;
    progress.reset();
}

QString LibraryFixture::root() const
{
    return TNV_LibraryLayout::GetRegMyClipDir(true);
}

QString LibraryFixture::level1Dir(int index) const
{
    return TNV_LibraryLayout::GetClipBinDirOfLevel1Index(index);
}

QString LibraryFixture::makePackage(const QString& relativePath, const QString& category, const QString& keywords,
                                    const QString& subject, const QString& tags) const
{
    // Absolute paths are used as given; any other path is placed inside the temporary folder.
    const QString file = QDir::isAbsolutePath(relativePath) ? relativePath : tmp.file(relativePath);
    // The brace list passes subject, keywords, category and tags in that order, which differs from
    // the parameter order of this method.
    EXPECT_TRUE(SaveClassifiedPackage(file, {subject, keywords, category, tags}, Qt::blue)) << file.toStdString();
    return file;
}

bool LibraryFixture::import(const QStringList& paths)
{
    // Empty drops any earlier list, so each call imports only these paths. The phases run in
    // order, and && stops at the first failure. A stopped copy counts as a failure even when
    // FileCopyToPath returned true.
    mgr->Empty();
    for (const QString& path : paths)
        mgr->AddFileOrDir(path);
    return mgr->DirToFileList() && mgr->FileDecode() && mgr->FileCopyToPath() && !mgr->CopyToPathStop() &&
           mgr->FileListCopyToDB();
}

int LibraryFixture::listFolder(int level1Index)
{
    TNV_DB_Mgr& db = *mgr->DBMgr();
    // The current rows are cleared first, and only the file-path filter is set. The result is the
    // row count after the query.
    db.ClearDBValue();
    TNV_DB_FieldValue_Tag filter;
    filter.EmptyFilter();
    filter.FilterFilePath = level1Dir(level1Index);
    bool over = false;
    EXPECT_TRUE(db.QueryDB_PPTInfo_Level(&filter, 0, 0, over));
    return db.Count();
}

TNV_DB_FieldValue_Tag* LibraryFixture::rowOf(const QString& file) const
{
    // A linear scan that compares full paths and returns the first match.
    for (int i = 0; i < mgr->DBMgr()->Count(); ++i)
        if (mgr->DBMgr()->Items(i)->FileName == file)
            return mgr->DBMgr()->Items(i);
    return nullptr;
}

TIntegerList LibraryFixture::allRows() const
{
    TIntegerList rows;
    for (int i = 0; i < mgr->DBMgr()->Count(); ++i)
        rows.Add(i);
    return rows;
}

std::array<QString, 5> LibraryFixture::textsOf(const QString& file) const
{
    TNV_FileInfo_PPTX reader;
    EXPECT_TRUE(reader.Open(file)) << file.toStdString();
    std::array<QString, 5> texts;
    for (int i = 0; i < 5; ++i)
        texts[static_cast<size_t>(i)] = reader.GetFileInfoItems(i);
    return texts;
}

QStringList LibraryFixture::packagesIn(const QString& folder) const
{
    // Only these extensions are listed; "*.PPSX" appears separately from "*.ppsx". The names are
    // sorted, so comparisons do not depend on directory order.
    QStringList names = QDir(folder).entryList({"*.pptx", "*.potx", "*.ppsx", "*.PPSX"}, QDir::Files);
    names.sort();
    return names;
}

void LibraryFixture::stopAfter(std::atomic<bool>& flag, int packages)
{
    // Runs on every progress refresh and looks only at the last, innermost entry of the stack. The
    // flag is captured by reference, so it must outlive every refresh that follows.
    progress->AddObserver([this, &flag, packages](const ProgressSnapshot&) {
        const int last = progress->Count() - 1;
        if (last >= 0 && progress->Items(last)->Pos() >= packages)
            flag = true;
    });
}
