// Pointer handling of the label grid: hover and click selection of the labels.
#include "controls/NV_LabelGrid.h"

#include "common/DebugMode.h"

#include <QMouseEvent>

bool TNV_LabelGrid::DoMouseEvent_Grid(int Msg, int X, int Y, TShiftState Shift)
{
    Q_UNUSED(Shift);
    return GuardedCall(false, [&]() -> bool {
        const int start = FindStartIndexOfRow(ScrollY());
        if (start < 0)
            return false;
        const int offsetY = FCellList[static_cast<std::size_t>(start)]->CellRect().top();
        const QRect area(0, 0, width() - FSlider.StripWidth(), height());
        const QPoint pt(X, Y);
        const QPoint content(X, Y + offsetY);
        // Only the rows painted can be hit: a row cut off at the bottom is not drawn, so
        // its labels neither light up nor take clicks.
        const int endRow = ScrollY() + RowDisplayCount();
        auto hit = [&]() -> int {
            for (int i = start; i < CellCount(); ++i) {
                const TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(i)].get();
                if (label->Row() >= endRow)
                    break;
                if (label->TextRect().contains(content))
                    return i;
            }
            return -1;
        };
        switch (Msg) {
        case C_Msg_MouseMove:
            FMouseEnterIndex = -1;
            if (FCellList.empty())
                return false;
            if (area.contains(pt))
                FMouseEnterIndex = hit();
            Paint();
            return false;
        case C_Msg_LButtonDown: {
            if (!area.contains(pt))
                return false;
            const int index = hit();
            if (index >= 0) {
                TNV_LabelGrid_Item* label = FCellList[static_cast<std::size_t>(index)].get();
                const bool wasSelected = label->Selected();
                if (FIsSingleSelection)
                    SetSelectItemAll(false);
                label->SetSelected(FIsSingleSelection ? true : !wasSelected);
                if (FOnCellMouseDown)
                    FOnCellMouseDown(this, label, index, offsetY);
                Paint();
            }
            return true;
        }
        case C_Msg_MouseLeave:
            FMouseEnterIndex = -1;
            return false;
        default:
            return false;
        }
    });
}

void TNV_LabelGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The double-click stands for the second press of a double-click, which toggles
    // nothing; QWidget's own handling would run it as a press.
    event->accept();
}
