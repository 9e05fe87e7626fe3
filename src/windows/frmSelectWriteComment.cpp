// TfrmSelectWriteComment: the tag grid and its choosing rules, the input box,
// the add and delete writes on the frame's worker, and the tag filter.
#include "windows/frmSelectWriteComment.h"

#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "controls/NV_LabelGrid.h"
#include "index/NV_DB_FieldValue_Tag.h"
#include "index/NV_DB_Mgr.h"
#include "library/NV_ClassificationUndo.h"
#include "library/NV_PPTControlCenter.h"
#include "library/NV_PPTFile_Mgr.h"
#include "windows/DialogButtonLook.h"
#include "windows/MainFormRefreshNeedInfo.h"
#include "windows/TagInputValidator.h"
#include "windows/frmGridNoSelected.h"
#include "windows/frmMainForm.h"

#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolTip>
#include <memory>

// Holds the dialog while OpenWindow's instance lives; being a QPointer it reads null once that
// dialog is destroyed.
QPointer<TfrmSelectWriteComment> frmSelectWriteComment;

namespace {

// One fill serves the hint box's normal, hover and pressed states, so the box never changes colour
// under the mouse.
constexpr std::uint32_t C_HintFill = 0x00FFFFFF;
constexpr std::uint32_t C_HintText = 0x00AFAFAF; // #AFAFAF
// Longest label text shown: a tag of 20 characters may take 40 UTF-16 units.
constexpr int C_LabelTextMax = 2 * TagInputValidator::C_TagMaxChars;

// Forms of the add operation: step 0 the ready form, 1 the working form with its stop button, 2
// twice for finished and for stopped, and 100 the error form.
constexpr TDialogStepRow kAddSteps[] = {
    {.Step = 0, .Kind = TDialogStepKind::Ready, .GoVisible = false},
    {.Step = 1,
     .Kind = TDialogStepKind::Working,
     .LinkText = u"正在添加，请稍候...",
     .LinkVisible = true,
     .StopText = u"终止添加"},
    {.Step = 2, .Kind = TDialogStepKind::Finished, .Line1 = u"已经完成标签添加", .Line2 = nullptr, .GoText = u"确定"},
    {.Step = 2,
     .Kind = TDialogStepKind::Finished,
     .StoppedForm = true,
     .Line1 = u"已经终止标签添加",
     .Line2 = nullptr,
     .GoText = u"确定"},
    {.Step = 100,
     .Kind = TDialogStepKind::Error,
     .Line1 = u"添加标签出错！",
     .Line2 = u"您可以尝试重新添加",
     .GoText = u"确定"},
};

// The same layout as kAddSteps with delete wording; StartTagWrite picks one table before each
// write.
constexpr TDialogStepRow kDeleteSteps[] = {
    {.Step = 0, .Kind = TDialogStepKind::Ready, .GoVisible = false},
    {.Step = 1,
     .Kind = TDialogStepKind::Working,
     .LinkText = u"正在删除，请稍候...",
     .LinkVisible = true,
     .StopText = u"终止删除"},
    {.Step = 2, .Kind = TDialogStepKind::Finished, .Line1 = u"已经完成标签删除", .Line2 = nullptr, .GoText = u"确定"},
    {.Step = 2,
     .Kind = TDialogStepKind::Finished,
     .StoppedForm = true,
     .Line1 = u"已经终止标签删除",
     .Line2 = nullptr,
     .GoText = u"确定"},
    {.Step = 100,
     .Kind = TDialogStepKind::Error,
     .Line1 = u"删除标签出错！",
     .Line2 = u"您可以尝试重新删除",
     .GoText = u"确定"},
};

// Tags compare case-insensitively, so "Abc" and "abc" count as one tag; the first match is
// returned, and -1 when there is none or the list is empty.
int IndexOfTag(const QStringList& Tags, const QString& Tag)
{
    for (int i = 0; i < Tags.size(); ++i)
        if (Tags[i].compare(Tag, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

// With an empty selection add and delete look unavailable from the start; the add table is loaded
// so step 0 has a form before any write.
TfrmSelectWriteComment::TfrmSelectWriteComment(QWidget* owner, TNV_PPTFile_Mgr& Mgr, TNV_MainFormRefreshNeedInfo& View,
                                               const TIntegerList& GridSelectList)
    : TfrmClassifyWriteBase(owner, QStringLiteral("标签"), Mgr, GridSelectList), FView(View)
{
    CreateControls();
    if (FGridSelectList.Count() == 0) {
        DialogButtonLook::ShowUnavailable(*imgbtnAdd);
        DialogButtonLook::ShowUnavailable(*imgbtnDelete);
    }
    SetSteps({kAddSteps});
    // RefreshLabelGrid and SyncControls use the buttons made by CreateControls, so that call has
    // to come first.
    RefreshLabelGrid();
    SyncControls();
}

TfrmSelectWriteComment::~TfrmSelectWriteComment()
{
    // The operation changes rows of the view; it ends before the dialog does.
    StopAndJoinWork();
}

void TfrmSelectWriteComment::CreateControls()
{
    const QString family = QString::fromUtf16(C_FontFamily_Default);
    lblgdLabelGrid = new TNV_LabelGrid(this);
    lblgdLabelGrid->setGeometry(16, 56, 385, 137);
    lblgdLabelGrid->SetIsSingleSelection(false);
    lblgdLabelGrid->setFont(NV_FontResolver::PixelFont(family, 19));
    lblgdLabelGrid->SetTextLenMax(C_LabelTextMax);
    lblgdLabelGrid->LoadFromXML(ProgramFolder::Path() + QStringLiteral("/Res/config.xml"));
    lblgdLabelGrid->SetOnCellMouseDown(
        [this](TNV_LabelGrid*, TNV_LabelGrid_Item*, int Index, int) { CellMouseDown(Index); });

    // The hint button sits just behind the line edit's spot; clicking it swaps the edit box in.
    imgbtnHintInputComment = new TNV_ImageButton(this);
    imgbtnHintInputComment->setGeometry(13, 217, 204, 22);
    imgbtnHintInputComment->SetColorNormal(C_HintFill);
    imgbtnHintInputComment->SetColorEnter(C_HintFill);
    imgbtnHintInputComment->SetColorDown(C_HintFill);
    imgbtnHintInputComment->SetPercentageRounded(6);
    imgbtnHintInputComment->SetWordwrap(true);
    imgbtnHintInputComment->SetFontAll({NV_FontResolver::PixelFont(family, 13), C_HintText});
    imgbtnHintInputComment->SetText(QString::fromUtf16(C_Comment_InputHint));
    imgbtnHintInputComment->setCursor(Qt::IBeamCursor);
    connect(imgbtnHintInputComment, &TNV_ImageButton::Click, this, &TfrmSelectWriteComment::HintInputClick);

    edtCommentInput = new QLineEdit(this);
    edtCommentInput->setGeometry(20, 218, 189, 20);
    edtCommentInput->setFrame(false);
    edtCommentInput->setFont(NV_FontResolver::PixelFont(family, 13));
    // Dark desktop themes must not give light text on the white box.
    QPalette input = edtCommentInput->palette();
    input.setColor(QPalette::Base, Qt::white);
    input.setColor(QPalette::Text, Qt::black);
    edtCommentInput->setPalette(input);
    // Input the validator refuses fires inputRejected, which shows the rule through RefuseInput.
    edtCommentInput->setValidator(new TagInputValidator(edtCommentInput));
    edtCommentInput->hide();
    // The filter lets eventFilter see the box lose focus and hide it.
    edtCommentInput->installEventFilter(this);
    connect(edtCommentInput, &QLineEdit::textChanged, this, &TfrmSelectWriteComment::InputChanged);
    connect(edtCommentInput, &QLineEdit::inputRejected, this, &TfrmSelectWriteComment::RefuseInput);
    // Enter in the box takes the same path as the add button.
    connect(edtCommentInput, &QLineEdit::returnPressed, this, &TfrmSelectWriteComment::AddClick);

    // The buttons take no focus, so a click on "添加" leaves the typed text in the box.
    imgbtnAdd = AddActionButton(QRect(229, 217, 52, 22));
    imgbtnAdd->SetText(QStringLiteral("添加"));
    imgbtnAdd->setEnabled(false);
    connect(imgbtnAdd, &TNV_ImageButton::Click, this, &TfrmSelectWriteComment::AddClick);
    imgbtnDelete = AddActionButton(QRect(290, 217, 52, 22));
    imgbtnDelete->SetText(QStringLiteral("删除"));
    imgbtnDelete->setEnabled(false);
    connect(imgbtnDelete, &TNV_ImageButton::Click, this, &TfrmSelectWriteComment::DeleteClick);
    imgbtnSelect = AddActionButton(QRect(349, 217, 52, 22));
    imgbtnSelect->SetText(QStringLiteral("选择"));
    connect(imgbtnSelect, &TNV_ImageButton::Click, this, &TfrmSelectWriteComment::SelectClick);
}

// Always returns true; index 0 is always "全部标签" and, while AddCell succeeds, grid cell i shows
// FCommentList[i].
bool TfrmSelectWriteComment::RefreshLabelGrid()
{
    lblgdLabelGrid->ClearCells();
    lblgdLabelGrid->SetScrollY(0);
    FCommentList.clear();
    imgbtnDelete->setEnabled(false);
    const TNV_DB_Mgr& db = *FMgr.DBMgr();
    // Duplicates are dropped case-insensitively keeping the first spelling, e.g. rows tagged
    // {"a","B"} and {"b","c"} give "a", "B", "c".
    const auto addTagsOf = [&](int position) {
        if (const TNV_DB_FieldValue_Tag* row = db.Items(position))
            for (const QString& tag : row->COMMENT)
                if (IndexOfTag(FCommentList, tag) < 0)
                    FCommentList << tag;
    };
    // The selection's tags, or with nothing selected those of the whole view.
    if (FGridSelectList.Count() > 0)
        for (int i = 0; i < FGridSelectList.Count(); ++i)
            addTagsOf(FGridSelectList.Get(i));
    else
        for (int i = 0; i < db.Count(); ++i)
            addTagsOf(i);
    // Prepending after the tags are collected keeps "全部标签" at index 0, where CellMouseDown,
    // DeleteClick and SelectClick expect it.
    FCommentList.prepend(QString::fromUtf16(C_Comment_All));
    for (const QString& text : FCommentList)
        if (TNV_LabelGrid_Item* cell = lblgdLabelGrid->AddCell())
            cell->SetText(text);
    // Only "全部标签" starts selected, matching delete being disabled above.
    lblgdLabelGrid->SetSelectItem(0, true);
    lblgdLabelGrid->Calc_CellRect();
    lblgdLabelGrid->Paint();
    if (isVisible() && lblgdLabelGrid->isVisible())
        lblgdLabelGrid->setFocus();
    return true;
}

// Keeps "全部标签" apart from the real tags: picking a second tag unselects it and enables delete;
// clicking it while tags are picked clears them; a click leaving fewer than two picked selects it
// again, e.g. unpicking one of two tags leaves the other plus "全部标签", with delete disabled.
void TfrmSelectWriteComment::CellMouseDown(int Index)
{
    // The grid has toggled the clicked label already.
    TNV_LabelGrid& grid = *lblgdLabelGrid;
    imgbtnDelete->setEnabled(false);
    if (grid.SelectItemList().Count() < 2) {
        grid.SetSelectItem(0, true);
    } else if (Index > 0) {
        grid.SetSelectItem(0, false);
        imgbtnDelete->setEnabled(true);
    } else {
        grid.SetSelectItemAll(false);
        grid.SetSelectItem(0, true);
    }
}

// InputLeft cleared the box, so add stays disabled here until something is typed.
void TfrmSelectWriteComment::HintInputClick()
{
    edtCommentInput->show();
    edtCommentInput->raise();
    edtCommentInput->setFocus(Qt::MouseFocusReason);
    InputChanged();
}

void TfrmSelectWriteComment::InputChanged()
{
    // Add is enabled only while the box is shown and holds text.
    imgbtnAdd->setEnabled(edtCommentInput->isVisible() && !edtCommentInput->text().isEmpty());
}

// Hiding and clearing together discard a half-typed tag once the focus moves away; the hint button
// is repainted as it shows again.
void TfrmSelectWriteComment::InputLeft()
{
    edtCommentInput->hide();
    edtCommentInput->clear();
    imgbtnAdd->setEnabled(false);
    imgbtnHintInputComment->update();
}

void TfrmSelectWriteComment::RefuseInput()
{
    // The prompt names the rule the input broke.
    QToolTip::showText(edtCommentInput->mapToGlobal(QPoint(0, edtCommentInput->height())),
                       QString::fromUtf16(C_Comment_InputHint), edtCommentInput);
}

// Every event still goes on to the base filter, whether or not it ended the input.
bool TfrmSelectWriteComment::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtCommentInput && event->type() == QEvent::FocusOut) {
        // Only a move of the focus inside the dialog ends the input: an input
        // method's candidate window or another active window does not.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            InputLeft();
    }
    return TfrmClassifyWriteBase::eventFilter(watched, event);
}

bool TfrmSelectWriteComment::HintIfNoSelection()
{
    if (FGridSelectList.Count() > 0)
        return false;
    NoSelectedMode = nsmNoSelect;
    TfrmGridNoSelected::OpenWindow(this);
    return true;
}

// Checks run in order: work running, empty selection, empty normalised text (dropped silently),
// invalid tag (tooltip), then an empty view, in which no write starts.
void TfrmSelectWriteComment::AddClick()
{
    if (IsWorking() || HintIfNoSelection())
        return;
    const QString tag = TagInputValidator::Normalised(edtCommentInput->text());
    if (tag.isEmpty())
        return;
    if (!TagInputValidator::IsTag(tag)) {
        // After the click has been handled whole: its release would take the tip away again.
        QTimer::singleShot(0, this, &TfrmSelectWriteComment::RefuseInput);
        return;
    }
    if (FMgr.DBMgr()->Count() == 0)
        return;
    StartTagWrite(true, {tag});
}

// Only chosen items above index 0 are deleted, so "全部标签" is never passed as a tag; with only it
// chosen nothing happens.
void TfrmSelectWriteComment::DeleteClick()
{
    if (IsWorking() || HintIfNoSelection() || FMgr.DBMgr()->Count() == 0)
        return;
    // Read here, on the UI thread: the worker never looks at the grid.
    QStringList tags;
    const TIntegerList chosen = lblgdLabelGrid->SelectItemList();
    for (int i = 0; i < chosen.Count(); ++i)
        if (chosen.Get(i) > 0)
            tags << lblgdLabelGrid->Item(chosen.Get(i))->Text();
    if (tags.isEmpty())
        return;
    StartTagWrite(false, tags);
}

// The step table is switched before the write starts so the working and outcome forms carry the
// matching add or delete wording.
void TfrmSelectWriteComment::StartTagWrite(bool IsAdd, const QStringList& Tags)
{
    SetSteps({IsAdd ? std::span<const TDialogStepRow>(kAddSteps) : std::span<const TDialogStepRow>(kDeleteSteps)});
    // Tags is captured by value, so the change reads nothing from the dialog; it returns true only
    // when the row changed, e.g. adding "x" to a row holding "X" changes nothing, while deleting
    // "x" removes "X".
    const TNV_ClassificationUndo::TRowChange change = [IsAdd, Tags](TNV_DB_FieldValue_Tag& row) {
        bool changed = false;
        for (const QString& tag : Tags) {
            const int at = IndexOfTag(row.COMMENT, tag);
            if (IsAdd && at < 0) {
                row.COMMENT << tag;
                changed = true;
            } else if (!IsAdd && at >= 0) {
                row.COMMENT.removeAt(at);
                changed = true;
            }
        }
        return changed;
    };
    // The box is hidden and emptied before the write, so the typed text is gone whatever the
    // outcome.
    InputLeft();
    StartClassificationWrite(change);
    // Once the write has started, step 0 is no longer a choosing state, and the grid and buttons
    // are hidden while it runs.
    SyncControls();
}

// A full success goes straight back to the tag grid with no outcome form; anything short of it,
// e.g. 8 of 10 rows written, shows the base class's outcome.
void TfrmSelectWriteComment::WorkDone(const TDialogWorkResult& Result)
{
    // The rows now hold what the packages hold (the library put back the ones not written).
    RefreshLabelGrid();
    if (Result.Outcome == TDialogOutcome::Completed && Result.Done >= Result.Asked)
        SetStepIndex(0);
    else
        TfrmClassifyWriteBase::WorkDone(Result); // how many were not written, and why
    SyncControls();
}

void TfrmSelectWriteComment::GoClick()
{
    // After an outcome the dialog goes back to its tags.
    if (ShowsOutcome() && !IsWorking())
        SetStepIndex(0);
    SyncControls();
}

void TfrmSelectWriteComment::SelectClick()
{
    if (IsWorking())
        return;
    const TIntegerList chosen = lblgdLabelGrid->SelectItemList();
    // Nothing chosen: the dialog stays, and so does the view's tag filter.
    if (chosen.Count() == 0)
        return;
    QStringList tags;
    for (int i = 0; i < chosen.Count(); ++i)
        if (chosen.Get(i) > 0)
            tags << lblgdLabelGrid->Item(chosen.Get(i))->Text();
    // The view's tag filter is always cleared first, so choosing only "全部标签" removes it, while
    // real tags replace it and turn filter mode on; filter mode goes off when the view then has no
    // filter at all.
    FView.SetCOMMENT({});
    if (!tags.isEmpty()) {
        FView.SetIsFilterMode(true);
        FView.SetCOMMENT(tags);
    }
    if (FView.IsEmptyFilter())
        FView.SetIsFilterMode(false);
    done(C_ModalOK);
}

// Choosing means step 0 with no work running; in any other state the grid, hint, buttons and input
// box are all hidden.
void TfrmSelectWriteComment::SyncControls()
{
    const bool choosing = StepIndex() == 0 && !IsWorking();
    lblgdLabelGrid->setVisible(choosing);
    lblgdLabelGrid->setEnabled(choosing);
    imgbtnHintInputComment->setVisible(choosing);
    imgbtnAdd->setVisible(choosing);
    imgbtnDelete->setVisible(choosing);
    imgbtnSelect->setVisible(choosing);
    if (!choosing)
        edtCommentInput->hide();
    update();
}

// Returns C_ModalCancel with no dialog when the control centre or main window is missing; the view
// handed over is the main window's RefreshInfo, so SelectClick edits that window's filter
// directly, and the dialog lives only as long as RunModal.
int TfrmSelectWriteComment::OpenWindow(QWidget* owner, const TIntegerList& GridSelectList)
{
    if (PPTControlCenter == nullptr || frmMainForm == nullptr)
        return C_ModalCancel;
    const auto dialog = std::make_unique<TfrmSelectWriteComment>(owner, *PPTControlCenter->PPTFileMgr(),
                                                                 frmMainForm->RefreshInfo(), GridSelectList);
    frmSelectWriteComment = dialog.get();
    return dialog->RunModal();
}
