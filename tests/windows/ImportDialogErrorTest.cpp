// What goes wrong during an import reaches the user as a step that says so, and
// loses nothing: a vanished source folder, a read-only library, a full disk, and
// packages that are locked or cannot be read. Then the import button of the main
// window, which opens the dialog and shows the new clips once it is closed.
#include "windows/ImportDialogFixture.h"

#include "controls/NV_ImageButton.h"
#include "library/NV_PPTFile_Mgr.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"
#include "support/PackageBuilder.h"
#include "support/SmallDisk.h"
#include "windows/BuiltMainFormDialogs.h"
#include "windows/frmImportPPT.h"
#include "windows/frmMainForm.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>
#include <unistd.h>

namespace {

// Incompressible bytes, so that a package really takes that much room.
QByteArray Noise(int size, quint32 seed)
{
    // Qt::Uninitialized skips zero-filling, since the loop overwrites every byte.
    QByteArray bytes(size, Qt::Uninitialized);
    // A fixed seed gives the same bytes on every run. BigPackages passes i + 1, so each package's
    // content differs from the others.
    QRandomGenerator generator(seed);
    for (char& byte : bytes)
        byte = static_cast<char>(generator.generate() & 0xff);
    return bytes;
}

} // namespace

class ImportErrorTest : public ImportDialogFixture
{
protected:
    void ImportChosen(const QString& Folder)
    {
        chosenFolder = Folder;
        Click(dialog->lblBtnCMD);
        ASSERT_EQ(dialog->StepIndex(), 1);
        Click(dialog->imgbtnGo);
        ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() != 1 && !dialog->IsWorking(); }));
    }
    // The error step as a user sees it: the retry button with no link. The manager's file and
    // folder lists are emptied, the taskbar's last recorded state is "no progress", and no
    // progress task is left open.
    void ExpectErrorStep()
    {
        EXPECT_EQ(dialog->StepIndex(), 100);
        EXPECT_EQ(dialog->Line1(), QStringLiteral("导入素材出错！"));
        EXPECT_EQ(dialog->Line2(), QStringLiteral("您可以尝试重新添加"));
        EXPECT_FALSE(dialog->lblBtnCMD->isVisible());
        EXPECT_TRUE(dialog->imgbtnGo->isVisible());
        EXPECT_EQ(dialog->imgbtnGo->Text(), QStringLiteral("重新添加"));
        EXPECT_TRUE(mgr->FileList().empty() && mgr->DirList().isEmpty()) << "the next try starts afresh";
        EXPECT_EQ(States().back(), ProgressStates({nvwpbsNoProgress}));
        EXPECT_EQ(progress->Count(), 0);
    }
    // Compares each source file with the bytes read before the import, so a move or an altered
    // source shows up under that file's name.
    static void ExpectUnchanged(const QMap<QString, QByteArray>& Sources)
    {
        for (auto it = Sources.begin(); it != Sources.end(); ++it)
            EXPECT_EQ(ReadAll(it.key()), it.value()) << it.key().toStdString();
    }
    // Writes Count packages named big0.pptx, big1.pptx and so on under Folder, each with the Works
    // category. Each also holds a Bytes-long noise entry stored uncompressed, so every file takes
    // at least Bytes on disk. For example, ("drop", 4, 60 * 1024) gives four packages of over 60
    // KiB each. It returns each path with its content.
    QMap<QString, QByteArray> BigPackages(const QString& Folder, int Count, int Bytes) const
    {
        QMap<QString, QByteArray> sources;
        for (int i = 0; i < Count; ++i) {
            const QString file = tmp.file(QStringLiteral("%1/big%2.pptx").arg(Folder).arg(i));
            // Creates the package's folder first, since Folder may not exist yet.
            QDir().mkpath(QFileInfo(file).absolutePath());
            EXPECT_TRUE(PackageBuilder::Minimal()
                            .AddCoreProperties({"", "", ImportCat::Works, "", ""})
                            .AddEntry("ppt/media/noise.bin", Noise(Bytes, i + 1), PackageBuilder::Compression::Stored)
                            .Save(file));
            sources.insert(file, ReadAll(file));
        }
        return sources;
    }
};

TEST_F(ImportErrorTest, ASourceFolderThatVanishedEndsInTheErrorStep)
{
    MakeDialog();
    MakePackages("gone", 2);
    // The folder is listed as step 1 first and removed only afterwards, so go starts from a list
    // naming a folder that is gone.
    chosenFolder = tmp.file("gone");
    Click(dialog->lblBtnCMD);
    ASSERT_EQ(dialog->StepIndex(), 1);
    QDir(tmp.file("gone")).removeRecursively(); // unplugged before go
    Click(dialog->imgbtnGo);
    // Waits for the step to leave the working step 2 and for the worker to stop, rather than
    // waiting on step 1 as ImportChosen does.
    ASSERT_TRUE(WaitFor([this] { return dialog->StepIndex() != 2 && !dialog->IsWorking(); }));
    ExpectErrorStep();
    EXPECT_TRUE(PackagesUnder(Root()).isEmpty());
    EXPECT_TRUE(IndexedFiles().isEmpty());
    // Go on the error step leads back to the ready step 0, which accepts drops again.
    Click(dialog->imgbtnGo);
    EXPECT_EQ(dialog->StepIndex(), 0);
    EXPECT_TRUE(dialog->acceptDrops());
}

TEST_F(ImportErrorTest, AReadOnlyLibraryEndsInTheErrorStepAndLosesNothing)
{
    // Root writes into any folder whatever its mode: a read-only mount is read-only for all.
    SmallDisk disk(1024);
    // Permission bits do not stop root from writing, so as root the library goes on a small mount
    // that is then remounted read-only. Otherwise every level-1 folder, index 0 through
    // C_Level1Index_Other, gets owner read and execute only.
    if (geteuid() == 0) {
        if (!disk.isMounted())
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        LibraryIn(disk.path());
        ASSERT_TRUE(disk.remountReadOnly());
    } else {
        LibraryIn(tmp.file("home"));
        for (int index = 0; index <= C_Level1Index_Other; ++index)
            QFile::setPermissions(Level1Dir(index), QFile::ReadOwner | QFile::ExeOwner);
    }
    MakeDialog();
    const QMap<QString, QByteArray> sources = BigPackages("drop", 3, 1024);
    ImportChosen(tmp.file("drop"));
    ExpectErrorStep();
    EXPECT_TRUE(PackagesUnder(Root()).isEmpty());
    EXPECT_TRUE(IndexedFiles().isEmpty());
    ExpectUnchanged(sources);
    // Gives the owner write access back, so the temporary tree is not left with read-only folders.
    for (int index = 0; index <= C_Level1Index_Other; ++index)
        QFile::setPermissions(Level1Dir(index), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(ImportErrorTest, AFullDiskNamesWhatDidNotFitAndKeepsLibraryAndIndexInStep)
{
    // Four packages of over 60 KiB are more than this small disk is made to hold. So at least one
    // copy but not all of them are expected to fit.
    SmallDisk disk(160);
    if (!disk.isMounted())
        GTEST_SKIP() << "cannot mount a small tmpfs here (needs root)";
    LibraryIn(disk.path());
    MakeDialog();
    const QMap<QString, QByteArray> sources = BigPackages("drop", 4, 60 * 1024);
    ImportChosen(tmp.file("drop"));

    // Level-1 folder 4 is where the Works packages are expected to land.
    const QStringList placed = PackagesUnder(Level1Dir(4));
    ASSERT_GE(placed.size(), 1);
    ASSERT_LT(placed.size(), 4);
    EXPECT_EQ(dialog->StepIndex(), 3);
    EXPECT_EQ(dialog->Line1(), QStringLiteral("已经完成素材添加"));
    // The summary counts all four packages. Success is the number that arrived and failure is the
    // rest; for example, 2 placed gives 成功 2 个，失败 2 个.
    EXPECT_EQ(dialog->Line2(),
              QStringLiteral("共计 4 个。成功 %1 个，失败 %2 个。").arg(placed.size()).arg(4 - placed.size()));
    // The index and the library must agree, and each copy that arrived must match its source byte
    // for byte.
    EXPECT_EQ(IndexedFiles().size(), placed.size()) << "a row for each copy that arrived, and only for those";
    for (const QString& name : placed)
        EXPECT_EQ(ReadAll(Level1Dir(4) + "/" + name), ReadAll(tmp.file("drop/" + name))) << "no partial copy";
    ExpectUnchanged(sources);
}

TEST_F(ImportErrorTest, LockedAndUnreadablePackagesLoseNothing)
{
    MakeDialog();
    // Open in an office program (its lock file beside it), not a package at all, and,
    // where permissions bind (not as root), one nobody may read.
    const QString open = MakePackage("drop/open.pptx", ImportCat::Theme);
    // A lock file and an owner file are written beside the package. The expected total of three
    // (open, broken, secret) shows that the "~$" file is not counted, even though it ends in
    // .pptx.
    tmp.write("drop/.~lock.open.pptx#", "a,b,host,2024;");
    tmp.write("drop/~$open.pptx", "office owner file");
    const QString broken = tmp.write("drop/broken.pptx", "not a zip at all");
    QMap<QString, QByteArray> sources{{open, ReadAll(open)}, {broken, ReadAll(broken)}};
    // Permission bits only bind when the effective user is not root.
    const bool permissionsBind = geteuid() != 0;
    const QString secret = MakePackage("drop/secret.pptx", ImportCat::Theme);
    // With no permissions at all, the secret package cannot be read and counts as the one failure.
    // As root it stays readable, so it joins the sources that must remain unchanged.
    if (permissionsBind)
        QFile::setPermissions(secret, {});
    else
        sources.insert(secret, ReadAll(secret));

    ImportChosen(tmp.file("drop"));
    EXPECT_EQ(dialog->StepIndex(), 3);
    if (permissionsBind) {
        EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 3 个。成功 2 个，失败 1 个。"));
        // Restores owner read and write, then checks that the failed package is still in place.
        QFile::setPermissions(secret, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(QFile::exists(secret));
    } else {
        EXPECT_EQ(dialog->Line2(), QStringLiteral("共计 3 个"));
    }
    EXPECT_TRUE(PackagesUnder(Level1Dir(0)).contains("open.pptx"));
    // The package that is not a zip is not a failure; it is expected in level-1 folder 5.
    EXPECT_EQ(PackagesUnder(Level1Dir(5)), QStringList{"broken.pptx"}) << "what cannot be read waits in the bin";
    // Every package in the library, wherever it landed, has an index row.
    EXPECT_EQ(IndexedFiles().size(), PackagesUnder(Root()).size());
    ExpectUnchanged(sources);
}

TEST_F(ImportErrorTest, TheImportButtonOpensTheDialogAndTheWindowShowsTheNewClips)
{
    MakeCentre();
    BuiltMainFormDialogs dialogs;
    TfrmMainForm form(*centre, data.get(), dialogs);
    // The global main-form pointer is set to this stack object, and cleared again before the test
    // ends.
    frmMainForm = &form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Waits for the form's first listing, so the clip count starts from the empty library.
    ASSERT_TRUE(WaitFor([&] { return form.IsListingFinished(); }));
    const TMainFormControls& c = form.Controls();
    ASSERT_TRUE(c.btnImportPPT->isEnabled());
    EXPECT_EQ(c.lblPPTFileCount->Text(), QStringLiteral("00000"));
    MakePackages("drop", 3, ImportCat::Theme);
    chosenFolder = tmp.file("drop");

    // The user inside the modal dialog: pick the folder, go, and close it when done.
    QStringList seen;
    // Acts as the user while the modal dialog runs its own event loop inside the click below.
    // Every 20 ms it does nothing while there is no dialog, the dialog is hidden, or the dialog is
    // working.
    QTimer user;
    user.setInterval(20);
    QObject::connect(&user, &QTimer::timeout, [&] {
        TfrmImportPPT* d = frmImportPPT;
        if (d == nullptr || !d->isVisible() || d->IsWorking())
            return;
        auto press = [d](const QWidget* control) {
            QTest::mouseClick(d->windowHandle(), Qt::LeftButton, {}, control->geometry().center());
        };
        // Records each step once when it is first seen. Working steps are never recorded, because
        // the timer returns early while the dialog works.
        if (seen.isEmpty() || seen.back() != QString::number(d->StepIndex()))
            seen << QString::number(d->StepIndex());
        // The link is pressed only on the very first look at step 0. A later return to step 0
        // would not open the folder dialog again.
        if (d->StepIndex() == 0 && seen.size() == 1)
            press(d->lblBtnCMD);
        else if (d->StepIndex() == 1)
            press(d->imgbtnGo);
        else if (d->StepIndex() == 3)
            press(d->btnWindowClose);
    });
    user.start();
    // The button's centre is mapped into the form's coordinates because the button may sit inside
    // other widgets. The click returns only after the timer has closed the dialog it opened.
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                      c.btnImportPPT->mapTo(&form, c.btnImportPPT->rect().center()));
    user.stop();
    // The working step 2 is absent because the timer skips a working dialog.
    EXPECT_EQ(seen, (QStringList{"0", "1", "3"}));
    EXPECT_TRUE(frmImportPPT.isNull()) << "the dialog is gone once closed";
    // The form refreshes after the dialog closes, so the count is waited for rather than read at
    // once.
    EXPECT_TRUE(WaitFor([&] { return form.IsListingFinished() && c.lblPPTFileCount->Text() == "00003"; }))
        << c.lblPPTFileCount->Text().toStdString();
    // Cleared so the global does not outlive the form it points at.
    frmMainForm = nullptr;
}
