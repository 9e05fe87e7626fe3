// TMainFormControls: the designed places of the main window's controls.
#include "windows/MainFormControls.h"

#include "common/ProgramFolder.h"
#include "controls/NV_FontResolver.h"
#include "controls/NV_ImageButton.h"
#include "controls/NV_ImageGrids.h"
#include "library/NV_CategoryInfo_XML.h"
#include "windows/FramedPanel.h"
#include "windows/GridHintPanel.h"

#include <QFileInfo>
#include <QImage>

namespace {
// Colours in the platform form 0x00BBGGRR.
constexpr std::uint32_t C_Orange = 0x001B4FE9;    // #E94F1B
constexpr std::uint32_t C_TabOrange = 0x00174EE9; // #E94E17
constexpr std::uint32_t C_TabGrey = 0x00AFAFAF;
constexpr std::uint32_t C_White = 0x00FFFFFF;
const QColor C_ColumnFill(0xF3, 0xF3, 0xF3);
const QColor C_PanelFrame(0xCA, 0xD2, 0xD5);

constexpr int C_LeftWidth = 52;
constexpr int C_TitleHeight = 24;
constexpr int C_TabHeight = 31;
// The gap between the tab bar and the grid panel; Layout puts the grid panel at 1 + 24 + 31 + 5 =
// 61 inside pnlRight.
constexpr int C_GridTop = 5;
// The design's client width of the panels that hold right-anchored buttons.
constexpr int C_DesignStripWidth = C_MainFormWidth - C_LeftWidth - 2;

// An empty hint sets no tooltip; LoadButtonImages takes the tooltip's first letter for a button
// without pictures, so a button made without a hint gets a tile with no letter.
TNV_ImageButton* MakeButton(QWidget* parent, const QRect& place, const QString& hint)
{
    auto* button = new TNV_ImageButton(parent);
    button->setGeometry(place);
    button->setCursor(Qt::PointingHandCursor);
    if (!hint.isEmpty()) {
        button->setToolTip(hint);
        button->setAccessibleName(hint);
    }
    return button;
}

TNV_ImageButton* MakeTextButton(QWidget* parent, const QRect& place, const QString& text, int pixels,
                                std::uint32_t normal, std::uint32_t hover, std::uint32_t fill)
{
    auto* button = MakeButton(parent, place, QString());
    const QFont font = NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), pixels);
    button->SetFontAll({font, normal});
    button->SetFontEnter({font, hover});
    button->SetFontDown({font, hover});
    // The same fill for all four states, so only the text colour changes on hover and press.
    for (auto setColor : {&TNV_ImageButton::SetColorNormal, &TNV_ImageButton::SetColorEnter,
                          &TNV_ImageButton::SetColorDown, &TNV_ImageButton::SetColorDisabled})
        (button->*setColor)(fill);
    button->SetBackgroundRoundRect(false);
    button->SetText(text);
    return button;
}

// Keeps a right-anchored control at its designed distance from the right edge.
void AnchorRight(QWidget* widget, int designX, int parentWidth)
{
    // Example: the close button's designed x of 804 in the 828-pixel design strip lies 24 pixels
    // from the right edge; in a 1000-pixel strip it moves to 976. Only x changes.
    widget->move(parentWidth - (C_DesignStripWidth - designX), widget->y());
}

QImage LoadPicture(const QString& file)
{
    // A null image for an empty name or for a path that is not a regular file, and also when
    // QImage cannot read the file.
    return file.isEmpty() || !QFileInfo(file).isFile() ? QImage() : QImage(file);
}
} // namespace

void TMainFormControls::Build(QWidget* Form)
{
    // Only these two outer panels are painted; the title, tab and grid panels below get invalid
    // colours, so FramedPanel draws neither fill nor frame for them.
    pnlLelf = new FramedPanel(Form, C_ColumnFill, C_PanelFrame);
    pnlRight = new FramedPanel(Form, Qt::white, C_PanelFrame);

    static const char16_t* const level1Hints[] = {u"主题模板", u"逻辑图示", u"数据图表", u"表格甘特", u"演示作品"};
    // Both tables are indexed up to btnLevel1.size(), so each needs as many entries as btnLevel1
    // has.
    static const int level1Y[] = {24, 63, 102, 141, 181};
    for (size_t index = 0; index < btnLevel1.size(); ++index)
        btnLevel1[index] =
            MakeButton(pnlLelf, QRect(11, level1Y[index], 30, 30), QString::fromUtf16(level1Hints[index]));
    btnNoLevel = MakeButton(pnlLelf, QRect(11, 220, 30, 30), QStringLiteral("暂待整理"));
    btnImportPPT = MakeButton(pnlLelf, QRect(11, 286, 30, 30), QStringLiteral("导入素材..."));
    btnHelp = MakeButton(pnlLelf, QRect(11, 641, 30, 30), QStringLiteral("帮助"));
    btnAbout = MakeButton(pnlLelf, QRect(11, 680, 30, 30), QStringLiteral("关于"));

    pnlTitle = new FramedPanel(pnlRight, QColor(), QColor());
    btnWindowMin = MakeButton(pnlTitle, QRect(759, 8, 16, 16), QStringLiteral("最小化"));
    btnWindowMax = MakeButton(pnlTitle, QRect(782, 8, 16, 16), QStringLiteral("最大化"));
    // It shares the maximise button's place and starts hidden, so only one of the two shows at
    // first.
    btnWindowMaxed = MakeButton(pnlTitle, QRect(782, 8, 16, 16), QStringLiteral("还原"));
    btnWindowMaxed->hide();
    btnWindowClose = MakeButton(pnlTitle, QRect(804, 8, 16, 16), QStringLiteral("关闭"));

    pnlTopTab = new FramedPanel(pnlRight, QColor(), QColor());
    lblTitleLeftTop =
        MakeTextButton(pnlTopTab, QRect(19, 2, 89, 29), QStringLiteral("主题模板"), 21, C_Orange, C_Orange, C_White);
    lblPPTFileCount =
        MakeTextButton(pnlTopTab, QRect(113, 5, 68, 24), QStringLiteral("00000"), 21, C_White, C_White, C_Orange);
    static const char16_t* const tabTexts[] = {u"主题分类", u"显示比例", u"色彩倾向", u"背景倾向", u"动画添加"};
    for (size_t index = 0; index < lblLevel2.size(); ++index)
        lblLevel2[index] = MakeTextButton(pnlTopTab, QRect(203 + 80 * static_cast<int>(index), 10, 64, 21),
                                          QString::fromUtf16(tabTexts[index]), 16, C_TabGrey, C_TabOrange, C_White);
    // It sits where the first tab does and starts hidden.
    lblAllClipCount =
        MakeTextButton(pnlTopTab, QRect(203, 10, 129, 21), QString(), 16, C_TabGrey, C_TabOrange, C_White);
    lblAllClipCount->hide();
    static const char16_t* const toolHints[] = {u"更新...", u"打开...", u"标记...", u"标签...", u"导出...", u"清理..."};
    // Pointers to the members, so the loop can store each new button in its own field.
    std::array<TNV_ImageButton**, 6> tools{&btnRefreshFileDB, &btnOpenPPTFile, &btnDoFlags,
                                           &btnBeiZhu,        &btnExportPPT,   &btnClearPPT};
    for (size_t index = 0; index < tools.size(); ++index)
        *tools[index] = MakeButton(pnlTopTab, QRect(665 + 26 * static_cast<int>(index), 11, 20, 20),
                                   QString::fromUtf16(toolHints[index]));

    pnlGrid = new FramedPanel(pnlRight, QColor(), QColor());
    // The grid is created first and the hint panel after it, so the hint is stacked above the
    // grid.
    imggridPPTGrid = new TNV_ImageGrids(pnlGrid);
    imggridPPTGrid->SetCellType(nvgtThumbnailXing);
    imggridPPTGrid->LoadFromXML(ProgramFolder::Path() + QStringLiteral("/Res/config.xml"));
    pnlGridHint = new GridHintPanel(pnlGrid);
    pnlGridHint->hide();
    imgbtnChangeWinSize = MakeButton(pnlGrid, QRect(0, 0, 16, 16), QString());
    imgbtnChangeWinSize->setCursor(Qt::SizeFDiagCursor);
}

void TMainFormControls::Layout(const QSize& Client)
{
    const int width = Client.width();
    const int height = Client.height();
    pnlLelf->setGeometry(0, 0, C_LeftWidth, height);
    // Bottom-anchored 100 and 61 pixels above the bottom; at a client height of 741 they sit at
    // their designed 641 and 680.
    btnHelp->move(11, height - (C_MainFormHeight - 641));
    btnAbout->move(11, height - (C_MainFormHeight - 680));
    pnlRight->setGeometry(C_LeftWidth, 0, width - C_LeftWidth, height);
    // Inside pnlRight's 1-pixel frame; at the design width of 882 the strip is 882 - 52 - 2 = 828,
    // which is C_DesignStripWidth, so anchored controls stay at their designed x.
    const int strip = pnlRight->width() - 2;
    pnlTitle->setGeometry(1, 1, strip, C_TitleHeight);
    AnchorRight(btnWindowMin, 759, strip);
    AnchorRight(btnWindowMax, 782, strip);
    AnchorRight(btnWindowMaxed, 782, strip);
    AnchorRight(btnWindowClose, 804, strip);
    pnlTopTab->setGeometry(1, 1 + C_TitleHeight, strip, C_TabHeight);
    const std::array<TNV_ImageButton*, 6> tools{btnRefreshFileDB, btnOpenPPTFile, btnDoFlags,
                                                btnBeiZhu,        btnExportPPT,   btnClearPPT};
    for (size_t index = 0; index < tools.size(); ++index)
        AnchorRight(tools[index], 665 + 26 * static_cast<int>(index), strip);
    const int gridTop = 1 + C_TitleHeight + C_TabHeight + C_GridTop;
    pnlGrid->setGeometry(1, gridTop, strip, pnlRight->height() - gridTop - 1);
    // The grid is inset 9 pixels on the left and 15 on the right, and its width is clamped at 0
    // for a narrow panel.
    imggridPPTGrid->setGeometry(9, 0, std::max(0, pnlGrid->width() - 9 - 15), pnlGrid->height());
    imgbtnChangeWinSize->move(pnlGrid->width() - 16, pnlGrid->height() - 16);
    // It sits in the grid panel's bottom-right 16 by 16 corner; raise keeps it above the grid and
    // the hint panel, its siblings there.
    imgbtnChangeWinSize->raise();
}

void TMainFormControls::LoadButtonImages(const TNV_CategoryInfo_XML& Tree)
{
    // Twenty keys of the configuration's table; the text buttons made by MakeTextButton are not
    // listed, so they keep their text look.
    const std::array<std::pair<const char*, TNV_ImageButton*>, 20> keys{{
        {"WinClose", btnWindowClose},
        {"WinRestore", btnWindowMaxed},
        {"WinMinimize", btnWindowMin},
        {"WinMaximize", btnWindowMax},
        {"WinReSize", imgbtnChangeWinSize},
        {"PPTBiaoQian", btnBeiZhu},
        {"PPTOpen", btnOpenPPTFile},
        {"PPTExport", btnExportPPT},
        {"PPTFenLei", btnDoFlags},
        {"PPTClear", btnClearPPT},
        {"PPTRefresh", btnRefreshFileDB},
        {"Level1_1", btnLevel1[0]},
        {"Level1_2", btnLevel1[1]},
        {"Level1_3", btnLevel1[2]},
        {"Level1_4", btnLevel1[3]},
        {"Level1_5", btnLevel1[4]},
        {"Level1_Other", btnNoLevel},
        {"WinAdd", btnImportPPT},
        {"WinAbout", btnAbout},
        {"WinHelp", btnHelp},
    }};
    for (const auto& [key, button] : keys) {
        const TImageButtonFileName_Res_Tag files = Tree.ImageButton(QString::fromLatin1(key));
        const QImage normal = LoadPicture(files.Normal);
        // Only a missing normal picture leads to the tile; the enter, down and disabled pictures
        // are optional.
        if (normal.isNull()) {
            // No picture: a grey tile with the hint's first letter keeps the button findable.
            const QFont font =
                NV_FontResolver::PixelFont(QString::fromUtf16(C_FontFamily_Default), std::max(9, button->height() / 2));
            button->SetFontAll({font, 0x00505050});
            button->SetColorNormal(0x00DDDDDD);
            button->SetColorEnter(0x00CCCCCC);
            button->SetColorDown(0x00BBBBBB);
            button->SetText(button->toolTip().left(1));
            continue;
        }
        button->SetImageNormal(normal);
        const QImage enter = LoadPicture(files.Enter);
        const QImage down = LoadPicture(files.Down);
        const QImage disabled = LoadPicture(files.Disabled);
        // A missing enter, down or disabled picture leaves that state as the button already had
        // it.
        if (!enter.isNull())
            button->SetImageEnter(enter);
        if (!down.isNull())
            button->SetImageDown(down);
        if (!disabled.isNull())
            button->SetImageDisabled(disabled);
    }
}
