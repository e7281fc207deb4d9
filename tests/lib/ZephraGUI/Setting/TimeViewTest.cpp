/*
 * Tests the time screen from its pickers to what OK or Cancel leaves behind. Each test starts with
 * the city Tokyo, empty recordings and a newly built view, then opens it, moves pickers or calls
 * the selection methods, and reads the result from the widgets, the fake model and the recorded
 * clock and zone calls. Choices stay in the view until OK, so the tests tell what is shown from
 * what is stored. Stored values must be set before open(), or be reported with notify() while the
 * view is open.
 */
#include "ConsoleScreen.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PATable.h"
#include "ZephraCore/ZephraTimeZones.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Setting/view_SettingDateTime.h"
#include "ossupport/CalendarTime.h"

#include <QTest>

#include <memory>
#include <vector>

using ZEPHRA::View_SettingDateTime;
using ZEPHRA::Widget_Picker;

namespace {

const QRect kIncomingRect(0, 46, 800, 434);
const char* const kDateFormat = "/StaticSetup/DateTime:0/DateFormat:0";
const char* const kTimeFormat = "/StaticSetup/DateTime:0/TimeFormat:0";
const char* const kCity = "/StaticSetup/DateTime:0/CityName:0";
const char* const kSummerTime = "/StaticSetup/DateTime:0/SummerTime:0";

// Filled by position in recordClock(), so the fields have to keep the order of its parameters.
struct ClockCall {
    int32_t year, month, day, hour, minute, second;
};
// Outside the fixture because the settings accept only plain functions. SetUp empties both lists,
// since they outlive a single test.
std::vector<ClockCall> g_clockCalls;
std::vector<int32_t> g_zoneOffsets;

int32_t recordClock(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute, int32_t second)
{
    // Only notes the values and returns 0, so the view goes on as if the clock had been set.
    g_clockCalls.push_back({ year, month, day, hour, minute, second });
    return 0;
}

int32_t recordZone(int32_t offsetMinutes)
{
    g_zoneOffsets.push_back(offsetMinutes);
    return 0;
}

// The TIME pop-in over a fake model of its parameters, with the clock and time-zone settings
// recorded instead of run.
class TimeViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override
    {
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        for (const char* path : { kDateFormat, kTimeFormat, kCity, kSummerTime })
            m_model.addParameter(path);
        setCity("Tokyo");
        g_clockCalls.clear();
        g_zoneOffsets.clear();
        OSSUPPORT::setLocalTimeSetting(&recordClock);
        ZEPHRA::setTimeZoneSetting(&recordZone);
        m_info = std::make_unique<UIWidgets::ViewInfo>("LayerIncoming", "View_SettingDateTime");
        m_view = std::make_unique<View_SettingDateTime>(m_info.get(), &m_screen.screen());
    }
    void TearDown() override
    {
        // The view goes first, while its ViewInfo, screen and model still exist and the recorders
        // are still in place.
        m_view.reset();
        OSSUPPORT::setLocalTimeSetting(nullptr);
        ZEPHRA::setTimeZoneSetting(nullptr);
    }
    // Assigns the value directly, which does not count as a write; the Cancel test relies on this
    // when it expects no writes at all.
    void setCity(const char* city) { m_model.parameter(kCity)->value = KVariant(city, 256); }
    void open() { ASSERT_EQ(m_view->open(kIncomingRect, QVariantMap()), 0); }
    // A wrong name is reported and then dereferenced, so the name has to exist. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    Widget_Picker& picker(const char* name)
    {
        auto* found = m_view->findChild<Widget_Picker*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    // Moves a picker as the user's snap would, reporting the choice.
    void pick(const char* name, int32_t row)
    {
        Widget_Picker& chosen = picker(name);
        // Moving the picker and reporting the move are separate steps. Without the signal the view
        // would not learn of the choice, and the day list would not follow a new month.
        chosen.setCurrentIndex(row, false);
        emit chosen.selected(row);
    }
    UIWidgets::PAButton* button(const char* name) const
    {
        return m_view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    }
    void click(QWidget* widget)
    {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    size_t writesTo(const char* path) { return m_model.parameter(path)->writes.size(); }

    FakeCollection m_model;
    ClosingRecorder m_guiSystem;
    ConsoleScreen m_screen { m_guiSystem };
    ConsoleTest::WarningRecorder m_warnings;
    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    std::unique_ptr<View_SettingDateTime> m_view;
};

TEST_F(TimeViewTest, TheDayPickerFollowsTheMonthAndTheLeapRule)
{
    open();
    // Row 0 of the year picker is 2014, so 2024 is row 10. Month and day rows count from 0: month
    // row 1 is February and day row 28 is the 29th.
    pick("Year", 2024 - 2014);
    pick("Month", 1);
    EXPECT_EQ(picker("Day").items().size(), 29);
    pick("Day", 28);
    pick("Year", 2023 - 2014);
    EXPECT_EQ(picker("Day").items().size(), 28);
    // The 29th no longer exists in 2023, so the choice moves from row 28 to the last row left, 27,
    // which is the 28th.
    EXPECT_EQ(picker("Day").currentIndex(), 27);
    // Century years leap only every fourth century.
    EXPECT_EQ(View_SettingDateTime::daysInMonth(2000, 2), 29);
    EXPECT_EQ(View_SettingDateTime::daysInMonth(2100, 2), 28);
    // Months count from 1 here, unlike the picker rows, so 4 is April.
    EXPECT_EQ(View_SettingDateTime::daysInMonth(2025, 4), 30);
}

TEST_F(TimeViewTest, TwelveHourFormatKeepsTheTimeOfDay)
{
    // Hours 0 and 12 both read 12 and differ only in the AMPM row, 0 before noon and 1 after. Hour
    // 13 reads 1 with row 1, and has to come back as 13.
    const struct {
        int32_t hour;
        const char* shown;
        int32_t ampm;
    } rows[] = { { 0, "12", 0 }, { 11, "11", 0 }, { 12, "12", 1 }, { 13, "1", 1 }, { 23, "11", 1 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hour);
        open();
        m_view->selectedTimeFormat(0);
        // Starts from the 24-hour list, where the row is the hour. The signal is not sent, so the
        // change of format has to read the hour from the picker itself.
        picker("Hour").setCurrentIndex(row.hour, false);
        m_view->selectedTimeFormat(1);
        Widget_Picker& hour = picker("Hour");
        ASSERT_EQ(hour.items().size(), 12);
        // Compares the text at the chosen row, so the test does not depend on where the list puts
        // 12.
        EXPECT_EQ(hour.items().at(hour.currentIndex()), QString::fromLatin1(row.shown));
        EXPECT_EQ(picker("AMPM").currentIndex(), row.ampm);
        // Asks whether the picker would show if the view does, which does not depend on the window
        // being on screen.
        EXPECT_TRUE(picker("AMPM").isVisibleTo(m_view.get()));
        EXPECT_EQ(hour.x(), 448);
        EXPECT_EQ(m_view->currentHour(), row.hour);
        EXPECT_EQ(button("TimeFormat")->text(), QStringLiteral("12-Hour"));

        m_view->selectedTimeFormat(0);
        EXPECT_EQ(picker("Hour").currentIndex(), row.hour);
        EXPECT_FALSE(picker("AMPM").isVisibleTo(m_view.get()));
        // Without the AMPM picker the hour stands 43 pixels further right than the 448 above.
        EXPECT_EQ(picker("Hour").x(), 491);
        m_view->UIWidgets::View::close();
    }
}

TEST_F(TimeViewTest, DatePickersStandInTheOrderOfTheDateFormat)
{
    // The three places are 106, 193 and 280, each 87 apart. Format 0 puts month, day and year
    // there from left to right, and format 2 puts year, month and day.
    const struct {
        int32_t format;
        int32_t year, month, day;
        const char* caption;
    } rows[] = { { 0, 280, 106, 193, "MM/DD/YYYY" }, { 1, 280, 193, 106, "DD/MM/YYYY" },
        { 2, 106, 193, 280, "YYYY/MM/DD" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        m_model.parameter(kDateFormat)->value = KVariant(row.format);
        open();
        EXPECT_EQ(picker("Year").x(), row.year);
        EXPECT_EQ(picker("Month").x(), row.month);
        EXPECT_EQ(picker("Day").x(), row.day);
        EXPECT_EQ(button("DateFormat")->text(), QString::fromLatin1(row.caption));
        m_view->UIWidgets::View::close();
    }
}

TEST_F(TimeViewTest, TheMinutePickerOpensMidwayAndEveryRunGivesTheSameMinute)
{
    // Read before and after open(), because the view takes the time in between and the minute may
    // change.
    int32_t before = -1;
    ASSERT_EQ(OSSUPPORT::getLocalTime(nullptr, nullptr, nullptr, nullptr, nullptr, &before, nullptr), 0);
    open();
    int32_t after = -1;
    ASSERT_EQ(OSSUPPORT::getLocalTime(nullptr, nullptr, nullptr, nullptr, nullptr, &after, nullptr), 0);
    // 420 rows are seven runs of the 60 minutes. Opening at 180 plus the minute lands in the
    // fourth run, with three runs to scroll through on either side.
    EXPECT_EQ(picker("Minute").items().size(), 420);
    // The minute of the opening, read before or after it: the clock may have turned meanwhile
    // (also from 59 to 0); a busy machine may take longer than a minute only if it hangs.
    const int32_t shown = picker("Minute").currentIndex();
    EXPECT_TRUE(shown == 180 + before || shown == 180 + after) << shown << " for " << before << ".." << after;
    // Rows from several runs, up to the last one: 185 gives 185 % 60 = 5, and 425 - 6 = 419 gives
    // 59.
    for (const int32_t row : { 5, 65, 185, 365, 425 - 6 }) {
        picker("Minute").setCurrentIndex(row, false);
        g_clockCalls.clear();
        EXPECT_EQ(m_view->executeOk(), 0);
        ASSERT_EQ(g_clockCalls.size(), 1u);
        EXPECT_EQ(g_clockCalls[0].minute, row % 60) << row;
        EXPECT_EQ(g_clockCalls[0].second, 0);
    }
}

TEST_F(TimeViewTest, ACityOutsideTheTableShowsElidedAndSelectsNoRow)
{
    setCity("Tokyo");
    open();
    click(button("TimeZone"));
    ZEPHRA::Widget_PopupMenu* popup = m_view->timeZonePopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Tokyo is found in the table, so the popup opens with its row selected.
    EXPECT_EQ(popup->table()->selectedIndex(), 139);
    popup->hide();
    m_view->UIWidgets::View::close();

    setCity("Somewhere Beyond Every Listed Time Zone");
    open();
    const QString caption = button("TimeZone")->text();
    EXPECT_TRUE(caption.endsWith(QStringLiteral(".."))) << caption.toStdString();
    EXPECT_TRUE(caption.startsWith(QStringLiteral("Somewhere")));
    click(button("TimeZone"));
    // The popup pointer from the first opening is used again, so the view has to keep the same
    // popup. An unknown city must clear the earlier selection, not leave row 139 marked.
    EXPECT_EQ(popup->table()->selectedIndex(), -1);
}

TEST_F(TimeViewTest, OkStoresTheChoicesAppliesTheZoneWithSummerTimeAndSetsTheClock)
{
    open();
    UIWidgets::PAButton* box = button("DSTCheckbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->state(), 0);
    // The caption beside the box toggles it.
    auto* label = m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("DSTLabel"));
    click(label);
    EXPECT_EQ(box->state(), 1);
    m_view->selectedDateFormat(1);
    m_view->selectedTimeFormat(1);
    pick("Year", 2025 - 2014);
    pick("Month", 1);
    pick("Day", 0);
    // Nothing may reach the model before OK, although several choices have been made by now.
    EXPECT_TRUE(m_model.parameter(kDateFormat)->writes.empty());

    click(button("OKButton"));
    EXPECT_EQ(m_model.parameter(kSummerTime)->value.getInteger(nullptr), 1);
    EXPECT_EQ(m_model.parameter(kDateFormat)->value.getInteger(nullptr), 1);
    EXPECT_EQ(m_model.parameter(kTimeFormat)->value.getInteger(nullptr), 1);
    EXPECT_STREQ(m_model.parameter(kCity)->value.getString(), "Tokyo");
    // Tokyo is 9 hours ahead of UTC, which is 540 minutes, and summer time adds 60, so 600 is
    // passed on in one call.
    EXPECT_EQ(g_zoneOffsets, std::vector<int32_t> { 600 });
    ASSERT_EQ(g_clockCalls.size(), 1u);
    // Year row 11 is 2014 + 11 = 2025, and month row 1 and day row 0 become 2 and 1, as the clock
    // setting counts both from 1.
    EXPECT_EQ(g_clockCalls[0].year, 2025);
    EXPECT_EQ(g_clockCalls[0].month, 2);
    EXPECT_EQ(g_clockCalls[0].day, 1);
    EXPECT_EQ(m_warnings.count("WMID_PERMISSION_DENIED"), 0);
    EXPECT_EQ(m_guiSystem.count("LayerIncoming", "", true), 1u);
}

TEST_F(TimeViewTest, CancelAfterChangingEverythingWritesNothing)
{
    // Starts with summer time on, so that the click below really changes the state and a stray
    // write would be noticed.
    m_model.parameter(kSummerTime)->value = KVariant(int32_t { 1 });
    open();
    EXPECT_EQ(button("DSTCheckbox")->state(), 1);
    click(button("DSTCheckbox"));
    m_view->selectedDateFormat(2);
    m_view->selectedTimeFormat(1);
    m_view->selectedTimeZone(80);
    EXPECT_EQ(m_view->cityName(), QStringLiteral("London"));
    pick("Year", 3);
    click(button("CancelButton"));
    for (const char* path : { kDateFormat, kTimeFormat, kCity, kSummerTime })
        EXPECT_EQ(writesTo(path), 0u) << path;
    EXPECT_TRUE(g_clockCalls.empty());
    EXPECT_TRUE(g_zoneOffsets.empty());
    // Cancel closes the layer once, just as OK does.
    EXPECT_EQ(m_guiSystem.count("LayerIncoming", "", true), 1u);
}

TEST_F(TimeViewTest, AFormatChangedElsewhereReplacesTheChoiceShown)
{
    open();
    FakeModelData* format = m_model.parameter(kTimeFormat);
    format->value = KVariant(int32_t { 1 });
    // The report replaces the choice held in the open view, and the hour list is rebuilt with 12
    // rows without reopening.
    format->notify(1);
    EXPECT_EQ(m_view->timeFormat(), 1);
    EXPECT_EQ(picker("Hour").items().size(), 12);
    QString title;
    EXPECT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("TIME"));
    EXPECT_FALSE(m_view->isBookmarkable());
}

} // namespace
