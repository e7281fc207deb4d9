/*
 * Keeps a copy of one port description and answers the base plate's questions from it: the name,
 * whether the point is empty, and whether the name is greyed or struck. Storing a port also
 * rebuilds the meter. refreshPort reads slot 0 once per call, so a later change of the patch value
 * needs another call.
 */
#include "ZephraGUI/Common/widget_PortPlate.h"

#include "UI/GUISystem/gui_Result.h"

#include "ZephraCore/PatchValue.h"
#include "klib/DataLogger.h"
#include "klib/KVariant.h"
#include "klib/Report.h"

namespace ZEPHRA {

namespace {
    constexpr uint32_t kDebugLevel = 0;
} // namespace

Widget_PortPlate::Widget_PortPlate(QWidget* parent, const ZephraPortInfo& port, int32_t style, int32_t selectionCorners,
    int32_t popup, bool jumpMark, const QString& imagePrefix, int32_t pressDelay)
    : Widget_AbstractPlate(parent, style, selectionCorners, popup, jumpMark, imagePrefix, pressDelay)
    , m_port(port)
{
    // A virtual call made during construction, such as bindLabelParameters in here, reaches this
    // class's version, not a subclass's.
    setPortInfo(port);
}

int32_t Widget_PortPlate::setPortInfo(const ZephraPortInfo& port)
{
    m_port = port;
    bindLabelParameters();
    return refreshPort();
}

int32_t Widget_PortPlate::refreshPort()
{
    // Any other style, and an empty port, gives up the meter before slot 0 is read.
    if (plateStyle() != 0 || m_port.getKind() == ZephraPortInfo::kNone) {
        takeMeter(nullptr);
        return UIWidgets::kResultOk;
    }
    const PatchValue patched(static_cast<uint32_t>(parameterInt(0)));
    takeMeter(meterOfPatch(patched.getKind(), patched.getNumber(), true));
    return UIWidgets::kResultOk;
}

QString Widget_PortPlate::nameText() const
{
    // Every repaint asks: a debug record only.
    (void)DBGC::DataLogger::getInstance().log(DBGC::DataLogger::kDebugLog, kDebugLevel, KLIB::sourceBaseName(__FILE__),
        __LINE__, "getNameAddr:%s", parameterName(2).toUtf8().constData());
    // An empty but non-null string in slot 2 still counts and hides the port's own label.
    const KVariant value = parameterValue(2);
    if (value.getType() == KVariant::TypeString && value.getString() != nullptr)
        return QString::fromUtf8(value.getString());
    return QString::fromStdString(m_port.getName(ZephraPortInfo::kNameLabel));
}

int32_t Widget_PortPlate::bindLabelParameters()
{
    return UIWidgets::kResultOk;
}

bool Widget_PortPlate::isEmptyPoint() const
{
    return m_port.getKind() == ZephraPortInfo::kNone;
}

bool Widget_PortPlate::isNameGreyed() const
{
    return m_port.getKind() == ZephraPortInfo::kDanteInput && currentMixerType() == kMixerTypeWithoutDante;
}

bool Widget_PortPlate::isNameStruck() const
{
    // A Dante input on a mixer without Dante is both greyed and struck; a Dante output is only
    // struck.
    const int32_t kind = m_port.getKind();
    return (kind == ZephraPortInfo::kDanteInput || kind == ZephraPortInfo::kDanteOutput)
        && currentMixerType() != kMixerTypeWithDante;
}

} // namespace ZEPHRA
