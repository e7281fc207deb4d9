/*
 * Turns a context-menu notification into a command code and runs copy, paste and compare through
 * the shared ZephraCopyBuffer. paste and compare first go through canPaste and, when it refuses,
 * return kResultFailed without posting a message; copy has no such gate. Otherwise the sign of the
 * buffer's result picks the message, and that result goes back to the caller unchanged.
 */
#include "ZephraGUI/Main/SelCh/view_SelChModuleCommands.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <cstring>

namespace ZEPHRA {
namespace SelChModuleCommands {

    namespace {
        // Not negative, so it passes the failure test in paste and needs a comparison of its own.
        constexpr int32_t kPastedInPart = 3;

        // The length comes from strlen, so moduleName must be a terminated, non-null string.
        void tell(const char* key, const char* moduleName)
        {
            const KVariant name(moduleName, static_cast<uint32_t>(std::strlen(moduleName)));
            (void)showWarningWithArgs(key, &name);
        }
    } // namespace

    MenuCommand menuCommandOf(const QVariantMap& properties)
    {
        // A missing key yields an invalid QVariant whose string is empty, so an incomplete
        // notification also ends as CommandNone.
        if (properties.value(QStringLiteral("_NotificationType")).toString() != QLatin1String("_MenuCommand"))
            return CommandNone;
        const QString command = properties.value(QStringLiteral("_CommandType")).toString();
        if (command == QLatin1String("_Copy"))
            return CommandCopy;
        if (command == QLatin1String("_Paste"))
            return CommandPaste;
        return command == QLatin1String("_Cut") ? CommandCut : CommandNone;
    }

    bool canPaste(int32_t kind, const ZephraChInfo& channel)
    {
        // The kind is compared first; with another kind in the buffer the channel is not asked
        // about at all.
        return ZephraCopyBuffer::getCopiedKind(nullptr) == kind && ZephraCopyBuffer::canPaste(channel);
    }

    int32_t copy(int32_t kind, const ZephraChInfo& channel, const char* moduleName)
    {
        const int32_t result = ZephraCopyBuffer::copy(kind, channel);
        if (result < 0)
            (void)showWarning("WMID_OPERATION_FAILED");
        else
            tell("WMID_MENU_COPY", moduleName);
        return result;
    }

    int32_t paste(int32_t kind, const ZephraChInfo& channel, const char* moduleName, bool tellPartial)
    {
        if (!canPaste(kind, channel))
            return UIWidgets::kResultFailed;
        const int32_t result = ZephraCopyBuffer::paste(channel);
        // A partial paste with tellPartial false falls through to the last branch and is announced
        // like a full one.
        if (result < 0)
            (void)showWarning("WMID_OPERATION_FAILED");
        else if (result == kPastedInPart && tellPartial)
            (void)showWarning("WMID_MENU_CH_PASTE_PARTIALLY");
        else
            tell("WMID_MENU_PASTE", moduleName);
        return result;
    }

    int32_t compare(int32_t kind, const ZephraChInfo& channel, const char* moduleName)
    {
        if (!canPaste(kind, channel))
            return UIWidgets::kResultFailed;
        const int32_t result = ZephraCopyBuffer::compare(channel);
        if (result < 0)
            (void)showWarning("WMID_OPERATION_FAILED");
        else
            tell("WMID_MENU_COMPARE", moduleName);
        return result;
    }

    int32_t confirmDefault(UIWidgets::IGUISystem& gui, const QString& viewName, int32_t kind, const ZephraChInfo& channel)
    {
        // The result tells only how the opening went, not what the user answers.
        return gui.openView(QStringLiteral("View_ConfirmReturnDefaultChSetting"),
            { { QStringLiteral("_ViewName"), viewName }, { QStringLiteral("_ChInfoData"), channel.toId() },
                { QStringLiteral("_CopyType"), kind } },
            true);
    }

} // namespace SelChModuleCommands
} // namespace ZEPHRA
