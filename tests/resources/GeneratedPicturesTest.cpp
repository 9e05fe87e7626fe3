// Checks the pictures the build draws into the program's Res folder: present, readable, sized for their windows.
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMovie>
#include <gtest/gtest.h>

namespace {

// Holds a button key and the side length, in pixels, of its square pictures.
struct ButtonCase
{
    const char* Key;
    int Size;
};

// Sizes as the windows place the buttons: title bar 16, toolbar 20, category column 30, star dialog 50.
const ButtonCase Buttons[] = {
    {"WinClose", 16},    {"WinRestore", 16},   {"WinMinimize", 16}, {"WinMaximize", 16}, {"WinReSize", 16},
    {"PPTBiaoQian", 20}, {"PPTOpen", 20},      {"PPTExport", 20},   {"PPTFenLei", 20},   {"PPTClear", 20},
    {"PPTRefresh", 20},  {"Level1_1", 30},     {"Level1_2", 30},    {"Level1_3", 30},    {"Level1_4", 30},
    {"Level1_5", 30},    {"Level1_Other", 30}, {"WinAdd", 30},      {"WinAbout", 30},    {"WinHelp", 30},
    {"XingLevel", 50},
};

// Prints the key so that parameterised test output names the button.
void PrintTo(const ButtonCase& c, std::ostream* os)
{
    *os << c.Key;
}

// Lists the four pictures every button key must have, each named Key_State.png.
const char* const States[] = {"Normal", "Enter", "Down", "Disabled"};

// Resolves a path under the Res folder beside the built program.
QString ResPath(const QString& relative)
{
    return QDir(BuildBinDir()).filePath(QStringLiteral("Res/") + relative);
}

// Returns a null image unless the reader detects the expected format, so wrong contents under a
// .png name fail. The result is converted to ARGB32 so that pixel reads and comparisons all use
// one format.
QImage Load(const QString& relative, const char* format)
{
    QImageReader reader(ResPath(relative));
    if (QString::fromLatin1(reader.format()) != QLatin1String(format))
        return {};
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// Counts the pixels whose alpha exceeds 128, meaning more than half opaque.
int OpaquePixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
    }
    return count;
}

class ButtonImages : public testing::TestWithParam<ButtonCase>
{
};

} // namespace

// Each state must exist, decode as PNG, measure Size by Size, and have at least Size/2 opaque
// pixels, which is 8 for a title-bar button and 25 for the star dialog. All six pairs among the
// four states must then differ.
TEST_P(ButtonImages, EveryStateIsADistinctVisiblePngOfTheButtonsSize)
{
    const ButtonCase& c = GetParam();
    QList<QImage> looks;
    for (const char* state : States) {
        const QString name = QStringLiteral("Buttons/%1_%2.png").arg(QLatin1String(c.Key), QLatin1String(state));
        ASSERT_TRUE(QFileInfo::exists(ResPath(name))) << name.toStdString();
        const QImage image = Load(name, "png");
        ASSERT_FALSE(image.isNull()) << name.toStdString();
        EXPECT_EQ(image.size(), QSize(c.Size, c.Size)) << name.toStdString();
        EXPECT_GE(OpaquePixels(image), c.Size / 2) << name.toStdString() << " draws next to nothing";
        looks.append(image);
    }
    // Hover, press and disabled must each be seen as such: no two states may share one picture.
    for (int a = 0; a < looks.size(); ++a) {
        for (int b = a + 1; b < looks.size(); ++b)
            EXPECT_NE(looks[a], looks[b]) << c.Key << ": " << States[a] << " looks like " << States[b];
    }
}

// How far apart two pictures of one size are, as the mean difference of their alpha (0-255).
double MeanAlphaDifference(const QImage& a, const QImage& b)
{
    // Assumes a and b have the same size, since the caller scales first. The sum of absolute alpha
    // differences is divided by the pixel count.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qAlpha(a.pixel(x, y)) - qAlpha(b.pixel(x, y)));
    }
    return sum / (a.width() * a.height());
}

// The copy for screens of pixel ratio 2 beside a picture: twice the pixels, the same look.
void ExpectSharpCopy(const QString& plainName, const QString& sharpName, int size)
{
    const QImage plain = Load(plainName, "png");
    ASSERT_TRUE(QFileInfo::exists(ResPath(sharpName))) << sharpName.toStdString();
    const QImage sharp = Load(sharpName, "png");
    ASSERT_FALSE(sharp.isNull()) << sharpName.toStdString();
    EXPECT_EQ(sharp.size(), QSize(2 * size, 2 * size)) << sharpName.toStdString();
    // Default scaling samples pixels, so a sharp copy made by doubling each plain pixel would
    // sample back to exactly the plain picture. Equality here therefore means the copy adds no
    // detail.
    EXPECT_NE(sharp.scaled(plain.size()), plain) << sharpName.toStdString() << " is the plain picture blown up";
    // Reduced smoothly to the plain size, the copy must stay within a mean alpha difference of 32
    // out of 255.
    const QImage reduced = sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanAlphaDifference(reduced, plain), 32)
        << sharpName.toStdString() << " does not look like the plain one";
}

TEST_P(ButtonImages, EveryStateHasATwiceAsSharpCopy)
{
    const ButtonCase& c = GetParam();
    for (const char* state : States) {
        const QString name = QStringLiteral("Buttons/%1_%2").arg(QLatin1String(c.Key), QLatin1String(state));
        // Each state's sharp copy has the same name with @2x before .png, at twice the button's
        // size.
        ExpectSharpCopy(name + QStringLiteral(".png"), name + QStringLiteral("@2x.png"), c.Size);
    }
}

// Creates one test instance per button key, named after the key.
INSTANTIATE_TEST_SUITE_P(AllKeys, ButtonImages, testing::ValuesIn(Buttons),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.Key); });

TEST(GeneratedPictures, ButtonsOfOneKindDoNotShareAGlyph)
{
    // Only buttons of equal size are compared, using their Normal pictures. The five 16-pixel
    // title-bar keys alone give ten pairs.
    for (size_t a = 0; a < std::size(Buttons); ++a) {
        for (size_t b = a + 1; b < std::size(Buttons); ++b) {
            if (Buttons[a].Size != Buttons[b].Size)
                continue;
            const QString first = QStringLiteral("Buttons/%1_Normal.png").arg(QLatin1String(Buttons[a].Key));
            const QString second = QStringLiteral("Buttons/%1_Normal.png").arg(QLatin1String(Buttons[b].Key));
            EXPECT_NE(Load(first, "png"), Load(second, "png")) << Buttons[a].Key << " and " << Buttons[b].Key;
        }
    }
}

TEST(GeneratedPictures, GridStarsAreAFilledAndAnEmptyStarOfOneSize)
{
    const QImage lit = Load(QStringLiteral("Grid/XingSelected.png"), "png");
    const QImage unlit = Load(QStringLiteral("Grid/Xing.png"), "png");
    ASSERT_FALSE(lit.isNull());
    ASSERT_FALSE(unlit.isNull());
    // The grid lays out its star row from the empty star's size and draws both: they must agree.
    EXPECT_EQ(lit.size(), QSize(16, 16));
    EXPECT_EQ(unlit.size(), lit.size());
    // Picks the pixel one row below the exact middle, (8, 9) for 16 by 16. The filled star must be
    // fully opaque there, and the empty star's interior must be nearly clear.
    const QPoint centre(lit.width() / 2, lit.height() / 2 + 1);
    EXPECT_EQ(qAlpha(lit.pixel(centre)), 255);
    EXPECT_LT(qAlpha(unlit.pixel(centre)), 64);
    // The filled star must cover more pixels, while the empty star still draws more than ten
    // opaque ones.
    EXPECT_GT(OpaquePixels(lit), OpaquePixels(unlit));
    EXPECT_GT(OpaquePixels(unlit), 10);
}

TEST(GeneratedPictures, GridStarsHaveTwiceAsSharpCopies)
{
    ExpectSharpCopy(QStringLiteral("Grid/XingSelected.png"), QStringLiteral("Grid/XingSelected@2x.png"), 16);
    ExpectSharpCopy(QStringLiteral("Grid/Xing.png"), QStringLiteral("Grid/Xing@2x.png"), 16);
}

TEST(GeneratedPictures, WindowShadowIsSolidInsideAndFadesOutTowardsEveryEdge)
{
    const QImage shadow = Load(QStringLiteral("WinShadow.png"), "png");
    ASSERT_FALSE(shadow.isNull());
    ASSERT_GE(shadow.width(), 64);
    ASSERT_GE(shadow.height(), 64);
    const int w = shadow.width();
    const int h = shadow.height();
    // The middle must be pure opaque black, and each corner nearly transparent, with alpha below
    // 8.
    EXPECT_EQ(shadow.pixel(w / 2, h / 2), qRgba(0, 0, 0, 255));
    for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        EXPECT_LT(qAlpha(shadow.pixel(corner)), 8);
    // The window shows only the outer band beyond its right and bottom edges: it must fall off smoothly there.
    int previous = 256;
    // Across the last 16 columns of the middle row, alpha must never rise. previous starts at 256,
    // so the first pixel always passes.
    for (int x = w - 16; x < w; ++x) {
        const int alpha = qAlpha(shadow.pixel(x, h / 2));
        EXPECT_LE(alpha, previous) << "at x " << x;
        previous = alpha;
    }
    // Applies the same falloff check down the last 16 rows of the middle column.
    previous = 256;
    for (int y = h - 16; y < h; ++y) {
        const int alpha = qAlpha(shadow.pixel(w / 2, y));
        EXPECT_LE(alpha, previous) << "at y " << y;
        previous = alpha;
    }
    // Six pixels from the right edge the shadow must be partly transparent, neither gone nor
    // solid.
    EXPECT_GT(qAlpha(shadow.pixel(w - 6, h / 2)), 0);
    EXPECT_LT(qAlpha(shadow.pixel(w - 6, h / 2)), 255);
}

TEST(GeneratedPictures, DefaultThumbnailIsAFourByThreeJpeg)
{
    QImageReader reader(ResPath(QStringLiteral("NoThumb.jpg")));
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage thumb = reader.read();
    ASSERT_FALSE(thumb.isNull());
    // 256 by 192 is four by three, and the picture must have no alpha channel.
    EXPECT_EQ(thumb.size(), QSize(256, 192));
    EXPECT_FALSE(thumb.hasAlphaChannel());
}

TEST(GeneratedPictures, BusyIndicatorIsALoopingTransparentAnimation)
{
    const QString path = ResPath(QStringLiteral("busy.gif"));
    QMovie movie(path);
    // isValid and frameCount confirm the file is an animation before any frames are read.
    ASSERT_TRUE(movie.isValid());
    ASSERT_GT(movie.frameCount(), 1);

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("gif"));
    // For QImageReader, a loop count of -1 means the animation repeats forever.
    EXPECT_EQ(reader.loopCount(), -1) << "the indicator must run for as long as the work does";
    EXPECT_GT(reader.nextImageDelay(), 0);

    QList<QImage> frames;
    // Each frame is reached with jumpToFrame and converted to ARGB32 for pixel reads and
    // comparison.
    for (int i = 0; i < movie.frameCount(); ++i) {
        ASSERT_TRUE(movie.jumpToFrame(i));
        frames.append(movie.currentImage().convertToFormat(QImage::Format_ARGB32));
    }
    const QImage& first = frames.first();
    EXPECT_EQ(first.size(), QSize(48, 48));
    // The top-left corner must be fully transparent, and more than 50 pixels of the first frame
    // must be opaque.
    EXPECT_EQ(qAlpha(first.pixel(0, 0)), 0) << "the corners must show the dialog behind the indicator";
    EXPECT_GT(OpaquePixels(first), 50);
    // Each frame must differ from the one before it.
    for (int i = 1; i < frames.size(); ++i)
        EXPECT_NE(frames[i], frames[i - 1]) << "frame " << i << " repeats the one before";
}
