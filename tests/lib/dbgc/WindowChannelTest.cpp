/*
 * Checks the Qt channel that links a console window to the debug console. Typed bytes enter
 * through onKeyInput() and wait in the channel until read() takes them, while written bytes leave
 * at once as a sendString signal. Both directions work only between open() and close(), and the
 * user passed to open() is called back on connecting, on typed input and from process().
 */
#include "dbgc/dbgc_LowIOQtGUI.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);

// Counts the callbacks. They return the new count, a positive number, yet open() and process()
// still give 0.
class User : public DBGC::IDebugConsoleLowIOCallback {
public:
    int32_t requestService(DBGC::IDebugConsoleLowIO*) override { return ++services; }
    int32_t onConnect(DBGC::IDebugConsoleLowIO*) override { return ++connects; }
    int32_t onReceive(DBGC::IDebugConsoleLowIO*) override { return ++receives; }
    int services = 0;
    int connects = 0;
    int receives = 0;
};

// Reads until a call fails or delivers nothing. The piece size must not exceed the 16 bytes of the
// buffer. With pieces of 4, "tlist\r" arrives as 4 and 2 bytes, and a third read ends the loop.
std::string readAll(DBGC::LowIOQtGUI& channel, uint32_t piece)
{
    std::string text;
    char buffer[16];
    uint32_t count = 0;
    while (channel.read(buffer, piece, &count) == 0 && count > 0)
        text.append(buffer, count);
    return text;
}

TEST(WindowChannelTest, IsFoundByItsClassAndInterfaceNames)
{
    DBGC::LowIOQtGUI channel;
    EXPECT_STREQ(channel.metaObject()->className(), "DBGC::LowIOQtGUI");
    // The interface part of the object may sit at another address than the object itself, so the
    // expected pointer is made with a cast to the interface.
    EXPECT_EQ(channel.qt_metacast("IDebugConsoleLowIO"), static_cast<DBGC::IDebugConsoleLowIO*>(&channel));
}

TEST(WindowChannelTest, TypedBytesWaitForTheAttachedConsoleOnly)
{
    DBGC::LowIOQtGUI channel;
    User user;
    char buffer[4];
    // Starts at a value other than 0 to show that a refused read still writes the count.
    uint32_t count = 7;
    EXPECT_EQ(channel.read(buffer, sizeof(buffer), &count), kFailure);
    EXPECT_EQ(count, 0u);
    channel.onKeyInput("dropped");

    ASSERT_EQ(channel.open(&user), 0);
    EXPECT_EQ(user.connects, 1);
    EXPECT_EQ(readAll(channel, 4), "");
    channel.onKeyInput("tlist");
    channel.onKeyInput("\r");
    // The user is asked for service once per onKeyInput() call, not per byte.
    EXPECT_EQ(user.services, 2);
    EXPECT_EQ(readAll(channel, 4), "tlist\r");
    EXPECT_EQ(channel.read(nullptr, 4, &count), kFailure);
    EXPECT_EQ(channel.read(buffer, 0, &count), kFailure);

    EXPECT_EQ(channel.process(), 0);
    EXPECT_EQ(user.receives, 1);

    // Bytes still unread at close() are discarded, so reopening for the same user finds nothing. A
    // closed channel accepts process() but does not call the user.
    channel.onKeyInput("left over");
    EXPECT_EQ(channel.close(), 0);
    EXPECT_EQ(channel.process(), 0);
    EXPECT_EQ(user.receives, 1);
    ASSERT_EQ(channel.open(&user), 0);
    EXPECT_EQ(readAll(channel, 16), "");
}

TEST(WindowChannelTest, WritesLeaveAsSignalsWhileAttached)
{
    DBGC::LowIOQtGUI channel;
    User user;
    QByteArray sent;
    // A lambda connected without a context object runs directly inside the emit, so the data is
    // complete as soon as write() returns.
    QObject::connect(&channel, &DBGC::LowIOQtGUI::sendString, [&](QByteArray data) { sent += data; });
    uint32_t count = 9;
    EXPECT_EQ(channel.write("x", 1, &count), kFailure);
    EXPECT_EQ(count, 0u);
    ASSERT_EQ(channel.open(&user), 0);
    EXPECT_EQ(channel.write("Top>", 4, &count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(channel.lastError(), 0);
    EXPECT_EQ(sent, QByteArray("Top>"));
}

} // namespace
