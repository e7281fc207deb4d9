#pragma once

#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <QString>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_MuteGroupButton;
class Widget_SoftKeyboard;

// "View_KeyboardMuteGroupName": names the six mute groups. The arrows step through the groups;
// every change of the text is written as the group's name at once, so the page has only Close.
// One instance serves every opening.
class View_KeyboardMuteGroupName : public View_AbstractIncoming {
    Q_OBJECT
public:
    static constexpr int kNameLength = 8;
    static constexpr int32_t kGroupCount = 6;
    static constexpr int32_t kPreviousTag = 13;
    static constexpr int32_t kNextTag = 14;

    View_KeyboardMuteGroupName(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t setDefaultFocus() override;

    // Shows the model's name of the group in the text box; 0x80000000 when it has none.
    int32_t updateNameText();

    Widget_LineEdit* nameEdit() const { return m_name; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }
    Widget_MuteGroupButton* groupButton() const { return m_groupButton; }

public slots:
    void releasedChIncDecButton(UIWidgets::PAButton* pButton);
    void paintChInDecButtonEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void textChangedEvent(QString text);

private:
    int32_t currentGroup() const;

    Widget_MuteGroupButton* m_groupButton = nullptr;
    Widget_LineEdit* m_name = nullptr;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    KeyboardPageWiring m_wiring { *this };
    bool m_updatingFromModel = false;
};

} // namespace ZEPHRA
