/*
 * Asks before a channel or one of its modules goes back to its default settings. eventOpen checks
 * the view name, the channel and the copy type in turn and sets m_ready once all three hold;
 * lookUpCopyType supplies the kind to reset and the name to show. executeOk acts on these members,
 * reports the outcome and refreshes the named view after a success.
 */
#include "ZephraGUI/Common/view_ConfirmReturnDefaultChSetting.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraCopyKind.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

namespace {
    // One row for each copy type that can be reset. The type asked for and the kind that is reset
    // are kept apart because they need not be equal.
    struct ModuleReset {
        uint32_t copyType;
        // Null: the channel's label with its side.
        const char* name;
        int32_t copyKind;
    };

    // The ducker shares the gate's settings, so it resets the gate's kind.
    constexpr ModuleReset kModuleResets[] = {
        { kCopyChannel, nullptr, kCopyChannel },
        { kCopyPEQ, "EQ", kCopyPEQ },
        { kCopyGate, "Gate", kCopyGate },
        { kCopyComp, "Comp", kCopyComp },
        { kCopyDucker, "Ducking", kCopyGate },
        { kCopyFX, "FX", kCopyFX },
        { kCopyGEQ, "GEQ", kCopyGEQ },
        { kCopyDelay, "DELAY", kCopyDelay },
    };
} // namespace

View_ConfirmReturnDefaultChSetting::View_ConfirmReturnDefaultChSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractConfirmationSelCh(viewInfo, parent)
{
}

int32_t View_ConfirmReturnDefaultChSetting::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractConfirmationSelCh::eventOpen(rect, properties);
    // Cleared first, so that a reopen that fails a check below cannot leave OK acting on the
    // channel of an earlier open.
    m_ready = false;
    m_viewName = properties.value(QStringLiteral("_ViewName")).toString();
    if (m_viewName.isEmpty())
        return UIWidgets::kResultNothingDone;
    bool converted = false;
    const uint32_t id = properties.value(QStringLiteral("_ChInfoData")).toUInt(&converted);
    // A failed conversion also returns 0, so the flag is needed to tell it from a property that
    // holds 0.
    m_channel = ZephraChInfo(converted ? id : ZephraChInfo::kInvalidId);
    if (!m_channel.isValid())
        return UIWidgets::kResultNothingDone;
    // Has to follow the channel checks, since the row without a name takes its text from
    // m_channel.
    if (!lookUpCopyType(properties.value(QStringLiteral("_CopyType")).toUInt()))
        return UIWidgets::kResultNothingDone;
    m_ready = true;
    setButtonMode(kCancelAndOk);
    setIconType(kIconWarning);
    setMessage(QStringLiteral("Reset %1 to Default?").arg(m_moduleName));
    return result;
}

bool View_ConfirmReturnDefaultChSetting::lookUpCopyType(uint32_t copyType)
{
    m_moduleName.clear();
    // Without a match the name stays empty, m_copyKind keeps its value, and the false result stops
    // eventOpen before m_ready is set.
    for (const ModuleReset& reset : kModuleResets) {
        if (reset.copyType != copyType)
            continue;
        m_copyKind = reset.copyKind;
        m_moduleName = reset.name != nullptr ? QString::fromLatin1(reset.name)
                                             : QString::fromStdString(m_channel.getName(ZephraChInfo::kNameLabel));
        return true;
    }
    return false;
}

int32_t View_ConfirmReturnDefaultChSetting::executeOk()
{
    // If the open was not completed, OK closes the view with no reset and no warning.
    if (m_ready) {
        if (ZephraCopyBuffer::returnToDefault(m_copyKind, m_channel) < 0) {
            showWarning("WMID_OPERATION_FAILED");
        } else {
            // Declared before the argument that is built from its bytes, so the array outlives it.
            const QByteArray name = m_moduleName.toUtf8();
            const KVariant argument(name.constData(), static_cast<uint32_t>(name.size()));
            showWarningWithArgs("WMID_MENU_DEFAULT", &argument);
            guiSystem().refreshView(m_viewName, true);
        }
    }
    return closeView();
}

} // namespace ZEPHRA
