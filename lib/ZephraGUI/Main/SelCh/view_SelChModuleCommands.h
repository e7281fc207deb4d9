#pragma once

#include <QString>
#include <QVariantMap>

#include <cstdint>

namespace UIWidgets {
class IGUISystem;
}

namespace ZEPHRA {

class ZephraChInfo;

// The copy-buffer commands of the module pages' context menus, each posting its outcome with the
// module's name ("EQ", "Delay"). GUI thread only.
namespace SelChModuleCommands {

    enum MenuCommand : int32_t { CommandNone = 0, CommandCopy, CommandPaste, CommandCut };
    // The menu command a notification carries ("_NotificationType" "_MenuCommand" with
    // "_CommandType" "_Copy", "_Paste" or "_Cut"); CommandNone for any other.
    MenuCommand menuCommandOf(const QVariantMap& properties);
    // Runs the page's copy or paste for a "_Copy" or "_Paste" notification; "_Cut" and others
    // do nothing.
    template <class Page>
    void runMenuCommand(Page& page, const QVariantMap& properties)
    {
        const MenuCommand command = menuCommandOf(properties);
        if (command == CommandCopy)
            page.menuCopy();
        else if (command == CommandPaste)
            page.menuPaste();
    }

    // Whether the buffer holds `kind` and may be pasted on the channel.
    bool canPaste(int32_t kind, const ZephraChInfo& channel);
    // "WMID_MENU_COPY" or "WMID_OPERATION_FAILED"; the copy's result.
    int32_t copy(int32_t kind, const ZephraChInfo& channel, const char* moduleName);
    // Nothing (0x80000000) unless canPaste. A partial paste posts "WMID_MENU_CH_PASTE_PARTIALLY"
    // only when `tellPartial`; the paste's result.
    int32_t paste(int32_t kind, const ZephraChInfo& channel, const char* moduleName, bool tellPartial);
    // Nothing (0x80000000) unless canPaste; "WMID_MENU_COMPARE" or "WMID_OPERATION_FAILED".
    int32_t compare(int32_t kind, const ZephraChInfo& channel, const char* moduleName);
    // Asks (posted) to return the kind of the channel to its defaults, naming the asking view.
    int32_t confirmDefault(UIWidgets::IGUISystem& gui, const QString& viewName, int32_t kind, const ZephraChInfo& channel);

} // namespace SelChModuleCommands
} // namespace ZEPHRA
