// TfrmCannotDoHint: two constant lines, the link to how sorting works, no action button.
#include "windows/frmCannotDoHint.h"

#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_CategoryInfo_XML.h"

#include <QLabel>
#include <memory>

// Holds the hint that OpenWindow made. QPointer becomes null again once the unique_ptr destroys
// that dialog.
QPointer<TfrmCannotDoHint> frmCannotDoHint;

TfrmCannotDoHint::TfrmCannotDoHint(QWidget* owner, const QString& HowToTidyUrl)
    : TfrmDialogBase(owner, QStringLiteral("操作提示"), TDialogPaintVariant::Full), FHowToTidyUrl(HowToTidyUrl)
{
    // No step table is set here, so the constructor fills in the band: go is hidden and the link
    // label is the only control left in it. adjustSize makes the orange label fit its new text.
    imgbtnGo->hide();
    lblBtnCMD->setText(QStringLiteral("如何整理"));
    lblBtnCMD->adjustSize();
    lblBtnCMD->show();
    SetLine1(QString::fromUtf16(C_Hint_Line1_CannotDo));
    SetLine2(QString::fromUtf16(C_Hint_Line2_CannotDo));
}

void TfrmCannotDoHint::LinkClick()
{
    // OpenWindow passes an empty link when no configuration exists, and then a click on the link
    // does nothing.
    if (!FHowToTidyUrl.isEmpty())
        OpenUrl(FHowToTidyUrl);
}

int TfrmCannotDoHint::OpenWindow(QWidget* owner)
{
    const TNV_CategoryInfo_XML* configuration = Configuration();
    const auto dialog =
        std::make_unique<TfrmCannotDoHint>(owner, configuration != nullptr ? configuration->HowToTidyUrl() : QString());
    // The global is set before RunModal, so other code can reach the hint while it is modal.
    frmCannotDoHint = dialog.get();
    return dialog->RunModal();
}
