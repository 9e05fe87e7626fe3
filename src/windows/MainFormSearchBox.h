// The search box of the main window's tab bar: Enter searches the current
// category for the words, Esc empties the box and goes back to the category.
// It sits right of the tabs (or the bin's count) and left of the toolbar,
// as wide as the room.
#pragma once

#include <QLineEdit>

#include <functional>

class MainFormSearchBox : public QLineEdit
{
public:
    // `RightNeighbour` is the widget the box keeps to the left of.
    MainFormSearchBox(QWidget* Parent, QWidget* RightNeighbour);

    std::function<void(const QString& Text)> OnSearch;
    std::function<void()> OnCancel;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QWidget* FRightNeighbour;
    bool FPlacePending = false;
};
