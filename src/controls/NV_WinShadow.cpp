// Keeping the shadow window in step with the decorated window through an event
// filter, which sees every notification and always passes it on.
#include "controls/NV_WinShadow.h"

#include "controls/frmShadow.h"

#include <QEvent>
#include <QWidget>
#include <QWindowStateChangeEvent>

TNV_WinShadow::TNV_WinShadow(QWidget* AOwner) : QObject(AOwner), FOwner(AOwner)
{
    if (AOwner == nullptr)
        return;
    FWin = new TfrmShadow(AOwner, this); // owned by the decorated window as its child
    AOwner->installEventFilter(this);
}

TNV_WinShadow::~TNV_WinShadow()
{
    if (FOwner)
        FOwner->removeEventFilter(this);
    delete FWin.data();
}

void TNV_WinShadow::DoAlphaWindow()
{
    if (FWin)
        FWin->DoAlphaWindow();
}

void TNV_WinShadow::FollowOwner(bool render)
{
    if (!FWin || !FOwner)
        return;
    FWin->DoMoveWindow(FOwner->geometry());
    if (render)
        FWin->DoAlphaWindow();
}

bool TNV_WinShadow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FOwner || !FWin)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Move:
        FollowOwner(false);
        break;
    case QEvent::Resize:
        FollowOwner(true);
        break;
    case QEvent::Show:
        FollowOwner(true);
        if (!(FOwner->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
            FWin->show();
        break;
    case QEvent::Hide:
        FWin->hide();
        break;
    case QEvent::WindowStateChange:
        if (FOwner->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) {
            FWin->hide();
        } else if (FOwner->isVisible()) {
            FollowOwner(false);
            FWin->show();
        }
        break;
    case QEvent::Close:
        // The shadow ends with the close request; a dialog that stays open keeps no shadow.
        FWin->deleteLater();
        FWin.clear();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
