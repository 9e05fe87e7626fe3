// TfrmDialogBase: controls, the step machine, the worker's start, stop and end,
// and the guards that keep the dialog open while its worker runs.
#include "windows/frmDialogBase.h"

#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "controls/NV_PictureCache.h"
#include "controls/NV_WinShadow.h"
#include "controls/frmShadow.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_PPTControlCenter.h"
#include "platform/NV_Win7TaskBar_ProgressMgr.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>
#include <algorithm>

namespace {

// Colours in the platform form 0x00BBGGRR that the image button takes.
constexpr std::uint32_t C_ButtonText = 0x00174EE9;   // #E94E17
// Colour of the action-button text when the button is disabled, as the stop button is after its
// first click.
constexpr std::uint32_t C_DisabledText = 0x00AFAFAF; // #AFAFAF
constexpr std::uint32_t C_ButtonFill = 0x00FFFFFF;
constexpr std::uint32_t C_CloseFill = 0x00AFAFAF;
constexpr std::uint8_t C_DialogShadowAlpha = 80;

QString Family()
{
    return QString::fromUtf16(C_FontFamily_Default);
}

// All four fill states are white, so only the text colour shows a button's state: orange when
// enabled, grey when disabled. CreateControls uses this for the go and stop buttons, and
// AddActionButton uses it for buttons a dialog adds.
TNV_ImageButton* NewActionButton(QWidget* parent, const QRect& geometry)
{
    auto* button = new TNV_ImageButton(parent);
    button->setGeometry(geometry);
    button->SetColorNormal(C_ButtonFill);
    button->SetColorEnter(C_ButtonFill);
    button->SetColorDown(C_ButtonFill);
    button->SetColorDisabled(C_ButtonFill);
    button->SetPercentageRounded(2);
    const QFont bold = NV_FontResolver::PixelFont(Family(), 15, 1);
    button->SetFontAll({bold, C_ButtonText});
    button->SetFontDisabled({bold, C_DisabledText});
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

// The worker gets two callbacks. A step change shows that step in its ordinary form. The end
// clears a paused task-bar progress first and then lets WorkDone pick the final step. GoStep runs
// here before a derived constructor calls SetSteps, which runs GoStep again.
TfrmDialogBase::TfrmDialogBase(QWidget* owner, const QString& caption, TDialogPaintVariant variant)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint),
      FCaption(caption),
      FVariant(variant),
      FWorker([this](int step) { SetStepIndex(step); },
              [this](const TDialogWorkResult& result) {
                  EndPausedProgress();
                  WorkDone(result);
              })
{
    setWindowTitle(caption);
    setFixedSize(C_ClientWidth, C_ClientHeight);
    setFont(NV_FontResolver::PixelFont(Family(), 12));
    // The surface is drawn whole; a dark desktop palette must not show through the controls.
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    // RenderFrame fills every pixel, so Qt need not erase the background before each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    CreateControls();
    LoadPictures();
    GoStep();
}

TfrmDialogBase::~TfrmDialogBase()
{
    // By this point a derived dialog's own members are already gone. That is why a derived dialog
    // whose operation reads them must join in its own destructor.
    StopAndJoinWork();
}

void TfrmDialogBase::CreateControls()
{
    btnWindowClose = new TNV_ImageButton(this);
    btnWindowClose->setGeometry(400, 6, 16, 16);
    btnWindowClose->SetColorNormal(C_CloseFill);
    btnWindowClose->SetPercentageRounded(0);
    btnWindowClose->setCursor(Qt::PointingHandCursor);
    btnWindowClose->setToolTip(tr("关闭"));
    // The click goes through done, so it is refused while the worker runs, even though GoStep also
    // disables the button then.
    connect(btnWindowClose, &TNV_ImageButton::Click, this, [this] { done(C_ModalCancel); });

    lblBtnCMD = new QLabel(this);
    lblBtnCMD->move(16, 215);
    lblBtnCMD->setFont(NV_FontResolver::PixelFont(Family(), 14));
    lblBtnCMD->setAutoFillBackground(true);
    QPalette link = lblBtnCMD->palette();
    link.setColor(QPalette::Window, QColor(0xE9, 0x4E, 0x17));
    link.setColor(QPalette::WindowText, QColor(0xF3, 0xF3, 0xF3));
    lblBtnCMD->setPalette(link);
    lblBtnCMD->setCursor(Qt::PointingHandCursor);
    // eventFilter turns a left press and release inside the label into LinkClick.
    lblBtnCMD->installEventFilter(this);

    // Go and stop share one place. GoStep shows stop only on a working row and go only on other
    // rows, so the two are never visible together.
    const QRect actionPlace(330, 217, 73, 22);
    imgbtnGo = NewActionButton(this, actionPlace);
    connect(imgbtnGo, &TNV_ImageButton::Click, this, [this] { GoClick(); });
    imgbtnStop = NewActionButton(this, actionPlace);
    imgbtnStop->hide();
    connect(imgbtnStop, &TNV_ImageButton::Click, this, [this] { StopClick(); });

    imgHtml = new TNV_ImageHTML(this);
    imgHtml->hide();
    // The pen of the painted hint box is 6 px wide and centred on the rectangle from (20,60) to
    // (398,188). Its outer edge therefore spans 17..401 by 57..191, which is exactly this 384 by
    // 134 geometry.
    imgHtml->setGeometry(17, 57, width() - 34, height() - 114);
    imgHtml->setCursor(Qt::PointingHandCursor);

    NV_WinShadow1 = new TNV_WinShadow(this);
    NV_WinShadow1->SetAlpha(C_DialogShadowAlpha);
}

const TNV_CategoryInfo_XML* TfrmDialogBase::Configuration()
{
    return PPTControlCenter != nullptr ? PPTControlCenter->CategoryInfo_XML() : nullptr;
}

TNV_ImageButton* TfrmDialogBase::AddActionButton(const QRect& Geometry)
{
    return NewActionButton(this, Geometry);
}

void TfrmDialogBase::LoadPictures()
{
    // Missing pictures leave the parts plain.
    const QString res = ProgramFolder::Path() + QStringLiteral("/Res/");
    imgHtml->LoadFromXML(res + QStringLiteral("config.xml"));
    // Without a configuration the close button keeps its grey fill and gets no pictures.
    if (const TNV_CategoryInfo_XML* configuration = Configuration(); configuration != nullptr) {
        const TImageButtonFileName_Res_Tag files = configuration->ImageButton(QStringLiteral("WinClose"));
        btnWindowClose->SetImageNormal(NV_PictureCache::Load(files.Normal));
        btnWindowClose->SetImageEnter(NV_PictureCache::Load(files.Enter));
        btnWindowClose->SetImageDown(NV_PictureCache::Load(files.Down));
        btnWindowClose->SetImageDisabled(NV_PictureCache::Load(files.Disabled));
    }
    NV_WinShadow1->SetImageFileName(res + QStringLiteral("WinShadow.png"));
    NV_WinShadow1->DoAlphaWindow();
}

// On a dialog with a step table, GoStep overwrites FLine1 at the next step change whenever the
// step has a row.
void TfrmDialogBase::SetLine1(const QString& Value)
{
    FLine1 = Value;
    Repaint();
}

void TfrmDialogBase::SetLine2(const QString& Value)
{
    FLine2 = Value;
    Repaint();
}

void TfrmDialogBase::SetCaption(const QString& Value)
{
    FCaption = Value;
    setWindowTitle(Value);
    Repaint();
}

// The table is applied at once for the current FStepIndex, which is 0 until a step is shown.
void TfrmDialogBase::SetSteps(const TDialogSteps& Steps)
{
    FSteps = Steps;
    GoStep();
}

// This only stores the operation and flags, and StartWork uses them. The flags are written again
// by StopAndJoinWork in the destructor, so they must outlive the dialog.
void TfrmDialogBase::SetOperation(TDialogWork Work, std::vector<std::atomic<bool>*> StopFlags)
{
    FWork = std::move(Work);
    FStopFlags = std::move(StopFlags);
}

void TfrmDialogBase::SetStepIndex(int Value)
{
    ShowStep(Value, false);
}

// Only WorkDone asks for the stopped form. SetStepIndex always shows the ordinary one.
void TfrmDialogBase::ShowStep(int Step, bool Stopped)
{
    FStepIndex = Step;
    FStoppedForm = Stopped;
    GoStep();
}

// A row matching both step and form wins. Otherwise the first row of that step serves, so a step
// with one row covers both forms. In the clear dialog, step 2 stopped gives the "终止" row and step
// 2 ordinary gives the one before it. An unknown step gives null.
const TDialogStepRow* TfrmDialogBase::CurrentRow() const
{
    const TDialogStepRow* found = nullptr;
    for (const TDialogStepRow& row : FSteps.Rows) {
        if (row.Step != FStepIndex)
            continue;
        if (row.StoppedForm == FStoppedForm)
            return &row;
        if (found == nullptr)
            found = &row;
    }
    return found;
}

// With Asked 5 and Done 3, the line reads 共计 5 个。成功 3 个，失败 2 个。 With Asked 5 and Done 5, or Asked
// below 0, it reads 共计 5 个 (the Done count).
QString TfrmDialogBase::CountLine(int Asked, int Done)
{
    if (Asked >= 0 && Done < Asked)
        return QString::fromUtf16(u"共计 %1 个。成功 %2 个，失败 %3 个。").arg(Asked).arg(Done).arg(Asked - Done);
    return QString::fromUtf16(u"共计 %1 个").arg(Done);
}

// With no row, only the close button and the repaint are updated.
void TfrmDialogBase::GoStep()
{
    const TDialogStepRow* row = CurrentRow();
    if (row != nullptr) {
        const bool working = row->Kind == TDialogStepKind::Working;
        FLine1 = QString::fromUtf16(row->Line1);
        // A null Line2 in a row, or a stop that kept some writes, shows the last result's counts
        // instead of fixed text.
        const bool countLine =
            row->Line2 == nullptr || (FStoppedForm && FLastResult.Outcome == TDialogOutcome::StoppedKept);
        FLine2 = countLine ? CountLine(FLastResult.Asked, FLastResult.Done) : QString::fromUtf16(row->Line2);
        lblBtnCMD->setText(QString::fromUtf16(row->LinkText));
        lblBtnCMD->adjustSize();
        lblBtnCMD->setVisible(row->LinkVisible);
        imgbtnGo->SetText(QString::fromUtf16(row->GoText));
        imgbtnGo->setVisible(!working && row->GoVisible);
        imgbtnStop->SetText(QString::fromUtf16(row->StopText));
        imgbtnStop->setVisible(working);
        // A stop already pressed keeps the stop button disabled through every later GoStep.
        imgbtnStop->setEnabled(working && !FWorkStop.load());
        imgHtml->setVisible(working);
        setAcceptDrops(row->AcceptDrops);
    }
    btnWindowClose->setEnabled(!IsWorking());
    Repaint();
}

// Nothing happens if a run is active or no operation has been set.
void TfrmDialogBase::StartWork()
{
    if (IsWorking() || !FWork)
        return;
    // The one place a stop flag is cleared: on the UI thread before the worker exists,
    // so a stop pressed at any moment after this is seen by the operation.
    FWorkStop = false;
    for (std::atomic<bool>* flag : FStopFlags)
        flag->store(false);
    // Clears the counts of any earlier run, so a count line never shows old numbers.
    FLastResult = {};
    FWorkStarted.start();
    // The worker is started before the step changes, so GoStep already sees IsWorking and disables
    // the close button.
    FWorker.Start(FWork, FWorkStop);
    SetStepIndex(FSteps.WorkingStep);
}

void TfrmDialogBase::StopAndJoinWork()
{
    // Flags are raised only for a live run, but Join is always called.
    if (FWorker.IsRunning()) {
        FWorkStop = true;
        for (std::atomic<bool>* flag : FStopFlags)
            flag->store(true);
    }
    FWorker.Join();
}

// Repeated clicks after the first stop are ignored.
void TfrmDialogBase::StopClick()
{
    if (!IsWorking() || FWorkStop.load())
        return;
    // The second click of a double-click on go lands here: it is no stop.
    if (FWorkStarted.isValid() && FWorkStarted.elapsed() < QApplication::doubleClickInterval())
        return;
    FWorkStop = true;
    for (std::atomic<bool>* flag : FStopFlags)
        flag->store(true);
    imgbtnStop->setEnabled(false);
    imgbtnStop->update();
    // The bar shows the run winding down; the worker's end clears it.
    if (NVWin7TaskBarProgressMgr != nullptr)
        NVWin7TaskBarProgressMgr->SetState(ProgressStates({nvwpbsPaused}));
}

// Called from the worker's end callback, before WorkDone picks the final step.
void TfrmDialogBase::EndPausedProgress()
{
    // A stop pressed after the worker cleared the progress would leave the bar paused.
    if (FWorkStop.load() && NVWin7TaskBarProgressMgr != nullptr)
        NVWin7TaskBarProgressMgr->NoProgress();
}

// Both stop outcomes show the stopped form of StoppedStep. With StoppedKept, GoStep replaces Line2
// with the count line.
void TfrmDialogBase::WorkDone(const TDialogWorkResult& Result)
{
    FLastResult = Result;
    switch (Result.Outcome) {
    case TDialogOutcome::Completed:
        ShowStep(FSteps.FinishedStep, false);
        break;
    case TDialogOutcome::StoppedUndone:
    case TDialogOutcome::StoppedKept:
        ShowStep(FSteps.StoppedStep, true);
        break;
    case TDialogOutcome::Failed:
        ShowStep(FSteps.ErrorStep, false);
        break;
    }
}

// Nothing happens while working or when there is no row. Input and working rows do nothing here,
// and a dialog overrides this for its own input step.
void TfrmDialogBase::GoClick()
{
    const TDialogStepRow* row = CurrentRow();
    if (row == nullptr || IsWorking())
        return;
    switch (row->Kind) {
    case TDialogStepKind::Ready:
        StartWork();
        break;
    case TDialogStepKind::Finished:
        done(C_ModalOK);
        break;
    case TDialogStepKind::Error:
        // Going back to the start step shows its ready row again, so go can retry.
        SetStepIndex(FSteps.StartStep);
        break;
    case TDialogStepKind::Input:
    case TDialogStepKind::Working:
        break;
    }
}

// A refused done leaves the dialog open and exec keeps running until the worker has ended.
void TfrmDialogBase::done(int result)
{
    // Esc, the window manager's close and every button end up here; none may free the
    // dialog under its running worker.
    if (IsWorking())
        return;
    QDialog::done(result);
}

void TfrmDialogBase::reject()
{
    // Routing through done means Esc is refused while working, like every other way out.
    done(C_ModalCancel);
}

void TfrmDialogBase::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open while the worker runs.
    if (IsWorking()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

int TfrmDialogBase::RunModal()
{
    return exec();
}

void TfrmDialogBase::showEvent(QShowEvent* event)
{
    // Only a show that Qt itself starts, such as exec, centres the dialog on the owner's top-level
    // frame. A show the window system sends is left alone.
    if (const QWidget* owner = parentWidget(); owner != nullptr && !event->spontaneous()) {
        const QRect area = owner->window()->frameGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TfrmDialogBase::mousePressEvent(QMouseEvent* event)
{
    // A press on the surface itself may become a move. Not one a control passed on (its
    // own click would leave the window manager moving the window), and not before the
    // pointer travels: a window manager asked to move on a plain click keeps moving the
    // window until the next click, which it swallows.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        event->accept();
        FMoveFrom = event->globalPosition().toPoint();
        FMovePending = true;
        return;
    }
    QDialog::mousePressEvent(event);
}

void TfrmDialogBase::StartDrag()
{
    if (windowHandle() != nullptr)
        windowHandle()->startSystemMove();
}

void TfrmDialogBase::mouseMoveEvent(QMouseEvent* event)
{
    // For a start distance of 10, a pointer that has travelled (6,4) from the press has a
    // Manhattan length of 10 and begins the move.
    const QPoint travelled = event->globalPosition().toPoint() - FMoveFrom;
    if (FMovePending && event->buttons().testFlag(Qt::LeftButton) &&
        travelled.manhattanLength() >= QApplication::startDragDistance()) {
        FMovePending = false;
        event->accept();
        StartDrag();
        return;
    }
    QDialog::mouseMoveEvent(event);
}

void TfrmDialogBase::mouseReleaseEvent(QMouseEvent* event)
{
    // After a release, a later move without a press can never start a drag.
    FMovePending = false;
    QDialog::mouseReleaseEvent(event);
}

void TfrmDialogBase::keyPressEvent(QKeyEvent* event)
{
    // Enter acts as the visible go button; Esc goes through reject().
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // While working, go is hidden, so Enter does nothing then. It is still consumed and never
        // reaches QDialog's default handling.
        if (imgbtnGo->isVisible() && imgbtnGo->isEnabled())
            GoClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmDialogBase::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblBtnCMD) {
        // Swallowing the press keeps it from reaching the dialog's mousePressEvent, which would
        // arm a window move.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
            return true; // a press on the link is no drag
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // Like a button, the click counts only if the left button is released inside the
            // label.
            if (mouse->button() == Qt::LeftButton && lblBtnCMD->rect().contains(mouse->position().toPoint()))
                LinkClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
