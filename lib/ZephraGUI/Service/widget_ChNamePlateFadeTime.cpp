/*
 * Lets a name plate take its texts from a stored snapshot. setSnapshot keeps the pointer,
 * bindChannel builds the three label addresses, and the name, colour and icon getters look them up
 * whenever they are asked. Without a snapshot each override falls back to the base class.
 */
#include "ZephraGUI/Service/widget_ChNamePlateFadeTime.h"

#include "MMSFunc/mmsf_DataSnapshot.h"
#include "UI/GUISystem/gui_Result.h"

#include <string>

namespace ZEPHRA {

namespace {
    constexpr int32_t kMixingField = 0;
    constexpr uint32_t kFadingSlot = 0;

    // The kinds from kInput to kFxBus, both included, except DAW and monitor; bindChannel leaves
    // the others to the base class.
    bool hasStoredLabel(int32_t kind)
    {
        return kind >= ZephraChInfo::kInput && kind <= ZephraChInfo::kFxBus && kind != ZephraChInfo::kDAW
            && kind != ZephraChInfo::kMonitor;
    }
} // namespace

Widget_ChNamePlateFadeTime::Widget_ChNamePlateFadeTime(
    QWidget* parent, const ZephraChInfo& channel, MMSFUNC::FieldCollection* fields)
    : Widget_ChNamePlate(parent, channel, Small, 0, 1, 0, QStringLiteral(":/Common/ChNamePlate/cnp_small"), 300)
    , m_fields(fields)
{
}

bool Widget_ChNamePlateFadeTime::readsSnapshot() const
{
    return m_snapshot != nullptr && chInfo().getKind() != ZephraChInfo::kMonitor;
}

int32_t Widget_ChNamePlateFadeTime::bindChannel()
{
    if (m_snapshot == nullptr || !hasStoredLabel(chInfo().getKind()))
        return Widget_ChNamePlate::bindChannel();
    std::string node;
    int32_t index = 0;
    if (chInfo().getAddressNode(node, index) < 0)
        return UIWidgets::kResultFailed;
    const struct {
        MMSFUNC::MMSAddress* address;
        const char* leaf;
    } labels[] = { { &m_name, "/Label/Name" }, { &m_color, "/Label/Color" }, { &m_icon, "/Label/Icon" } };
    // The node and a fixed leaf form the path, and the channel's position goes in separately as
    // index 0. A node "N" with index 4 gives "N/Label/Name" with its index set to 4.
    for (const auto& label : labels) {
        *label.address = MMSFUNC::MMSAddress(m_fields, kMixingField, nullptr, (node + label.leaf).c_str());
        label.address->setIndex(0, index);
    }
    return UIWidgets::kResultOk;
}

QString Widget_ChNamePlateFadeTime::snapshotText(const MMSFUNC::MMSAddress& address) const
{
    const KVariant value = m_snapshot->value(address);
    const char* text = value.getString();
    // A value without text gives an empty string.
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

QString Widget_ChNamePlateFadeTime::colorName() const
{
    return readsSnapshot() ? snapshotText(m_color) : Widget_ChNamePlate::colorName();
}

QString Widget_ChNamePlateFadeTime::iconName() const
{
    return readsSnapshot() ? snapshotText(m_icon) : Widget_ChNamePlate::iconName();
}

QString Widget_ChNamePlateFadeTime::nameText() const
{
    return readsSnapshot() ? snapshotText(m_name) : Widget_ChNamePlate::nameText();
}

int32_t Widget_ChNamePlateFadeTime::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    // The stored scene's labels stay whatever the live ones do.
    if (m_snapshot != nullptr && slot != kFadingSlot)
        return UIWidgets::kResultOk;
    // Slot 0 gets here even with a snapshot, so the base class goes on handling it.
    return Widget_ChNamePlate::modelValueChanged(slot, modelData);
}

int32_t Widget_ChNamePlateFadeTime::setSnapshot(const MMSFUNC::DataSnapshot* snapshot)
{
    m_snapshot = snapshot;
    // The addresses must be rebuilt before the plate is invalidated, because its next drawing
    // reads through them.
    bindChannel();
    invalidate();
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
