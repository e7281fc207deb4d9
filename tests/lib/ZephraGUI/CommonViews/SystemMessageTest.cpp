/*
 * Drives the system message banner through the real warning manager: a warning is shown, the GUI
 * system polls the manager, and the banner slides in, repaints or fades out. The tests cover the
 * icon chosen for each code, the slide positions, removal by a click and the cutting of long
 * texts. Warnings live in a process-wide manager, so a test first closes whatever is still active.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "ZephraGUI/Common/view_SystemMessage.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "wmsg/WarningManager.h"
#include "wmsg/WarningMessageRecord.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <QPainter>
#include <QTest>

#include <memory>
#include <string>

using ZEPHRA::View_SystemMessage;

namespace {

// The third number of a record is what the banner reports as its message code, here 0, 4 and 7,
// and it decides the icon.
const WMSG::WarningMessageRecord kRecords[] = {
    { "WMID_INFO", 1, 0, 0, 0, 0, nullptr, "Stored" },
    { "WMID_WARN", 1, 0, 4, 0, 0, nullptr, "Check the patch" },
    { "WMID_ERROR", 1, 0, 7, 0, 0, nullptr, "Operation Failed!" },
};

class SystemMessageTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ASSERT_EQ(WMSG::WarningManager::getInstance()->setMessageTable(&m_table), 0);
    }

    // Only this warning is active; with `poll` the GUI system tells the banner.
    void showOnly(const char* key, bool poll = true)
    {
        // Closes warnings one by one until the manager returns non-zero, meaning none is left, so
        // that the new one is the current one.
        WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
        while (manager->closeCurrentLow() == 0) {
        }
        ASSERT_EQ(manager->show(key), 0);
        if (poll)
            m_guiSystem.updateWarnings();
    }
    // Both end states ask for position and opacity together, so a banner halfway through its slide
    // counts as neither in nor out. The two places are 52 pixels apart, 427 against 479.
    bool isIn() { return m_banner.pos() == QPoint(18, 427) && m_banner.opacity() == 1.0; }
    bool isOut() { return m_banner.pos() == QPoint(18, 479) && m_banner.opacity() == 0.0; }

    // The banner needs the screen and the screen needs the GUI system, so the declaration order
    // gives each what it is built on and destroys them the other way round.
    ZEPHRA::ZephraGUISystem m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    WMSG::WarningMessageTableStatic m_table { "TEST", kRecords, 3 };
    UIWidgets::ViewInfo m_info { "LayerSysMessage", "View_SystemMessage" };
    View_SystemMessage m_banner { &m_info, &m_screen.screen() };
};

TEST_F(SystemMessageTest, TheIconFollowsTheLevelOfTheCode)
{
    const struct {
        const char* key;
        uint32_t code;
        const char* icon;
    } cases[] = { { "WMID_INFO", 0, ":/Common/Warning/wrg_icon_info" },
        { "WMID_WARN", 4, ":/Common/Warning/wrg_icon_warn" }, { "WMID_ERROR", 7, ":/Common/Warning/wrg_icon_error" } };
    // This test never opens the banner, so the opacity that the slide would bring is set by hand.
    m_banner.setOpacity(1.0);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.key);
        showOnly(row.key, false);
        const QImage painted = paintedImage(m_banner);
        const QPixmap icon = UIWidgets::ResourceCache::instance().pixmap(QString::fromLatin1(row.icon));
        ASSERT_FALSE(icon.isNull());
        // Rebuilds the background and icon by hand. The icon is centred in 40 pixels and moved
        // down by 5, so one 30 pixels high would start at (40 - 30) / 2 + 5 = 10. Only the icon's
        // rectangle is compared, which keeps the text out of it.
        QImage expected(View_SystemMessage::kWidth, View_SystemMessage::kHeight, QImage::Format_ARGB32);
        expected.fill(Qt::transparent);
        {
            // The inner block ends the painter before the image is read.
            QPainter painter(&expected);
            painter.drawPixmap(0, 0, UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/Common/Warning/wrg_bg")));
            painter.drawPixmap(17, (40 - icon.height()) / 2 + 5, icon);
        }
        const QRect iconArea(17, (40 - icon.height()) / 2 + 5, icon.width(), icon.height());
        EXPECT_EQ(painted.copy(iconArea), expected.copy(iconArea));
        EXPECT_EQ(m_banner.messageCode(), row.code);
    }
    EXPECT_STREQ(m_banner.messageText(), "Operation Failed!");
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty());
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
        paintedImage(m_banner).save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/banner.png"));
}

TEST_F(SystemMessageTest, SlidesInOnANotificationAndOnlyRepaintsOnceIn)
{
    ASSERT_EQ(m_banner.open(QRect(18, 427, 764, 53), QVariantMap()), 0);
    // Opening alone leaves the banner out, on the last pixel row of its rectangle: 427 + 53 - 1 =
    // 479.
    EXPECT_EQ(m_banner.pos().y(), 479);
    showOnly("WMID_WARN");
    ASSERT_TRUE(spinUntil([&] { return isIn(); }));
    EXPECT_EQ(m_banner.slideAnimation().state(), QAbstractAnimation::Stopped);
    // A further notification must not start the slide again.
    m_banner.notifiedMessage();
    EXPECT_EQ(m_banner.slideAnimation().state(), QAbstractAnimation::Stopped);
    EXPECT_TRUE(isIn());
}

TEST_F(SystemMessageTest, AClickRemovesTheWarningAndTheTextStaysWhileTheBannerFades)
{
    ASSERT_EQ(m_banner.open(QRect(18, 427, 764, 53), QVariantMap()), 0);
    showOnly("WMID_ERROR");
    ASSERT_TRUE(spinUntil([&] { return isIn(); }));
    paintedImage(m_banner);
    QTest::mouseClick(&m_banner, Qt::LeftButton, Qt::NoModifier, QPoint(300, 20));
    char name[40] = {};
    // Non-zero means the manager has no current text: the click removed the warning at once.
    EXPECT_NE(WMSG::WarningManager::getInstance()->getCurrentLowText(name, sizeof name), 0);
    // The banner waits for the GUI system's poll.
    EXPECT_TRUE(isIn());
    m_guiSystem.updateWarnings();
    // Waits for a value strictly between the ends, so that the next paint happens in the middle of
    // the fade. The manager has no text by then, and painting must not replace the banner's own
    // copy.
    ASSERT_TRUE(spinUntil([&] { return m_banner.opacity() < 1.0 && m_banner.opacity() > 0.0; }));
    paintedImage(m_banner);
    EXPECT_STREQ(m_banner.messageText(), "Operation Failed!");
    ASSERT_TRUE(spinUntil([&] { return isOut(); }));
}

TEST_F(SystemMessageTest, TheCopyOfALongTextEndsOnACharacterBoundary)
{
    // Three bytes in UTF-8. After 126 letters a limit of 127 would keep one byte of it, so the cut
    // goes back to 126; after 125 letters it would keep two, so it goes back to 125. After 124
    // letters all three fit and 127 stands.
    const std::string euro = "\xE2\x82\xAC";
    const struct {
        std::string text;
        size_t limit;
        size_t expected;
    } cases[] = {
        { "short", 127, 5 },
        { std::string(127, 'a'), 127, 127 },
        { std::string(126, 'a') + euro, 127, 126 },
        { std::string(125, 'a') + euro, 127, 125 },
        { std::string(124, 'a') + euro, 127, 127 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text.size());
        EXPECT_EQ(View_SystemMessage::characterBoundary(row.text.c_str(), row.limit), row.expected);
    }
}

} // namespace
