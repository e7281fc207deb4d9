/*
 * Asks before the calibration of all input or all output ports is reset. eventOpen turns
 * "_PortType" and "_PortNum" into the port kind and count, and executeOk picks the path patterns
 * for that kind and lets resetPorts apply them port by port. Both buttons close the view by naming
 * its layer.
 */
#include "ZephraGUI/Common/view_ConfirmResetAllPortTrim.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/util_TempModelValue.h"

namespace ZEPHRA {

namespace {
    const char* const kLayerDiagUpper = "LayerDiagUpper";
    // resetPorts puts the port number in place of %0, so port 3 becomes "InputPort:3".
    const char* const kInputTrim = "/Calibration/PortTrim:0/InputPort:%0/Trim:0";
    const char* const kOutputTrim = "/Calibration/PortTrim:0/OmniOut:%0/Trim:0";
    const char* const kOutputPhase = "/Calibration/PortTrim:0/OmniOut:%0/Phase:0";
} // namespace

View_ConfirmResetAllPortTrim::View_ConfirmResetAllPortTrim(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
}

int32_t View_ConfirmResetAllPortTrim::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    const QVariant type = properties.value(QStringLiteral("_PortType"));
    const QVariant count = properties.value(QStringLiteral("_PortNum"));
    if (!type.isValid() || !count.isValid())
        return result;
    const QString text = type.toString();
    // Any other text gives kNone: the view opens without this dialog's question, and OK then
    // resets nothing.
    m_type = text == QLatin1String("Input") ? kInput : text == QLatin1String("Output") ? kOutput : kNone;
    if (m_type == kNone)
        return result;
    m_count = count.toUInt();
    setButtonMode(kCancelAndOk);
    setIconType(kIconWarning);
    // "Rest" is the console's own wording.
    setMessage(
        m_type == kInput ? QStringLiteral("Rest All Input Port Trim?") : QStringLiteral("Rest All Output Port Trim?"));
    return result;
}

int32_t View_ConfirmResetAllPortTrim::executeCancel()
{
    return closeViewIn(QString::fromLatin1(kLayerDiagUpper));
}

int32_t View_ConfirmResetAllPortTrim::executeOk()
{
    if (m_type == kInput) {
        resetPorts(kInputTrim);
    } else if (m_type == kOutput) {
        // Trims and phases are separate passes, so a trim pass that ends early does not keep the
        // phases from being reset.
        resetPorts(kOutputTrim);
        resetPorts(kOutputPhase);
    }
    return closeViewIn(QString::fromLatin1(kLayerDiagUpper));
}

void View_ConfirmResetAllPortTrim::resetPorts(const char* pattern)
{
    // With a count of 4 the ports are 0 to 3, and a count of 0 resets none. A bad-argument result
    // ends the pass, while any other result, failures included, moves on to the next port.
    for (uint32_t port = 0; port < m_count; ++port) {
        const QString path = QString::fromLatin1(pattern).replace(QLatin1String("%0"), QString::number(port));
        if (resetTempModelValue(*this, path) == UIWidgets::kResultBadArgument)
            return;
    }
}

} // namespace ZEPHRA
