/*
 * Asks a fixed question and, on OK, writes 1 to the parameter whose path was handed over at
 * opening. The path is the only state carried from opening to OK.
 */
#include "ZephraGUI/Common/view_ConfirmCompOneKnob.h"

#include "ZephraGUI/Common/util_TempModelValue.h"

namespace ZEPHRA {

View_ConfirmCompOneKnob::View_ConfirmCompOneKnob(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
}

int32_t View_ConfirmCompOneKnob::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    setMessage(QStringLiteral("Set to 1-knob COMP Mode?"));
    const QVariant path = properties.value(QStringLiteral("_ModelAdrs"));
    // Without the property the earlier path stays, which is empty on a view that has not been
    // given one.
    if (path.isValid())
        m_path = path.toString();
    return result;
}

int32_t View_ConfirmCompOneKnob::executeOk()
{
    // An unbound path writes nothing; the question is answered either way.
    writeTempModelValue(*this, m_path, KVariant(static_cast<int32_t>(1)));
    return closeView();
}

} // namespace ZEPHRA
