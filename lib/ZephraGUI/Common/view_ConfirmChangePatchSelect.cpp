/*
 * Turns the properties a dialog is opened with into one pending change and carries it out when OK
 * is pressed. Opening maps the mode text to a type and stores paths, value and channel in members;
 * OK picks the write or reset from that type alone and then closes the view. The OK path reads
 * only those members, so a successful open has to come first. With the type at none, OK changes
 * nothing and just closes.
 */
#include "ZephraGUI/Common/view_ConfirmChangePatchSelect.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/util_PatchDefaults.h"
#include "ZephraGUI/Common/util_TempModelValue.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    struct ModeName {
        const char* name;
        int32_t type;
    };

    constexpr ModeName kModes[] = {
        { "ChangeOutputPatch", View_ConfirmChangePatchSelect::kChangeOutputPatch },
        { "ChangeInputSelect", View_ConfirmChangePatchSelect::kChangeInputSelect },
        { "ChangeAddr", View_ConfirmChangePatchSelect::kChangeAddr },
        { "ChangeAddrList", View_ConfirmChangePatchSelect::kChangeAddrList },
        { "DefaultInputPatch", View_ConfirmChangePatchSelect::kDefaultInputPatch },
        { "DefaultOutputPatch", View_ConfirmChangePatchSelect::kDefaultOutputPatch },
    };

    // The comparison is exact and case-sensitive. Any other text gives kNone, which eventOpen
    // treats as a failed open.
    int32_t typeOf(const QString& mode)
    {
        for (const ModeName& entry : kModes) {
            if (mode == QLatin1String(entry.name))
                return entry.type;
        }
        return View_ConfirmChangePatchSelect::kNone;
    }

    QStringList pathsOf(const QVariant& addresses)
    {
        QStringList paths;
        for (const QVariant& path : addresses.toList())
            paths << path.toString();
        return paths;
    }
} // namespace

View_ConfirmChangePatchSelect::View_ConfirmChangePatchSelect(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
}

int32_t View_ConfirmChangePatchSelect::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    if (result < 0)
        return result;
    setIconType(kIconWarning);
    setButtonMode(kCancelAndOk);
    const auto mode = properties.find(QStringLiteral("_ConfirmMode"));
    const auto addresses = properties.find(QStringLiteral("_MMSAddress"));
    m_type = mode != properties.end() ? typeOf(mode->toString()) : kNone;
    // A known mode without an address also drops back to kNone, so a later OK cannot act on a
    // half-described change.
    if (m_type == kNone || addresses == properties.end()) {
        m_type = kNone;
        return result | UIWidgets::kResultFailed;
    }
    // Single-path modes wrap their path in a one-element list, so writeAddresses handles one
    // shape.
    m_addresses = m_type == kChangeAddrList ? pathsOf(*addresses) : QStringList { addresses->toString() };
    // This depends on the enum order: types 1 to 4 carry a value to write, while 5 and 6 are
    // resets and leave m_value alone. A missing or non-numeric value reads as 0.
    if (m_type <= kChangeAddrList)
        m_value = properties.value(QStringLiteral("_SetValue")).toUInt();
    const auto channel = properties.find(QStringLiteral("_ChInfo"));
    // Presence alone decides here, not validity: the reset methods take one channel when this is
    // set and the whole patching otherwise.
    m_hasChannel = channel != properties.end();
    m_channel = m_hasChannel ? ZephraChInfo(channel->toUInt()) : ZephraChInfo();
    const QString text = properties.value(QStringLiteral("_Message")).toString();
    if (m_type == kChangeOutputPatch)
        setMessage(QStringLiteral("Change Output Patch?\n%1").arg(text));
    else if (m_type == kChangeInputSelect)
        setMessage(QStringLiteral("Change Input Source?\n%1").arg(text));
    else
        setMessage(text);
    return result;
}

int32_t View_ConfirmChangePatchSelect::executeOk()
{
    switch (m_type) {
    case kChangeOutputPatch:
    case kChangeInputSelect:
    case kChangeAddr:
    case kChangeAddrList:
        writeAddresses();
        break;
    case kDefaultInputPatch:
        resetInputPatching();
        break;
    case kDefaultOutputPatch:
        resetOutputPatching();
        break;
    default:
        break;
    }
    return closeView();
}

void View_ConfirmChangePatchSelect::writeAddresses()
{
    // One change writes its first path only.
    const int32_t count = m_type == kChangeAddrList ? m_addresses.size() : qMin(1, m_addresses.size());
    // For the single modes the count is at most 1, and an empty list gives 0, so at() is not
    // reached without an element.
    for (int32_t i = 0; i < count; ++i)
        writeTempModelValue(*this, m_addresses.at(i), KVariant(m_value));
    if (m_type == kChangeAddrList)
        showWarning("WMID_MENU_GENERIC_CLEAR");
}

void View_ConfirmChangePatchSelect::resetInputPatching()
{
    // Without a channel the reset covers all inputs and reports done; with one, the sign of its
    // result chooses the message.
    const MMSFUNC::FieldCollectionForPZ fields;
    if (!m_hasChannel) {
        resetInputPatches(fields);
        showWarning("WMID_MENU_GENERIC_DONE");
        return;
    }
    showWarning(resetInputPatch(fields, m_channel) < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_DONE");
}

void View_ConfirmChangePatchSelect::resetOutputPatching()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    if (!m_hasChannel) {
        resetOutputPatches(fields);
        showWarning("WMID_MENU_GENERIC_DONE");
        return;
    }
    // The same rule as for the inputs: a negative result means the channel was not routed back to
    // its default.
    showWarning(routeBusToDefault(fields, m_channel) < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_DONE");
}

} // namespace ZEPHRA
