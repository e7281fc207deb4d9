/*
 * Fills a scrolling grid with plates that each stand for one port, normally bound to that port's
 * own patch source. The base's construct asks isEmptyItem and buildCellPlate for the cells.
 * Choosing a value gives all plates the same on-value, so the lit ones show where that value is
 * patched. A change of value or model also refreshes the port data a plate holds.
 */
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPortPlate.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraPortInfo.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kOffValue = -1;
    const char* const kSourceLeaf = "/Patch:0/Source:0";

    const Widget_PortPlateProperty& plateBlock()
    {
        static const Widget_PortPlateProperty block { ZephraPortInfo::kNone, 0, 0, 0, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 300 };
        return block;
    }
} // namespace

Widget_SettingPatchScrollAreaPortPlate::Widget_SettingPatchScrollAreaPortPlate(
    QWidget* parent, const SettingPatchPlateList& list, const QString& title, const QString& message)
    : Widget_SettingPatchScrollAreaCore(parent, title, message)
{
    setObjectName(QStringLiteral("widget_SettingPatchScrollAreaPortPlate"));
    // Building calls this class's overrides, so it waits until the base constructor has finished.
    construct(list);
}

bool Widget_SettingPatchScrollAreaPortPlate::isEmptyItem(
    const SettingPatchPlateList& list, const SettingPatchPlateItem& item) const
{
    return item.kind == list.specialKind;
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaPortPlate::buildCellPlate(
    ZephraWidgetFactory& factory, const SettingPatchPlateList& list, const SettingPatchPlateItem& item, int32_t offset)
{
    auto* plate = qobject_cast<Widget_PortPlate*>(
        buildPlate(factory, ZephraWidgetFactory::ConsolePortPlate, "PORTINFO_BUTTON", &plateBlock()));
    if (plate == nullptr)
        return nullptr;
    // The item's unit, special and sub are not used: with firstNumber 9 and offset 3 the port is
    // unit 0, number 12 of the item's kind.
    const ZephraPortInfo port(item.kind, 0, item.firstNumber + offset);
    plate->setPortInfo(port);
    plate->setButtonMode(0);
    plate->setUseModelState(true);
    plate->setStateValue(0, KVariant(int32_t { kOffValue }));
    plate->setStateValue(1, KVariant(int32_t { 0 }));
    // Separate parameters let plates with equal on-values differ in state; under a fixed name they
    // all follow one parameter.
    const QString parameter = list.fixedName == 1
        ? QString::fromLatin1(list.parameterName)
        : QString::fromStdString(port.getName(ZephraPortInfo::kNameAddress)) + QString::fromLatin1(kSourceLeaf);
    // An alias not yet resolved leaves the plate unbound until the next rebinding.
    (void)plate->setParameterName(parameter, 0, false);
    // Comes after the port and the parameter are set, since both decide which source the plate
    // belongs to.
    plate->refreshPort();
    connect(plate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
        &Widget_SettingPatchScrollAreaPortPlate::delegateModelValueChanged);
    return plate;
}

int32_t Widget_SettingPatchScrollAreaPortPlate::setSelectedValue(int32_t value)
{
    storeSelectedValue(value);
    // One source may feed several ports: if three of them hold this value, three plates match it.
    for (Widget_AbstractPlate* plate : plates()) {
        plate->setStateValue(1, KVariant(static_cast<uint32_t>(value)));
        if (auto* portPlate = qobject_cast<Widget_PortPlate*>(plate))
            portPlate->refreshPort();
    }
    return invalidatePlates();
}

int32_t Widget_SettingPatchScrollAreaPortPlate::setSelectedChannel(const QString& address)
{
    storeSelectedChannel(address);
    // No scrolling at this point, unlike the patch grid; selectChannel follows up with
    // showCurrentPlate.
    return invalidatePlates();
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaPortPlate::currentPlate() const
{
    for (Widget_AbstractPlate* plate : plates()) {
        // With several plates lit, the earliest in building order wins and becomes the scroll
        // target.
        if (plate->isOn())
            return plate;
    }
    return nullptr;
}

void Widget_SettingPatchScrollAreaPortPlate::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    auto* plate = qobject_cast<Widget_PortPlate*>(&widget);
    if (plate != nullptr && modelNo == 0) {
        plate->invalidate();
        // A new source changes what the plate meters, so a repaint alone would not be enough.
        plate->refreshPort();
    }
    isConsumed = false;
}

} // namespace ZEPHRA
