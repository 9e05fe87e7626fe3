// The cannot-do hint: clips awaiting sorting cannot take this action, on the dialog frame.
#pragma once

#include "windows/frmDialogBase.h"

#include <QPointer>

inline constexpr char16_t C_Hint_Line1_CannotDo[] = u"暂待整理的素材不能进行此操作";
inline constexpr char16_t C_Hint_Line2_CannotDo[] = u"请先整理素材文件";

class TfrmCannotDoHint;

// Set while the hint exists.
extern QPointer<TfrmCannotDoHint> frmCannotDoHint;

class TfrmCannotDoHint : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmCannotDoHint(QWidget* owner, const QString& HowToTidyUrl);

    // Shows the hint modally with the configuration's link; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner);

protected:
    void LinkClick() override;

private:
    QString FHowToTidyUrl;
};
