/*
 * Fills a scrolling grid with plates that each stand for one patch source and repaints them as the
 * model changes. The base's construct calls back into isEmptyItem and buildCellPlate, and the
 * plates made there are the ones plates() later returns. Each holds an off-value as state 0 and an
 * on-value as state 1; a new selection rewrites state 1 in place.
 */
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "klib/KVariant.h"

namespace ZEPHRA {

namespace {
    constexpr int32_t kEmptyKind = 255;
    constexpr int32_t kOffValue = -1;
    const char* const kSourceLeaf = "/Patch:0/Source:0";

    const Widget_PatchPlateProperty& plateBlock()
    {
        static const Widget_PatchPlateProperty block { { 0, PatchValue::kNone, 0, 0, 0 }, 0, 0, 1, 0,
            ":/Common/ChNamePlate/cnp_small", 300 };
        return block;
    }
} // namespace

Widget_SettingPatchScrollAreaPatchPlate::Widget_SettingPatchScrollAreaPatchPlate(
    QWidget* parent, const SettingPatchPlateList& list, const QString& title, const QString& message)
    : Widget_SettingPatchScrollAreaCore(parent, title, message)
{
    setObjectName(QStringLiteral("widget_SettingPatchScrollAreaPatchPlate"));
    // Has to run here and not in the base constructor: it reaches the pure virtual isEmptyItem and
    // buildCellPlate, which resolve to this class only once the base part is complete.
    construct(list);
}

bool Widget_SettingPatchScrollAreaPatchPlate::isEmptyItem(
    const SettingPatchPlateList&, const SettingPatchPlateItem& item) const
{
    // The list's special kind is no gap in this grid: its plate is built and writes 0.
    return item.kind == kEmptyKind;
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaPatchPlate::buildCellPlate(
    ZephraWidgetFactory& factory, const SettingPatchPlateList& list, const SettingPatchPlateItem& item, int32_t offset)
{
    auto* plate = qobject_cast<Widget_PatchPlate*>(
        buildPlate(factory, ZephraWidgetFactory::ConsolePatchPlate, "CHINFO_BUTTON", &plateBlock()));
    if (plate == nullptr)
        return nullptr;
    // With firstNumber 5 and offset 2 the code is packed for number 7; the item's other fields
    // stay the same along the run.
    const uint32_t code = PatchValue(item.special, item.kind, item.unit, item.sub, item.firstNumber + offset).toId();
    plate->setPatchValue(code);
    plate->setButtonMode(0);
    plate->setUseModelState(true);
    plate->setStateValue(0, KVariant(int32_t { kOffValue }));
    QString parameter;
    // With a shared parameter the on-values tell the plates apart, so each carries its own code.
    // Otherwise the parameters differ by source and the on-value is 0 until setSelectedValue
    // supplies one.
    if (list.fixedName == 1) {
        parameter = QString::fromLatin1(list.parameterName);
        plate->setStateValue(1, item.kind == list.specialKind ? KVariant(int32_t { 0 }) : KVariant(uint32_t { code }));
    } else {
        parameter = QString::fromStdString(PatchInfo(code).getName(PatchInfo::kNameAddress))
            + QString::fromLatin1(kSourceLeaf);
        plate->setStateValue(1, KVariant(int32_t { 0 }));
    }
    // An alias not yet resolved leaves the plate unbound until the next rebinding.
    (void)plate->setParameterName(parameter, 0, false);
    connect(plate, &UIWidgets::PAWidget::delegateModelValueChanged, this,
        &Widget_SettingPatchScrollAreaPatchPlate::delegateModelValueChanged);
    return plate;
}

int32_t Widget_SettingPatchScrollAreaPatchPlate::setSelectedValue(int32_t value)
{
    storeSelectedValue(value);
    // Replaces the on-values from buildCellPlate, packed codes included. The cast keeps all 32
    // bits, so a code with its top bit set survives the signed argument.
    for (Widget_AbstractPlate* plate : plates())
        plate->setStateValue(1, KVariant(static_cast<uint32_t>(value)));
    return invalidatePlates();
}

int32_t Widget_SettingPatchScrollAreaPatchPlate::setSelectedChannel(const QString& address)
{
    storeSelectedChannel(address);
    invalidatePlates();
    if (Widget_AbstractPlate* plate = currentPlate())
        scrollToPlate(plate);
    return UIWidgets::kResultOk;
}

Widget_AbstractPlate* Widget_SettingPatchScrollAreaPatchPlate::currentPlate() const
{
    for (Widget_AbstractPlate* plate : plates()) {
        auto* patchPlate = qobject_cast<Widget_PatchPlate*>(plate);
        // A lit plate of kind kNone is passed over; if no other is lit the result is null and
        // setSelectedChannel does not scroll.
        if (patchPlate != nullptr && patchPlate->isOn()
            && patchPlate->patchInfo().getValue().getKind() != PatchValue::kNone)
            return plate;
    }
    return nullptr;
}

void Widget_SettingPatchScrollAreaPatchPlate::delegateModelValueChanged(
    UIWidgets::PAWidget& widget, uint32_t modelNo, const ModelFramework::IModelData&, bool& isConsumed)
{
    auto* plate = qobject_cast<Widget_PatchPlate*>(&widget);
    if (plate != nullptr && modelNo == 0)
        plate->invalidate();
    isConsumed = false;
}

} // namespace ZEPHRA
