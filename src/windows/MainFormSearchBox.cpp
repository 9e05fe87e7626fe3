// MainFormSearchBox: the box's keys and its place in the tab bar.
#include "windows/MainFormSearchBox.h"

#include <QEvent>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>

namespace {
constexpr int C_Gap = 8;
constexpr int C_MinWidth = 64;
constexpr int C_MaxWidth = 220;
} // namespace

MainFormSearchBox::MainFormSearchBox(QWidget* Parent, QWidget* RightNeighbour)
    : QLineEdit(Parent), FRightNeighbour(RightNeighbour)
{
    setObjectName(QStringLiteral("edtSearch"));
    setPlaceholderText(QStringLiteral("搜索幻灯片文字"));
    setClearButtonEnabled(true);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #c8c8c8; border-radius: 3px; padding: 0 4px; "
                                 "background: white; color: #333333; }"));
    // Only a click puts the keys here: the window's own keys (stars 0 to 5,
    // Ctrl+Z) must reach the grid when the window opens and after a dialog.
    setFocusPolicy(Qt::ClickFocus);
    // The bar's size and the tabs shown (none in the bin) make its room.
    Parent->installEventFilter(this);
    for (QWidget* sibling : Parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != this)
            sibling->installEventFilter(this);
    Place();
}

bool MainFormSearchBox::event(QEvent* event)
{
    // The window's own Enter (open the selection) and Esc must not take the
    // keys away from the box while it has them.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int key = keyEvent->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            event->accept();
            return true;
        }
        // With nothing of its own to take back, Ctrl+Z is the window's undo.
        if (keyEvent->matches(QKeySequence::Undo) && !isUndoAvailable()) {
            event->ignore();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void MainFormSearchBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        if (OnSearch && !text().trimmed().isEmpty())
            OnSearch(text().trimmed());
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        clear();
        if (OnCancel)
            OnCancel();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool MainFormSearchBox::eventFilter(QObject* watched, QEvent* event)
{
    // After the bar's own layout has put the toolbar and the tabs in place.
    const QEvent::Type type = event->type();
    const bool bar = watched == parent() && (type == QEvent::Resize || type == QEvent::Show);
    const bool sibling = watched != parent() && (type == QEvent::ShowToParent || type == QEvent::HideToParent ||
                                                 type == QEvent::Move || type == QEvent::Resize);
    if ((bar || sibling) && !FPlacePending) {
        FPlacePending = true;
        QTimer::singleShot(0, this, [this] {
            FPlacePending = false;
            Place();
        });
    }
    return QLineEdit::eventFilter(watched, event);
}

void MainFormSearchBox::Place()
{
    const int right = FRightNeighbour ? FRightNeighbour->x() - C_Gap : parentWidget()->width() - C_Gap;
    // Right of whatever the bar shows left of the box: the tabs of a
    // category, the whole library's count in the bin.
    int left = 0;
    for (const QWidget* sibling : parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (sibling != this && !sibling->isHidden() && sibling->x() < right - C_MinWidth)
            left = std::max(left, sibling->geometry().right() + 1 + C_Gap);
    const int width = std::clamp(right - left, C_MinWidth, C_MaxWidth);
    setGeometry(right - width, 8, width, 24);
}
