// Where the program finds its resources and keeps its index and default
// library: beside the executable in the build tree, in share/slidora and the
// user's own folders once installed or when the executable's folder is read-only.
#include "common/ProgramFolder.h"
#include "common/NV_LibraryLayout.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
const QString libraryName = QString::fromUtf8("我的Slidora");

QString UserData()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}
QString UserLibrary()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + libraryName;
}

struct LayoutCase
{
    const char* Name;
    QStringList Folders; // made under the temporary root
    bool ReadOnlyExecutableFolder;
    bool Installed;
    const char* Resources; // relative to the root
    bool UserFolders;
};

class ProgramFolderLayout : public testing::TestWithParam<LayoutCase>
{
};
} // namespace

TEST_P(ProgramFolderLayout, ResolvesEachPart)
{
    const LayoutCase& c = GetParam();
    if (c.ReadOnlyExecutableFolder && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    TempDir tmp;
    for (const QString& folder : c.Folders)
        ASSERT_TRUE(QDir().mkpath(tmp.file(folder)));
    const QString executable = tmp.file(QStringLiteral("prefix/bin"));
    if (c.ReadOnlyExecutableFolder)
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::ExeOwner);

    const ProgramFolder::TLayout layout = ProgramFolder::ResolveLayout(executable);
    QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(layout.IsInstalled, c.Installed);
    EXPECT_EQ(layout.Resources, tmp.file(QString::fromLatin1(c.Resources)));
    if (c.UserFolders) {
        EXPECT_EQ(layout.Data, UserData());
        EXPECT_EQ(layout.DefaultLibrary, UserLibrary());
    } else {
        EXPECT_EQ(layout.Data, executable);
        EXPECT_EQ(layout.DefaultLibrary, tmp.file(QStringLiteral("prefix/") + libraryName));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFolderLayout,
    testing::Values(
        LayoutCase{"BuildTree", {"prefix/bin/config", "prefix/bin/Res"}, false, false, "prefix/bin", false},
        LayoutCase{
            "Installed", {"prefix/bin", "prefix/share/slidora/config"}, false, true, "prefix/share/slidora", true},
        // Resources beside the executable win over an installed copy elsewhere.
        LayoutCase{"BuildTreeBesideAnInstall",
                   {"prefix/bin/config", "prefix/share/slidora/config"},
                   false,
                   false,
                   "prefix/bin",
                   false},
        LayoutCase{"ReadOnlyBuildTree", {"prefix/bin/config"}, true, false, "prefix/bin", true},
        // Nothing anywhere: the executable's folder, as before any build step ran.
        LayoutCase{"Bare", {"prefix/bin"}, false, false, "prefix/bin", false}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.Name); });

TEST(ProgramFolderOverride, AnOverrideIsABuildTreeLayout)
{
    TempDir tmp;
    ProgramFolder::SetOverride(tmp.file(QStringLiteral("app/bin")));
    EXPECT_EQ(ProgramFolder::Path(), tmp.file(QStringLiteral("app/bin")));
    EXPECT_EQ(ProgramFolder::DataPath(), tmp.file(QStringLiteral("app/bin")));
    EXPECT_EQ(ProgramFolder::DefaultLibraryPath(), tmp.file(QStringLiteral("app/")) + libraryName);
    ProgramFolder::SetOverride(QString());
}
