#pragma once

#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QString>

#include <cstdint>

class QMouseEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_Picker;
class Widget_PopupMenu;

// The TIME pop-in: date and time pickers, the time-zone city with its summer-time box and the
// date and time formats that time stamps are printed with. Choices stay in the view until OK,
// which stores them and sets the clock for users with the clock right. GUI thread only.
class View_SettingDateTime : public View_AbstractIncoming {
    Q_OBJECT
public:
    static constexpr int32_t kFirstYear = 2014;
    static constexpr int32_t kYearCount = 24;
    static constexpr int32_t kMinuteRuns = 7;
    static constexpr int32_t kOpeningMinuteRun = 3;

    View_SettingDateTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingDateTime() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t executeOk() override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // Days of the month (1..12) in that year, leap Februaries counted.
    static int32_t daysInMonth(int32_t year, int32_t month);

    int32_t dateFormat() const { return m_dateFormat; }
    int32_t timeFormat() const { return m_timeFormat; }
    const QString& cityName() const { return m_cityName; }
    // The hour of day 0..23 the hour and AM/PM pickers show.
    int32_t currentHour() const;

    Widget_PopupMenu* timeZonePopup() const { return m_timeZonePopup; }
    Widget_PopupMenu* dateFormatPopup() const { return m_dateFormatPopup; }
    Widget_PopupMenu* timeFormatPopup() const { return m_timeFormatPopup; }

public slots:
    void releaseButton(UIWidgets::PAButton* pButton);
    void selectedTimeZone(int index);
    void selectedDateFormat(int index);
    void selectedTimeFormat(int index);
    void selectedDate(int index);
    void mouseCheckbox(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildPickers();
    void buildPopups();
    void showDateFormat();
    void showTimeFormat();
    void showTimeZone();
    // 0x80000000 without the hour, minute and AM/PM pickers.
    int32_t fillHours(int32_t format, int32_t hour);
    // A negative day keeps the selected one. 0x80000000 without the day picker.
    int32_t fillDays(int32_t day);
    int32_t summerTimeState();
    void setCaption(const char* buttonName, const QString& text);
    UIWidgets::PAButton* checkbox() const;

    int32_t m_dateFormat = 0;
    int32_t m_timeFormat = 0;
    int32_t m_hourPickerFormat = 0;
    QString m_cityName;
    Widget_PopupMenu* m_timeZonePopup = nullptr;
    Widget_PopupMenu* m_dateFormatPopup = nullptr;
    Widget_PopupMenu* m_timeFormatPopup = nullptr;
    Widget_Picker* m_yearPicker = nullptr;
    Widget_Picker* m_monthPicker = nullptr;
    Widget_Picker* m_dayPicker = nullptr;
    Widget_Picker* m_hourPicker = nullptr;
    Widget_Picker* m_minutePicker = nullptr;
    Widget_Picker* m_ampmPicker = nullptr;
};

} // namespace ZEPHRA
