/*
 * Shows a channel's name plate inside a thumbnail tile and passes repaint, refresh and focus calls
 * on to that plate. Setting a channel chooses the ON parameter the plate shows and whether the
 * tile takes presses; opening the module then acts on the stored channel. The plate is held
 * through a QPointer, which turns null if the plate is destroyed, so the forwarding methods check
 * it first and return a fallback result.
 */
#include "ZephraGUI/Common/widget_ModuleThumbChNamePlate.h"

#include "ModelFramework/TempModelData.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {
    constexpr int kWidth = 97;
    constexpr int kHeight = 45;
    constexpr int32_t kPressDelayMs = 300;
    // The tool bar's monitor service.
    constexpr int32_t kMonitorService = 5;
    const char* const kServicesPath = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
    const char* const kMonitorOnPath = "/Setup/Monitor:0/Out:0/On:0";
    const char* const kPlateImages = ":/Common/ChNamePlate/cnp_withpan";

    bool isMonitor(const ZephraChInfo& channel)
    {
        return channel.getKind() == ZephraChInfo::kMonitor;
    }
} // namespace

Widget_ModuleThumbChNamePlate::Widget_ModuleThumbChNamePlate(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
    // The plate lives beside this tile, so it is made here rather than through the factory's
    // creator, which only the program entry installs.
    , m_plate(new Widget_ChNamePlate(this, ZephraChInfo(0, 0), Widget_ChNamePlate::WithPan, 0, 0, 0,
          QString::fromLatin1(kPlateImages), kPressDelayMs))
{
    setObjectName(QStringLiteral("ChNamePlate"));
    m_plate->setObjectName(QStringLiteral("ChNamePlate"));
    // The plate itself takes no clicks; the tile's own clickable state is set for each channel in
    // setThumbChInfo.
    m_plate->setClickable(false);
    resize(kWidth, kHeight);
    setModuleViewName(QStringLiteral("View_ChView"));
}

int32_t Widget_ModuleThumbChNamePlate::setThumbChInfo(const ZephraChInfo& channel)
{
    (void)Widget_AbstractModuleThumb::setThumbChInfo(channel);
    if (m_plate == nullptr)
        return UIWidgets::kResultFailed;
    (void)m_plate->setChInfo(channel);
    QString onPath;
    if (isMonitor(channel)) {
        // The monitor has one fixed ON path, while other channels build theirs from the channel's
        // address.
        onPath = QString::fromLatin1(kMonitorOnPath);
        (void)m_plate->setNameFormat(true);
        setClickable(false);
    } else {
        onPath = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + QStringLiteral("/Fader:0/On:0");
        setClickable(true);
    }
    (void)m_plate->setParameterName(onPath, 0, true);
    m_plate->setUseModelState(true);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbChNamePlate::invalidate()
{
    (void)Widget_AbstractModuleThumb::invalidate();
    return m_plate != nullptr ? m_plate->invalidate() : UIWidgets::kResultFailed;
}

int32_t Widget_ModuleThumbChNamePlate::recompute()
{
    return m_plate != nullptr ? m_plate->refreshName() : UIWidgets::kResultFailed;
}

int32_t Widget_ModuleThumbChNamePlate::takeFocus()
{
    return m_plate != nullptr ? m_plate->takeFocus() : UIWidgets::kResultOk;
}

bool Widget_ModuleThumbChNamePlate::hasThumbFocus()
{
    return m_plate != nullptr && m_plate->focusFlag();
}

int32_t Widget_ModuleThumbChNamePlate::dropFocus()
{
    (void)Widget_AbstractModuleThumb::dropFocus();
    // hasThumbFocus reads the plate's flag, so without this the tile would still report focus
    // after dropping it.
    if (m_plate != nullptr)
        (void)m_plate->setFocusFlag(false);
    return UIWidgets::kResultOk;
}

int32_t Widget_ModuleThumbChNamePlate::openModule()
{
    // Other channels take the base class's route, with the view name set in the constructor.
    if (!isMonitor(chInfo()))
        return Widget_AbstractModuleThumb::openModule();
    // The binding is a local that lives for this one write of 5. If it fails, nothing is written
    // and the result is still OK.
    ModelFramework::TempModelData services;
    if (bindTempModelData(services, QString::fromLatin1(kServicesPath)) == UIWidgets::kResultOk
        && services.get() != nullptr)
        services.setValue(KVariant(kMonitorService), 0);
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
