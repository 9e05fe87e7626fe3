// The frame every dialog shares: a borderless white window with a drop shadow,
// a painted title, an orange band with a link and one action button, a close
// button, and for the operation dialogs the numbered step machine around a worker.
#pragma once

#include "windows/DialogStepRow.h"
#include "windows/DialogWorkResult.h"
#include "windows/DialogWorker.h"

#include "controls/NV_OffscreenBuffer.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPoint>
#include <QString>
#include <atomic>
#include <vector>

class QLabel;
class TNV_CategoryInfo_XML;
class TNV_ImageButton;
class TNV_ImageHTML;
class TNV_WinShadow;

// Which parts of the hint box a dialog paints.
enum class TDialogPaintVariant : std::uint8_t {
    Full,    // box and lines always
    BusyBox, // box only while the busy picture shows, no lines
    Plain,   // neither
    Custom,  // the dialog decides (HintBoxVisible, HintLinesVisible)
};

class TfrmDialogBase : public QDialog
{
    Q_OBJECT

public:
    static constexpr int C_ClientWidth = 418;
    static constexpr int C_ClientHeight = 248;
    static constexpr int C_ModalOK = 1;
    static constexpr int C_ModalCancel = 2;

    TfrmDialogBase(QWidget* owner, const QString& caption, TDialogPaintVariant variant);
    ~TfrmDialogBase() override;

    const QString& Line1() const { return FLine1; }
    void SetLine1(const QString& Value);
    const QString& Line2() const { return FLine2; }
    void SetLine2(const QString& Value);
    int StepIndex() const { return FStepIndex; }
    // Stores the step and applies its row (the ordinary form).
    void SetStepIndex(int Value);
    bool WorkStop() const { return FWorkStop.load(); }
    // Whether the current step is shown in its stopped form.
    bool StoppedForm() const { return FStoppedForm; }
    // From the start of the work until its outcome has arrived.
    bool IsWorking() const { return FWorker.IsRunning(); }
    const TDialogWorkResult& LastResult() const { return FLastResult; }
    const QString& Caption() const { return FCaption; }
    // The painted title; a dialog whose pages have titles of their own changes it.
    void SetCaption(const QString& Value);

    // Applies the current step's row and repaints.
    void GoStep();
    // Shows the dialog centred on its owner, modally; 1 OK, 2 cancel.
    int RunModal();
    // The finished step's second line: "共计 N 个", or with successes and failures
    // when fewer than asked were done.
    static QString CountLine(int Asked, int Done);

    TNV_ImageButton* btnWindowClose = nullptr;
    QLabel* lblBtnCMD = nullptr;
    TNV_ImageButton* imgbtnGo = nullptr;
    TNV_ImageButton* imgbtnStop = nullptr;
    TNV_ImageHTML* imgHtml = nullptr;
    TNV_WinShadow* NV_WinShadow1 = nullptr;

public slots:
    void done(int result) override;
    // Esc and the window manager's close give the cancel result.
    void reject() override;

protected:
    // The step table and the operation; stop flags are the library's flags of the operation.
    void SetSteps(const TDialogSteps& Steps);
    void SetOperation(TDialogWork Work, std::vector<std::atomic<bool>*> StopFlags);
    // Clears the stop flags (only here, before the worker exists), shows the working step
    // and starts the worker.
    void StartWork();
    // Stops a running worker and waits for it. A dialog whose operation reads the
    // dialog's own members calls this from its destructor.
    void StopAndJoinWork();

    // The go button by step kind: ready starts, finished closes with OK, error goes back.
    virtual void GoClick();
    virtual void LinkClick() {}
    // The outcome chooses the final step; a stop pressed when nothing could be stopped any more
    // still shows the finished form.
    virtual void WorkDone(const TDialogWorkResult& Result);
    virtual bool HintBoxVisible() const;
    virtual bool HintLinesVisible() const;
    // Moves the window with the pointer, by the window manager.
    virtual void StartDrag();
    // The dialog's own drawing on top of the frame's.
    virtual void PaintExtra(QPainter& Painter) { Q_UNUSED(Painter); }
    const TDialogStepRow* CurrentRow() const;
    // The configuration's web links and button pictures, or none before the library exists.
    static const TNV_CategoryInfo_XML* Configuration();
    // A button in the look of the go button (white, bold orange text, rounded 2).
    TNV_ImageButton* AddActionButton(const QRect& Geometry);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void LoadPictures();
    void StopClick();
    void EndPausedProgress();
    void ShowStep(int Step, bool Stopped);
    void RenderFrame(QImage& Image);
    void Repaint();

    QString FCaption;
    TDialogPaintVariant FVariant;
    QString FLine1;
    QString FLine2;
    int FStepIndex = 0;
    bool FStoppedForm = false;
    TDialogSteps FSteps;
    TDialogWork FWork;
    std::vector<std::atomic<bool>*> FStopFlags;
    TDialogWorkResult FLastResult;
    QElapsedTimer FWorkStarted;
    // A press on the surface, until the pointer travels far enough to move the window.
    bool FMovePending = false;
    QPoint FMoveFrom;
    TNV_OffscreenBuffer FBuffer;
    // Declared before the worker: the worker reads it until it is joined.
    std::atomic<bool> FWorkStop{false};
    TDialogWorker FWorker;
};
