// The about box: the program's picture, two lines about it, the home-page link
// and the update button, on the shared dialog frame.
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>

class TfrmAbout;

// The web addresses the about box opens; an empty one makes its control do nothing.
struct TAboutLinks
{
    QString HomePage;
    QString Update;
    QString Img;
};

// Set while the about box exists.
extern QPointer<TfrmAbout> frmAbout;

class TfrmAbout : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmAbout(QWidget* owner, const TAboutLinks& Links);

    // Shows the about box modally with the configuration's links; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner);

    TNV_ImageButton* imgIcon = nullptr;
    QLabel* lblLine1 = nullptr;
    QLabel* lblLine2 = nullptr;
    TNV_ImageButton* imgbtnUpdate = nullptr;

protected:
    void LinkClick() override;

private:
    TAboutLinks FLinks;
};
