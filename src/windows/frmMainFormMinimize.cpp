// TfrmMainFormMinimize: placement, dragging with the snap, and the buttons.
#include "windows/frmMainFormMinimize.h"

#include "controls/NV_ImageButton.h"
#include "library/NV_CategoryInfo_XML.h"
#include "library/NV_Level_Property.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace {
// Holds the single bar; QPointer turns null when the bar is deleted, so a bar freed by
// WA_DeleteOnClose is never reached through a dangling pointer.
QPointer<TfrmMainFormMinimize> frmMainFormMinimize;
const QColor C_BarFrame(0xD5, 0xD2, 0xCA);
// Tooltips for the five buttons, used when no tree node exists for a button's index.
const char16_t* const C_DefaultHints[] = {u"主题模板", u"逻辑图示", u"数据图表", u"表格甘特", u"演示作品"};
} // namespace

TfrmMainFormMinimize* TfrmMainFormMinimize::Instance()
{
    return frmMainFormMinimize.data();
}

TfrmMainFormMinimize* TfrmMainFormMinimize::OpenWindow(QWidget* Owner, const TNV_CategoryInfo_XML* Tree)
{
    // An existing bar is reused, so Owner and Tree take effect only when the bar is created.
    if (frmMainFormMinimize.isNull())
        frmMainFormMinimize = new TfrmMainFormMinimize(Owner, Tree);
    TfrmMainFormMinimize* bar = frmMainFormMinimize.data();
    bar->show();
    bar->raise();
    return bar;
}

void TfrmMainFormMinimize::CloseWindow()
{
    if (TfrmMainFormMinimize* bar = frmMainFormMinimize.data()) {
        // The pointer is cleared before the bar is hidden, so Instance and OpenWindow see no bar
        // at once, while deleteLater frees it only once control returns to the event loop; this
        // lets the bar's own click handler call CloseWindow.
        frmMainFormMinimize.clear();
        bar->hide();
        bar->deleteLater();
    }
}

TfrmMainFormMinimize::TfrmMainFormMinimize(QWidget* Owner, const TNV_CategoryInfo_XML* Tree)
    // No parent: a tool window owned by the desktop is neither iconified with
    // the main window nor given a taskbar button of its own.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), FOwner(Owner)
{
    // A close from the window system also frees the bar, and the QPointer then clears itself.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Slidora最小化"));
    setFixedSize(C_MiniBarWidth, C_MiniBarHeight);
    for (int index = 0; index < 5; ++index) {
        auto* button = new TNV_ImageButton(this);
        // The buttons are 30 pixels wide and 35 apart from x 6, so the fifth spans 146 to 176,
        // inside the 182-pixel bar.
        button->setGeometry(6 + 35 * index, 4, 30, 30);
        button->setCursor(Qt::PointingHandCursor);
        button->SetPercentageRounded(3);
        button->SetColorNormal(0x00DDDDDD);
        button->SetColorEnter(0x00CCCCCC);
        button->SetColorDown(0x00BBBBBB);
        // The configured name, so that the bar and the main window never disagree.
        const TNV_Level_Property* node = Tree ? Tree->GetLevel1Node(index) : nullptr;
        const QString hint = node ? node->Text() : QString::fromUtf16(C_DefaultHints[index]);
        button->setToolTip(hint);
        button->setAccessibleName(hint);
        if (Tree) {
            // Index 0..4 looks up images Level1_1..Level1_5; a missing file leaves that state's
            // image unset.
            const TImageButtonFileName_Res_Tag files = Tree->ImageButton(QStringLiteral("Level1_%1").arg(index + 1));
            if (QFileInfo(files.Normal).isFile())
                button->SetImageNormal(QImage(files.Normal));
            if (QFileInfo(files.Enter).isFile())
                button->SetImageEnter(QImage(files.Enter));
            if (QFileInfo(files.Down).isFile())
                button->SetImageDown(QImage(files.Down));
        }
        // The filter lets a press on a button start a drag of the whole bar.
        button->installEventFilter(this);
        connect(button, &TNV_ImageButton::Click, this, [this, index] { ButtonClicked(index); });
        FButtons[static_cast<size_t>(index)] = button;
    }
    move(CornerPosition());
}

QPoint TfrmMainFormMinimize::CornerPosition() const
{
    const QScreen* screen = FOwner ? FOwner->screen() : this->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // QRect::bottom is inclusive: for a work area whose bottom is 1039 the top is 1039+1-38 =
    // 1002, so the bar fills rows 1002 to 1039; with no screen, an 800x600 area is assumed.
    return {area.left(), area.bottom() + 1 - C_MiniBarHeight};
}

void TfrmMainFormMinimize::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(C_BarFrame);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfrmMainFormMinimize::Press(const QPoint& Global)
{
    FIsMouseDown = true;
    FIsFormMoved = false;
    FMousePoint = Global;
    // The cursor and the window origin at the press; each move is measured from both.
    FFormPoint = pos();
}

void TfrmMainFormMinimize::Drag(const QPoint& Global)
{
    const QPoint offset = Global - FMousePoint;
    // Until a drag has begun, the travel must exceed C_MiniBarDragDistance on one axis: an offset
    // of (2,1) does nothing, (3,0) starts the drag; after that, every move follows the cursor.
    if (!FIsFormMoved && (!FIsMouseDown || (std::abs(offset.x()) <= C_MiniBarDragDistance &&
                                            std::abs(offset.y()) <= C_MiniBarDragDistance)))
        return;
    QPoint target = FFormPoint + offset;
    const QPoint corner = CornerPosition();
    // Within C_MiniBarSnapDistance of the corner on both axes, the bar jumps into it: a target 5
    // pixels right and 4 up lands exactly on the corner.
    if (std::abs(target.x() - corner.x()) <= C_MiniBarSnapDistance &&
        std::abs(target.y() - corner.y()) <= C_MiniBarSnapDistance)
        target = corner;
    move(target);
    FIsFormMoved = true;
}

void TfrmMainFormMinimize::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        Press(event->globalPosition().toPoint());
}

void TfrmMainFormMinimize::mouseMoveEvent(QMouseEvent* event)
{
    if (FIsMouseDown)
        Drag(event->globalPosition().toPoint());
}

void TfrmMainFormMinimize::mouseReleaseEvent(QMouseEvent*)
{
    // Ends a drag that was pressed on the bar itself; releases on a button are reset in
    // ButtonClicked.
    FIsMouseDown = false;
    FIsFormMoved = false;
}

bool TfrmMainFormMinimize::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
        Press(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    else if (event->type() == QEvent::MouseMove && FIsMouseDown)
        Drag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
    // The filter only watches: returning the base result keeps the press and moves going to the
    // button as well.
    return QWidget::eventFilter(watched, event);
}

void TfrmMainFormMinimize::ButtonClicked(int Index)
{
    // The filter does not see releases on the buttons, so the drag flags are read and reset here;
    // a click that ends a drag is dropped.
    const bool moved = FIsFormMoved;
    FIsMouseDown = false;
    FIsFormMoved = false;
    if (moved)
        return; // a drag is not a click
    // Tell the main window first, then go: the bar is freed only after this handler.
    emit ChangeLevel(Index);
    CloseWindow();
}
