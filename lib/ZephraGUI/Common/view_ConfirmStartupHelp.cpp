/*
 * Adds a check box beside the message of a confirmation box and, on OK, stores the inverse of its
 * tick as the show-at-startup preference. The constructor builds the box into the base's panel and
 * notes where the message label stands; each opening then sets the text and shifts the label.
 * Mouse events on the label are handed to the check box, so the two act as one control.
 */
#include "ZephraGUI/Common/view_ConfirmStartupHelp.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "ZephraGUI/Common/util_TempModelValue.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

#include <QMouseEvent>

namespace ZEPHRA {

namespace {
    const char* const kShowAtStartupPath = "/StaticSetup/Preference:0/Help:0/ShowAtStartup:0";
    // Beside the check box.
    const QPoint kMessageShift(50, 7);
    constexpr int32_t kToggle = 0;
    constexpr int32_t kTicked = 1;

    const ZephraWidgetRecord* checkBoxTable()
    {
        // Static, because the record below keeps the address of this block and the caller receives
        // the address of the table.
        static const UIWidgets::PAButtonProperty box { kToggle, false, "", 0, 2,
            { { KVariant(static_cast<int32_t>(0)), 0, "#dadada", nullptr, nullptr, UIWidgets::BackgroundImage,
                  ":/Common/Button/bt_checkbox_off", ":/Common/Button/bt_checkbox_off_handled" },
                { KVariant(static_cast<int32_t>(1)), 0, "#dadada", nullptr, nullptr, UIWidgets::BackgroundImage,
                    ":/Common/Button/bt_checkbox_on", ":/Common/Button/bt_checkbox_on_handled" } },
            0 };
        static const ZephraWidgetRecord table[] = {
            ZephraWidgetRecord { UIWidgets::PAWidgetFactory::TypeButton, "CheckBox", 0, 56, 69, 40, 40, nullptr,
                nullptr, nullptr, 1, 0, 0, nullptr, nullptr, &box, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_ConfirmStartupHelp::View_ConfirmStartupHelp(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
    // Without a panel both widget pointers stay null, which the other methods check before use.
    if (panel() == nullptr)
        return;
    ZephraWidgetFactory factory;
    if (factory.build(panel(), checkBoxTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_checkBox = panel()->findChild<UIWidgets::PAButton*>(QStringLiteral("CheckBox"));
    m_messageLabel = panel()->findChild<UIWidgets::PAWidget*>(QStringLiteral("MessageLabel"));
    if (m_messageLabel == nullptr)
        return;
    // Taken once, before any shift. eventOpen adds the shift to this place, so a second opening
    // does not push the label another 50 to the right.
    m_messagePlace = m_messageLabel->pos();
    m_messageLabel->setClickable(true);
    connect(m_messageLabel, &UIWidgets::PAWidget::delegateMouseEvent, this, &View_ConfirmStartupHelp::mouseMessage);
}

int32_t View_ConfirmStartupHelp::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    setButtonMode(kCloseOnly);
    setIconType(kIconInfo);
    setMessage(QStringLiteral("Don't Show the Help at Startup."));
    if (m_messageLabel != nullptr)
        m_messageLabel->move(m_messagePlace + kMessageShift);
    return result;
}

void View_ConfirmStartupHelp::mouseMessage(UIWidgets::PAWidget&, QMouseEvent& event, bool& returnConsumed)
{
    if (m_checkBox == nullptr)
        return;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click. Without this case the second
    // release would reach the check box with no press before it.
    case QEvent::MouseButtonDblClick:
        m_checkBox->press(UIWidgets::PAButton::kSourceMouse);
        returnConsumed = true;
        break;
    case QEvent::MouseButtonRelease:
        m_checkBox->release(UIWidgets::PAButton::kSourceMouse);
        returnConsumed = true;
        break;
    default:
        break;
    }
}

int32_t View_ConfirmStartupHelp::executeOk()
{
    if (m_checkBox != nullptr) {
        // The text asks for the opposite of what is stored: ticked writes 0, unticked writes 1.
        // Without a check box the preference stays untouched, but both closes still run.
        const uint32_t show = m_checkBox->state() == kTicked ? 0u : 1u;
        writeTempModelValue(*this, QString::fromLatin1(kShowAtStartupPath), KVariant(show));
    }
    guiSystem().closeView(QStringLiteral("LayerHelp"), QString(), true);
    return closeView();
}

} // namespace ZEPHRA
