// State changes, auto-size and painting of the image button. The button draws
// into an image with a transparent background, so Qt composites it over
// whatever the parent shows beneath.
#include "controls/NV_ImageButton.h"

#include "common/DebugMode.h"

#include "controls/NV_Color.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_PictureCache.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

TNV_ImageButton::TNV_ImageButton(QWidget* parent) : QWidget(parent)
{
    NV_FontResolver::InstallSubstitutes();
    // Every state starts with the same default colour and with the widget's own font.
    FColors.fill(C_ImageButton_DefaultColor);
    for (auto& f : FFonts)
        f.Font = font();
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
}

TNV_ImageButton::~TNV_ImageButton() = default;

void TNV_ImageButton::Repaint()
{
    // Counts the request, marks the off-screen image stale so the next paint renders again, and
    // queues that paint.
    ++FRepaintCount;
    FBuffer.Invalidate();
    update();
}

void TNV_ImageButton::SetImage(TNV_ButtonState state, const QImage& value)
{
    FImages[state] = value;
    PictureChanged(state);
    Repaint();
}

void TNV_ImageButton::PictureChanged(TNV_ButtonState state)
{
    // The opaque flag is set only when this state's picture exists, has no alpha channel, the
    // button is not transparent and the picture is at least the widget's size: a 100x40 picture on
    // an 80x30 button qualifies, a 60x30 one does not.
    const QImage& picture = FImages[state];
    const QSize own = NV_PictureCache::LogicalSize(picture);
    const bool covers = !picture.isNull() && !FTransparent && !picture.hasAlphaChannel() && own.width() >= width() &&
                        own.height() >= height();
    setAttribute(Qt::WA_OpaquePaintEvent, covers);
}

void TNV_ImageButton::SetColor(TNV_ButtonState state, std::uint32_t value)
{
    FColors[state] = value;
    Repaint();
}

// A plain assignment, shared by the per-state and all-state setters, which repaint themselves.
void TNV_ImageButton::SetFont(TNV_ButtonFont& target, const TNV_ButtonFont& value)
{
    target = value;
}

void TNV_ImageButton::SetFont(TNV_ButtonState state, const TNV_ButtonFont& value)
{
    SetFont(FFonts[state], value);
    Repaint();
}

void TNV_ImageButton::SetFontAll(const TNV_ButtonFont& Value)
{
    // Every state gets the same font; the button repaints once after the loop, not per state.
    for (auto& f : FFonts)
        SetFont(f, Value);
    Repaint();
}

void TNV_ImageButton::SetAutoSizeTextWidth(bool Value)
{
    FAutoSizeTextWidth = Value;
    // Turning the flag on sizes the button from the Normal font at once; turning it off leaves the
    // geometry as it is.
    if (Value)
        ApplyTextAutoSize(nvbsNormal);
    Repaint();
}

void TNV_ImageButton::SetAutoSizeTextHeight(bool Value)
{
    FAutoSizeTextHeight = Value;
    if (Value)
        ApplyTextAutoSize(nvbsNormal);
    Repaint();
}

void TNV_ImageButton::SetTransparent(bool Value)
{
    FTransparent = Value;
    Repaint();
}

void TNV_ImageButton::SetIsSelected(bool Value)
{
    FIsSelected = Value;
    Repaint();
}

void TNV_ImageButton::SetBackgroundRoundRect(bool Value)
{
    FBackgroundRoundRect = Value;
    Repaint();
}

void TNV_ImageButton::SetText(const QString& Value)
{
    // The button is resized only when the text really changes, but it is repainted either way.
    if (Value != FText) {
        FText = Value;
        ApplyTextAutoSize(nvbsNormal);
    }
    Repaint();
}

void TNV_ImageButton::ApplyTextAutoSize(TNV_ButtonState fontState)
{
    // With neither flag set the geometry is never touched.
    if (!FAutoSizeTextWidth && !FAutoSizeTextHeight)
        return;
    const QFontMetrics metrics(FFonts[fontState].Font);
    QRect g = geometry();
    if (FAutoSizeTextWidth) {
        const int w = metrics.horizontalAdvance(FText);
        // With the right edge anchored, the right side stays put and the left moves: x 100 and
        // width 80 with text 50 wide give left 130 and width 50. Otherwise the left stays and the
        // width becomes 50.
        if (FAnchors.testFlag(Qt::RightEdge))
            g.setLeft(g.left() + g.width() - w);
        else
            g.setWidth(w);
    }
    if (FAutoSizeTextHeight) {
        const int h = metrics.height();
        // The same rule for the height: an anchored bottom edge keeps the bottom fixed and moves
        // the top.
        if (FAnchors.testFlag(Qt::BottomEdge))
            g.setTop(g.top() + g.height() - h);
        else
            g.setHeight(h);
    }
    setGeometry(g);
}

void TNV_ImageButton::ChangeState(TNV_ButtonState state)
{
    FButtonState = state;
    // The state's font sizes the button, so a button whose fonts differ changes size with its state.
    ApplyTextAutoSize(state);
    Repaint();
}

void TNV_ImageButton::DoMouseEnterEvent()
{
    ChangeState(nvbsEnter);
}

void TNV_ImageButton::DoMouseLeaveEvent()
{
    ChangeState(nvbsNormal);
}

void TNV_ImageButton::DoMouseLButtonDownEvent()
{
    ChangeState(nvbsDown);
}

void TNV_ImageButton::DoMouseLButtonUpEvent()
{
    ChangeState(nvbsEnter);
}

TNV_ButtonState TNV_ImageButton::LookState() const
{
    // Disabled wins over everything; hover and press show as themselves; otherwise a selected
    // button borrows the hover look.
    if (!isEnabled())
        return nvbsDisabled;
    if (FButtonState == nvbsEnter || FButtonState == nvbsDown)
        return FButtonState;
    return FIsSelected ? nvbsEnter : nvbsNormal;
}

void TNV_ImageButton::enterEvent(QEnterEvent* event)
{
    DoMouseEnterEvent();
    QWidget::enterEvent(event);
}

void TNV_ImageButton::leaveEvent(QEvent* event)
{
    DoMouseLeaveEvent();
    QWidget::leaveEvent(event);
}

void TNV_ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        DoMouseLButtonDownEvent();
        // Remembers that the press began on this button, for the click test on release.
        FPressedInside = true;
    }
    QWidget::mousePressEvent(event);
}

void TNV_ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    DoMouseLButtonUpEvent();
    QWidget::mouseReleaseEvent(event);
    // A Click needs the left press and release both on this button, with the pointer still inside
    // at release, so dragging off before letting go gives none. The flag is cleared before the
    // signal is emitted.
    const bool click = FPressedInside && rect().contains(event->position().toPoint());
    FPressedInside = false;
    if (click)
        emit Click();
}

void TNV_ImageButton::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double-click takes the place of the second press: the button looks pressed, but
    // the release that follows is no click. One double-click is one Click and one DblClick,
    // so an owner that starts an operation on Click starts it once. QWidget's own handling
    // would run it as a press, so it is not called.
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    DoMouseLButtonDownEvent();
    // Clearing the flag means the release that follows finds no press inside and emits no Click.
    FPressedInside = false;
    emit DblClick();
}

void TNV_ImageButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling changes LookState, so the button is drawn again.
    if (event->type() == QEvent::EnabledChange)
        Repaint();
}

QImage TNV_ImageButton::RenderImage(qreal devicePixelRatio) const
{
    QImage image = TNV_OffscreenBuffer::NewImage(size(), devicePixelRatio);
    // The transparent fill leaves every pixel the button does not paint see-through.
    image.fill(Qt::transparent);
    RenderTo(image);
    return image;
}

void TNV_ImageButton::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    FBuffer.Present(*this, [this](QImage& image) { RenderTo(image); });
}

void TNV_ImageButton::RenderTo(QImage& image) const
{
    QPainter painter(&image);
    try {
        const TNV_ButtonState look = LookState();
        const QImage& picture = FImages[look];
        // A transparent button skips the background entirely and draws only its text.
        if (!FTransparent) {
            if (!picture.isNull()) {
                // At its own size in layout pixels: a picture made for a pixel ratio of 2 fills the
                // same room as the plain one. One drawn at another ratio is resampled, not blocky.
                painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
                painter.drawImage(QRectF(QPointF(0, 0), picture.deviceIndependentSize()), picture);
            } else {
                const QColor color = NV_Color::FromPlatform(FColors[look]);
                painter.setPen(QPen(color, 1));
                painter.setBrush(color);
                // The half-pixel inset with a one-pixel pen puts the border on pixel centres
                // inside the widget: an 80x30 button gets the rectangle (0.5, 0.5, 79, 29).
                const QRectF bounds(0.5, 0.5, width() - 1, height() - 1);
                if (FBackgroundRoundRect) {
                    painter.setRenderHint(QPainter::Antialiasing, true);
                    // The radius is half of FPercentageRounded, in pixels: a value of 10 gives
                    // corners of radius 5.
                    const qreal radius = FPercentageRounded / 2.0;
                    painter.drawRoundedRect(bounds, radius, radius);
                    painter.setRenderHint(QPainter::Antialiasing, false);
                } else {
                    painter.drawRect(bounds);
                }
            }
        }
        if (FText.isEmpty())
            return;
        const TNV_ButtonFont& f = FFonts[look];
        painter.setFont(f.Font);
        painter.setPen(NV_Color::FromPlatform(f.Color));
        painter.setBrush(Qt::NoBrush);
        if (FWordwrap) {
            // With word wrap on, the text fills the box inside the four margins, centred across
            // and starting at the top. It is clipped to that box, and an ampersand marks a
            // mnemonic instead of being drawn.
            const QRect textRect(FTextMarginLeft, FTextMarginTop, width() - FTextMarginRight - FTextMarginLeft,
                                 height() - FTextMarginBottom - FTextMarginTop);
            painter.setClipRect(textRect);
            painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                             FText);
        } else {
            const QFontMetrics metrics(f.Font);
            const int tw = metrics.horizontalAdvance(FText);
            const int th = metrics.height();
            // Otherwise one line is centred by integer halves: an 80x30 button with text 50x16
            // starts it at (15, 7).
            const int x = (width() - tw) / 2;
            const int y = (height() - th) / 2;
            painter.drawText(QRect(x, y, tw, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, FText);
        }
    } catch (...) {
        // A drawing exception is rethrown only when IsRaise is set.
        if (IsRaise.load())
            throw;
        // Whatever was drawn is shown.
    }
}
