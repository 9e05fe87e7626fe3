// GifEncoder: the GIF89a container and a plain LZW compressor, written by hand because Qt reads GIF but cannot write
// it.
#include "GifEncoder.h"

#include <unordered_map>

namespace {

constexpr int MaxCodeBits = 12;
constexpr int TableLimit = 1 << MaxCodeBits;

// Writes a 16-bit value low byte first, as every GIF size and delay field expects; for example 48
// becomes the bytes 0x30 then 0x00.
void PutWord(QByteArray& out, int value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Codes are packed least significant bit first, as the GIF format requires.
class BitWriter
{
public:
    // Each code is ORed in above the FCount bits still pending, and every whole byte is then
    // flushed. Fewer than 8 bits are ever left waiting, so a code of at most 12 bits always fits
    // in the 32-bit accumulator.
    void Put(int code, int bits)
    {
        FAccumulator |= quint32(code) << FCount;
        FCount += bits;
        while (FCount >= 8) {
            FBytes.append(char(FAccumulator & 0xFF));
            FAccumulator >>= 8;
            FCount -= 8;
        }
    }
    // Flushes any last partial byte, padded with zero bits, and leaves the writer empty.
    QByteArray Take()
    {
        if (FCount > 0)
            FBytes.append(char(FAccumulator & 0xFF));
        FAccumulator = 0;
        FCount = 0;
        return std::move(FBytes);
    }

private:
    quint32 FAccumulator = 0;
    int FCount = 0;
    QByteArray FBytes;
};

// Splits data into length-prefixed blocks of at most 255 bytes and ends them with a zero-length
// block; 600 bytes give blocks of 255, 255 and 90, then 0, and empty data gives only the 0.
void AppendSubBlocks(QByteArray& out, const QByteArray& data)
{
    for (qsizetype pos = 0; pos < data.size(); pos += 255) {
        const qsizetype len = qMin<qsizetype>(255, data.size() - pos);
        out.append(char(len));
        out.append(data.constData() + pos, len);
    }
    out.append(char(0));
}

// Gives the smallest bit count of at least 1 whose power of two covers the entries: 1 entry gives
// 1, 3 give 2, and 256 give 8.
int PaletteBits(qsizetype entries)
{
    int bits = 1;
    while ((qsizetype(1) << bits) < entries)
        ++bits;
    return bits;
}

} // namespace

// The palette is cut to 256 entries, and an empty one gets a single black entry, so the colour
// table and PaletteBits always have something to work on.
GifEncoder::GifEncoder(int width, int height, const QList<QRgb>& palette, int transparentIndex)
    : FWidth(width), FHeight(height), FPalette(palette.mid(0, 256)), FTransparentIndex(transparentIndex)
{
    if (FPalette.isEmpty())
        FPalette.append(qRgb(0, 0, 0));
}

// Each table key packs a prefix code (below 4096) above the next pixel byte, so one integer
// identifies "string plus one pixel".
QByteArray GifEncoder::CompressLzw(const QByteArray& pixels, int minCodeSize)
{
    const int clearCode = 1 << minCodeSize;
    const int endCode = clearCode + 1;
    BitWriter writer;
    std::unordered_map<quint32, int> table;
    // The clear and end codes take 2^minCodeSize and the value after it, so the first codes need
    // one bit more than the pixel indexes.
    int codeBits = minCodeSize + 1;
    int nextCode = endCode + 1;

    writer.Put(clearCode, codeBits);
    if (pixels.isEmpty()) {
        writer.Put(endCode, codeBits);
        return writer.Take();
    }
    // The decoder adds each entry one code later than we do, so the width grows once the code *after* the
    // one that filled the current width has been written: hence the test on nextCode before adding.
    auto output = [&](int code) {
        writer.Put(code, codeBits);
        if (nextCode >= (1 << codeBits) && codeBits < MaxCodeBits)
            ++codeBits;
    };
    // current is the code of the longest string matched so far; a single pixel's code is its own
    // value.
    int current = quint8(pixels[0]);
    for (qsizetype i = 1; i < pixels.size(); ++i) {
        const int pixel = quint8(pixels[i]);
        const quint32 key = (quint32(current) << 8) | quint32(pixel);
        const auto found = table.find(key);
        if (found != table.end()) {
            current = found->second;
            continue;
        }
        output(current);
        // Before the table passes the 12-bit limit, a clear code goes out at the current width and
        // the width and numbering start over.
        if (nextCode < TableLimit - 1) {
            table.emplace(key, nextCode++);
        } else {
            // A full table is restarted rather than frozen: simpler and every decoder handles it.
            writer.Put(clearCode, codeBits);
            table.clear();
            codeBits = minCodeSize + 1;
            nextCode = endCode + 1;
        }
        // The pixel that broke the match starts the next string.
        current = pixel;
    }
    // The string still pending at the end must be written before the end code.
    output(current);
    writer.Put(endCode, codeBits);
    return writer.Take();
}

bool GifEncoder::AddFrame(const QImage& indexed, int delayCentiseconds)
{
    if (indexed.format() != QImage::Format_Indexed8 || indexed.width() != FWidth || indexed.height() != FHeight)
        return false;
    const int paletteBits = PaletteBits(FPalette.size());
    const int paletteLimit = 1 << paletteBits;
    QByteArray pixels;
    pixels.reserve(qsizetype(FWidth) * FHeight);
    for (int y = 0; y < FHeight; ++y) {
        const uchar* line = indexed.constScanLine(y);
        for (int x = 0; x < FWidth; ++x) {
            // An index beyond the padded colour table is rejected; with a 3-entry palette the
            // limit is 4.
            if (line[x] >= paletteLimit)
                return false;
            pixels.append(char(line[x]));
        }
    }

    // Graphic control: restore to background between frames so transparent pixels never show the last frame.
    const bool transparent = FTransparentIndex >= 0 && FTransparentIndex < FPalette.size();
    // Graphic control extension: introducer 0x21, label 0xF9 and a 4-byte block.
    FFrames.append("\x21\xF9\x04", 3);
    // Disposal method 2 goes in bits 2 to 4, and bit 0 flags that the transparent index is used.
    FFrames.append(char((2 << 2) | (transparent ? 1 : 0)));
    PutWord(FFrames, qBound(0, delayCentiseconds, 0xFFFF));
    FFrames.append(char(transparent ? FTransparentIndex : 0));
    FFrames.append(char(0));

    // Image descriptor at origin 0,0 covering the whole screen; the packed byte 0 means no local
    // colour table and no interlacing.
    FFrames.append(char(0x2C));
    PutWord(FFrames, 0);
    PutWord(FFrames, 0);
    PutWord(FFrames, FWidth);
    PutWord(FFrames, FHeight);
    FFrames.append(char(0));

    // GIF needs a minimum code size of at least 2, so a 2-colour palette (1 bit) still codes with
    // 2.
    const int minCodeSize = qMax(2, paletteBits);
    FFrames.append(char(minCodeSize));
    AppendSubBlocks(FFrames, CompressLzw(pixels, minCodeSize));
    return true;
}

QByteArray GifEncoder::Finish(int loopCount) const
{
    const int paletteBits = PaletteBits(FPalette.size());
    QByteArray out("GIF89a");
    PutWord(out, FWidth);
    PutWord(out, FHeight);
    // Sets the global-table flag, and colour resolution and table size both as paletteBits - 1;
    // 256 entries give 0xF7.
    out.append(char(0x80 | ((paletteBits - 1) << 4) | (paletteBits - 1)));
    out.append(char(FTransparentIndex >= 0 ? FTransparentIndex : 0));
    out.append(char(0));
    // The table must hold exactly 2^paletteBits colours, so a short palette is padded with black.
    for (int i = 0; i < (1 << paletteBits); ++i) {
        const QRgb colour = i < FPalette.size() ? FPalette[i] : qRgb(0, 0, 0);
        out.append(char(qRed(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qBlue(colour)));
    }
    // NETSCAPE2.0 application extension: an 11-byte identifier, then a 3-byte sub-block with id 1
    // that carries the loop count.
    out.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01", 16);
    PutWord(out, qBound(0, loopCount, 0xFFFF));
    out.append(char(0));
    out.append(FFrames);
    // The trailer byte closes the file after the frames.
    out.append(char(0x3B));
    return out;
}
