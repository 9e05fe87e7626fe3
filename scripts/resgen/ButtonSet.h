// ButtonSet: the 21 configured image buttons, each rendered in its four states at the size its window shows it.
#pragma once

#include "Glyphs.h"

#include <QImage>
#include <QString>
#include <span>

class QDir;

// How a button carries its glyph: bare on the window, on a filled tile, or as a star that lights up.
enum class ButtonLook { Bare, Tile, Star };

enum class ButtonState { Normal, Enter, Down, Disabled };

struct ButtonSpec
{
    const char* Key;
    int Size;
    ButtonLook Look;
    Glyph Shape;
};

class ButtonSet
{
public:
    static std::span<const ButtonSpec> Specs();
    static QString StateName(ButtonState state);
    // The picture at a pixel ratio: Size x Size layout pixels, Size x ratio pixels wide.
    static QImage Render(const ButtonSpec& button, ButtonState state, int ratio = 1);
    // Writes <Key>_<State>.png and the twice as sharp <Key>_<State>@2x.png for every button into
    // the folder; false when any file could not be written.
    static bool WriteAll(const QDir& folder);
};
