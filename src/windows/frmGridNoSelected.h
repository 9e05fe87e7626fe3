// The selection hint: why an action needs a (smaller) selection, on the dialog frame.
#pragma once

#include "windows/NoSelectedMode.h"
#include "windows/frmDialogBase.h"

#include <QPointer>

inline constexpr char16_t C_Hint_Line1_NoSelect[] = u"没有选中的素材文件";
inline constexpr char16_t C_Hint_Line2_NoSelect[] = u"进行此操作，需首先选择对应操作的素材文件";
inline constexpr char16_t C_Hint_Line1_Max100[] = u"抱歉，每次最多可选择100个素材文件！";
inline constexpr char16_t C_Hint_Line2_Max100[] = u"请重新选择素材文件";
inline constexpr char16_t C_Hint_Line1_MaxOpen10[] = u"抱歉，每次最多可打开10个素材文件！";
inline constexpr char16_t C_Hint_Line2_MaxOpen10[] = u"请重新选择素材文件";

class TfrmGridNoSelected;

// Set by the caller before it opens the hint; back to nsmNoSelect once the hint is gone.
extern TNoSelectedMode NoSelectedMode;
// Set while the hint exists.
extern QPointer<TfrmGridNoSelected> frmGridNoSelected;

class TfrmGridNoSelected : public TfrmDialogBase
{
    Q_OBJECT

public:
    TfrmGridNoSelected(QWidget* owner, TNoSelectedMode Mode, const QString& WorkHelpUrl);

    // Shows the hint for NoSelectedMode modally, then resets the mode; 1 OK, 2 cancel.
    static int OpenWindow(QWidget* owner);

protected:
    void GoClick() override;
    void LinkClick() override;

private:
    QString FWorkHelpUrl;
};
