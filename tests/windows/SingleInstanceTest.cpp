// One instance per user and display: a second start hands over "show", and a
// socket left behind by a crashed instance does not block a start.
#include "windows/SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <QUuid>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
QString uniqueName()
{
    return QStringLiteral("slidora-test-") + QUuid::createUuid().toString(QUuid::Id128);
}
} // namespace

TEST(SingleInstanceTest, ASecondStartHandsShowToTheFirstAndGivesWay)
{
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);
    SingleInstance second(name);
    EXPECT_FALSE(second.Claim());
    EXPECT_TRUE(shown.wait(3000));
    EXPECT_EQ(shown.count(), 1);
}

TEST(SingleInstanceTest, ASocketLeftByACrashedInstanceIsReplaced)
{
    const QString name = uniqueName();
    // A socket file nobody listens on, as a killed instance leaves it.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + QStringLiteral("/") + name);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(path.size()), sizeof(address.sun_path));
    std::memcpy(address.sun_path, path.constData(), static_cast<size_t>(path.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    ASSERT_TRUE(QFile::exists(QFile::decodeName(path)));

    SingleInstance restarted(name);
    EXPECT_TRUE(restarted.Claim());
    SingleInstance second(name);
    EXPECT_FALSE(second.Claim());
}

TEST(SingleInstanceTest, TheNameTellsUsersAndDisplaysApart)
{
    const QString name = SingleInstance::DefaultName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("slidora-%1-").arg(::getuid())));
    EXPECT_FALSE(name.contains(u'/'));
}
