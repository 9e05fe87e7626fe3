// The gallery window: every owner-drawn control with sample data, and the
// screenshots of each control in chosen states.
#pragma once

#include <QString>
#include <QWidget>

class TNV_ImageButton;
class TNV_ImageGrids;
class TNV_ImageHTML;
class TNV_LabelGrid;

class GalleryWindow : public QWidget
{
    Q_OBJECT

public:
    explicit GalleryWindow(QWidget* parent = nullptr);
    // Writes one PNG per control and state into the folder; false when one could not be written.
    bool WriteScreenshots(const QString& folder);

private:
    void BuildGrid();
    void BuildLabels();
    void BuildButtons();
    TNV_ImageButton* AddPictureButton(const QString& name, const QRect& geometry);
    TNV_ImageButton* AddTile(const QString& text, const QRect& geometry);
    bool Save(QWidget* widget, const QString& folder, const QString& name);
    bool SaveShadowDemo(const QString& folder);
    void FillGrid(int count);

    QString FLookFile;
    TNV_ImageGrids* FGrid = nullptr;
    TNV_LabelGrid* FLabels = nullptr;
    TNV_ImageHTML* FLink = nullptr;
    QWidget* FButtonPanel = nullptr;
    QList<TNV_ImageButton*> FTiles;
    QList<TNV_ImageButton*> FStars;
};
