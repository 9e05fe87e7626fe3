// BuiltMainFormDialogs: each built dialog opened through its own OpenWindow.
#include "windows/BuiltMainFormDialogs.h"

#include "windows/frmAbout.h"
#include "windows/frmCannotDoHint.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmLevel2Filter.h"
#include "windows/frmLevelXing.h"
#include "windows/frmSelectWriteComment.h"
#include "windows/frmUndoWrite.h"

bool BuiltMainFormDialogs::IsAvailable(TMainFormDialog Dialog) const
{
    return Dialog == mfdAbout || Dialog == mfdSelectionHint || Dialog == mfdCannotDoHint ||
           // tags, stars, the level-2 filter and taking back their writes
           Dialog == mfdTags || Dialog == mfdStars || Dialog == mfdLevel2Filter || Dialog == mfdUndo;
}

int BuiltMainFormDialogs::OpenAbout(QWidget* Owner)
{
    return TfrmAbout::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenSelectionHint(QWidget* Owner, TNoSelectedMode Mode)
{
    NoSelectedMode = Mode;
    return TfrmGridNoSelected::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenCannotDoHint(QWidget* Owner)
{
    return TfrmCannotDoHint::OpenWindow(Owner);
}

int BuiltMainFormDialogs::OpenTags(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmSelectWriteComment::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenStars(QWidget* Owner, const TIntegerList& Selection)
{
    return TfrmLevelXing::OpenWindow(Owner, Selection);
}

int BuiltMainFormDialogs::OpenLevel2Filter(QWidget* Owner, int Level2Index)
{
    return TfrmLevel2Filter::OpenWindow(Owner, Level2Index);
}

int BuiltMainFormDialogs::OpenStarsWrite(QWidget* Owner, const TIntegerList& Selection, int XingLevel)
{
    return TfrmLevelXing::OpenWindow(Owner, Selection, XingLevel);
}

int BuiltMainFormDialogs::OpenUndo(QWidget* Owner)
{
    return TfrmUndoWrite::OpenWindow(Owner);
}
