// The controls of the main window, where they sit, and the pictures of its
// buttons. The window owns them through Qt's parent ownership.
#pragma once

#include <QSize>
#include <QString>
#include <array>

class QWidget;
class TNV_ImageButton;
class TNV_ImageGrids;
class TNV_CategoryInfo_XML;
class GridHintPanel;

inline constexpr int C_MainFormWidth = 882;
inline constexpr int C_MainFormHeight = 741;
// Below these the right-anchored toolbar meets the last tab, and the
// bottom-anchored help button meets the import button.
inline constexpr int C_MainFormMinWidth = 804;
inline constexpr int C_MainFormMinHeight = 416;
inline constexpr int C_Level2TabCount = 5;

struct TMainFormControls
{
    QWidget* pnlLelf = nullptr;
    QWidget* pnlRight = nullptr;
    QWidget* pnlTitle = nullptr;
    QWidget* pnlTopTab = nullptr;
    QWidget* pnlGrid = nullptr;
    GridHintPanel* pnlGridHint = nullptr;
    TNV_ImageGrids* imggridPPTGrid = nullptr;

    std::array<TNV_ImageButton*, 5> btnLevel1{};
    TNV_ImageButton* btnNoLevel = nullptr;
    TNV_ImageButton* btnImportPPT = nullptr;
    TNV_ImageButton* btnHelp = nullptr;
    TNV_ImageButton* btnAbout = nullptr;

    TNV_ImageButton* btnWindowMin = nullptr;
    TNV_ImageButton* btnWindowMax = nullptr;
    TNV_ImageButton* btnWindowMaxed = nullptr;
    TNV_ImageButton* btnWindowClose = nullptr;

    TNV_ImageButton* lblTitleLeftTop = nullptr;
    TNV_ImageButton* lblPPTFileCount = nullptr;
    std::array<TNV_ImageButton*, C_Level2TabCount> lblLevel2{};
    TNV_ImageButton* lblAllClipCount = nullptr;

    TNV_ImageButton* btnRefreshFileDB = nullptr;
    TNV_ImageButton* btnOpenPPTFile = nullptr;
    TNV_ImageButton* btnDoFlags = nullptr;
    TNV_ImageButton* btnBeiZhu = nullptr;
    TNV_ImageButton* btnExportPPT = nullptr;
    TNV_ImageButton* btnClearPPT = nullptr;

    TNV_ImageButton* imgbtnChangeWinSize = nullptr;

    // Creates every control inside Form at its designed place.
    void Build(QWidget* Form);
    // Places the controls for a client size: anchored ones keep their distance
    // to the right or bottom edge.
    void Layout(const QSize& Client);
    // The four state pictures of each button from the configuration's table;
    // a button without pictures shows a lettered tile instead.
    void LoadButtonImages(const TNV_CategoryInfo_XML& Tree);
};
