// TfrmAbout: built on the frame; every control only opens its configured address.
#include "windows/frmAbout.h"

#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageHTML.h"
#include "library/NV_CategoryInfo_XML.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <memory>

// Points at the dialog while it exists. The QPointer becomes null when OpenWindow's unique_ptr
// destroys the dialog.
QPointer<TfrmAbout> frmAbout;

namespace {

const QColor C_LineColor(0xE9, 0x4E, 0x17);
constexpr int C_IconSize = 76;

// The program's window icon, or a plain mark in the frame's colour when it has none.
QImage ProgramPicture()
{
    // An application icon is scaled to 76x76. Otherwise a 72-pixel rounded square with a 2-pixel
    // margin is drawn, with a white "S" centred in it.
    const QIcon icon = QApplication::windowIcon();
    if (!icon.isNull())
        return icon.pixmap(C_IconSize, C_IconSize).toImage();
    QImage image(C_IconSize, C_IconSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xEA, 0x4F, 0x1B));
    painter.drawRoundedRect(QRectF(2, 2, C_IconSize - 4, C_IconSize - 4), 12, 12);
    painter.setPen(Qt::white);
    painter.setFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 48, 1));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("S"));
    return image;
}

QLabel* NewLine(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Each line uses the default font family at 13 pixels in C_LineColor. It is centred
    // horizontally and top-aligned within its fixed geometry.
    label->setFont(NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 13, 1));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, C_LineColor);
    label->setPalette(palette);
    return label;
}

void OpenIfSet(const QString& url)
{
    // An empty address means the link is not configured, so the click does nothing.
    if (!url.isEmpty())
        OpenUrl(url);
}

} // namespace

TfrmAbout::TfrmAbout(QWidget* owner, const TAboutLinks& Links)
    : TfrmDialogBase(owner, QStringLiteral("Slidora V 1.0"), TDialogPaintVariant::Plain), FLinks(Links)
{
    imgIcon = new TNV_ImageButton(this);
    imgIcon->setGeometry(176, 49, C_IconSize, C_IconSize);
    // One look in every state: the picture is a link, not a button that changes.
    const QImage picture = ProgramPicture();
    imgIcon->SetImageNormal(picture);
    imgIcon->SetImageEnter(picture);
    imgIcon->SetImageDown(picture);
    imgIcon->SetImageDisabled(picture);
    imgIcon->setCursor(Qt::PointingHandCursor);
    // The icon opens FLinks.Img, if one is set.
    connect(imgIcon, &TNV_ImageButton::Click, this, [this] { OpenIfSet(FLinks.Img); });

    lblLine1 = NewLine(this, QStringLiteral("您身边的幻灯片素材管家"), QRect(72, 144, 281, 20));
    lblLine2 = NewLine(this, QStringLiteral("导入、分类、标签、星级，好素材随手可得"), QRect(32, 167, 361, 20));

    // The frame's command label gets the home-page caption, is shown and is sized to its text. The
    // go button is hidden.
    lblBtnCMD->setText(QStringLiteral("产品主页"));
    lblBtnCMD->adjustSize();
    lblBtnCMD->show();
    imgbtnGo->hide();
    // The update button is added through the frame at a fixed position and wears the online-update
    // text.
    imgbtnUpdate = AddActionButton(QRect(329, 217, 73, 22));
    imgbtnUpdate->SetText(QStringLiteral("在线更新"));
    // Nothing to update from: the button says so rather than doing nothing.
    imgbtnUpdate->setEnabled(!FLinks.Update.isEmpty());
    connect(imgbtnUpdate, &TNV_ImageButton::Click, this, [this] { OpenIfSet(FLinks.Update); });
}

void TfrmAbout::LinkClick()
{
    // Opens the home page; does nothing when none is configured.
    OpenIfSet(FLinks.HomePage);
}

int TfrmAbout::OpenWindow(QWidget* owner)
{
    TAboutLinks links;
    // Without a configuration every link stays empty: the icon and the home page do nothing, and
    // the update button is disabled.
    if (const TNV_CategoryInfo_XML* configuration = Configuration(); configuration != nullptr)
        links = {configuration->AboutHomePageUrl(), configuration->AboutUpdateUrl(), configuration->AboutImgUrl()};
    // The dialog is owned here and destroyed when OpenWindow returns. RunModal's result is
    // returned unchanged.
    const auto dialog = std::make_unique<TfrmAbout>(owner, links);
    frmAbout = dialog.get();
    return dialog->RunModal();
}
