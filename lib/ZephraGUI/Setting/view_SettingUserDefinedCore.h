#pragma once

#include "ZephraGUI/Common/view_AbstractIncoming.h"
#include "ZephraGUI/Setting/util_UserDefinedListsLease.h"

#include <QString>
#include <QStringList>
#include <QTimeLine>

#include <cstdint>
#include <vector>

namespace UIWidgets {
class HUIButtonEvent;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

class Util_userDefinedCore;
class Widget_Picker;

// What sets one kind of user-defined control apart: its counts, pictures, model paths and look.
struct UserDefinedPageKind {
    const char* viewName;
    int32_t functionCount;
    int32_t controlCount;
    // controlCount pictures, in control order.
    const char* const* titleImages;
    int32_t titleX;
    int32_t titleY;
    int32_t titleWidth;
    int32_t titleHeight;
    const char* columnTitleColour;
    const char* bankParameter;
    const char* aliasToken;
    // "%0" the bank, "%1" the control.
    const char* controlNode;
    bool hasOption;
    // The focus key skips a picker without rows.
    bool focusNeedsRows;
};

// The slide-in page that assigns one user-defined control: three pickers (function, parameter 1,
// parameter 2) over the control's kind of vocabulary; OK writes the choice, Cancel and Close
// forget it. The page edits control "_Index" of the selected bank and follows a bank change.
// GUI thread only.
class View_SettingUserDefinedCore : public View_AbstractIncoming {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        BankSlot = 1,
        FunctionSlot = 2,
        Parameter1Slot = 3,
        Parameter2Slot = 4,
        OptionSlot = 5,
    };
    static constexpr int32_t kControlTitleTag = 1;
    static constexpr int32_t kColumnTitleTag = 2;

    View_SettingUserDefinedCore(UIWidgets::ViewInfo* viewInfo, QWidget* parent, Util_userDefinedCore& vocabulary,
        const UserDefinedPageKind& kind);
    ~View_SettingUserDefinedCore() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    int32_t eventClose() override;
    int32_t executeOk() override;
    int32_t setDefaultFocus() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    int32_t controlIndex() const { return m_controlIndex; }
    int32_t selectedFunction() const { return m_function; }
    int32_t selectedParameter1() const { return m_parameter1; }
    int32_t selectedParameter2() const { return m_parameter2; }
    Widget_Picker* focusedPicker() const { return m_focused; }
    const QTimeLine& focusPulse() const { return m_pulse; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void selectedPickerFunc(int row);
    void selectedPickerParam1(int row);
    void selectedPickerParam2(int row);
    void pickerPanelButton(UIWidgets::PAWidget& widget, UIWidgets::HUIButtonEvent& event, bool& returnConsumed);
    void paintFocusBar(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseTitle(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

private:
    Widget_Picker* makePicker(
        const char* name, int32_t x, const QStringList& rows, void (View_SettingUserDefinedCore::*slot)(int));
    // 0x80000000 without focus bar.
    int32_t focusPicker(Widget_Picker* picker);
    QStringList parameter1Names(int32_t function) const;
    QStringList parameter2Names(int32_t function, int32_t parameter1) const;
    // Parameter 2 as the rows its picker shows bound it.
    bool isParameter2Shown(int32_t function, int32_t parameter1, int32_t parameter2) const;
    // Loads the choice from the stored texts; unknown assignments become "No Assign".
    void loadChoice();
    // Gives the parameter pickers the lists of the current choice, when there are any.
    void showParameterLists();
    QString storedText(uint32_t slot) const;
    int32_t writeText(const QString& text, uint32_t slot);

    UserDefinedListsLease m_lists;
    Util_userDefinedCore& m_vocabulary;
    const UserDefinedPageKind& m_kind;
    int32_t m_controlIndex = 0;
    int32_t m_function = 0;
    int32_t m_parameter1 = 0;
    int32_t m_parameter2 = 0;
    UIWidgets::PALabel* m_controlTitle = nullptr;
    Widget_Picker* m_functionPicker = nullptr;
    Widget_Picker* m_parameter1Picker = nullptr;
    Widget_Picker* m_parameter2Picker = nullptr;
    std::vector<Widget_Picker*> m_pickers;
    Widget_Picker* m_focused = nullptr;
    UIWidgets::PAWidget* m_focusBar = nullptr;
    QTimeLine m_pulse;
};

} // namespace ZEPHRA
