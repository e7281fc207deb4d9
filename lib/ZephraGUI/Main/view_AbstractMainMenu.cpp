/*
 * Supplies the channel context menu shared by the main screens and the actions behind it. The
 * menu's state is derived from the copy buffer, the view's channel and the user's rights, and is
 * written into the items by refreshMenuItems(); presentMenu() then gets it shown, by different
 * routes in the editor and on the console. Copying changes what can be pasted, so it refreshes the
 * menu afterwards, while pasting checks the buffer again before it acts. Both report their outcome
 * as a warning message.
 */
#include "ZephraGUI/Main/view_AbstractMain.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraUserLevelFacade.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <string>

namespace ZEPHRA {

namespace {
    constexpr uint32_t kSendsModuleBit = 4;
    constexpr int32_t kPastePartly = 3;
    constexpr int32_t kPasteRefused = static_cast<int32_t>(0x80000006u);
    constexpr int32_t kDefaultRightClass = ZephraUserLevelFacade::kClassAll;

    const char* const kCopyIcon = ":/Common/ContextMenu/icon_copy";
    const char* const kPasteIcon = ":/Common/ContextMenu/icon_paste";
    const char* const kDefaultIcon = ":/Common/ContextMenu/icon_default";

    using Record = ZephraContextMenuRecord;
    // A row's index is its place in ChannelMenuPlace, so the empty rows at 0 and 3 must stay:
    // without them "CH Paste" or "CH Default" would move away from places 2 and 4.
    const Record kMenuWithoutSends[] = {
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "CH Copy", 1, 1, kCopyIcon, SLOT(menuCopy()) },
        { Record::Item, "CH Paste", 0, 1, kPasteIcon, SLOT(menuPaste()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "CH Default", 1, 1, kDefaultIcon, SLOT(menuDefault()) },
        { Record::End, nullptr, 0, 0, nullptr, nullptr },
    };
    // The first five rows match the table without sends, so places 1, 2 and 4 mean the same in
    // both; the extra copy item lands on place 6.
    const Record kMenuWithSends[] = {
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "CH Copy", 1, 1, kCopyIcon, SLOT(menuCopy()) },
        { Record::Item, "CH Paste", 0, 1, kPasteIcon, SLOT(menuPaste()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "CH Default", 1, 1, kDefaultIcon, SLOT(menuDefault()) },
        { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
        { Record::Item, "CH Copy\nwith Sends", 1, 1, kCopyIcon, SLOT(menuCopyWithSend()) },
        { Record::End, nullptr, 0, 0, nullptr, nullptr },
    };

    KVariant labelOf(const ZephraChInfo& channel)
    {
        const std::string label = channel.getName(ZephraChInfo::kNameLabel);
        return KVariant(label.c_str(), static_cast<uint32_t>(label.size()));
    }
} // namespace

bool channelHasSendModule(const ZephraChInfo& channel)
{
    if (!channel.isValid())
        return false;
    const int32_t mask = channel.getModuleMask();
    // A mask of -1 has every bit set and would pass the bit test, so it is ruled out first. The
    // constant is a mask value, not a bit number: mask 6 contains it, mask 3 does not.
    return mask != -1 && (static_cast<uint32_t>(mask) & kSendsModuleBit) != 0;
}

const ZephraContextMenuRecord* View_AbstractMain::channelMenuTable(bool withSends)
{
    return withSends ? kMenuWithSends : kMenuWithoutSends;
}

void View_AbstractMain::keepMenuOpenOnCopyAndPaste()
{
    for (int place : { MenuCopy, MenuPaste, MenuCopyWithSends }) {
        // The null check lets one loop serve both tables, as the one without sends has no row 6.
        if (ZephraContextMenuItem* item = m_menu.item(place))
            item->closeOnPress = 0;
    }
}

bool View_AbstractMain::canPasteChannel() const
{
    const int32_t kind = ZephraCopyBuffer::getCopiedKind(nullptr);
    // A plain copy fits any channel here, a copy with sends just a channel that has the sends
    // module, and any other kind none. The copy buffer then has the last word.
    const bool fits = kind == CopyChannel || (kind == CopyChannelWithSends && channelHasSendModule(channel()));
    return fits && ZephraCopyBuffer::canPaste(channel());
}

QString View_AbstractMain::pasteText() const
{
    QString text = QStringLiteral("CH Paste");
    // A copy with sends that cannot go on this channel keeps the plain text, and
    // refreshMenuItems() disables the item.
    if (ZephraCopyBuffer::getCopiedKind(nullptr) == CopyChannelWithSends && canPasteChannel())
        text += QStringLiteral("\nwith Sends");
    return text;
}

int32_t View_AbstractMain::refreshMenuItems()
{
    if (ZephraContextMenuItem* paste = m_menu.item(MenuPaste)) {
        paste->text = pasteText();
        paste->enabled = canPasteChannel() ? 1 : 0;
    }
    if (ZephraContextMenuItem* reset = m_menu.item(MenuDefault))
        reset->enabled = ZephraUserLevelFacade().isChPermitted(channel(), kDefaultRightClass) ? 1 : 0;
    if (ZephraContextMenuItem* copy = m_menu.item(MenuCopy))
        copy->enabled = 1;
    return UIWidgets::kResultOk;
}

int32_t View_AbstractMain::refreshMenu(bool rebuilt)
{
    refreshMenuItems();
    return presentMenu(rebuilt);
}

int32_t View_AbstractMain::presentMenu(bool rebuilt)
{
    // Outside the editor the menu is told of the change, unless the caller has just rebuilt it.
    if (ZephraProductInfo::getInstance().getApplicationType() != ZephraProductInfo::kEditor) {
        if (!rebuilt)
            notifyMenuConditionChanged();
        return UIWidgets::kResultOk;
    }
    const ZephraGUISystem* console = zephraGUISystem();
    QString current;
    if (console == nullptr || viewInfo() == nullptr || !console->currentViewName(current))
        return UIWidgets::kResultFailed;
    const QString own = viewInfo()->viewName();
    // The editor's menu panel follows the current view, so a view in the background leaves it
    // alone and still returns kResultOk.
    if (current == own)
        guiSystem().notifyView({ { QStringLiteral("_CurrentView"), own } }, QStringLiteral("LayerEditorMenu"),
            QString(), true);
    return UIWidgets::kResultOk;
}

int32_t View_AbstractMain::copyChannel(int32_t kind)
{
    const int32_t result = ZephraCopyBuffer::copy(kind, channel());
    if (result < 0) {
        showWarning("WMID_OPERATION_FAILED");
        return result;
    }
    const KVariant label = labelOf(channel());
    showWarningWithArgs("WMID_MENU_COPY", &label);
    // The buffer now holds a new kind, so the paste text and its enabled flag have to be worked
    // out again.
    refreshMenu(false);
    return result;
}

int32_t View_AbstractMain::pasteChannel()
{
    // Asked again at the press, because the item's enabled flag dates from the last refresh and
    // the buffer or channel may have changed since.
    if (!canPasteChannel()) {
        showWarning("WMID_OPERATION_FAILED");
        return kPasteRefused;
    }
    const int32_t result = ZephraCopyBuffer::paste(channel());
    if (result < 0) {
        showWarning("WMID_OPERATION_FAILED");
    } else if (result == kPastePartly) {
        showWarning("WMID_MENU_CH_PASTE_PARTIALLY");
    } else {
        const KVariant label = labelOf(channel());
        showWarningWithArgs("WMID_MENU_PASTE", &label);
    }
    return result;
}

int32_t View_AbstractMain::confirmChannelDefault(const QString& viewName)
{
    // Nothing is reset here: the result tells how opening the confirmation view went, not whether
    // the user agreed.
    return guiSystem().openView(QStringLiteral("View_ConfirmReturnDefaultChSetting"),
        { { QStringLiteral("_ViewName"), viewName }, { QStringLiteral("_ChInfoData"), channel().toId() },
            { QStringLiteral("_CopyType"), static_cast<int32_t>(CopyChannel) } },
        true);
}

} // namespace ZEPHRA
