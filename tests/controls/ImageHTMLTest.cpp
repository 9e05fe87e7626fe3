// Link image: the "http://" rule, GIF detection by exact extension, the section,
// and a click that hands the address to the desktop's URL handler.
#include "controls/ControlTestSupport.h"
#include "controls/NV_ImageHTML.h"

#include "common/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Receives what would go to the web browser.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    // Addresses in the order the desktop services passed them; the tests check the count before
    // reading the first one.
    QList<QUrl> Urls;

public slots:
    // Must stay a slot of a Q_OBJECT class, because QDesktopServices::setUrlHandler names it by
    // the string "Handle" and invokes it by that name, which needs the moc output included at the
    // end of this file.
    void Handle(const QUrl& url) { Urls.append(url); }
};

// One row of the address table: the text as written in the look file, and the address LinkAddress
// is expected to return for it.
struct LinkCase
{
    const char* configured;
    const char* opened;
};

class LinkAddressTest : public testing::TestWithParam<LinkCase>
{
};

TEST_P(LinkAddressTest, HttpIsPutInFrontUnlessPresentOrAnotherSchemeLeads)
{
    EXPECT_EQ(LinkAddress(QString::fromUtf8(GetParam().configured)), QString::fromUtf8(GetParam().opened));
}

INSTANTIATE_TEST_SUITE_P(Cases, LinkAddressTest,
                         testing::Values(LinkCase{"example.org/slidora", "http://example.org/slidora"},
                                         LinkCase{"http://example.org", "http://example.org"},
                                         LinkCase{"go.example.org/?to=http://x", "go.example.org/?to=http://x"},
                                         LinkCase{"https://example.org", "https://example.org"},
                                         LinkCase{"HTTPS://example.org/a", "HTTPS://example.org/a"},
                                         LinkCase{"ftp://example.org", "ftp://example.org"},
                                         LinkCase{"file:///usr/share/doc", "file:///usr/share/doc"},
                                         LinkCase{"mailto:team@example.org", "mailto:team@example.org"},
                                         LinkCase{"example.org:8080/help", "http://example.org:8080/help"},
                                         LinkCase{"localhost:8080", "http://localhost:8080"},
                                         LinkCase{"www.example.org/?to=https://x",
                                                  "http://www.example.org/?to=https://x"}));

// The smallest animated-GIF container Qt reads: one 1 x 1 frame.
QByteArray TinyGif()
{
    static const unsigned char bytes[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                          0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xF9, 0x04,
                                          0x00, 0x00, 0x00, 0x00, 0x00, 0x2C, 0x00, 0x00, 0x00, 0x00, 0x01,
                                          0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3B};
    // The cast lets QByteArray take the unsigned table, and sizeof gives the whole table's byte
    // count because bytes is an array, not a pointer; QByteArray copies the data.
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Writes a look file with one section and returns its path; url and image fill the two attributes
// in that order, and an empty QString leaves an attribute present but empty.
QString LookWith(const QString& url, const QString& image)
{
    return WriteLookFile(QStringLiteral("<r><imagehtml url='%1' IMAGE='%2'/></r>").arg(url, image));
}

// The picture goes under the program folder's Res directory, where the bare name busy.gif from the
// look file is looked up; mkpath comes first because that folder need not exist in a test run.
TEST(ImageHTMLTest, GifPictureIsAnimated)
{
    QDir().mkpath(ProgramFolder::Path() + QStringLiteral("/Res"));
    QFile gif(ProgramFolder::Path() + QStringLiteral("/Res/busy.gif"));
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write(TinyGif());
    gif.close();
    TNV_ImageHTML link;
    ASSERT_TRUE(link.LoadFromXML(LookWith(QString(), QStringLiteral("busy.gif"))));
    EXPECT_TRUE(link.IsImageGif());
    ASSERT_NE(link.Animation(), nullptr);
    EXPECT_TRUE(link.Animation()->isValid());
    // Loading alone starts the animation; the test never calls start.
    EXPECT_EQ(link.Animation()->state(), QMovie::Running);
}

// The extension match is case-sensitive: a file ending in .GIF, here holding PNG data, takes the
// still-picture path, gets no QMovie and shows at its own 12 x 12 size.
TEST(ImageHTMLTest, UpperCaseGifExtensionLoadsAsAPlainPicture)
{
    WriteSolidPng(ProgramFolder::Path() + QStringLiteral("/Res/busy.GIF"), 12, 12, 0xFF336699);
    TNV_ImageHTML link;
    ASSERT_TRUE(link.LoadFromXML(LookWith(QString(), QStringLiteral("busy.GIF"))));
    EXPECT_FALSE(link.IsImageGif());
    EXPECT_EQ(link.Animation(), nullptr);
    EXPECT_EQ(link.pixmap().size(), QSize(12, 12));
}

// LoadFromXML fails for an unreadable file and for one without the section, but a missing picture
// still counts as loaded: the file name is dropped, and Url() reports the address as configured,
// with no prefix added.
TEST(ImageHTMLTest, MissingPictureOrSection)
{
    TNV_ImageHTML link;
    EXPECT_FALSE(link.LoadFromXML(QStringLiteral("/nonexistent/config.xml")));
    EXPECT_FALSE(link.LoadFromXML(WriteLookFile(QStringLiteral("<r><ImageGrid/></r>"))));
    ASSERT_TRUE(link.LoadFromXML(LookWith(QStringLiteral("a.example"), QStringLiteral("none.png"))));
    EXPECT_TRUE(link.ImageFileName().isEmpty());
    EXPECT_EQ(link.Url(), QStringLiteral("a.example"));
}

TEST(ImageHTMLTest, ClickOpensTheAddressOnlyWhenOneIsSet)
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &catcher, "Handle");
    TNV_ImageHTML link;
    link.resize(40, 40);
    ASSERT_TRUE(link.LoadFromXML(LookWith(QString(), QString())));
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_TRUE(catcher.Urls.isEmpty());
    ASSERT_TRUE(link.LoadFromXML(LookWith(QStringLiteral("example.org/slidora"), QString())));
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    // Removed before the assertions, because a failing ASSERT returns at once and would leave the
    // desktop services pointing at the catcher after it is destroyed.
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    ASSERT_EQ(catcher.Urls.size(), 1);
    EXPECT_EQ(catcher.Urls.first(), QUrl(QStringLiteral("http://example.org/slidora")));
}

// Both schemes get a catcher, so the test can see that an https address is neither prefixed nor
// sent to the http handler.
TEST(ImageHTMLTest, ASecureAddressOpensAsItIsConfigured)
{
    UrlCatcher secure;
    UrlCatcher plain;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &secure, "Handle");
    QDesktopServices::setUrlHandler(QStringLiteral("http"), &plain, "Handle");
    TNV_ImageHTML link;
    link.resize(40, 40);
    ASSERT_TRUE(link.LoadFromXML(LookWith(QStringLiteral("https://example.org/help?q=1"), QString())));
    QTest::mouseClick(&link, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    EXPECT_TRUE(plain.Urls.isEmpty());
    ASSERT_EQ(secure.Urls.size(), 1);
    EXPECT_EQ(secure.Urls.first(), QUrl(QStringLiteral("https://example.org/help?q=1")));
}

} // namespace

#include "ImageHTMLTest.moc"
