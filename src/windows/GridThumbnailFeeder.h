// Decides which cells of the grid get their thumbnail bytes: the rows in view
// first, then the screens next to them; bytes of rows far from the view are
// dropped again, so a view's memory does not grow with its pictures.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <vector>

class TdbfrmDataModule;
class TNV_ImageGrids;
class ThumbnailLoader;

class GridThumbnailFeeder : public QObject
{
    Q_OBJECT

public:
    GridThumbnailFeeder(TNV_ImageGrids& Grid, TdbfrmDataModule* Module, QObject* Parent = nullptr);
    ~GridThumbnailFeeder() override;

    // A new view: everything known so far is forgotten.
    void Reset(quint64 Generation);
    // The cell of Row (which must be the next cell) shows the row numbered Number.
    void Append(int Row, std::int32_t Number);
    // Looks at the view now instead of at the next tick.
    void Poll();

    // Cells whose bytes are held now.
    int HeldCount() const;

private:
    enum TState : std::uint8_t { tsNone, tsAsked, tsHeld };
    void OnLoaded(quint64 Generation, int Row, const QByteArray& Bytes);
    // The visible cells [first, end) and the size of a screen in cells.
    bool VisibleRange(int& First, int& End) const;

    TNV_ImageGrids& FGrid;
    ThumbnailLoader* FLoader;
    quint64 FGeneration = 0;
    std::vector<std::int32_t> FNumbers;
    std::vector<TState> FStates;
    std::vector<int> FLastAsked;
    std::vector<int> FTouched; // rows asked for or held
    QTimer FTimer;
};
