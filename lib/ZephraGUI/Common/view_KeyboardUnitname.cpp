/*
 * Edits one stored text through a text box and an on-screen keyboard. The constructor builds the
 * widgets and binds the device-name parameter to a slot. Each opening copies the slot's value into
 * the box, and OK writes the box back through the same slot and closes the page. Typing changes
 * just the box, so the parameter keeps its value until OK.
 */
#include "ZephraGUI/Common/view_KeyboardUnitname.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {
    constexpr uint32_t kNameSlot = 1;
    constexpr int32_t kBoxFont = 13;
    constexpr int32_t kRightCentred = 0x82;

    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PALabelProperty label { false, 10, "#bebebe", kRightCentred, "Unit Name", KVariant(),
            UIWidgets::BackgroundColour, "transparent" };
        // Static, like the label properties it points to, because the factory gets bare pointers.
        // No record count is passed along, so the empty last record has to stay at the end.
        static const ZephraWidgetRecord table[] = {
            { ZephraWidgetFactory::TypeLabel, nullptr, 0, 128, 80, 100, 48, nullptr, nullptr, nullptr, 0, 0, 0, nullptr,
                nullptr, &label, nullptr },
            ZephraWidgetRecord {},
        };
        return table;
    }
} // namespace

View_KeyboardUnitname::View_KeyboardUnitname(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractIncoming(viewInfo, parent)
{
    setObjectName(QStringLiteral("View_KeyboardUnitname"));
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
    m_keyboard = new Widget_SoftKeyboard(this, Widget_SoftKeyboard::kFullLayout);
    m_keyboard->move(0, height() - m_keyboard->height());
    m_wiring.attachKeyboard(*m_keyboard, true);
    m_name = new Widget_LineEdit(this, QRect(228, 80, 420, 48), kBoxFont, true);
    m_name->setObjectName(QStringLiteral("UnitName"));
    m_name->setMaxLength(kNameLength);
    m_wiring.attachLineEdit(*m_name);
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_network"));
    setParameterName(QStringLiteral("/StaticSetup/Network:0/DeviceName:0"), kNameSlot, false);
}

int32_t View_KeyboardUnitname::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractIncoming::eventOpen(rect, properties);
    const KVariant name = parameterValue(kNameSlot);
    // A null string empties the box, so text from the previous opening cannot remain in this
    // reused page.
    m_name->setText(name.getString() != nullptr ? QString::fromUtf8(name.getString()) : QString());
    m_keyboard->setShift(false);
    return result;
}

int32_t View_KeyboardUnitname::setDefaultFocus()
{
    return setFocusIfTop(m_name);
}

int32_t View_KeyboardUnitname::executeOk()
{
    // The length limit counts QString units while the stored size counts UTF-8 bytes: 16 letters
    // "é" become 32 bytes.
    const QByteArray name = m_name->text().toUtf8();
    ModelFramework::IModelData* data = modelData(kNameSlot);
    // With an empty name or no model data the write is skipped, yet the page still closes.
    if (!name.isEmpty() && data != nullptr)
        data->setValue(KVariant(name.constData(), static_cast<uint32_t>(name.size())), 0);
    return closeView();
}

} // namespace ZEPHRA
