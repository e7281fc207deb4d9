/*
 * Asks whether to switch to the mode named in the properties and writes that name as text on OK.
 * Opening stores path and name; the same name fills the question and the write.
 */
#include "ZephraGUI/Common/view_ConfirmEQOneKnob.h"

#include "ZephraGUI/Common/util_TempModelValue.h"

namespace ZEPHRA {

View_ConfirmEQOneKnob::View_ConfirmEQOneKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
}

int32_t View_ConfirmEQOneKnob::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    setButtonMode(kCancelAndOk);
    setIconType(kIconWarning);
    m_path = properties.value(QStringLiteral("_MmsAddress")).toString();
    m_value = properties.value(QStringLiteral("_Value")).toString();
    setMessage(QStringLiteral("Set to 1-knob %1 Mode?").arg(m_value));
    return result;
}

int32_t View_ConfirmEQOneKnob::executeOk()
{
    const QByteArray text = m_value.toUtf8();
    // The length passed is that of the UTF-8 bytes, which can exceed the number of characters in
    // the QString.
    writeTempModelValue(*this, m_path, KVariant(text.constData(), static_cast<uint32_t>(text.size())));
    return closeView();
}

} // namespace ZEPHRA
