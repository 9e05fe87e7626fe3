// A temporary library with the real index for the import dialog, the dialog on
// it, and the means to drive it as the platform and a user would: drops of file
// addresses through the window handle, clicks, and a stand-in folder dialog.
#pragma once

#include "windows/DialogLibraryFixture.h"
#include "windows/MainFormRefreshNeedInfo.h"

#include <QColor>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class TfrmImportPPT;

// What one drop did: whether the dialog took it, and with which action.
struct DropResult
{
    bool entered = false;
    bool dropped = false;
    Qt::DropAction action = Qt::IgnoreAction;
};

class ImportDialogFixture : public DialogLibraryFixture
{
protected:
    ImportDialogFixture();
    ~ImportDialogFixture() override;
    void SetUp() override;
    void TearDown() override;

    // The library root the settings name; LibraryIn() moves it (before MakeDialog).
    static QString Root() { return root(); }
    static QString Level1Dir(int Index) { return level1Dir(Index); }
    void LibraryIn(const QString& Folder);
    // Makes the control centre over the library (as the program does at start).
    void MakeCentre();
    // The centre and the dialog on it, shown.
    void MakeDialog();

    // A package whose core properties name Category ("" for none).
    QString MakePackage(const QString& RelativePath, const QString& Category = {},
                        const QColor& Colour = Qt::blue) const;
    QStringList MakePackages(const QString& Folder, int Count, const QString& Category = {}) const;

    // Drags the addresses over the dialog and drops them there, event by event through
    // the window, as the platform's drag manager does; then lets the dialog take them.
    DropResult Drop(const QList<QUrl>& Urls);
    DropResult DropPaths(const QStringList& Paths);
    void Click(const QWidget* Control) const;
    // Waits (serving events) until the condition holds.
    static bool WaitFor(const std::function<bool()>& Condition, int TimeoutMs = 30000)
    {
        return waitFor(Condition, TimeoutMs);
    }
    bool WaitForEnd() const;

    // Every package under a folder, as relative paths, sorted.
    static QStringList PackagesUnder(const QString& Folder);
    // The rows the index holds, by the file names they name.
    QStringList IndexedFiles() const;
    // The taskbar states seen so far, in order, and whether tasks remain.
    std::vector<std::uint8_t> States();

    TNV_PPTFile_Mgr* mgr = nullptr;
    TNV_MainFormRefreshNeedInfo view;
    std::unique_ptr<TfrmImportPPT> dialog;
    QStringList prompts;  // what the folder dialog was asked
    QString chosenFolder; // what the stand-in folder dialog answers ("" = cancel)

private:
    QMutex FStatesMutex;
    std::vector<std::uint8_t> FStates;
};

namespace ImportCat = Cat;
