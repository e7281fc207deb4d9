// The scene screen's context menu: copy, cut, paste and clear of a scene, and when each is open.
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Service/view_ServiceScene_p.h"

#include "UI/GUISystem/gui_IGUISystem.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

using namespace ServiceScenePage;

// A row in state kNotStored fails this test just as a protected one does, because only
// kUnprotected passes.
bool View_ServiceScene::isCuttable(const SceneItemCache& item) const
{
    return permitted(kEditRight) && item.protectState == SceneItemCache::kUnprotected;
}

// The const_cast is needed because the list's selectedItem is called here from a const method. The
// position is tested before the item, since without a selection there is no real row behind the
// reference.
bool View_ServiceScene::isPasteable() const
{
    int32_t position = -1;
    const SceneItemCache& item = const_cast<SceneItemCacheList&>(m_list).selectedItem(position);
    if (position < 0 || !editable(item))
        return false;
    int32_t code = 0;
    return ZephraCopyBuffer::checkFilePaste(m_bank, item.sceneKey.getString(), &code);
}

void View_ServiceScene::updateMenuItems()
{
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    const bool stored = position >= 0 && item.handle.isValid();
    // Indexed by the MenuItem values, not by a running count: kMenuDelete is 4, so the false at
    // index 3 only fills the gap after kMenuPaste. A new entry must keep its enum value and its
    // place here in step.
    const bool states[] = { stored, position >= 0 && isCuttable(item), isPasteable(), false,
        permitted(kEditRight) && position >= 0 && item.protectState == SceneItemCache::kUnprotected };
    for (int index : { kMenuCopy, kMenuCut, kMenuPaste, kMenuDelete }) {
        if (ZephraContextMenuItem* entry = m_menu.item(index))
            entry->enabled = states[index] ? 1 : 0;
    }
    notifyMenuConditionChanged();
}

void View_ServiceScene::menuCopy()
{
    // Copying asks for no edit right and ignores the lock, unlike cutting; a valid handle is
    // enough.
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    if (position < 0 || !item.handle.isValid())
        return;
    if (ZephraCopyBuffer::addSceneCopy(m_bank, item.sceneKey.getString(), false) < 0)
        showWarning("WMID_OPERATION_FAILED");
    else
        showWarning("WMID_MENU_GENERIC_COPY");
    // The buffer has just been written, and isPasteable asks it whether the paste entry may open.
    updateMenuItems();
}

void View_ServiceScene::menuCut()
{
    if (!permitted(kEditRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    if (position < 0 || !isCuttable(item))
        return;
    if (ZephraCopyBuffer::addSceneCut(m_bank, item.sceneKey.getString(), false) < 0)
        showWarning("WMID_OPERATION_FAILED");
    else
        showWarning("WMID_MENU_GENERIC_CUT");
    updateMenuItems();
}

void View_ServiceScene::menuPaste()
{
    if (!permitted(kEditRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    if (position < 0 || !editable(item))
        return;
    // The order of the next three tests matters, as code can settle the outcome before pasteable
    // does. With pasteable false and code 4 the user gets the paste message and nothing is
    // written; with pasteable false and code 0 the first two tests let it through and the last one
    // refuses it.
    int32_t code = 0;
    const bool pasteable = ZephraCopyBuffer::checkFilePaste(m_bank, item.sceneKey.getString(), &code);
    if (!pasteable && code < 0) {
        showWarning("WMID_MENU_NO_COPY_BUFFER");
        return;
    }
    if (code == 4 || code == 5) {
        // Pasting a scene onto itself changes nothing, yet the user asked and it is done.
        showWarning("WMID_MENU_GENERIC_PASTE");
        return;
    }
    if (!pasteable) {
        showWarning("WMID_MENU_NO_COPY_BUFFER");
        return;
    }
    if (ZephraCopyBuffer::pasteScenes(m_bank, item.sceneKey.getString()) < 0)
        showWarning("WMID_OPERATION_FAILED");
    else
        showWarning("WMID_MENU_GENERIC_PASTE");
    // Reached after a failed paste as well, so the buttons and menu are worked out again either
    // way.
    updateCommandButtons();
    updateMenuItems();
}

void View_ServiceScene::menuClear()
{
    if (!permitted(kEditRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    if (position < 0 || !item.handle.isValid() || item.protectState != SceneItemCache::kUnprotected)
        return;
    // Nothing is deleted here: the row's bank, title and handle go to the confirmation view. A
    // missing, empty or protected row returns silently before this point.
    QVariantMap properties;
    properties.insert(QStringLiteral("_Mode"), QStringLiteral("delete"));
    properties.insert(QStringLiteral("_Bank"), QVariant::fromValue(static_cast<SceneItemCacheList::Bank>(m_bank)));
    properties.insert(QStringLiteral("_Title"), text(item.title));
    properties.insert(QStringLiteral("_Handle"), QVariant::fromValue(item.handle));
    guiSystem().openView(QStringLiteral("View_ConfirmScene"), properties, true);
}

} // namespace ZEPHRA
