// GifEncoder: writes an animated GIF89a (LZW, one global palette, looping, transparent key) from indexed frames.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRgb>

class GifEncoder
{
public:
    // All frames share the palette given here (at most 256 entries); transparentIndex < 0 means none.
    GifEncoder(int width, int height, const QList<QRgb>& palette, int transparentIndex);

    // Appends one frame; the image must be Format_Indexed8 of the encoder's size. Delay is in 1/100 s.
    bool AddFrame(const QImage& indexed, int delayCentiseconds);

    // The whole file: header, palette, loop extension, frames and trailer. Loop count 0 repeats forever.
    QByteArray Finish(int loopCount = 0) const;

    // Compresses one frame's pixel indexes into the GIF LZW code stream (without sub-block framing).
    static QByteArray CompressLzw(const QByteArray& pixels, int minCodeSize);

private:
    int FWidth;
    int FHeight;
    QList<QRgb> FPalette;
    int FTransparentIndex;
    QByteArray FFrames;
};
