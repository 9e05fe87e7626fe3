// Loading pictures for the screen's pixel ratio: the sharper "@2x" copy beside a
// picture is chosen where the ratio asks for it and measures as the plain one.
#include "controls/ControlTestSupport.h"
#include "controls/NV_PictureCache.h"

#include "common/ProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// The plain file and the @2x file use different colours, so the pixel at 0,0 tells which file was
// loaded.
constexpr QRgb kPlainColor = 0xFF102030;
constexpr QRgb kSharpColor = 0xFF405060;

class PictureCacheTest : public testing::Test
{
protected:
    // Each test starts with no test folder and an empty cache, so an image cached in an earlier
    // case cannot be returned in place of this case's files.
    void SetUp() override
    {
        folder = ProgramFolder::Path() + QStringLiteral("/Res/RatioTest/");
        QDir(folder).removeRecursively();
        NV_PictureCache::Clear();
    }
    void TearDown() override
    {
        QDir(folder).removeRecursively();
        NV_PictureCache::Clear();
    }
    QString folder;
};

// name labels the case; loadedRatio is the pixel ratio, 1 or 2, that the loaded image is expected
// to carry.
struct RatioCase
{
    const char* name;
    const char* file;
    bool sharpCopy;
    qreal ratio;
    int loadedRatio;
};

class PictureRatioTest : public PictureCacheTest, public testing::WithParamInterface<RatioCase>
{
};

TEST_P(PictureRatioTest, TheCopyForTheRatioIsLoadedAtTheSizeOfThePlainOne)
{
    const RatioCase& c = GetParam();
    // The plain picture is 16 x 12, and the sharp copy is exactly twice that in each direction.
    const QString plain =
        WriteSolidPng(folder + QString::fromUtf8(c.file) + QStringLiteral(".png"), 16, 12, kPlainColor);
    if (c.sharpCopy)
        WriteSolidPng(folder + QString::fromUtf8(c.file) + QStringLiteral("@2x.png"), 32, 24, kSharpColor);
    const QImage image = NV_PictureCache::Load(plain, c.ratio);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.devicePixelRatio(), c.loadedRatio);
    // The pixel size is the logical size times the ratio, and LogicalSize divides it back to 16 x
    // 12 either way.
    EXPECT_EQ(image.size(), QSize(16, 12) * c.loadedRatio);
    EXPECT_EQ(NV_PictureCache::LogicalSize(image), QSize(16, 12));
    EXPECT_EQ(image.pixel(0, 0), c.loadedRatio == 2 ? kSharpColor : kPlainColor);
}

// Any ratio above 1, even 1.25, takes the @2x copy, and 3.0 gets nothing sharper than that; with
// no copy the plain file comes back at ratio 1. In Win.Close the @2x goes before .png, not after
// the first dot.
INSTANTIATE_TEST_SUITE_P(Ratios, PictureRatioTest,
                         testing::Values(RatioCase{"PlainScreen", "Star", true, 1.0, 1},
                                         RatioCase{"DoubleRatio", "Star", true, 2.0, 2},
                                         RatioCase{"FractionalScaling", "Star", true, 1.25, 2},
                                         RatioCase{"HigherRatioTakesTheSharpestThereIs", "Star", true, 3.0, 2},
                                         RatioCase{"NoSharpCopy", "Star", false, 2.0, 1},
                                         RatioCase{"DotsInTheName", "Win.Close", true, 2.0, 2}),
                         [](const testing::TestParamInfo<RatioCase>& info) { return std::string(info.param.name); });

// Load is asked for the plain name; with only the @2x file present it returns a null image.
TEST_F(PictureCacheTest, ASharpCopyWithoutThePlainPictureIsNotUsed)
{
    WriteSolidPng(folder + QStringLiteral("Lonely@2x.png"), 32, 32, kSharpColor);
    EXPECT_TRUE(NV_PictureCache::Load(folder + QStringLiteral("Lonely.png"), 2.0).isNull());
}

} // namespace
