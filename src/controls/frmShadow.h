// The shadow window: a translucent, frameless, click-through tool window that
// lies 8 pixels right of and below the window it decorates.
#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

class TNV_WinShadow;

// How far the shadow lies right of and below its window, and the width of its visible band.
constexpr int C_ShadowOffset = 8;

class TfrmShadow : public QWidget
{
    Q_OBJECT

public:
    // The window belongs to the decorated one: it follows it in z-order and has no taskbar entry.
    TfrmShadow(QWidget* AOwner, TNV_WinShadow* NV_Owner);

    TNV_WinShadow* NVOwner() const { return FNVOwner; }
    // Places the shadow for the decorated window's rectangle R.
    void DoMoveWindow(const QRect& R);
    // Renders the band for the current size from the shadow picture.
    void DoAlphaWindow();
    // The rendered shadow (premultiplied alpha), for checking and painting.
    const QImage& ShadowImage() const { return FImage; }
    // The L-shaped strip of a shadow window of the size that lies beyond the decorated window.
    static QRegion BandRegion(const QSize& Size);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TNV_WinShadow* FNVOwner = nullptr;
    QImage FImage;
};
