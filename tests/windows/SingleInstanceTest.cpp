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

// The compositor lets the first instance raise itself only with the token the
// desktop gave the second start; Qt's Wayland support reads it from the
// environment when a window asks to be activated, so it must be there while
// the show handlers run, and gone afterwards (a token is good once).
TEST(SingleInstanceTest, TheSecondStartsActivationTokenIsThereWhileTheFirstShowsItself)
{
    struct Case
    {
        const char* Wayland;
        const char* X11;
        QByteArray Expected;
    };
    const Case cases[] = {
        {"wayland-token-1", nullptr, "wayland-token-1"},
        {"wayland-token-2", "x11-start_TIME7", "wayland-token-2"},
        {nullptr, "x11-start_TIME42", "x11-start_TIME42"},
        {nullptr, nullptr, QByteArray()},
    };
    const QString name = uniqueName();
    SingleInstance first(name);
    ASSERT_TRUE(first.Claim());
    QByteArray seenByHandler = "not called";
    QObject::connect(&first, &SingleInstance::ShowRequested, [&] { seenByHandler = qgetenv("XDG_ACTIVATION_TOKEN"); });
    QSignalSpy shown(&first, &SingleInstance::ShowRequested);
    for (const Case& c : cases) {
        c.Wayland ? qputenv("XDG_ACTIVATION_TOKEN", c.Wayland) : qunsetenv("XDG_ACTIVATION_TOKEN");
        c.X11 ? qputenv("DESKTOP_STARTUP_ID", c.X11) : qunsetenv("DESKTOP_STARTUP_ID");
        SingleInstance second(name);
        EXPECT_FALSE(second.Claim());
        // The first instance's own environment: what it holds comes from the request.
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        ASSERT_TRUE(shown.wait(3000));
        EXPECT_EQ(seenByHandler, c.Expected);
        EXPECT_EQ(first.LastActivationToken().toUtf8(), c.Expected);
        EXPECT_FALSE(qEnvironmentVariableIsSet("XDG_ACTIVATION_TOKEN"));
    }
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
