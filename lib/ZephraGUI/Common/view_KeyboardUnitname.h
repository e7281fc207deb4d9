#pragma once

#include "ZephraGUI/Common/util_KeyboardPageWiring.h"
#include "ZephraGUI/Common/view_AbstractIncoming.h"

#include <cstdint>

namespace ZEPHRA {

class Widget_LineEdit;
class Widget_SoftKeyboard;

// "View_KeyboardUnitname": edits the console's unit name (its network device name, up to 16
// characters) and writes it on OK; an empty name is never written. One instance serves every
// opening.
class View_KeyboardUnitname : public View_AbstractIncoming {
    Q_OBJECT
public:
    static constexpr int kNameLength = 16;

    View_KeyboardUnitname(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;
    int32_t setDefaultFocus() override;

    Widget_LineEdit* nameEdit() const { return m_name; }
    Widget_SoftKeyboard* keyboard() const { return m_keyboard; }

private:
    Widget_LineEdit* m_name = nullptr;
    Widget_SoftKeyboard* m_keyboard = nullptr;
    KeyboardPageWiring m_wiring { *this };
};

} // namespace ZEPHRA
