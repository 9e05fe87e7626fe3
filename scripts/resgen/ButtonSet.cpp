// ButtonSet: the key table (sizes as the windows place the buttons) and the per-state colouring.
#include "ButtonSet.h"

#include "Palette.h"

#include <QDir>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr ButtonState AllStates[] = {ButtonState::Normal, ButtonState::Enter, ButtonState::Down, ButtonState::Disabled};

// Title-bar buttons are 16 px, the toolbar 20 px, the category column 30 px and the star dialog 50 px.
constexpr ButtonSpec Table[] = {
    {"WinClose", 16, ButtonLook::Bare, Glyph::Close},       {"WinRestore", 16, ButtonLook::Bare, Glyph::Restore},
    {"WinMinimize", 16, ButtonLook::Bare, Glyph::Minimize}, {"WinMaximize", 16, ButtonLook::Bare, Glyph::Maximize},
    {"WinReSize", 16, ButtonLook::Bare, Glyph::Resize},     {"PPTBiaoQian", 20, ButtonLook::Bare, Glyph::Tag},
    {"PPTOpen", 20, ButtonLook::Bare, Glyph::Open},         {"PPTExport", 20, ButtonLook::Bare, Glyph::Export},
    {"PPTFenLei", 20, ButtonLook::Bare, Glyph::Classify},   {"PPTClear", 20, ButtonLook::Bare, Glyph::Remove},
    {"PPTRefresh", 20, ButtonLook::Bare, Glyph::Rescan},    {"Level1_1", 30, ButtonLook::Tile, Glyph::Template},
    {"Level1_2", 30, ButtonLook::Tile, Glyph::Diagram},     {"Level1_3", 30, ButtonLook::Tile, Glyph::Chart},
    {"Level1_4", 30, ButtonLook::Tile, Glyph::Gantt},       {"Level1_5", 30, ButtonLook::Tile, Glyph::Presentation},
    {"Level1_Other", 30, ButtonLook::Tile, Glyph::Inbox},   {"WinAdd", 30, ButtonLook::Tile, Glyph::Import},
    {"WinAbout", 30, ButtonLook::Tile, Glyph::About},       {"WinHelp", 30, ButtonLook::Tile, Glyph::Help},
    {"XingLevel", 50, ButtonLook::Star, Glyph::Star},
};

// The accent colour of each state; resting and unavailable buttons stay grey.
QRgb StateColour(ButtonState state)
{
    switch (state) {
    case ButtonState::Normal:
        return Palette::Idle;
    case ButtonState::Enter:
        return Palette::Frame;
    case ButtonState::Down:
        return Palette::AccentPressed;
    case ButtonState::Disabled:
        return Palette::Unavailable;
    }
    return Palette::Idle;
}

void PaintBare(QPainter& p, const ButtonSpec& button, ButtonState state)
{
    const qreal size = button.Size;
    if (state == ButtonState::Down) {
        QPainterPath wash;
        wash.addRoundedRect(QRectF(0, 0, size, size), 3, 3);
        p.fillPath(wash, QColor::fromRgba(Palette::AccentWash));
    }
    // Title-bar glyphs take hairlines like the window frame; the larger toolbar glyphs a heavier stroke.
    DrawGlyph(p, button.Shape, QRectF(0, 0, size, size), StateColour(state), button.Size <= 16 ? 1.0 : 1.5);
}

void PaintTile(QPainter& p, const ButtonSpec& button, ButtonState state)
{
    const qreal size = button.Size;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(0, 0, size, size), 4, 4);
    p.fillPath(tile, QColor::fromRgba(StateColour(state)));
    const qreal inset = size * 0.2;
    DrawGlyph(p, button.Shape, QRectF(inset, inset, size - 2 * inset, size - 2 * inset), Palette::OnTile, 1.7);
}

void PaintStar(QPainter& p, const ButtonSpec& button, ButtonState state)
{
    // A resting star is an outline, so a row of selected (hovered-looking) stars reads as a rating.
    const qreal inset = button.Size * 0.1;
    const QRectF box(inset, inset, button.Size - 2 * inset, button.Size - 2 * inset);
    const bool lit = state == ButtonState::Enter || state == ButtonState::Down;
    DrawGlyph(p, lit ? Glyph::Star : Glyph::StarOutline, box, StateColour(state), 2.2);
}

} // namespace

std::span<const ButtonSpec> ButtonSet::Specs()
{
    return Table;
}

QString ButtonSet::StateName(ButtonState state)
{
    switch (state) {
    case ButtonState::Normal:
        return QStringLiteral("Normal");
    case ButtonState::Enter:
        return QStringLiteral("Enter");
    case ButtonState::Down:
        return QStringLiteral("Down");
    case ButtonState::Disabled:
        return QStringLiteral("Disabled");
    }
    return {};
}

QImage ButtonSet::Render(const ButtonSpec& button, ButtonState state, int ratio)
{
    // Drawn in layout pixels on an image of the ratio, so strokes and rounding keep their weight.
    QImage image(button.Size * ratio, button.Size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (button.Look) {
    case ButtonLook::Bare:
        PaintBare(p, button, state);
        break;
    case ButtonLook::Tile:
        PaintTile(p, button, state);
        break;
    case ButtonLook::Star:
        PaintStar(p, button, state);
        break;
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool ButtonSet::WriteAll(const QDir& folder)
{
    bool ok = true;
    for (const ButtonSpec& button : Table) {
        for (const ButtonState state : AllStates) {
            const QString name = QStringLiteral("%1_%2").arg(QLatin1String(button.Key), StateName(state));
            ok = Render(button, state).save(folder.filePath(name + QStringLiteral(".png")), "PNG") && ok;
            ok = Render(button, state, 2).save(folder.filePath(name + QStringLiteral("@2x.png")), "PNG") && ok;
        }
    }
    return ok;
}
