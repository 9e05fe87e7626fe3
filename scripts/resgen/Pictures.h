// Pictures: the still pictures beside the buttons: the grid's star pair, the window shadow and the default thumbnail.
#pragma once

#include <QImage>

class Pictures
{
public:
    // One star of the thumbnail grid's rating row at a pixel ratio; lit stars are filled with the accent colour.
    static QImage GridStar(bool lit, int ratio = 1);
    // Soft black shadow that fades out towards every edge; the window stretches it over its shadow band.
    static QImage WindowShadow();
    // A neutral slide sketch shown for packages that carry no thumbnail.
    static QImage NoThumbnail();
    // The application's icon (menus, taskbar, window) at size x size pixels:
    // a slide pictogram on a tile of the accent colour, with a star.
    static QImage AppIcon(int size);
};
