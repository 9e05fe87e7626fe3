// The seam through which the main window opens its dialogs. Each dialog module
// implements its method and says it is available; until one does, the window
// keeps that dialog's button disabled instead of pretending to work.
#pragma once

#include "common/IntegerList.h"
#include "windows/NoSelectedMode.h"

class QWidget;

enum TMainFormDialog {
    mfdImport,
    mfdLevel1Classify,
    mfdFlags,
    mfdTags,
    mfdStars,
    mfdLevel2Filter,
    mfdRescan,
    mfdExport,
    mfdClear,
    mfdAbout,
    mfdSelectionHint,
    mfdCannotDoHint,
    mfdUndo,
};

// Modal results as the dialogs return them.
inline constexpr int C_ModalResult_OK = 1;
inline constexpr int C_ModalResult_Cancel = 2;

class MainFormDialogs
{
public:
    virtual ~MainFormDialogs() = default;

    virtual bool IsAvailable(TMainFormDialog Dialog) const = 0;

    // Each opens its dialog modally over Owner and returns the modal result.
    // Selection lists grid cell indexes, which are rows of the current view.
    virtual int OpenImport(QWidget* Owner) = 0;
    virtual int OpenLevel1Classify(QWidget* Owner, const TIntegerList& Selection) = 0;
    virtual int OpenFlags(QWidget* Owner, int Level2Index, const TIntegerList& Selection) = 0;
    virtual int OpenTags(QWidget* Owner, const TIntegerList& Selection) = 0;
    virtual int OpenStars(QWidget* Owner, const TIntegerList& Selection) = 0;
    virtual int OpenLevel2Filter(QWidget* Owner, int Level2Index) = 0;
    virtual int OpenRescan(QWidget* Owner) = 0;
    virtual int OpenExport(QWidget* Owner, const TIntegerList& Selection) = 0;
    virtual int OpenClear(QWidget* Owner, const TIntegerList& Selection) = 0;
    virtual int OpenAbout(QWidget* Owner) = 0;
    virtual int OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode) = 0;
    virtual int OpenCannotDoHint(QWidget* Owner) = 0;
    // The star dialog already writing XingLevel (0..5) to the selection: the
    // grid's number keys. Its availability is that of mfdStars.
    virtual int OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel) = 0;
    // Takes back the last tag or star write (Ctrl+Z); cancel when there is none.
    virtual int OpenUndo(QWidget* Owner) = 0;
};

// No dialog is built: every one reports itself unavailable.
class NoMainFormDialogs : public MainFormDialogs
{
public:
    bool IsAvailable(TMainFormDialog Dialog) const override;
    int OpenImport(QWidget* Owner) override;
    int OpenLevel1Classify(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenFlags(QWidget* Owner, int Level2Index, const TIntegerList& Selection) override;
    int OpenTags(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenStars(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenLevel2Filter(QWidget* Owner, int Level2Index) override;
    int OpenRescan(QWidget* Owner) override;
    int OpenExport(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenClear(QWidget* Owner, const TIntegerList& Selection) override;
    int OpenAbout(QWidget* Owner) override;
    int OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode) override;
    int OpenCannotDoHint(QWidget* Owner) override;
    int OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel) override;
    int OpenUndo(QWidget* Owner) override;
};
