// Round-trips frames through the hand-written GIF encoder and Qt's own GIF reader.
#include "GifEncoder.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Only Noise depends on the seed, so with the other three patterns a case's two frames are
// identical.
enum class Pattern { Noise, Uniform, Stripes, Ramp };

// PaletteSize is both the palette length and the exclusive bound on every index MakeFrame writes.
struct RoundTripCase
{
    const char* Name;
    int Width;
    int Height;
    int PaletteSize;
    Pattern Fill;
};

// gtest finds this by argument-dependent lookup and prints a failing case as its Name.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Blue is 255 - i, so up to 256 entries all differ and a wrongly decoded index shows as a wrong
// colour; i = 2 gives (74, 195, 253).
QList<QRgb> DistinctPalette(int size)
{
    QList<QRgb> palette;
    for (int i = 0; i < size; ++i)
        palette.append(qRgb((i * 37) & 0xFF, (i * 91 + 13) & 0xFF, 255 - i));
    return palette;
}

QImage MakeFrame(const RoundTripCase& c, quint32 seed)
{
    QImage frame(c.Width, c.Height, QImage::Format_Indexed8);
    frame.setColorTable(DistinctPalette(c.PaletteSize));
    QRandomGenerator random(seed);
    for (int y = 0; y < c.Height; ++y) {
        uchar* line = frame.scanLine(y);
        for (int x = 0; x < c.Width; ++x) {
            switch (c.Fill) {
            case Pattern::Noise:
                // bounded(n) returns 0 to n - 1, which keeps every index inside the palette.
                line[x] = uchar(random.bounded(c.PaletteSize));
                break;
            case Pattern::Uniform:
                line[x] = uchar(c.PaletteSize - 1);
                break;
            case Pattern::Stripes:
                // Each index spans three columns and shifts by one per row; with 7 colours, x = 7
                // and y = 2 give (2 + 2) % 7 = 4.
                line[x] = uchar((x / 3 + y) % c.PaletteSize);
                break;
            case Pattern::Ramp:
                // In the Ramp case, with width 256 and 256 colours, every row runs 0 to 255.
                line[x] = uchar((x + y * c.Width) % c.PaletteSize);
                break;
            }
        }
    }
    return frame;
}

// Frames come back as ARGB32 so they compare as QRgb; a null image ends the loop, so a corrupt
// stream shows as fewer frames.
QList<QImage> DecodeAll(const QByteArray& gif, int* loopCount = nullptr, QList<int>* delays = nullptr)
{
    QBuffer buffer;
    buffer.setData(gif);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    QList<QImage> frames;
    while (reader.canRead()) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        // The reader learns a frame's delay while reading that frame.
        if (delays)
            delays->append(reader.nextImageDelay());
        frames.append(image.convertToFormat(QImage::Format_ARGB32));
    }
    if (loopCount)
        *loopCount = reader.loopCount();
    return frames;
}

class GifRoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

} // namespace

// Noise fills the code table several times over (restarts), a uniform frame exercises the code that refers
// to the entry being defined, and small palettes use the narrow initial code sizes.
TEST_P(GifRoundTrip, DecodesToTheSamePixels)
{
    const RoundTripCase& c = GetParam();
    // Key -1 here, where the transparency test passes 0 and expects index 0 to decode transparent.
    GifEncoder encoder(c.Width, c.Height, DistinctPalette(c.PaletteSize), -1);
    const QImage first = MakeFrame(c, 1);
    const QImage second = MakeFrame(c, 2);
    // Delays are hundredths of a second, as 8 read back as 80 ms shows in the next test, so 5 is
    // 50 ms.
    ASSERT_TRUE(encoder.AddFrame(first, 5));
    ASSERT_TRUE(encoder.AddFrame(second, 5));

    const QList<QImage> decoded = DecodeAll(encoder.Finish());
    ASSERT_EQ(decoded.size(), 2);
    const QImage* sources[] = {&first, &second};
    for (int f = 0; f < 2; ++f) {
        ASSERT_EQ(decoded[f].size(), QSize(c.Width, c.Height));
        // Converted the same way as the decoder output, so both sides give the palette colour with
        // alpha 255.
        const QImage expected = sources[f]->convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < c.Height; ++y) {
            for (int x = 0; x < c.Width; ++x)
                ASSERT_EQ(decoded[f].pixel(x, y), expected.pixel(x, y)) << "frame " << f << " at " << x << "," << y;
        }
    }
}

// Odd sizes such as 131 by 97 keep rows out of step with the palette, and SinglePixel is the
// smallest frame.
INSTANTIATE_TEST_SUITE_P(Frames, GifRoundTrip,
                         testing::Values(RoundTripCase{"Noise256", 131, 97, 256, Pattern::Noise},
                                         RoundTripCase{"Noise2", 200, 150, 2, Pattern::Noise},
                                         RoundTripCase{"Noise16", 64, 64, 16, Pattern::Noise},
                                         RoundTripCase{"Uniform", 300, 200, 4, Pattern::Uniform},
                                         RoundTripCase{"Stripes", 90, 70, 7, Pattern::Stripes},
                                         RoundTripCase{"Ramp", 256, 64, 256, Pattern::Ramp},
                                         RoundTripCase{"SinglePixel", 1, 1, 2, Pattern::Noise}),
                         [](const testing::TestParamInfo<RoundTripCase>& info) {
                             // Names must be unique and use only letters, digits and underscores.
                             return std::string(info.param.Name);
                         });

TEST(GifEncoder, MarksTheKeyTransparentLoopsForeverAndKeepsDelays)
{
    const QList<QRgb> palette{qRgb(255, 255, 255), qRgb(200, 0, 0)};
    GifEncoder encoder(4, 2, palette, 0);
    QImage frame(4, 2, QImage::Format_Indexed8);
    frame.setColorTable(palette);
    frame.fill(1);
    // Every pixel is red except (0, 0), which takes the transparent index.
    frame.setPixel(0, 0, 0);
    ASSERT_TRUE(encoder.AddFrame(frame, 8));
    frame.fill(0);
    ASSERT_TRUE(encoder.AddFrame(frame, 12));

    int loops = 0;
    QList<int> delays;
    const QList<QImage> decoded = DecodeAll(encoder.Finish(), &loops, &delays);
    ASSERT_EQ(decoded.size(), 2);
    // QImageReader reports -1 for an animation that loops forever.
    EXPECT_EQ(loops, -1);
    EXPECT_EQ(delays.value(0), 80);
    EXPECT_EQ(delays.value(1), 120);
    EXPECT_EQ(qAlpha(decoded[0].pixel(0, 0)), 0);
    EXPECT_EQ(decoded[0].pixel(1, 0), qRgb(200, 0, 0));
    // Disposal to background: the second, fully transparent frame must not keep the first one's pixels.
    EXPECT_EQ(qAlpha(decoded[1].pixel(1, 0)), 0);
}

TEST(GifEncoder, RefusesFramesItCannotEncode)
{
    const QList<QRgb> palette{qRgb(0, 0, 0), qRgb(255, 255, 255)};
    GifEncoder encoder(8, 8, palette, -1);
    QImage wrongSize(9, 8, QImage::Format_Indexed8);
    wrongSize.setColorTable(palette);
    wrongSize.fill(0);
    EXPECT_FALSE(encoder.AddFrame(wrongSize, 5));

    QImage trueColour(8, 8, QImage::Format_ARGB32);
    trueColour.fill(Qt::black);
    EXPECT_FALSE(encoder.AddFrame(trueColour, 5));

    // An index beyond the palette would decode to garbage; the encoder must not write it.
    QImage outOfPalette(8, 8, QImage::Format_Indexed8);
    // A 256-entry table makes index 200 valid to QImage, though the encoder's palette has two
    // entries.
    outOfPalette.setColorCount(256);
    outOfPalette.fill(200);
    EXPECT_FALSE(encoder.AddFrame(outOfPalette, 5));
}
