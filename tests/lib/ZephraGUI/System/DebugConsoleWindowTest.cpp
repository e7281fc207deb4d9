/*
 * Drives the debug console window through its public calls and its input field, and checks what it
 * emits as key input and what its output pane shows. The fixture holds the window as a member, so
 * each case starts with a fresh one. A signal spy must be attached before the action, as it
 * records only later emissions.
 */
#include "ConsoleGUITestSupport.h"

#include "ZephraGUI/ZephraDebugConsoleWindow.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

namespace ConsoleGUITest {
namespace {

class DebugConsoleWindowTest : public ConsoleGUIFixture {
protected:
    std::vector<QByteArray> inputs(const QSignalSpy& spy) const
    {
        std::vector<QByteArray> blocks;
        for (const QList<QVariant>& call : spy)
            blocks.push_back(call.at(0).toByteArray());
        return blocks;
    }

    ZEPHRA::ZephraDebugConsoleWindow m_window;
};

TEST_F(DebugConsoleWindowTest, ACommandFileIsReplayedIn200ByteBlocks)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("commands.txt");
    QByteArray content;
    // Every tenth byte is a line feed: index 0 gives 'a', index 9 the line feed, index 10 'k'. The
    // 450 bytes do not divide by 200, so the last block is a short one of 50.
    for (int i = 0; content.size() < 450; ++i)
        content.append(i % 10 == 9 ? '\n' : char('a' + i % 26));
    content.truncate(450);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();

    QSignalSpy spy(&m_window, &ZEPHRA::ZephraDebugConsoleWindow::keyInput);
    m_window.openFile(path);
    const std::vector<QByteArray> blocks = inputs(spy);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0].size(), 200);
    EXPECT_EQ(blocks[1].size(), 200);
    EXPECT_EQ(blocks[2].size(), 50);
    EXPECT_EQ(blocks[0] + blocks[1] + blocks[2], content) << "line breaks stay where they are";

    m_window.openFile(folder.filePath("missing.txt"));
    // The count covers both calls: still the 3 blocks of the first file.
    EXPECT_EQ(spy.count(), 3) << "a file that cannot be opened sends nothing";
}

TEST_F(DebugConsoleWindowTest, ReturnSendsTheLineWithALineFeedEvenWhenEmpty)
{
    QSignalSpy spy(&m_window, &ZEPHRA::ZephraDebugConsoleWindow::keyInput);
    QTest::keyClicks(m_window.inputField(), "log 5");
    QTest::keyClick(m_window.inputField(), Qt::Key_Return);
    // The first Return has emptied the field, so this one sends a line feed alone.
    QTest::keyClick(m_window.inputField(), Qt::Key_Return);
    EXPECT_EQ(inputs(spy), (std::vector<QByteArray> { "log 5\n", "\n" }));
    EXPECT_TRUE(m_window.inputField()->text().isEmpty());
}

TEST_F(DebugConsoleWindowTest, OutputAppendsAtTheEndAndNewClears)
{
    m_window.output("first\n");
    // Moves the cursor away from the end, to show that output does not go in where the cursor
    // stands.
    m_window.outputPane()->moveCursor(QTextCursor::Start);
    m_window.output("second");
    EXPECT_EQ(m_window.outputPane()->toPlainText(), "first\nsecond");
    m_window.newFile();
    EXPECT_TRUE(m_window.outputPane()->toPlainText().isEmpty());
}

TEST_F(DebugConsoleWindowTest, ClosingItDoesNotEndTheApplication)
{
    // Qt leaves windows without this attribute out of account when it decides whether the last
    // window has closed.
    EXPECT_FALSE(m_window.testAttribute(Qt::WA_QuitOnClose));
    EXPECT_EQ(m_window.windowTitle(), "Debug Console");
    EXPECT_EQ(m_window.geometry(), QRect(100, 100, 800, 400));
}

} // namespace
} // namespace ConsoleGUITest
