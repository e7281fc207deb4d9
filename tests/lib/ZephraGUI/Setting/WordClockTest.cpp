/*
 * Checks the word clock screen: the lit source button, the lock display, the clock role, and what
 * a press on a button leads to. Each setting the view reads is a fake parameter, kept in a member
 * so that a test can change it and notify the view with set(). The mixer type decides between the
 * internal and the Dante sources and is put in place by open() before the view is built. Presses
 * end either in a recorded opening of the confirmation view or in a recorded warning.
 */
#include "ServiceViewFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Setting/view_SettingWordClock.h"

#include <memory>

using ZEPHRA::View_SettingWordClock;

namespace {

const QRect kServiceRect(0, 46, 800, 434);

class WordClockTest : public ServiceTest::ServiceViewFixture {
protected:
    // The view starts from a 48 kHz internal source locked at 48000. Tests that need another
    // starting value set it before open().
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        m_model.addParameter("/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0");
        m_source = &m_model.addParameter("/Setup/WordClock:0/Source:0");
        m_source->value = KVariant("INT48000", 16);
        m_lockFs = &m_model.addParameter("/Status/WordClock:0/LockFs:0");
        m_lockFs->value = KVariant(int32_t { 48000 });
        m_clockStatus = &m_model.addParameter("/Status/Dante:0/Config:0/ClockStatus:0");
        m_deviceLock = &m_model.addParameter("/Status/Dante:0/Config:0/DeviceLockStatus:0");
        m_aes67 = &m_model.addParameter("/Status/Dante:0/Config:0/AES67Mode:0");
        m_domain = &m_model.addParameter("/Status/Dante:0/DDM:0/ConnectionState:0");
        m_error = &m_model.addParameter("/Status/Dante:0/Error:0");
        m_sync = &m_model.addParameter("/Status/Dante:0/DanteInformation:0/Sync:0");
    }
    void TearDown() override
    {
        m_view.reset();
        // The mixer type lives in a shared instance and outlasts the test, so one that used type 5
        // must not pass it on.
        EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        ServiceViewFixture::TearDown();
    }
    View_SettingWordClock& open(int32_t mixerType)
    {
        EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(mixerType), 0);
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingWordClock");
        m_view = std::make_unique<View_SettingWordClock>(m_info.get(), &m_screen.screen());
        EXPECT_EQ(m_view->open(kServiceRect, QVariantMap()), 0);
        return *m_view;
    }
    static void set(FakeModelData& parameter, const KVariant& value)
    {
        // The value is set before the notification, so that whoever reacts to it reads the new
        // value.
        parameter.value = value;
        parameter.notify(1);
    }
    // The result is null when the tag is unknown or belongs to a widget of another type. It comes
    // from the view now open and must be fetched again after another open().
    UIWidgets::PAButton* button(int32_t tag) const
    {
        return qobject_cast<UIWidgets::PAButton*>(m_view->findChildByTag(tag, -1));
    }
    UIWidgets::PALabel* label(int32_t tag) const
    {
        return qobject_cast<UIWidgets::PALabel*>(m_view->findChildByTag(tag, -1));
    }
    void press(int32_t tag)
    {
        QTest::mousePress(button(tag), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        QTest::mouseRelease(button(tag), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    FakeModelData* m_source = nullptr;
    FakeModelData* m_lockFs = nullptr;
    FakeModelData* m_clockStatus = nullptr;
    FakeModelData* m_deviceLock = nullptr;
    FakeModelData* m_aes67 = nullptr;
    FakeModelData* m_domain = nullptr;
    FakeModelData* m_error = nullptr;
    FakeModelData* m_sync = nullptr;
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    std::unique_ptr<View_SettingWordClock> m_view;
};

// Just one of the two buttons is lit for each source. The 96k one lights for both INT96000 and
// DANTE96000; the other takes everything else, even EXT44100.
TEST_F(WordClockTest, TheSourceLightsOneButton)
{
    open(6);
    const struct {
        const char* source;
        bool is96k;
    } rows[] = { { "INT96000", true }, { "DANTE96000", true }, { "INT48000", false }, { "DANTE48000", false },
        { "EXT44100", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.source);
        set(*m_source, KVariant(row.source, 16));
        EXPECT_EQ(button(View_SettingWordClock::k96kTag)->state(), row.is96k ? 1 : 0);
        EXPECT_EQ(button(View_SettingWordClock::k48kTag)->state(), row.is96k ? 0 : 1);
    }
    QString title;
    EXPECT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("WORD CLOCK"));
}

TEST_F(WordClockTest, TheLockedFrequencyOrAPulsingUnlock)
{
    // Set before the view opens, so the unlocked display and its pulse must be there from the
    // start and not only after a change.
    m_lockFs->value = KVariant(int32_t { 0 });
    open(6);
    UIWidgets::PALabel* lockFs = label(View_SettingWordClock::kLockFsTag);
    EXPECT_EQ(lockFs->text(), QStringLiteral("Unlock"));
    EXPECT_EQ(m_view->pulse().state(), QTimeLine::Running);
    EXPECT_EQ(m_view->pulse().duration(), 2000);

    set(*m_lockFs, KVariant(int32_t { 44100 }));
    // 44100 is shown as whole kilohertz, so the text is 44kHz and not 44.1kHz.
    EXPECT_EQ(lockFs->text(), QStringLiteral("44kHz"));
    EXPECT_NE(m_view->pulse().state(), QTimeLine::Running);

    set(*m_lockFs, KVariant(int32_t { 0 }));
    EXPECT_EQ(m_view->pulse().state(), QTimeLine::Running);
    set(*m_lockFs, KVariant(int32_t { 96000 }));
    EXPECT_EQ(lockFs->text(), QStringLiteral("96kHz"));
    EXPECT_NE(m_view->pulse().state(), QTimeLine::Running);

    set(*m_lockFs, KVariant(int32_t { 0 }));
    // The lock is lost again first, so the pulse is running when the view closes and closing has
    // to stop it.
    EXPECT_EQ(m_view->UIWidgets::View::close(), 0);
    EXPECT_NE(m_view->pulse().state(), QTimeLine::Running);
}

TEST_F(WordClockTest, TheClockRoleShowsOnlyOnTheConsoleWithTheAudioNetwork)
{
    open(6);
    UIWidgets::PALabel* status = label(View_SettingWordClock::kStatusTag);
    EXPECT_TRUE(status->isVisible());
    // No clock status has been set at this point, and the view then shows the leader text. A
    // status of 1 turns it into the follower.
    EXPECT_EQ(status->text(), QStringLiteral("DANTE Leader"));
    set(*m_clockStatus, KVariant(int32_t { 1 }));
    EXPECT_EQ(status->text(), QStringLiteral("DANTE Follower"));
    set(*m_sync, KVariant(int32_t { 4 }));
    // A sync value of 4 hides the role behind dashes, although the clock status is still 1.
    EXPECT_EQ(status->text(), QStringLiteral("----"));
    EXPECT_EQ(View_SettingWordClock::sourceOfTag(View_SettingWordClock::k96kTag), QStringLiteral("DANTE96000"));

    open(5);
    EXPECT_FALSE(label(View_SettingWordClock::kStatusTag)->isVisible());
    // The same tag now stands for another source: sourceOfTag() is static and follows the mixer
    // type, which open(5) has just changed.
    EXPECT_EQ(View_SettingWordClock::sourceOfTag(View_SettingWordClock::k96kTag), QStringLiteral("INT96000"));
    EXPECT_EQ(View_SettingWordClock::sourceOfTag(View_SettingWordClock::k48kTag), QStringLiteral("INT48000"));
}

TEST_F(WordClockTest, AnUnlitButtonAsksForTheChangeALitOneAsksNothing)
{
    // The stored source is INT48000, so the 48k button is lit for both types and pressing it must
    // open nothing. The 96k button asks for DANTE96000 on type 6 and INT96000 on type 5.
    for (int32_t type : { 5, 6 }) {
        SCOPED_TRACE(type);
        open(type);
        m_guiSystem.openings.clear();
        press(View_SettingWordClock::k48kTag);
        EXPECT_TRUE(m_guiSystem.openings.empty());
        press(View_SettingWordClock::k96kTag);
        ASSERT_EQ(m_guiSystem.openings.size(), 1u);
        EXPECT_EQ(m_guiSystem.openings[0].viewName, QStringLiteral("View_ConfirmWordClock"));
        EXPECT_EQ(m_guiSystem.openings[0].properties,
            parameters({ { "_WordClock", type == 6 ? QStringLiteral("DANTE96000") : QStringLiteral("INT96000") },
                { "_Message", QStringLiteral("Change WORD CLOCK Source?") } }));
        // The view never writes the source itself.
        EXPECT_TRUE(m_source->writes.empty());
    }
}

TEST_F(WordClockTest, NetworkConditionsRefuseInTheirOrder)
{
    open(6);
    // Each row clears the condition that won in the row before and leaves the later ones set,
    // which proves the order: error, device lock, domain, AES67. In the second row, for example,
    // three conditions hold and only the device lock may be reported.
    const struct {
        int32_t error;
        int32_t deviceLock;
        int32_t domain;
        int32_t aes67;
        const char* warning;
    } rows[] = {
        { 1, 1, 3, 1, "WMID_DANTE_STATUS_ERROR" },
        { 0, 1, 3, 1, "WMID_DANTE_DEVICE_LOCKED" },
        { 0, 0, 3, 1, "WMID_DANTE_QUICKCONFIG_DISABLED" },
        { 0, 0, 0, 1, "WMID_DANTE_CHANGE96K_AES67MODE" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.warning);
        set(*m_error, KVariant(row.error));
        set(*m_deviceLock, KVariant(row.deviceLock));
        set(*m_domain, KVariant(row.domain));
        set(*m_aes67, KVariant(row.aes67));
        m_guiSystem.openings.clear();
        // The recorder's count is compared with its value before the presses, so earlier warnings
        // do not matter; two presses must add exactly two.
        const int before = m_warnings.count(row.warning);
        // Both buttons, the lit one too.
        press(View_SettingWordClock::k96kTag);
        press(View_SettingWordClock::k48kTag);
        EXPECT_EQ(m_warnings.count(row.warning), before + 2);
        EXPECT_TRUE(m_guiSystem.openings.empty());
    }
}

} // namespace
