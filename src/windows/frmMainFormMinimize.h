// The mini bar: while the main window is minimised, a small always-on-top
// strip with the five categories, each a click back into the program on that
// category. It can be dragged (by its buttons too) and snaps into its corner.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>
#include <array>

class TNV_ImageButton;
class TNV_CategoryInfo_XML;

inline constexpr int C_MiniBarWidth = 182;
inline constexpr int C_MiniBarHeight = 38;
// Travel before a press becomes a drag, and the distance that snaps to the corner.
inline constexpr int C_MiniBarDragDistance = 2;
inline constexpr int C_MiniBarSnapDistance = 6;

class TfrmMainFormMinimize : public QWidget
{
    Q_OBJECT

public:
    // Shows the one bar (creating it if needed) for the owner's screen.
    static TfrmMainFormMinimize* OpenWindow(QWidget* Owner, const TNV_CategoryInfo_XML* Tree);
    // Closes the bar if there is one; closing frees it.
    static void CloseWindow();
    static TfrmMainFormMinimize* Instance();

    // The corner it starts in: bottom-left of the work area of the owner's screen.
    QPoint CornerPosition() const;
    TNV_ImageButton* Button(int Index) const { return FButtons[static_cast<size_t>(Index)]; }

signals:
    // A category was chosen; the bar closes itself right after.
    void ChangeLevel(int LevelIndex);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TfrmMainFormMinimize(QWidget* Owner, const TNV_CategoryInfo_XML* Tree);
    void Press(const QPoint& Global);
    void Drag(const QPoint& Global);
    void ButtonClicked(int Index);

    QPointer<QWidget> FOwner;
    std::array<TNV_ImageButton*, 5> FButtons{};
    bool FIsMouseDown = false;
    bool FIsFormMoved = false;
    QPoint FMousePoint;
    QPoint FFormPoint;
};
