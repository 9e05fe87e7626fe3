// The button of every window: a picture per state or a (rounded) colour tile,
// optional text in the state's font, hover/press/selected looks, auto-size.
#pragma once

#include "controls/NV_OffscreenBuffer.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <array>
#include <cstdint>

// A QWidget button whose look depends on its state. Disabled, Normal, Enter and Down each have
// their own picture, colour and font, kept in five-slot arrays indexed by TNV_ButtonState, so the
// nvbsNone slot exists but no public accessor reaches it. Pointer input arrives through the
// protected Qt handlers and the public Do* methods, and the current state is held in FButtonState.
// LookState combines that state with the enabled and selected flags to pick the look that is
// painted. Owners react through the Click and DblClick signals.
enum TNV_ButtonState { nvbsNone = 0, nvbsNormal = 1, nvbsEnter = 2, nvbsDown = 3, nvbsDisabled = 4 };

// A font description of one look: the font and the text colour (platform form).
struct TNV_ButtonFont
{
    QFont Font;
    std::uint32_t Color = 0x00000000;
};

constexpr std::uint32_t C_ImageButton_DefaultColor = 0x00FFFFFF;
// Starting value of FPercentageRounded.
constexpr int C_ImageButton_DefaultRounded = 10;
// Starting value of each of the four text margins.
constexpr int C_ImageButton_DefaultTextMargin = 2;

// Derives from QWidget and overrides its paint, pointer, double-click and change handlers.
class TNV_ImageButton : public QWidget
{
    Q_OBJECT

public:
    explicit TNV_ImageButton(QWidget* parent = nullptr);
    ~TNV_ImageButton() override;

    // The raw pointer state; LookState, not this, decides which look is painted.
    TNV_ButtonState ButtonState() const { return FButtonState; }

    const QImage& ImageDisabled() const { return FImages[nvbsDisabled]; }
    const QImage& ImageNormal() const { return FImages[nvbsNormal]; }
    const QImage& ImageEnter() const { return FImages[nvbsEnter]; }
    const QImage& ImageDown() const { return FImages[nvbsDown]; }
    // Each public image setter only forwards its slot to the private SetImage, so per-state
    // handling lives in one place; the colour and font setters follow the same pattern.
    void SetImageDisabled(const QImage& Value) { SetImage(nvbsDisabled, Value); }
    void SetImageNormal(const QImage& Value) { SetImage(nvbsNormal, Value); }
    void SetImageEnter(const QImage& Value) { SetImage(nvbsEnter, Value); }
    void SetImageDown(const QImage& Value) { SetImage(nvbsDown, Value); }

    std::uint32_t ColorDisabled() const { return FColors[nvbsDisabled]; }
    std::uint32_t ColorNormal() const { return FColors[nvbsNormal]; }
    std::uint32_t ColorEnter() const { return FColors[nvbsEnter]; }
    std::uint32_t ColorDown() const { return FColors[nvbsDown]; }
    void SetColorDisabled(std::uint32_t Value) { SetColor(nvbsDisabled, Value); }
    void SetColorNormal(std::uint32_t Value) { SetColor(nvbsNormal, Value); }
    void SetColorEnter(std::uint32_t Value) { SetColor(nvbsEnter, Value); }
    void SetColorDown(std::uint32_t Value) { SetColor(nvbsDown, Value); }

    const TNV_ButtonFont& FontDisabled() const { return FFonts[nvbsDisabled]; }
    const TNV_ButtonFont& FontNormal() const { return FFonts[nvbsNormal]; }
    const TNV_ButtonFont& FontEnter() const { return FFonts[nvbsEnter]; }
    const TNV_ButtonFont& FontDown() const { return FFonts[nvbsDown]; }
    void SetFontDisabled(const TNV_ButtonFont& Value) { SetFont(nvbsDisabled, Value); }
    void SetFontNormal(const TNV_ButtonFont& Value) { SetFont(nvbsNormal, Value); }
    void SetFontEnter(const TNV_ButtonFont& Value) { SetFont(nvbsEnter, Value); }
    void SetFontDown(const TNV_ButtonFont& Value) { SetFont(nvbsDown, Value); }
    // Every look the same font: the common case of the windows.
    void SetFontAll(const TNV_ButtonFont& Value);

    bool AutoSizeTextWidth() const { return FAutoSizeTextWidth; }
    void SetAutoSizeTextWidth(bool Value);
    bool AutoSizeTextHeight() const { return FAutoSizeTextHeight; }
    void SetAutoSizeTextHeight(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool IsSelected() const { return FIsSelected; }
    void SetIsSelected(bool Value);
    bool BackgroundRoundRect() const { return FBackgroundRoundRect; }
    void SetBackgroundRoundRect(bool Value);
    int PercentageRounded() const { return FPercentageRounded; }
    // This and the other inline setters below only store the value and trigger nothing, so a
    // change made through them shows only when the button is next drawn for another reason.
    void SetPercentageRounded(int Value) { FPercentageRounded = Value; }
    const QString& Text() const { return FText; }
    void SetText(const QString& Value);
    bool Wordwrap() const { return FWordwrap; }
    void SetWordwrap(bool Value) { FWordwrap = Value; }
    int TextMarginLeft() const { return FTextMarginLeft; }
    void SetTextMarginLeft(int Value) { FTextMarginLeft = Value; }
    int TextMarginTop() const { return FTextMarginTop; }
    void SetTextMarginTop(int Value) { FTextMarginTop = Value; }
    int TextMarginRight() const { return FTextMarginRight; }
    void SetTextMarginRight(int Value) { FTextMarginRight = Value; }
    int TextMarginBottom() const { return FTextMarginBottom; }
    void SetTextMarginBottom(int Value) { FTextMarginBottom = Value; }
    // The parent edges the button keeps its distance to when it auto-sizes.
    Qt::Edges Anchors() const { return FAnchors; }
    void SetAnchors(Qt::Edges Value) { FAnchors = Value; }

    // The look painted now: Disabled, else by state, a selected button at rest looking hovered.
    TNV_ButtonState LookState() const;
    // Renders the button alone (transparent where nothing is drawn) at a pixel ratio.
    QImage RenderImage(qreal devicePixelRatio) const;
    int RepaintCount() const { return FRepaintCount; }

    // Public, so code outside the widget can drive the same state transitions as real pointer
    // events.
    void DoMouseEnterEvent();
    void DoMouseLeaveEvent();
    void DoMouseLButtonDownEvent();
    void DoMouseLButtonUpEvent();

signals:
    // Emitted to the owner; this header declares no other way to report a press.
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void SetImage(TNV_ButtonState state, const QImage& value);
    void SetColor(TNV_ButtonState state, std::uint32_t value);
    // Two overloads: one writes a given font slot, the other picks the slot by state.
    void SetFont(TNV_ButtonFont& target, const TNV_ButtonFont& value);
    void SetFont(TNV_ButtonState state, const TNV_ButtonFont& value);
    void PictureChanged(TNV_ButtonState state);
    void ApplyTextAutoSize(TNV_ButtonState fontState);
    void ChangeState(TNV_ButtonState state);
    void Repaint();
    // Private counterpart of the public RenderImage; it draws into a caller-supplied image.
    void RenderTo(QImage& image) const;

    // Starts at Normal rather than None, so a new button already has a paintable state.
    TNV_ButtonState FButtonState = nvbsNormal;
    bool FAutoSizeImage = false;
    bool FAutoSizeTextWidth = false;
    bool FAutoSizeTextHeight = false;
    bool FTransparent = false;
    // Rounded tiles are on by default, using FPercentageRounded.
    bool FBackgroundRoundRect = true;
    int FPercentageRounded = C_ImageButton_DefaultRounded;
    bool FIsSelected = false;
    QString FText;
    // Indexed directly by TNV_ButtonState values 0 to 4; the accessors use only indexes 1 to 4.
    std::array<QImage, 5> FImages;
    std::array<std::uint32_t, 5> FColors;
    std::array<TNV_ButtonFont, 5> FFonts;
    bool FWordwrap = false;
    int FTextMarginTop = C_ImageButton_DefaultTextMargin;
    int FTextMarginLeft = C_ImageButton_DefaultTextMargin;
    int FTextMarginRight = C_ImageButton_DefaultTextMargin;
    int FTextMarginBottom = C_ImageButton_DefaultTextMargin;
    // No edges by default, so auto-sizing keeps no distance to any parent edge.
    Qt::Edges FAnchors = {};

    // The button has see-through parts, so each drawing starts from a clear image.
    TNV_OffscreenBuffer FBuffer{true};
    bool FPressedInside = false;
    int FRepaintCount = 0;
};
