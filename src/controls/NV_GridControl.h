// What the thumbnail grid and the label grid share as widgets: the slider and
// its handlers, the wheel and arrow keys, the off-screen drawing, the background
// colour, and the routing of Qt's pointer, wheel and key events into the handlers.
#pragma once

#include "controls/NV_GridTypes.h"
#include "controls/NV_OffscreenBuffer.h"
#include "controls/NV_ScrollSlider.h"

#include <QImage>
#include <QMargins>
#include <QWidget>
#include <cstdint>

class TNV_GridControl : public QWidget
{
    Q_OBJECT

public:
    ~TNV_GridControl() override;

    // Scrolling
    QRect ScrollRect(bool IsGlobal) const;
    QRect ScrollSliderRect(bool IsScrollYPos);
    int ScrollSliderHeight() const;
    int ScrollYSiteRowToPos(int Scroll_Y) const;
    int ScrollYSitePosToRow(int Scroll_YPos) const;
    std::int32_t ScrollY() const { return FSlider.ScrollY(); }
    void SetScrollY(std::int32_t Value);
    std::int32_t ScrollYPos() const { return FSlider.ScrollYPos(); }
    void SetScrollYPos(std::int32_t Value);
    std::int32_t ScrollWidth() const { return FSlider.Width(); }
    void SetScrollWidth(std::int32_t Value) { FSlider.SetWidth(Value); }
    std::int32_t ScrollMinHeight() const { return FSlider.MinHeight(); }
    void SetScrollMinHeight(std::int32_t Value) { FSlider.SetMinHeight(Value); }
    const QMargins& ScrollMargins() const { return FSlider.Margins(); }
    void SetScrollMargins(const QMargins& Value) { FSlider.SetMargins(Value); }
    std::uint32_t ScrollSliderColorNormal() const { return FSlider.ColorNormal(); }
    std::uint32_t ScrollSliderColorEnter() const { return FSlider.ColorEnter(); }
    std::uint32_t ScrollSliderColorDown() const { return FSlider.ColorDown(); }
    TNV_ScrollSlider_State ScrollSliderState() const { return FSlider.State(); }

    // Handlers of the pointer, wheel and keys (also driven directly by tests and owners).
    virtual bool DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift) = 0;
    bool DoMouseEvent_Scroll(int Msg, int X, int Y, TShiftState Shift);
    // Up and Down scroll by a row.
    virtual bool DoKeyEvent_Grid(int Msg, int& Key, TShiftState Shift);
    void DoNVEventMouseWheel(QObject* Sender, TShiftState Shift, int WheelDelta, const QPoint& MousePos, bool& Handled);

    // Draws the control again; the view is rendered off-screen and copied in one step.
    void Paint();
    // Renders the whole control into an image at the given device pixel ratio.
    QImage RenderImage(qreal devicePixelRatio);
    // How many times the view was asked to redraw (the handlers redraw only on change).
    int RepaintCount() const { return FRepaintCount; }

    // The background of the control, in the platform form.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);

protected:
    TNV_GridControl(QWidget* AOwner, TNV_ScrollRounding Rounding, std::uint32_t SliderColor);

    // What the slider stands for, measured now.
    virtual TNV_ScrollGeometry SliderGeometry() const = 0;
    // Renders the whole control into an image sized for it.
    virtual void RenderTo(QImage& image) = 0;
    // Called after the slider handled a message of its own; the thumbnail grid reports it.
    virtual void SliderMessage(int Msg, int X, int Y, TShiftState Shift);
    // Marks the off-screen view stale without counting a redraw.
    void InvalidateView() { FBuffer.Invalidate(); }

    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    TNV_ScrollSlider FSlider;

private:
    void RouteMouse(int Msg, int X, int Y, TShiftState Shift);
    void RouteLeftButton(const QMouseEvent& event, int Msg);

    std::uint32_t FColor = 0x00FFFFFF;
    TNV_OffscreenBuffer FBuffer;
    int FRepaintCount = 0;
};
