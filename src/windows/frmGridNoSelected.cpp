// TfrmGridNoSelected: the mode picks the lines, the button and the link.
#include "windows/frmGridNoSelected.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_CategoryInfo_XML.h"

#include <QLabel>
#include <memory>

TNoSelectedMode NoSelectedMode = nsmNoSelect;
QPointer<TfrmGridNoSelected> frmGridNoSelected;

namespace {

// The lines of the last hint shown; a hint opened with no mode shows them again.
QString LastLine1 = QString::fromUtf16(C_Hint_Line1_NoSelect);
QString LastLine2 = QString::fromUtf16(C_Hint_Line2_NoSelect);

} // namespace

TfrmGridNoSelected::TfrmGridNoSelected(QWidget* owner, TNoSelectedMode Mode, const QString& WorkHelpUrl)
    : TfrmDialogBase(owner, QStringLiteral("操作提示"), TDialogPaintVariant::Full), FWorkHelpUrl(WorkHelpUrl)
{
    // The go button is hidden unless the mode is not nsmNone, and the link shows only for
    // nsmNoSelect.
    imgbtnGo->move(329, 217);
    imgbtnGo->hide();
    lblBtnCMD->hide();
    switch (Mode) {
    case nsmNoSelect:
        LastLine1 = QString::fromUtf16(C_Hint_Line1_NoSelect);
        LastLine2 = QString::fromUtf16(C_Hint_Line2_NoSelect);
        lblBtnCMD->setText(QStringLiteral("操作技巧指导"));
        lblBtnCMD->adjustSize();
        lblBtnCMD->show();
        break;
    case nsmMax100:
        LastLine1 = QString::fromUtf16(C_Hint_Line1_Max100);
        LastLine2 = QString::fromUtf16(C_Hint_Line2_Max100);
        break;
    case nsmMaxOpen10:
        LastLine1 = QString::fromUtf16(C_Hint_Line1_MaxOpen10);
        LastLine2 = QString::fromUtf16(C_Hint_Line2_MaxOpen10);
        break;
    // nsmNone keeps the stored lines. OpenWindow resets them after every hint, so through
    // OpenWindow this shows the no-selection lines with neither button nor link.
    case nsmNone:
        break;
    }
    if (Mode != nsmNone) {
        imgbtnGo->SetText(QStringLiteral("确定"));
        imgbtnGo->show();
    }
    SetLine1(LastLine1);
    SetLine2(LastLine2);
}

void TfrmGridNoSelected::GoClick()
{
    done(C_ModalOK);
}

void TfrmGridNoSelected::LinkClick()
{
    // With no help URL configured the link does nothing.
    if (!FWorkHelpUrl.isEmpty())
        OpenUrl(FWorkHelpUrl);
}

int TfrmGridNoSelected::OpenWindow(QWidget* owner)
{
    const TNV_CategoryInfo_XML* configuration = Configuration();
    int result = C_ModalCancel;
    {
        // The inner scope destroys the dialog before the reset below, so the mode and lines change
        // only once the hint is gone.
        const auto dialog = std::make_unique<TfrmGridNoSelected>(
            owner, NoSelectedMode, configuration != nullptr ? configuration->WorkHelpUrl() : QString());
        frmGridNoSelected = dialog.get();
        result = dialog->RunModal();
    }
    // The next caller that sets no mode gets the no-selection hint.
    NoSelectedMode = nsmNoSelect;
    LastLine1 = QString::fromUtf16(C_Hint_Line1_NoSelect);
    LastLine2 = QString::fromUtf16(C_Hint_Line2_NoSelect);
    return result;
}
