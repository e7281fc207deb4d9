/*
 * Builds and runs a pop-in that edits the clock, the time zone and two display formats. The
 * constructor lays out buttons, pickers and popups; opening loads them from the clock and the
 * stored settings; popup and picker choices then change members and widgets until confirming
 * writes them out, zone before clock. Hour rows mean different things in 12-hour and 24-hour form,
 * so the format they were filled with is kept apart from the chosen one, which lets the hour
 * survive a switch. Day rows depend on year and month, so those two pickers must be set first.
 */
#include "ZephraGUI/Setting/view_SettingDateTime.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "ZephraCore/ZephraTimeZones.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/Common/widget_Picker.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"
#include "ossupport/CalendarTime.h"
#include "wmsg/ShowWarning.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace ZEPHRA {

namespace {
    using CF = ZephraWidgetFactory;

    // Slots tie a parameter bound in the constructor to its branch in modelValueChanged(). Summer
    // time has no slot and is reached through a temporary binding instead.
    constexpr uint32_t kDateFormatSlot = 0;
    constexpr uint32_t kTimeFormatSlot = 1;
    constexpr uint32_t kCitySlot = 2;
    const char* const kDateFormatParameter = "/StaticSetup/DateTime:0/DateFormat:0";
    const char* const kTimeFormatParameter = "/StaticSetup/DateTime:0/TimeFormat:0";
    const char* const kCityParameter = "/StaticSetup/DateTime:0/CityName:0";
    const char* const kSummerTimeParameter = "/StaticSetup/DateTime:0/SummerTime:0";
    const char* const kDefaultCity = "Tokyo";
    constexpr int32_t kClockRight = 17;
    // Equals the index of "12-Hour" in kTimeFormats; the two must move together.
    constexpr int32_t kTwelveHourFormat = 1;
    constexpr uint32_t kCityTextLimit = 256;

    // The index into this table is the stored format value and also the popup row, so reordering
    // it changes the meaning of stored settings. kDateOrder must keep the same order.
    const char* const kDateFormats[] = { "MM/DD/YYYY", "DD/MM/YYYY", "YYYY/MM/DD" };
    const char* const kTimeFormats[] = { "24-Hour", "12-Hour" };
    const char* const kAmPm[] = { "AM", "PM" };
    constexpr int32_t kDateFormatCount = static_cast<int32_t>(std::size(kDateFormats));
    constexpr int32_t kTimeFormatCount = static_cast<int32_t>(std::size(kTimeFormats));
    constexpr int32_t kDaysPerMonth[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };

    // Picker columns are 87 px apart and 70 px wide, in the date group as in both time groups.
    // With 40-px rows, the 200-px picker height has room for five rows.
    constexpr int32_t kCaptionFont = 13;
    constexpr int32_t kLabelFont = 12;
    constexpr int32_t kCityCaptionWidth = 130;
    const QSize kPickerRow(70, 40);
    constexpr int32_t kPickerTop = 205;
    constexpr int32_t kPickerHeight = 200;
    constexpr int32_t kPickerWidth = 70;
    // x of the first, second and third date picker.
    constexpr int32_t kDateColumns[] = { 106, 193, 280 };
    constexpr int32_t kHour24X = 491;
    constexpr int32_t kMinute24X = 578;
    constexpr int32_t kHour12X = 448;
    constexpr int32_t kMinute12X = 535;
    constexpr int32_t kAmPmX = 622;
    constexpr int32_t kTimeZoneRows = 6;

    // The values index the picker array in showDateFormat(), which must list year, month and day
    // in this order.
    enum DatePart { Year, Month, Day };
    // The date parts from left to right for each date format.
    constexpr DatePart kDateOrder[][3]
        = { { Month, Day, Year }, { Day, Month, Year }, { Year, Month, Day } };

    // Maps a stored format outside 0..count-1 to 0, because the result indexes the caption and
    // column tables without another check. With a count of 3, a stored 3 or -1 becomes 0 and a 2
    // stays 2.
    int32_t formatInRange(int32_t format, int32_t count)
    {
        return format >= 0 && format < count ? format : 0;
    }

    // Fills a record with tag 0 and no parameter address: these widgets are found by object name
    // and driven by the view's own code.
    ZephraWidgetRecord child(uint32_t type, const char* name, const QRect& geometry, bool clickable, const void* block)
    {
        return ZephraWidgetRecord { type, name, 0, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
            nullptr, nullptr, nullptr, static_cast<uint8_t>(clickable), 0, 0, nullptr, nullptr, block, nullptr };
    }

    // The caption is left empty because setCaption() puts the current choice there. There is one
    // state, since a pull-down has no on and off.
    UIWidgets::PAButtonProperty pullDownBlock()
    {
        return UIWidgets::PAButtonProperty { 2, false, "", Qt::AlignCenter, 1,
            { { KVariant(int32_t { 0 }), kCaptionFont, "#FFFFFF", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                  ":/Common/PullDown/pulldown_bt", ":/Common/PullDown/pulldown_bt_handled" },
                {} },
            0 };
    }

    // The records hold plain pointers to the property blocks, so the blocks are static like the
    // table and are set up before it. The list carries no count; the empty record closes it.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PAButtonProperty pullDown = pullDownBlock();
        static const UIWidgets::PAButtonProperty checkbox { 0, false, "", Qt::AlignCenter, 2,
            { { KVariant(int32_t { 0 }), kLabelFont, "#bebebe", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Common/Button/bt_checkbox_off", ":/Common/Button/bt_checkbox_off_handled" },
                { KVariant(int32_t { 1 }), kLabelFont, "#bebebe", nullptr, nullptr, UIWidgets::BackgroundImage,
                    ":/Common/Button/bt_checkbox_on", ":/Common/Button/bt_checkbox_on_handled" } },
            0 };
        static const UIWidgets::PALabelProperty dstLabel { false, kLabelFont, "#bebebe", Qt::AlignLeft | Qt::AlignVCenter,
            "DST (+1:00)", KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty dateLabel { false, kLabelFont, "#bebebe", Qt::AlignCenter, "Date",
            KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const UIWidgets::PALabelProperty timeLabel { false, kLabelFont, "#bebebe", Qt::AlignCenter, "Time",
            KVariant(), UIWidgets::BackgroundNone, nullptr };
        static const ZephraWidgetRecord table[] = {
            child(CF::TypeButton, "DateFormat", QRect(134, 148, 192, 42), true, &pullDown),
            child(CF::TypeButton, "TimeFormat", QRect(474, 148, 192, 42), true, &pullDown),
            child(CF::TypeButton, "TimeZone", QRect(310, 71, 180, 42), true, &pullDown),
            child(CF::TypeButton, "DSTCheckbox", QRect(524, 73, 40, 40), true, &checkbox),
            child(CF::TypeLabel, "DSTLabel", QRect(564, 73, 112, 40), true, &dstLabel),
            child(CF::TypeLabel, "", QRect(183, 124, 91, 24), false, &dateLabel),
            child(CF::TypeLabel, "", QRect(523, 124, 91, 24), false, &timeLabel),
            ZephraWidgetRecord {},
        };
        return table;
    }

    // Both ends are included: numbers(1, 12) gives twelve rows, and a last below first gives an
    // empty list.
    QStringList numbers(int32_t first, int32_t last)
    {
        QStringList items;
        for (int32_t value = first; value <= last; ++value)
            items << QString::number(value);
        return items;
    }

    QStringList texts(const char* const* table, int32_t count)
    {
        QStringList items;
        for (int32_t index = 0; index < count; ++index)
            items << QString::fromLatin1(table[index]);
        return items;
    }

    // Rows keep the order of the time-zone table, so a popup row can go straight to
    // getTimeZoneName() and a result of findTimeZone() can be used as a row.
    QStringList cityNames()
    {
        QStringList items;
        for (int32_t row = 0; row < getTimeZoneCount(); ++row)
            items << QString::fromUtf8(getTimeZoneName(row));
        return items;
    }

    // The picker's row plus `base`, or `fallback` without the picker.
    int32_t pickedValue(const Widget_Picker* picker, int32_t base, int32_t fallback)
    {
        return picker != nullptr ? picker->currentIndex() + base : fallback;
    }
} // namespace

View_SettingDateTime::View_SettingDateTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
    , m_cityName(QString::fromLatin1(kDefaultCity))
{
    setObjectName(QStringLiteral("View_SettingDateTime"));
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_time"));
    // A failed build stops in the debugger but does not end construction, which is why the later
    // lookups by name test for null.
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    // The pickers are created before the parameters are named, because showDateFormat(), which a
    // date format change runs, moves the date pickers without a null test.
    buildPickers();
    setParameterName(QString::fromLatin1(kDateFormatParameter), kDateFormatSlot, false);
    setParameterName(QString::fromLatin1(kTimeFormatParameter), kTimeFormatSlot, false);
    setParameterName(QString::fromLatin1(kCityParameter), kCitySlot, false);
    for (const char* name : { "TimeZone", "DateFormat", "TimeFormat" }) {
        if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            connect(button, &UIWidgets::PAButton::released, this, &View_SettingDateTime::releaseButton);
    }
    buildPopups();
    // The label passes its mouse events on to the checkbox, so pressing the text works like
    // pressing the box.
    if (auto* label = findChild<UIWidgets::PALabel*>(QStringLiteral("DSTLabel"), Qt::FindDirectChildrenOnly))
        connect(label, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_SettingDateTime::mouseCheckbox);
}

View_SettingDateTime::~View_SettingDateTime() = default;

void View_SettingDateTime::buildPickers()
{
    // The picker is returned even when setup() fails, so the members are set in either case; the
    // failure shows up in the debugger.
    const auto make = [this](const char* name, int32_t x, const QStringList& items, int32_t selected) {
        auto* picker = new Widget_Picker(this);
        picker->setObjectName(QString::fromLatin1(name));
        if (picker->setup(QRect(x, kPickerTop, kPickerWidth, kPickerHeight), kPickerRow, items, selected)
            != UIWidgets::kResultOk)
            K_DBGBRK();
        return picker;
    };
    // 24 years from 2014 give the rows 2014 to 2037. Row plus kFirstYear is the year, as
    // pickedValue() computes it.
    m_yearPicker = make("Year", kDateColumns[2], numbers(kFirstYear, kFirstYear + kYearCount - 1), 0);
    m_monthPicker = make("Month", kDateColumns[0], numbers(1, 12), 0);
    // Day and hour start without rows: their content depends on the month and on the time format,
    // and eventOpen() fills them through fillDays() and fillHours().
    m_dayPicker = make("Day", kDateColumns[1], QStringList(), 0);
    m_hourPicker = make("Hour", kHour24X, QStringList(), 0);
    // The 0..59 run is repeated seven times, 420 rows in all, so the user can turn past 59 or
    // below 0 in both directions. Readers must take the row modulo 60.
    QStringList minutes;
    for (int32_t run = 0; run < kMinuteRuns; ++run)
        minutes << numbers(0, 59);
    m_minutePicker = make("Minute", kMinute24X, minutes, 0);
    m_ampmPicker = make("AMPM", kAmPmX, texts(kAmPm, 2), 0);
    m_ampmPicker->hide();
    // Just the date pickers report a selection, as a new year or month can change the number of
    // days. Hour and minute are read when they are needed.
    for (Widget_Picker* picker : { m_yearPicker, m_monthPicker, m_dayPicker })
        connect(picker, &Widget_Picker::selected, this, &View_SettingDateTime::selectedDate);
}

void View_SettingDateTime::buildPopups()
{
    const auto make = [this](const QRect& rect, const QStringList& items) {
        auto* popup = new Widget_PopupMenu(this, rect, items, 0, kCaptionFont);
        popup->setNozzle(Widget_PopupMenu::NozzleTop, -1);
        popup->hide();
        return popup;
    };
    // The popup is six rows high however many cities it lists; the two format popups are as high
    // as their lists.
    m_timeZonePopup = make(QRect(250, 110, 300, Widget_PopupMenu::popupHeight(kTimeZoneRows)), cityNames());
    m_dateFormatPopup = make(QRect(134, 190, 192, Widget_PopupMenu::popupHeight(kDateFormatCount)),
        texts(kDateFormats, kDateFormatCount));
    m_timeFormatPopup = make(QRect(474, 190, 192, Widget_PopupMenu::popupHeight(kTimeFormatCount)),
        texts(kTimeFormats, kTimeFormatCount));
    connect(m_timeZonePopup, &Widget_PopupMenu::selected, this, &View_SettingDateTime::selectedTimeZone);
    connect(m_dateFormatPopup, &Widget_PopupMenu::selected, this, &View_SettingDateTime::selectedDateFormat);
    connect(m_timeFormatPopup, &Widget_PopupMenu::selected, this, &View_SettingDateTime::selectedTimeFormat);
}

// Returns 0 for a month outside 1..12. Century years are leap years if 400 divides them: February
// has 29 days in 2000 and 2024, but 28 in 2100.
int32_t View_SettingDateTime::daysInMonth(int32_t year, int32_t month)
{
    if (month < 1 || month > 12)
        return 0;
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDaysPerMonth[month - 1];
}

int32_t View_SettingDateTime::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    // These defaults are what the pickers fall back on if the clock call fails without writing its
    // outputs.
    int32_t year = kFirstYear, month = 1, day = 1, hour = 0, minute = 0;
    if (OSSUPPORT::getLocalTime(&year, &month, &day, nullptr, &hour, &minute, nullptr) != 0)
        K_DBGBRK();
    // The year is held to the picker's rows: a clock in 2040 gives 26, which becomes row 23, the
    // year 2037. Year and month have to be in place before fillDays() counts the days.
    m_yearPicker->setCurrentIndex(std::clamp(year - kFirstYear, 0, kYearCount - 1), false);
    m_monthPicker->setCurrentIndex(month - 1, false);
    fillDays(day);
    const KVariant city = parameterValue(kCitySlot);
    // The text is taken only from a string value that is not null; otherwise the default city is
    // shown.
    const char* cityText = city.getType() == KVariant::TypeString ? city.getString() : nullptr;
    m_cityName = cityText != nullptr ? QString::fromUtf8(cityText) : QString::fromLatin1(kDefaultCity);
    m_dateFormat = formatInRange(parameterInt(kDateFormatSlot), kDateFormatCount);
    m_timeFormat = formatInRange(parameterInt(kTimeFormatSlot), kTimeFormatCount);
    // Called directly instead of through showTimeFormat(), which refills just when the format
    // differs and would take the hour from the picker, not from the clock.
    fillHours(m_timeFormat, hour);
    // Opens in the middle run, leaving three runs on either side: minute 15 becomes row 3 * 60 +
    // 15 = 195.
    m_minutePicker->setCurrentIndex(minute + kOpeningMinuteRun * 60, false);
    if (UIWidgets::PAButton* box = checkbox())
        box->setState(summerTimeState() != 0 ? 1 : 0, false);
    return result;
}

// Reads the flag through a temporary binding and gives 0 if the parameter can't be bound. With no
// lasting slot, a change made elsewhere while the view is open does not reach the checkbox.
int32_t View_SettingDateTime::summerTimeState()
{
    ModelFramework::TempModelData summerTime;
    if (bindTempModelData(summerTime, QString::fromLatin1(kSummerTimeParameter)) != UIWidgets::kResultOk
        || summerTime.get() == nullptr)
        return 0;
    return summerTime.getValue(0, nullptr, nullptr).getInteger(nullptr);
}

// Redraws from the members without reading the parameters again, so choices not yet confirmed
// survive a refresh.
int32_t View_SettingDateTime::eventRefresh()
{
    const int32_t result = View_AbstractIncoming::eventRefresh();
    showDateFormat();
    showTimeFormat();
    showTimeZone();
    return result;
}

// A value changed in the model replaces the pending choice for that slot, so what is shown follows
// the stored setting. The pending choices of the other slots stay as they are.
int32_t View_SettingDateTime::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractIncoming::modelValueChanged(slot, modelData);
    if (slot == kDateFormatSlot) {
        m_dateFormat = formatInRange(parameterInt(kDateFormatSlot), kDateFormatCount);
        showDateFormat();
    } else if (slot == kTimeFormatSlot) {
        m_timeFormat = formatInRange(parameterInt(kTimeFormatSlot), kTimeFormatCount);
        showTimeFormat();
    } else if (slot == kCitySlot) {
        const KVariant city = parameterValue(kCitySlot);
        // A value that is not a usable string keeps the city already shown, unlike on opening,
        // where the default takes its place.
        if (city.getType() == KVariant::TypeString && city.getString() != nullptr)
            m_cityName = QString::fromUtf8(city.getString());
        showTimeZone();
    }
    return result;
}

int32_t View_SettingDateTime::eventClose()
{
    // The popups are hidden before the base closes the view, so that none is still open the next
    // time it is shown.
    for (Widget_PopupMenu* popup : { m_timeZonePopup, m_dateFormatPopup, m_timeFormatPopup })
        popup->hide();
    return View_AbstractIncoming::eventClose();
}

void View_SettingDateTime::setCaption(const char* buttonName, const QString& text)
{
    if (auto* button = findChild<UIWidgets::PAButton*>(QString::fromLatin1(buttonName), Qt::FindDirectChildrenOnly))
        button->setText(text);
}

UIWidgets::PAButton* View_SettingDateTime::checkbox() const
{
    return findChild<UIWidgets::PAButton*>(QStringLiteral("DSTCheckbox"), Qt::FindDirectChildrenOnly);
}

// Puts the three date pickers into the order of the format. For DD/MM/YYYY the day goes to x 106,
// the month to 193 and the year to 280. The pickers themselves keep their rows.
void View_SettingDateTime::showDateFormat()
{
    const DatePart* order = kDateOrder[m_dateFormat];
    // Listed in the order of DatePart, as the enum value is the index.
    Widget_Picker* const pickers[] = { m_yearPicker, m_monthPicker, m_dayPicker };
    for (int32_t column = 0; column < 3; ++column)
        pickers[order[column]]->move(kDateColumns[column], kPickerTop);
    setCaption("DateFormat", QString::fromLatin1(kDateFormats[m_dateFormat]));
}

void View_SettingDateTime::showTimeFormat()
{
    // The rows are refilled just when they were made for the other format. currentHour() is
    // evaluated first, while m_hourPickerFormat still describes the old rows, so 15 in 24-hour
    // form becomes 3 PM and turns back into 15.
    if (m_timeFormat != m_hourPickerFormat)
        fillHours(m_timeFormat, currentHour());
    setCaption("TimeFormat", QString::fromLatin1(kTimeFormats[m_timeFormat]));
}

void View_SettingDateTime::showTimeZone()
{
    // Shortens just the caption to 130 px; m_cityName keeps the full name, which the time-zone
    // lookup and the stored value need.
    setCaption("TimeZone", UIWidgets::elideText(m_cityName, kCaptionFont, kCityCaptionWidth, QStringLiteral("..")));
}

// Places the time pickers for the format and selects the row for an hour of 0..23. In 12-hour
// form, 0 becomes 12 AM (row 11), 12 becomes 12 PM (row 11) and 15 becomes 3 PM (row 2).
int32_t View_SettingDateTime::fillHours(int32_t format, int32_t hour)
{
    if (m_hourPicker == nullptr || m_minutePicker == nullptr || m_ampmPicker == nullptr)
        return UIWidgets::kResultFailed;
    QStringList items;
    int32_t row = 0;
    if (format == kTwelveHourFormat) {
        m_ampmPicker->setCurrentIndex(hour >= 12 ? 1 : 0, false);
        m_hourPicker->move(kHour12X, kPickerTop);
        m_minutePicker->move(kMinute12X, kPickerTop);
        m_ampmPicker->move(kAmPmX, kPickerTop);
        m_ampmPicker->show();
        items = numbers(1, 12);
        int32_t shown = hour > 12 ? hour - 12 : hour;
        if (shown == 0)
            shown = 12;
        row = shown - 1;
    } else {
        m_hourPicker->move(kHour24X, kPickerTop);
        m_minutePicker->move(kMinute24X, kPickerTop);
        m_ampmPicker->hide();
        items = numbers(0, 23);
        row = hour;
    }
    m_hourPicker->setItems(items, row);
    m_hourPicker->setCurrentIndex(row, false);
    // Recorded once the new rows are in, since currentHour() uses it to decode them.
    m_hourPickerFormat = format;
    return UIWidgets::kResultOk;
}

int32_t View_SettingDateTime::currentHour() const
{
    if (m_hourPicker == nullptr || m_ampmPicker == nullptr)
        return 0;
    const int32_t row = m_hourPicker->currentIndex();
    if (m_hourPickerFormat != kTwelveHourFormat)
        return row;
    // Row 11 holds the 12, and (11 + 1) % 12 turns it into 0: 12 AM gives 0 and 12 PM gives 12.
    // Row 2 with PM gives 3 + 12 = 15.
    return (row + 1) % 12 + (m_ampmPicker->currentIndex() == 1 ? 12 : 0);
}

// Rebuilds the day rows for the month and year now picked and limits the day to them. With the
// 31st selected, a change to February 2024 selects the 29th; going on to March keeps 29, as the
// earlier day is not remembered.
int32_t View_SettingDateTime::fillDays(int32_t day)
{
    if (m_dayPicker == nullptr)
        return UIWidgets::kResultFailed;
    const int32_t year = pickedValue(m_yearPicker, kFirstYear, kFirstYear);
    const int32_t month = pickedValue(m_monthPicker, 1, 1);
    const int32_t wanted = day >= 0 ? day : m_dayPicker->currentIndex() + 1;
    const int32_t count = daysInMonth(year, month);
    // std::clamp needs a count of at least 1, which a month of 1 to 12 guarantees. A day of 0
    // becomes 1.
    const int32_t row = std::clamp(wanted, 1, count) - 1;
    m_dayPicker->setItems(numbers(1, count), row);
    m_dayPicker->setCurrentIndex(row, false);
    return UIWidgets::kResultOk;
}

void View_SettingDateTime::selectedDate(int)
{
    // Relies on sender(), so the slot has an effect just when a picker's signal calls it. A new
    // day needs no refill.
    if (sender() == m_yearPicker || sender() == m_monthPicker)
        fillDays(-1);
}

void View_SettingDateTime::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    const QString name = pButton->objectName();
    Widget_PopupMenu* popup = nullptr;
    // Stays negative when there is no row to mark, for instance for a city name that the table
    // does not have.
    int32_t row = -1;
    if (name == QLatin1String("TimeZone")) {
        popup = m_timeZonePopup;
        row = findTimeZone(m_cityName.toUtf8().constData());
    } else if (name == QLatin1String("DateFormat")) {
        popup = m_dateFormatPopup;
        row = m_dateFormat;
    } else if (name == QLatin1String("TimeFormat")) {
        popup = m_timeFormatPopup;
        row = m_timeFormat;
    }
    if (popup == nullptr)
        return;
    // Clears the mark left from an earlier opening, which would otherwise point at a city that is
    // not the current one.
    if (row < 0 && popup->table() != nullptr)
        popup->table()->deselectAll();
    popup->setCurrentIndex(row);
    popup->popup(true);
}

void View_SettingDateTime::selectedTimeZone(int index)
{
    const char* city = getTimeZoneName(index);
    // A row outside the table has no name and leaves the choice alone. A valid one is held in
    // m_cityName until executeOk() stores it.
    if (city == nullptr)
        return;
    m_cityName = QString::fromUtf8(city);
    showTimeZone();
}

void View_SettingDateTime::selectedDateFormat(int index)
{
    // The row is used as an index into kDateFormats and kDateOrder, so anything outside is dropped
    // here.
    if (index < 0 || index >= kDateFormatCount)
        return;
    m_dateFormat = index;
    showDateFormat();
}

void View_SettingDateTime::selectedTimeFormat(int index)
{
    if (index < 0 || index >= kTimeFormatCount)
        return;
    m_timeFormat = index;
    showTimeFormat();
}

void View_SettingDateTime::mouseCheckbox(UIWidgets::PAWidget&, QMouseEvent& event, bool&)
{
    UIWidgets::PAButton* box = checkbox();
    if (box == nullptr)
        return;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt sends the second press of a double click as MouseButtonDblClick. Without this case the
    // box would get a release with no press before it, and quick clicks would be lost.
    case QEvent::MouseButtonDblClick:
        box->pressExternal();
        break;
    case QEvent::MouseButtonRelease:
        box->releaseExternal();
        break;
    default:
        break;
    }
}

// Stores the settings for every user, but touches the zone and the clock just for users with the
// clock right; others get a warning. Failures are reported and do not keep the view open.
int32_t View_SettingDateTime::executeOk()
{
    const QByteArray city = m_cityName.toUtf8();
    setParameterValue(KVariant(city.constData(), kCityTextLimit), kCitySlot);
    const UIWidgets::PAButton* box = checkbox();
    const bool summerTime = box != nullptr && box->state() == 1;
    // The zone moves the clock like setting it does: both need the clock right.
    const bool mayChangeClock = ZephraUserLevelFacade().isPermitted(kClockRight, 0);
    // The zone comes before setLocalTime(), which takes the pickers' values as local time. In the
    // other order, the zone change would shift the time just set.
    if (mayChangeClock && applyTimeZone(city.constData(), summerTime) != 0)
        reportErrorAt(__FILE__, __LINE__, "[W] time zone of %s not applied", city.constData());
    {
        // The binding is needed for this single write, so it lives in a block of its own. If it
        // fails, the stored flag stays as it was.
        ModelFramework::TempModelData flag;
        if (bindTempModelData(flag, QString::fromLatin1(kSummerTimeParameter)) == UIWidgets::kResultOk
            && flag.get() != nullptr)
            flag.setValue(KVariant(int32_t { summerTime ? 1 : 0 }), 0);
    }
    setParameterValue(KVariant(m_dateFormat), kDateFormatSlot);
    setParameterValue(KVariant(m_timeFormat), kTimeFormatSlot);
    const int32_t year = pickedValue(m_yearPicker, kFirstYear, kFirstYear);
    const int32_t month = pickedValue(m_monthPicker, 1, 1);
    const int32_t day = pickedValue(m_dayPicker, 1, 1);
    // Decoded by the format the rows were filled with, so the result is an hour of 0..23 in both
    // formats.
    const int32_t hour = currentHour();
    // Undoes the repeated runs: row 195 is minute 15 and row 419 is minute 59. The seconds are set
    // to 0.
    const int32_t minute = m_minutePicker != nullptr ? m_minutePicker->currentIndex() % 60 : 0;
    if (!mayChangeClock)
        showWarning("WMID_PERMISSION_DENIED");
    else if (OSSUPPORT::setLocalTime(year, month, day, hour, minute, 0) != 0)
        reportErrorAt(__FILE__, __LINE__, "[W] the clock was not set");
    return closeView();
}

int32_t View_SettingDateTime::title(QString& text) const
{
    text = QStringLiteral("TIME");
    return UIWidgets::kResultOk;
}

int32_t View_SettingDateTime::setDefaultFocus()
{
    if (!isTopView())
        return UIWidgets::kResultFailed;
    // Takes the focus away from a child instead of giving it to one, so the view opens with none
    // focused.
    if (QWidget* focused = focusWidget())
        focused->clearFocus();
    return UIWidgets::kResultOk;
}

void View_SettingDateTime::paintEvent(QPaintEvent* event)
{
    // The base paints first; the picker frames go over its background and, as child widgets are
    // drawn after their parent, below the pickers.
    View_AbstractIncoming::paintEvent(event);
    QPainter painter(this);
    UIWidgets::paintImage(painter, QPoint(90, kPickerTop), QStringLiteral(":/Setting/Time/time_picker_bg_x3"));
    // Each frame starts 16 px left of its first picker: 432 for the hour at 448 with three
    // columns, 475 for the hour at 491 with two.
    if (m_timeFormat == kTwelveHourFormat)
        UIWidgets::paintImage(painter, QPoint(432, kPickerTop), QStringLiteral(":/Setting/Time/time_picker_bg_x3"));
    else
        UIWidgets::paintImage(painter, QPoint(475, kPickerTop), QStringLiteral(":/Setting/Time/time_picker_bg_x2"));
}

} // namespace ZEPHRA
