// TfrmLevelXing: the stars, the three actions and the write on the frame's worker.
#include "windows/frmLevelXing.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "controls/NV_PictureCache.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/DialogButtonLook.h"
#include "windows/DialogLinkLabel.h"
#include "windows/MainFormRefreshNeedInfo.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmMainForm.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <memory>

QPointer<TfrmLevelXing> frmLevelXing;

namespace {

constexpr int C_StarSize = 50;
// Each left edge is 62 pixels after the last: a 50 pixel star and a 12 pixel gap.
constexpr std::array<int, 5> C_StarLeft = {60, 122, 184, 246, 308};
constexpr int C_StarTop = 85;
constexpr std::uint32_t C_StarFill = 0x00AFAFAF;

// Step 0 hides the frame's go button because the dialog's own buttons act there. The second step 2
// row, with StoppedForm set, serves a stopped write. GoClick checks step 100.
constexpr TDialogStepRow kStarSteps[] = {
    {.Step = 0, .Kind = TDialogStepKind::Ready, .GoText = u"确定", .GoVisible = false},
    {.Step = 1,
     .Kind = TDialogStepKind::Working,
     .LinkText = u"正在更改标星，请稍候...",
     .LinkVisible = true,
     .StopText = u"终止标星"},
    {.Step = 2, .Kind = TDialogStepKind::Finished, .Line1 = u"已经完成素材标星", .Line2 = nullptr, .GoText = u"确定"},
    {.Step = 2,
     .Kind = TDialogStepKind::Finished,
     .StoppedForm = true,
     .Line1 = u"已经终止标星",
     .Line2 = nullptr,
     .GoText = u"确定"},
    {.Step = 100,
     .Kind = TDialogStepKind::Error,
     .Line1 = u"更改标星出错！",
     .Line2 = u"您可以尝试重新标星",
     .GoText = u"确定"},
};

} // namespace

// A WriteLevel outside 0 to 5 becomes C_NoWriteLevel and the user chooses; a value from 0 to 5 is
// written as soon as the dialog is shown. Example: 3 lights three stars and writes 3, and 0 writes
// no stars.
TfrmLevelXing::TfrmLevelXing(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo& View,
                             const TIntegerList& GridSelectList, int WriteLevel)
    : TfrmClassifyWriteBase(owner, QStringLiteral("星级"), Mgr, GridSelectList),
      FView(View),
      FWriteLevel(WriteLevel >= 0 && WriteLevel <= 5 ? WriteLevel : C_NoWriteLevel)
{
    CreateStars();
    imgbtnSetXing = AddActionButton(QRect(329, 217, 73, 22));
    imgbtnSetXing->SetText(QStringLiteral("更改标星"));
    connect(imgbtnSetXing, &TNV_ImageButton::Click, this, &TfrmLevelXing::SetXingClick);
    imgbtnFilterXing = AddActionButton(QRect(250, 217, 73, 22));
    imgbtnFilterXing->SetText(QStringLiteral("查看标星"));
    connect(imgbtnFilterXing, &TNV_ImageButton::Click, this, &TfrmLevelXing::FilterXingClick);
    lblBtnAllXing = new DialogLinkLabel(this, QPoint(19, 215), QStringLiteral("查看全部星级"));
    connect(lblBtnAllXing, &DialogLinkLabel::Clicked, this, &TfrmLevelXing::AllXingClick);
    // The button is only greyed; SetXingClick still answers a click on it with the no-selection
    // hint.
    if (FGridSelectList.Count() == 0)
        DialogButtonLook::ShowUnavailable(*imgbtnSetXing);

    SetSteps({kStarSteps});
    FXingLevelValue = FWriteLevel > 0 ? FWriteLevel : 0;
    SetXingLevel(FXingLevelValue);
    SyncControls();
}

TfrmLevelXing::~TfrmLevelXing()
{
    // The operation changes rows of the view; it ends before the dialog does.
    StopAndJoinWork();
}

void TfrmLevelXing::CreateStars()
{
    TImageButtonFileName_Res_Tag files;
    // Without a configuration the stars get empty image names.
    if (const TNV_CategoryInfo_XML* configuration = Configuration(); configuration != nullptr)
        files = configuration->ImageButton(QStringLiteral("XingLevel"));
    for (size_t i = 0; i < imgbtnLevelXing.size(); ++i) {
        auto* star = new TNV_ImageButton(this);
        star->setGeometry(C_StarLeft[i], C_StarTop, C_StarSize, C_StarSize);
        star->SetColorNormal(C_StarFill);
        star->SetImageNormal(NV_PictureCache::Load(files.Normal));
        star->SetImageEnter(NV_PictureCache::Load(files.Enter));
        star->SetImageDown(NV_PictureCache::Load(files.Down));
        star->SetImageDisabled(NV_PictureCache::Load(files.Disabled));
        star->setCursor(Qt::PointingHandCursor);
        // The dialog watches each star for the pointer entering and leaving.
        star->installEventFilter(this);
        const int number = static_cast<int>(i) + 1;
        // Each star passes its own number, 1 to 5.
        connect(star, &TNV_ImageButton::Click, this, [this, number] { StarClick(number); });
        imgbtnLevelXing[i] = star;
    }
}

void TfrmLevelXing::SetXingLevel(int n)
{
    // Any n outside 1 to 5 lights none. Star i is lit while i < lit, so n = 3 lights stars 0, 1
    // and 2.
    const int lit = n >= 1 && n <= 5 ? n : 0;
    for (size_t i = 0; i < imgbtnLevelXing.size(); ++i)
        imgbtnLevelXing[i]->SetIsSelected(static_cast<int>(i) < lit);
}

int TfrmLevelXing::GetXingLevel() const
{
    // The search runs from the top star down and returns the number of the highest lit star, or 0
    // when none is lit.
    for (int i = static_cast<int>(imgbtnLevelXing.size()) - 1; i >= 0; --i)
        if (imgbtnLevelXing[static_cast<size_t>(i)]->IsSelected())
            return i + 1;
    return 0;
}

bool TfrmLevelXing::eventFilter(QObject* watched, QEvent* event)
{
    for (size_t i = 0; i < imgbtnLevelXing.size(); ++i) {
        if (watched != imgbtnLevelXing[i])
            continue;
        // Pointing at a star shows what a click would give; leaving shows the choice again.
        if (event->type() == QEvent::Enter)
            SetXingLevel(static_cast<int>(i) + 1);
        else if (event->type() == QEvent::Leave)
            SetXingLevel(FXingLevelValue);
        break;
    }
    // The event is always passed on; the hover preview never consumes it.
    return TfrmClassifyWriteBase::eventFilter(watched, event);
}

void TfrmLevelXing::StarClick(int Star)
{
    // A second click on the same star takes one away.
    SetXingLevel(FXingLevelValue == Star ? Star - 1 : Star);
    // The choice is read back from the stars, and Leave restores it.
    FXingLevelValue = GetXingLevel();
}

void TfrmLevelXing::SetXingClick()
{
    if (IsWorking())
        return;
    if (FGridSelectList.Count() == 0) {
        // The mode is set before the hint opens because OpenWindow reads it.
        NoSelectedMode = nsmNoSelect;
        TfrmGridNoSelected::OpenWindow(this);
        return;
    }
    StartWrite();
}

void TfrmLevelXing::StartWrite()
{
    // Once a write has begun, another start is refused unless the dialog is back at step 0.
    if (FWriteStarted && StepIndex() != 0)
        return;
    FWriteStarted = true;
    // The chosen level is captured by value. A row already at that level reports no change; any
    // other row is set and reports a change.
    StartClassificationWrite([level = FXingLevelValue](TNV_DB_FieldValue_Tag& row) {
        if (row.XingLevel == level)
            return false;
        row.SetXingLevel(level);
        return true;
    });
    // From here on the stars and buttons are hidden, since the step is no longer 0.
    SyncControls();
}

void TfrmLevelXing::WorkDone(const TDialogWorkResult& Result)
{
    // Every clip has its stars: the dialog has nothing more to say.
    if (Result.Outcome == TDialogOutcome::Completed && Result.Done >= Result.Asked) {
        // Example: 10 asked and 10 done closes with OK; 8 done leaves the frame's result on
        // screen.
        done(C_ModalOK);
        return;
    }
    // Otherwise the user sees how many were not written (in use, read-only, stopped).
    TfrmClassifyWriteBase::WorkDone(Result);
    SyncControls();
}

void TfrmLevelXing::GoClick()
{
    // From the keys there is nothing to go back to.
    if (StepIndex() == 100 && FWriteLevel != C_NoWriteLevel) {
        done(C_ModalOK);
        return;
    }
    TfrmClassifyWriteBase::GoClick();
    SyncControls();
}

// Filter mode is turned on without emptying the other filters, and the view is limited to the
// chosen star count.
void TfrmLevelXing::FilterXingClick()
{
    if (IsWorking())
        return;
    FView.SetIsFilterMode(true);
    FView.SetLevelXing(FXingLevelValue);
    done(C_ModalOK);
}

void TfrmLevelXing::AllXingClick()
{
    if (IsWorking())
        return;
    FView.SetIsFilterMode(true);
    // -1 removes the star filter.
    FView.SetLevelXing(-1);
    done(C_ModalOK);
}

void TfrmLevelXing::SyncControls()
{
    // The stars and the three actions appear only at step 0 with no work running.
    const bool choosing = StepIndex() == 0 && !IsWorking();
    for (TNV_ImageButton* star : imgbtnLevelXing)
        star->setVisible(choosing);
    imgbtnSetXing->setVisible(choosing);
    imgbtnFilterXing->setVisible(choosing);
    lblBtnAllXing->setVisible(choosing);
    update();
}

void TfrmLevelXing::showEvent(QShowEvent* event)
{
    TfrmClassifyWriteBase::showEvent(event);
    // singleShot(0) starts the write after the show event returns. The inner check stops a second
    // start if two shows queue it.
    if (FWriteLevel != C_NoWriteLevel && !FWriteStarted)
        QTimer::singleShot(0, this, [this] {
            if (!FWriteStarted)
                StartWrite();
        });
}

int TfrmLevelXing::OpenWindow(QWidget* owner, const TIntegerList& GridSelectList, int WriteLevel)
{
    // Without the control centre or the main window there is nothing to write to, so this returns
    // cancel.
    if (PPTControlCenter == nullptr || frmMainForm == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmLevelXing>(owner, *PPTControlCenter->PPTFileMgr(),
                                                        frmMainForm->RefreshInfo(), GridSelectList, WriteLevel);
    frmLevelXing = dialog.get();
    return dialog->RunModal();
}
