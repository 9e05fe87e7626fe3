// The read-only test: no write permission, or no write bit at all.
#include "platform/FileWriteAccess.h"

#include "support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FileWriteAccessTest, FollowsTheWriteBits)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("deck.pptx"), "content");
    EXPECT_FALSE(FileWriteAccess::IsReadOnly(file));
    // Even a privileged user sees a file without write bits as read-only.
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    EXPECT_TRUE(FileWriteAccess::IsReadOnly(file));
    ASSERT_TRUE(QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(FileWriteAccess::IsReadOnly(file));
}

TEST(FileWriteAccessTest, AMissingFileIsReadOnly)
{
    TempDir dir;
    EXPECT_TRUE(FileWriteAccess::IsReadOnly(dir.file(QStringLiteral("missing"))));
}

} // namespace
