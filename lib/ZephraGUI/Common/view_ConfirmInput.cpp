/*
 * Two confirmation dialogs that change the input patching of a run of channels once the user
 * presses OK. eventOpen reads the run and the selection from the open properties and builds the
 * question, with selectionName as the virtual step that supplies its last word. executeOk then
 * walks the run with one MMSAddress that is re-indexed for each channel. The base dialog writes
 * the same selector value to the permitted channels, while the derived one gives each channel a
 * source id of its own.
 */
#include "ZephraGUI/Common/view_ConfirmInput.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    // The channel type used for indices from getInputChCount() upwards; within it they are
    // numbered from 0 again.
    constexpr int32_t kSecondInputRange = 4;
    // The right class of a channel's input patching.
    constexpr int32_t kPatchRightClass = 2;
    constexpr uint32_t kChannelLevel = 0;

    // The address is given a pointer to the collection, so both callers declare fields first and
    // it outlives the address.
    MMSFUNC::MMSAddress inputChannelAddress(const MMSFUNC::FieldCollectionForPZ& fields, const char* path)
    {
        return MMSFUNC::MMSAddress(&fields, MMSFUNC::FieldCollectionForPZ::kMixingRow, "Mixing", path);
    }
} // namespace

View_ConfirmInput::View_ConfirmInput(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
}

int32_t View_ConfirmInput::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    // A negative result ends the open before any member or the message is touched.
    if (result < 0)
        return result;
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    // The start is 0-based. A missing property converts to 0, so without "_ChNumber" the run is
    // empty and OK changes no channel.
    m_start = properties.value(QStringLiteral("_StartCh")).toUInt();
    m_count = properties.value(QStringLiteral("_ChNumber")).toUInt();
    m_selection = properties.value(QStringLiteral("_Select")).toUInt();
    // The text counts channels from 1: start 8 and count 4 read "CH9-12", because the last index
    // is 11. The sums are made in 64 bits so that large 32-bit values cannot wrap.
    setMessage(QStringLiteral("Change Input Source?\nCH%1-%2 All %3")
                   .arg(static_cast<qulonglong>(m_start) + 1)
                   .arg(static_cast<qulonglong>(m_start) + m_count)
                   .arg(selectionName()));
    return result;
}

QString View_ConfirmInput::selectionName() const
{
    switch (m_selection) {
    case 0:
        return QStringLiteral("INPUT");
    case 1:
        return QStringLiteral("USB");
    default:
        return QStringLiteral("SLOT");
    }
}

int32_t View_ConfirmInput::executeOk()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress select = inputChannelAddress(fields, "InputChannel/Patch/Select");
    const ZephraUserLevelFacade userLevel;
    // Splits the run between two channel types. If the count were 40, index 39 would be input 39
    // and index 41 would be number 1 of the second range.
    const int32_t firstRange = ZephraChInfo::getInputChCount();
    bool refused = false;
    for (uint32_t i = 0; i < m_count; ++i) {
        const int32_t k = static_cast<int32_t>(m_start + i);
        const ZephraChInfo channel
            = k < firstRange ? ZephraChInfo(ZephraChInfo::kInput, k) : ZephraChInfo(kSecondInputRange, k - firstRange);
        // A refused channel is skipped and the rest of the run still switches, but a single
        // refusal is enough to make the final warning the denied one.
        if (!userLevel.isChPermitted(channel, kPatchRightClass)) {
            refused = true;
            continue;
        }
        // A channel the model does not have would otherwise overwrite the last one indexed.
        if (select.setIndex(kChannelLevel, k) < 0)
            continue;
        select.setValue(KVariant(m_selection), 0);
    }
    showWarning(refused ? "WMID_PERMISSION_DENIED" : "WMID_GENERIC_DONE");
    return closeView();
}

View_ConfirmInputTrov::View_ConfirmInputTrov(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_ConfirmInput(viewInfo, parent)
{
}

// Values above 2 also read "DANTE" here; executeOk is where they are turned away.
QString View_ConfirmInputTrov::selectionName() const
{
    switch (selection()) {
    case 0:
        return QStringLiteral("INPUT");
    case 1:
        return QStringLiteral("USB");
    default:
        return QStringLiteral("DANTE");
    }
}

int32_t View_ConfirmInputTrov::executeOk()
{
    // Indexed by the selection, so the order must match selectionName: 0 INPUT, 1 USB, 2 DANTE.
    // The bound follows the array's size, and a selection of 3 returns before the array is read.
    const int32_t kinds[] = { PatchValue::kBuiltInInput, PatchValue::kUSBInput, PatchValue::kDanteInput };
    if (selection() >= sizeof(kinds) / sizeof(kinds[0]))
        return UIWidgets::kResultFailed;
    const int32_t kind = kinds[selection()];
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress source = inputChannelAddress(fields, "InputChannel/Patch/Source");
    // The address refuses what the user may not change.
    for (uint32_t i = 0; i < channelCount(); ++i) {
        if (source.setIndex(kChannelLevel, static_cast<int32_t>(startChannel() + i)) < 0)
            continue;
        // Sources count from the start of the run, not from channel 0: with start 8, channel 8
        // gets source 0 and channel 9 source 1. A skipped channel still uses up its number, so the
        // channels after it keep their place.
        source.setValue(KVariant(PatchValue(0, kind, 0, 0, static_cast<int32_t>(i)).toId()), 0);
    }
    showWarning("WMID_GENERIC_DONE");
    return closeView();
}

} // namespace ZEPHRA
