/*
 * Serves two dialogs from one view, chosen by a text property at opening: a question before
 * calibrating and a notice that some faders need it again. The chosen type is kept so that OK
 * knows whether to write the start value. Both buttons then close the view in the named layer.
 */
#include "ZephraGUI/Common/view_ConfirmFaderCalibration.h"

#include "ZephraGUI/Common/util_TempModelValue.h"

namespace ZEPHRA {

namespace {
    const char* const kProgressPath = "/Volatile/FaderCalib:0/Progress:0";
    // The progress value that starts the calibration.
    constexpr uint32_t kStartCalibration = 91;
    const char* const kLayerDiagUpper = "LayerDiagUpper";
} // namespace

View_ConfirmFaderCalibration::View_ConfirmFaderCalibration(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmation(viewInfo, parent)
{
}

int32_t View_ConfirmFaderCalibration::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmation::eventOpen(rect, properties);
    const QVariant type = properties.value(QStringLiteral("_ConfirmType"));
    // Without a type the view stays as the base class opened it, and m_type keeps its earlier
    // value.
    if (!type.isValid())
        return result;
    const QString text = type.toString();
    if (text == QLatin1String("CalibStart")) {
        m_type = kStart;
        setButtonMode(kCancelAndOk);
        setMessage(QStringLiteral("Are you sure?"));
    } else if (text == QLatin1String("CalibError")) {
        m_type = kError;
        setButtonMode(kCloseOnly);
        setMessage(QStringLiteral("Found faders requiring adjustment.\nPlease calibrate the faders again."));
    } else {
        // An unknown text clears the type, so OK only closes.
        m_type = kNone;
        return result;
    }
    setIconType(kIconWarning);
    return result;
}

int32_t View_ConfirmFaderCalibration::executeCancel()
{
    return closeViewIn(QString::fromLatin1(kLayerDiagUpper));
}

int32_t View_ConfirmFaderCalibration::executeOk()
{
    // The error notice shares this handler but must not start a calibration by itself.
    if (m_type == kStart)
        writeTempModelValue(*this, QString::fromLatin1(kProgressPath), KVariant(kStartCalibration));
    return closeViewIn(QString::fromLatin1(kLayerDiagUpper));
}

} // namespace ZEPHRA
