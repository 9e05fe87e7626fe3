// Building the gallery's controls from the shipped look and pictures, and
// putting each into the states worth looking at for its screenshot.
#include "GalleryWindow.h"

#include "GallerySamples.h"

#include "common/PathJoin.h"
#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "controls/NV_ImageHTML.h"
#include "controls/NV_LabelGrid.h"
#include "controls/NV_PictureCache.h"
#include "controls/NV_WinShadow.h"
#include "controls/frmShadow.h"

#include <QDir>
#include <QMovie>
#include <QPainter>

namespace {
// Every resource is looked up in the "Res" folder under ProgramFolder::Path().
QString ResFile(const QString& name)
{
    return JoinPath(JoinPath(ProgramFolder::Path(), QStringLiteral("Res")), name);
}

// The sharper "@2x" copy where the screen wants it, as the windows load their buttons.
QImage LoadOptional(const QString& file)
{
    // A missing file gives a null image; AddPictureButton then falls back to the size it was
    // given.
    return NV_PictureCache::Load(file);
}
} // namespace

GalleryWindow::GalleryWindow(QWidget* parent) : QWidget(parent), FLookFile(ResFile(QStringLiteral("config.xml")))
{
    setWindowTitle(QStringLiteral("Slidora controls"));
    resize(1240, 560);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF4));
    setPalette(palette);
    // The builders run after the initializer list has set FLookFile. BuildButtons creates
    // FButtonPanel before AddTile and AddPictureButton place children on it.
    BuildGrid();
    BuildLabels();
    BuildButtons();
}

void GalleryWindow::BuildGrid()
{
    FGrid = new TNV_ImageGrids(this);
    FGrid->setGeometry(10, 10, 800, 540);
    FGrid->SetCellType(nvgtThumbnailXing);
    FGrid->LoadFromXML(FLookFile);
    // Forty-two cells; WriteScreenshots later scrolls these to row 3.
    FillGrid(42);
}

void GalleryWindow::FillGrid(int count)
{
    FGrid->ClearCells();
    // Scrolling goes back to the first row, so a refill after the empty-grid screenshot starts at
    // the top.
    FGrid->SetScrollY(0);
    for (int i = 0; i < count; ++i) {
        auto* cell = FGrid->AddCell();
        // A null cell returns from FillGrid altogether, so the selection and Paint below are
        // skipped too.
        if (cell == nullptr)
            return;
        cell->SetThumbnailJpeg(GallerySamples::ThumbnailJpeg(i));
        // Star levels cycle through 0 to 5.
        cell->SetXingLevel(i % 6);
        cell->SetCaption(GallerySamples::ClipName(i));
    }
    for (const int i : {1, 2, 6})
        FGrid->SetSelectItem(i, true);
    // The grid is painted once, after all cells and selections are set.
    FGrid->Paint();
}

void GalleryWindow::BuildLabels()
{
    FLabels = new TNV_LabelGrid(this);
    FLabels->setGeometry(820, 10, 410, 110);
    QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 14);
    FLabels->setFont(font);
    FLabels->LoadFromXML(FLookFile);
    for (const QString& tag : GallerySamples::Tags())
        FLabels->AddCell()->SetText(tag);
    // Items 2 and 8 of the sixteen tags are selected.
    FLabels->SetSelectItem(2, true);
    FLabels->SetSelectItem(8, true);
    // Cell rectangles are calculated only after the font, look and every text are set, and before
    // painting.
    FLabels->Calc_CellRect();
    FLabels->Paint();

    FLink = new TNV_ImageHTML(this);
    FLink->setGeometry(1160, 480, 60, 60);
    FLink->LoadFromXML(FLookFile);
}

TNV_ImageButton* GalleryWindow::AddPictureButton(const QString& name, const QRect& geometry)
{
    auto* button = new TNV_ImageButton(FButtonPanel);
    const QString base = QStringLiteral("Buttons/%1_").arg(name);
    // The Normal picture sets the button's size. The other three states are read from the same
    // "Buttons/<name>_" prefix.
    const QImage normal = LoadOptional(ResFile(base + QStringLiteral("Normal.png")));
    // Sized to its pictures, as the windows place them.
    button->setGeometry(
        QRect(geometry.topLeft(), normal.isNull() ? geometry.size() : NV_PictureCache::LogicalSize(normal)));
    button->SetImageNormal(normal);
    button->SetImageEnter(LoadOptional(ResFile(base + QStringLiteral("Enter.png"))));
    button->SetImageDown(LoadOptional(ResFile(base + QStringLiteral("Down.png"))));
    button->SetImageDisabled(LoadOptional(ResFile(base + QStringLiteral("Disabled.png"))));
    return button;
}

TNV_ImageButton* GalleryWindow::AddTile(const QString& text, const QRect& geometry)
{
    auto* tile = new TNV_ImageButton(FButtonPanel);
    tile->setGeometry(geometry);
    // Normal and disabled share one colour, and hover and press share another, so only the pointer
    // changes a tile's look.
    tile->SetColorNormal(0x00AFAFAF);
    tile->SetColorDisabled(0x00AFAFAF);
    tile->SetColorEnter(0x00174EE9);
    tile->SetColorDown(0x00174EE9);
    tile->SetPercentageRounded(10);
    TNV_ButtonFont font;
    font.Font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 21);
    font.Color = 0x00FFFFFF;
    tile->SetFontAll(font);
    tile->SetWordwrap(true);
    tile->SetTextMarginTop(0);
    tile->SetText(text);
    return tile;
}

void GalleryWindow::BuildButtons()
{
    FButtonPanel = new QWidget(this);
    FButtonPanel->setGeometry(820, 130, 410, 340);
    FButtonPanel->setAutoFillBackground(true);
    QPalette palette = FButtonPanel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    FButtonPanel->setPalette(palette);

    const QStringList tiles = {QStringLiteral("主题模版"), QStringLiteral("图表图示"), QStringLiteral("文字排版"),
                               QStringLiteral("图片素材"), QStringLiteral("待整理")};
    for (int i = 0; i < tiles.size(); ++i)
        FTiles << AddTile(tiles[i], QRect(10 + i * 67, 10, 57, 57));

    const QStringList windowButtons = {QStringLiteral("WinMinimize"), QStringLiteral("WinMaximize"),
                                       QStringLiteral("WinClose")};
    for (int i = 0; i < windowButtons.size(); ++i)
        AddPictureButton(windowButtons[i], QRect(330 + i * 24, 80, 16, 16));

    const QStringList tools = {QStringLiteral("PPTOpen"),   QStringLiteral("PPTFenLei"), QStringLiteral("PPTBiaoQian"),
                               QStringLiteral("PPTExport"), QStringLiteral("PPTClear"),  QStringLiteral("PPTRefresh")};
    for (int i = 0; i < tools.size(); ++i)
        AddPictureButton(tools[i], QRect(10 + i * 64, 110, 48, 48));

    TNV_ButtonFont bold;
    bold.Font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 15, 1);
    bold.Color = 0x00FFFFFF;
    const QStringList actions = {QStringLiteral("在线更新"), QStringLiteral("开始导入"), QStringLiteral("取消")};
    for (int i = 0; i < actions.size(); ++i) {
        auto* action = new TNV_ImageButton(FButtonPanel);
        action->setGeometry(10 + i * 83, 200, 73, 22);
        action->SetColorNormal(0x00174EE9);
        action->SetColorEnter(0x003D75F0);
        action->SetColorDown(0x000F3AB0);
        action->SetColorDisabled(0x00C8C8C8);
        action->SetPercentageRounded(2);
        action->SetFontAll(bold);
        action->SetText(actions[i]);
        // The third action button is disabled so it shows the disabled colour.
        action->setEnabled(i != 2);
    }

    for (int i = 0; i < 5; ++i) {
        auto* star = AddPictureButton(QStringLiteral("XingLevel"), QRect(10 + i * 54, 236, 50, 50));
        // The first three of the five stars are selected.
        star->SetIsSelected(i < 3);
        FStars << star;
    }

    auto* counter = new TNV_ImageButton(FButtonPanel);
    counter->setGeometry(250, 300, 150, 20);
    counter->SetAnchors(Qt::RightEdge);
    counter->SetTransparent(true);
    TNV_ButtonFont plain;
    plain.Font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), 14);
    plain.Color = 0x00646464;
    counter->SetFontAll(plain);
    // The counter is transparent, anchored to the right edge and sized to its text.
    counter->SetAutoSizeTextWidth(true);
    counter->SetText(QStringLiteral("全部素材 12345"));
}

bool GalleryWindow::Save(QWidget* widget, const QString& folder, const QString& name)
{
    // The widget is grabbed as it stands; the result is false when the PNG cannot be written.
    return widget->grab().save(QDir(folder).filePath(name), "PNG");
}

bool GalleryWindow::SaveShadowDemo(const QString& folder)
{
    QWidget dialog(nullptr, Qt::FramelessWindowHint);
    dialog.setGeometry(40, 40, 418, 248);
    dialog.setAutoFillBackground(true);
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, Qt::white);
    dialog.setPalette(palette);
    // The shadow object becomes a child of the stack-local dialog and goes with it at the end of
    // the function. Its destructor deletes the shadow window.
    auto* shadow = new TNV_WinShadow(&dialog);
    shadow->SetImageFileName(ResFile(QStringLiteral("WinShadow.png")));
    shadow->SetAlpha(80);
    // Showing the dialog lets the shadow's event filter place the shadow window and render it.
    dialog.show();
    // The band is rendered again from the shadow window's current size, since its image is read
    // directly below.
    shadow->DoAlphaWindow();
    // Compose what the desktop shows: backdrop, shadow window, then the dialog over it.
    QImage scene(520, 350, QImage::Format_ARGB32_Premultiplied);
    scene.fill(QColor(0xD8, 0xDE, 0xE6));
    QPainter painter(&scene);
    // Win() is null once the dialog has had a close request; the scene then shows no shadow.
    if (shadow->Win())
        painter.drawImage(QPoint(48, 48), shadow->Win()->ShadowImage());
    // The dialog is drawn last, so it covers the shadow except for the L-shaped band. The 520 x
    // 350 scene holds the band, which ends at 466 + 418 by 296 + 248.
    painter.drawPixmap(QPoint(40, 40), dialog.grab());
    painter.end();
    return scene.save(QDir(folder).filePath(QStringLiteral("shadow.png")), "PNG");
}

bool GalleryWindow::WriteScreenshots(const QString& folder)
{
    // No file is attempted when the folder cannot be created.
    if (!QDir().mkpath(folder))
        return false;
    bool ok = Save(this, folder, QStringLiteral("gallery.png"));
    // Because each Save comes before "&& ok", every screenshot is still attempted after one fails.
    ok = Save(FGrid, folder, QStringLiteral("grid.png")) && ok;

    FGrid->DoMouseEvent_Grid(C_Msg_LButtonDown, 190, 150, {});
    FGrid->DoMouseEvent_Grid(C_Msg_MouseMove, 200, 150, {});
    FGrid->DoMouseEvent_Grid(C_Msg_MouseMove, 500, 320, {});
    // The band is saved mid-drag, between a press at (190,150) and the release at (500,320).
    ok = Save(FGrid, folder, QStringLiteral("grid-band.png")) && ok;
    FGrid->DoMouseEvent_Grid(C_Msg_LButtonUp, 500, 320, {});

    FGrid->SetScrollY(3);
    // x 797 lies near the right edge of the 800-wide grid, and y is the centre of the slider at
    // its offset, so the slider shows its hover state.
    FGrid->DoMouseEvent_Scroll(C_Msg_MouseMove, 797, FGrid->ScrollSliderRect(true).center().y(), {});
    FGrid->Paint();
    ok = Save(FGrid, folder, QStringLiteral("grid-scrolled.png")) && ok;

    FGrid->setEnabled(false);
    ok = Save(FGrid, folder, QStringLiteral("grid-disabled.png")) && ok;
    FGrid->setEnabled(true);
    // Clearing the cells gives the empty-grid shot; FillGrid then restores the cells, the
    // selection and the first row.
    FGrid->ClearCells();
    FGrid->Paint();
    ok = Save(FGrid, folder, QStringLiteral("grid-empty.png")) && ok;
    FillGrid(42);

    ok = Save(FLabels, folder, QStringLiteral("labelgrid.png")) && ok;

    // Tile 0 stays normal, while tiles 1 to 4 show hover, press, selected and disabled.
    FTiles[1]->DoMouseEnterEvent();
    FTiles[2]->DoMouseLButtonDownEvent();
    FTiles[3]->SetIsSelected(true);
    FTiles[4]->setEnabled(false);
    ok = Save(FButtonPanel, folder, QStringLiteral("buttons.png")) && ok;

    // Animation() may be null; otherwise frame 3 gives the screenshot a fixed frame.
    if (FLink->Animation())
        FLink->Animation()->jumpToFrame(3);
    ok = Save(FLink, folder, QStringLiteral("imagehtml.png")) && ok;
    ok = SaveShadowDemo(folder) && ok;
    return ok;
}
