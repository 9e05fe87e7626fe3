// Core parts as other writers lay them out: the default namespace, generated
// prefixes (ns0:), upper-case prefixes, a property given twice, parts left
// without declarations. Reading finds the five properties by namespace; a
// write leaves a namespace-well-formed part that this reader and an
// independent namespace-aware one both read back as written, or refuses.
#include "package/NV_FileInfo_PPTX.h"

#include "support/NamespacedCoreReader.h"
#include "support/PackageBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Namespace URIs with their quotes, so each can be concatenated straight after xmlns= or
// xmlns:prefix= in a part.
const QByteArray Cp = "\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\"";
const QByteArray Dc = "\"http://purl.org/dc/elements/1.1/\"";
const QByteArray Terms = "\"http://purl.org/dc/terms/\"";
const QByteArray Xsi = "\"http://www.w3.org/2001/XMLSchema-instance\"";

// Texts in the order subject, keywords, category, description, creator; after a write the part
// must hold exactly these.
const TFileInfoArray NewTexts = {QStringLiteral("ZT01-商务"), QStringLiteral("BJ1-蓝色;XJ-三级"),
                                 QStringLiteral("LB1-PPT主题模板"), QStringLiteral("new description"),
                                 QStringLiteral("new creator")};

// Prepends the XML declaration, ending in CRLF, to a part body.
QByteArray Part(const QByteArray& body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + body;
}

// Always the same file name, so each test relies on its own TempDir, which the fixtures hold;
// besides the given core part only the minimal package and a thumbnail go in.
QString Save(const TempDir& dir, const QByteArray& core)
{
    const QString file = dir.file(QStringLiteral("deck.pptx"));
    EXPECT_TRUE(
        PackageBuilder::Minimal().AddEntry(QStringLiteral("docProps/core.xml"), core).AddThumbnail().Save(file));
    return file;
}

// False if the package does not open, otherwise the result of WriteFileInfo, which the refusal
// tests expect to be false.
bool Write(const QString& file, const TFileInfoArray& texts)
{
    TNV_FileInfo_PPTX writer;
    if (!writer.Open(file)) {
        return false;
    }
    for (int index = 0; index < 5; ++index) {
        writer.SetFileInfoItems(index, texts[static_cast<size_t>(index)]);
    }
    return writer.WriteFileInfo(false);
}

struct Layout
{
    const char* name;
    // The complete core part, declaration included.
    QByteArray core;
    TFileInfoArray read; // what reading finds in it
    bool wellFormed;     // whether a namespace-aware reader accepts it as it is
};

void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

class CoreLayoutTest : public testing::TestWithParam<Layout>
{
protected:
    TempDir dir;
};

// Reads through SetFileName and ReadFileInfo rather than Open. An independent namespace-aware
// reader must agree on well-formedness and, where the part is well-formed, find the same five
// texts.
TEST_P(CoreLayoutTest, ReadsThePropertiesByNamespace)
{
    const Layout& layout = GetParam();
    TNV_FileInfo_PPTX reader;
    reader.SetFileName(Save(dir, layout.core));
    EXPECT_TRUE(reader.ReadFileInfo());
    EXPECT_EQ(reader.FileInfo(), layout.read);
    // The thumbnail is found whatever the layout of the core part.
    EXPECT_FALSE(reader.ThumbImage().isEmpty());
    const NamespacedCore independent = ReadNamespacedCore(layout.core);
    ASSERT_EQ(independent.wellFormed, layout.wellFormed) << independent.error.toStdString();
    if (layout.wellFormed) {
        EXPECT_TRUE(independent.isCoreProperties);
        EXPECT_EQ(independent.texts, layout.read);
    }
}

TEST_P(CoreLayoutTest, WritesANamespaceWellFormedPartThatReadsBackAsWritten)
{
    const QString file = Save(dir, GetParam().core);
    ASSERT_TRUE(Write(file, NewTexts));
    // The core part is taken from the written package and checked: well-formed, still a
    // core-properties root, the new texts, each property exactly once, and the Kept element of the
    // original untouched.
    const QByteArray written = CorePartOf(file);
    const NamespacedCore independent = ReadNamespacedCore(written);
    ASSERT_TRUE(independent.wellFormed) << independent.error.toStdString() << "\n" << written.constData();
    EXPECT_TRUE(independent.isCoreProperties) << written.constData();
    EXPECT_EQ(independent.texts, NewTexts) << written.constData();
    EXPECT_EQ(independent.counts, (std::array<int, 5>{1, 1, 1, 1, 1})) << written.constData();
    EXPECT_TRUE(written.contains(">Kept<")) << "the rest of the part stays: " << written.constData();

    // The call must succeed; Python's texts are compared only when it actually ran.
    std::array<QString, 5> python;
    bool ran = false;
    QString message;
    EXPECT_TRUE(PythonCoreTexts(file, python, ran, message)) << message.toStdString();
    if (ran) {
        EXPECT_EQ(python, NewTexts);
    }

    TNV_FileInfo_PPTX reader;
    ASSERT_TRUE(reader.Open(file));
    EXPECT_EQ(reader.FileInfo(), NewTexts);
    // A second write finds what the first one wrote and changes it in place.
    TFileInfoArray again = NewTexts;
    // Only the category changes, and after the second write each property is still there once, so
    // the write found its own elements instead of appending new ones.
    again[2] = QStringLiteral("LB2-again");
    ASSERT_TRUE(Write(file, again));
    EXPECT_EQ(ReadNamespacedCore(CorePartOf(file)).texts, again);
    EXPECT_EQ(ReadNamespacedCore(CorePartOf(file)).counts, (std::array<int, 5>{1, 1, 1, 1, 1}));
}

// Expected readings show the rules: a property counts by namespace, not prefix, so a dc prefix
// bound to another URI yields no subject, while d bound to Dublin Core counts as dc; of a property
// given twice the first wins (s1, first). Where prefixes are undeclared, reading still takes cp,
// dc and upper-case forms such as DC:Subject and CP:KEYWORDS, again the first of each; those two
// layouts are not well-formed, yet the write must still produce a well-formed part.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CoreLayoutTest,
    testing::Values(
        Layout{"DefaultNamespace",
               Part("<coreProperties xmlns=" + Cp + " xmlns:dc=" + Dc + " xmlns:dcterms=" + Terms +
                    " xmlns:xsi=" + Xsi +
                    "><dc:title>Kept</dc:title><dc:subject>s</dc:subject><keywords>k</keywords>"
                    "<dc:creator>c</dc:creator><dcterms:created xsi:type=\"dcterms:W3CDTF\">2024-01-02T03:04:05Z"
                    "</dcterms:created></coreProperties>"),
               {"s", "k", "", "", "c"},
               true},
        Layout{"DefaultNamespaceWithoutDublinCore",
               Part("<coreProperties xmlns=" + Cp +
                    "><lastModifiedBy>Kept</lastModifiedBy><category>g</category>"
                    "</coreProperties>"),
               {"", "", "g", "", ""},
               true},
        Layout{"GeneratedPrefixes",
               Part("<ns0:coreProperties xmlns:ns0=" + Cp + " xmlns:ns1=" + Dc + " xmlns:ns2=" + Terms +
                    "><ns1:title>Kept</ns1:title><ns1:subject>s</ns1:subject><ns0:keywords>k</ns0:keywords>"
                    "<ns0:category>g</ns0:category><ns2:modified>2024</ns2:modified></ns0:coreProperties>"),
               {"s", "k", "g", "", ""},
               true},
        Layout{"GeneratedPrefixWithoutDublinCore",
               Part("<ns0:coreProperties xmlns:ns0=" + Cp +
                    "><ns0:category>g</ns0:category><ns0:lastModifiedBy>Kept</ns0:lastModifiedBy>"
                    "</ns0:coreProperties>"),
               {"", "", "g", "", ""},
               true},
        Layout{"UpperCasePrefixes",
               Part("<CP:coreProperties xmlns:CP=" + Cp + " xmlns:DC=" + Dc +
                    "><DC:title>Kept</DC:title><DC:subject>s</DC:subject><CP:keywords>k</CP:keywords>"
                    "<DC:description>d</DC:description></CP:coreProperties>"),
               {"s", "k", "", "d", ""},
               true},
        Layout{"DcPrefixBoundElsewhere",
               Part("<coreProperties xmlns=" + Cp +
                    " xmlns:dc=\"urn:example:other\"><dc:subject>Kept</dc:subject><keywords>k</keywords>"
                    "</coreProperties>"),
               {"", "k", "", "", ""},
               true},
        Layout{"PropertyGivenTwice",
               Part("<cp:coreProperties xmlns:cp=" + Cp + " xmlns:dc=" + Dc + " xmlns:d=" + Dc +
                    "><cp:keywords>first</cp:keywords><d:subject>s1</d:subject><dc:title>Kept</dc:title>"
                    "<dc:subject>s2</dc:subject><cp:keywords>second</cp:keywords></cp:coreProperties>"),
               {"s1", "first", "", "", ""},
               true},
        // What an earlier version of this program made of a default-namespace
        // part: its own elements appended under prefixes declared nowhere.
        Layout{"UndeclaredStandardPrefixes",
               Part("<coreProperties xmlns=" + Cp + " xmlns:dc=" + Dc +
                    "><dc:title>Kept</dc:title><keywords>k</keywords><cp:keywords>k2</cp:keywords>"
                    "<cp:category>g</cp:category></coreProperties>"),
               {"", "k", "g", "", ""},
               false},
        Layout{"NoDeclarationsAtAll",
               Part("<cp:coreProperties><dc:title>Kept</dc:title><DC:Subject>s</DC:Subject>"
                    "<CP:KEYWORDS>k</CP:KEYWORDS><cp:keywords>k2</cp:keywords>"
                    "<dcterms:created xsi:type=\"dcterms:W3CDTF\">2024</dcterms:created></cp:coreProperties>"),
               {"s", "k", "", "", ""},
               false}),
    [](const testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

// Parts a write must leave alone: what reads as no core properties, and what
// no declaration added on the root could make namespace-well-formed.
struct Refusal
{
    const char* name;
    QByteArray core;
    bool readable; // whether reading still finds core properties in it
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

class CoreRefusalTest : public testing::TestWithParam<Refusal>
{
protected:
    TempDir dir;
};

// Where reading finds no core properties, FileInfo must come back as the default array; in every
// case the write must fail and leave each byte of the package as it was.
TEST_P(CoreRefusalTest, RefusesAndLeavesThePackageAsItWas)
{
    const Refusal& refusal = GetParam();
    const QString file = Save(dir, refusal.core);
    TNV_FileInfo_PPTX reader;
    reader.SetFileName(file);
    EXPECT_EQ(reader.ReadFileInfo(), refusal.readable);
    if (!refusal.readable) {
        EXPECT_EQ(reader.FileInfo(), TFileInfoArray());
    }
    const QByteArray before = ReadAll(file);
    EXPECT_FALSE(Write(file, NewTexts));
    EXPECT_EQ(ReadAll(file), before);
}

// The first four roots are outside the core namespace or named otherwise, so reading finds
// nothing. The rest read but cannot be mended by declarations on the root: app has no known
// namespace to declare, XML namespaces forbid binding a prefix to an empty name and a prefix that
// is no name, the control character is no allowed XML character, and a:x and b:x name the same
// attribute because both prefixes map to one URI.
INSTANTIATE_TEST_SUITE_P(
    Parts, CoreRefusalTest,
    testing::Values(
        Refusal{"RootInAnotherNamespace",
                Part("<cp:coreProperties xmlns:cp=\"urn:example:not-core\" xmlns:dc=" + Dc +
                     "><dc:subject>s</dc:subject><dc:description>d</dc:description></cp:coreProperties>"),
                false},
        Refusal{"DefaultNamespaceRootInAnotherNamespace",
                Part("<coreProperties xmlns=\"urn:example:not-core\" xmlns:dc=" + Dc +
                     "><dc:subject>s</dc:subject></coreProperties>"),
                false},
        Refusal{
            "RootWithAnotherName",
            Part("<cp:properties xmlns:cp=" + Cp + " xmlns:dc=" + Dc + "><dc:subject>s</dc:subject></cp:properties>"),
            false},
        Refusal{"NoDeclarationsAndAnotherRoot", Part("<coreProperties><dc:subject>s</dc:subject></coreProperties>"),
                false},
        Refusal{"UnknownUndeclaredPrefix",
                Part("<cp:coreProperties xmlns:cp=" + Cp + " xmlns:dc=" + Dc +
                     "><dc:subject>s</dc:subject><app:Company>x</app:Company></cp:coreProperties>"),
                true},
        Refusal{"UnknownPrefixWithoutDeclarations",
                Part("<cp:coreProperties><dc:subject>s</dc:subject><app:Company>x</app:Company></cp:coreProperties>"),
                true},
        Refusal{"EmptyPrefixDeclaration",
                Part("<cp:coreProperties xmlns:cp=" + Cp +
                     " xmlns:dc=\"\"><cp:keywords>k</cp:keywords>"
                     "</cp:coreProperties>"),
                true},
        Refusal{"DeclarationOfAPrefixThatIsNoName",
                Part("<cp:coreProperties xmlns:cp=" + Cp + " xmlns:.=" + Dc +
                     "><cp:keywords>k</cp:keywords></cp:coreProperties>"),
                true},
        Refusal{"ControlCharacterInAnAttribute",
                Part("<cp:coreProperties xmlns:cp=" + Cp + " xmlns:dc=" + Dc + " xmlns:x=\"urn:a\x1A\"" +
                     "><cp:keywords>k</cp:keywords></cp:coreProperties>"),
                true},
        Refusal{"AttributeTwiceUnderTwoPrefixes",
                Part("<cp:coreProperties xmlns:cp=" + Cp +
                     " xmlns:a=\"urn:example:a\" xmlns:b=\"urn:example:a\">"
                     "<cp:keywords a:x=\"1\" b:x=\"2\">k</cp:keywords></cp:coreProperties>"),
                true}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

} // namespace
