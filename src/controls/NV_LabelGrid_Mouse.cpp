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
        auto hit = [&]() -> int {
            for (int i = 0; i < CellCount(); ++i) {
                if (FCellList[static_cast<std::size_t>(i)]->TextRect().contains(content))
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
    // The second press of a double-click toggles nothing.
    QWidget::mouseDoubleClickEvent(event);
}
