// The scene screen's operations: store, edit and recall of the selected scene, and its lock.
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Service/view_ServiceScene_p.h"

#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_IGUISystem.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

using namespace ServiceScenePage;

namespace {
    constexpr int32_t kRecallRight = 1;
    constexpr int32_t kRecallPanelIndex = 8;
    constexpr int32_t kKeyboardStoreMode = 1;
    constexpr int32_t kKeyboardEditMode = 0;
} // namespace

// The button's tag picks the operation, and an unknown tag does nothing. The row is copied first,
// so the properties are filled from that copy and not from a reference into the list.
void View_ServiceScene::releaseButton(UIWidgets::PAButton* pButton)
{
    if (pButton == nullptr)
        return;
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    QVariantMap properties;
    properties.insert(QStringLiteral("_Bank"), QVariant::fromValue(static_cast<SceneItemCacheList::Bank>(m_bank)));
    switch (pButton->tag()) {
    case kStoreTag:
        if (!permitted(kEditRight)) {
            showWarning("WMID_PERMISSION_DENIED");
            return;
        }
        // No valid handle is asked for, so a row without a stored scene can be a store target if
        // it is editable. Editing below does require the handle.
        if (position < 0 || !editable(item))
            return;
        properties.insert(QStringLiteral("_Number"), text(item.sceneKey));
        // Storing offers the last title and comment kept by the view, while editing offers the
        // row's own texts.
        properties.insert(QStringLiteral("_Title"), text(m_lastTitle));
        properties.insert(QStringLiteral("_Comment"), text(m_lastComment));
        properties.insert(QStringLiteral("_Mode"), static_cast<uint32_t>(kKeyboardStoreMode));
        guiSystem().openView(QStringLiteral("View_KeyboardScene"), properties, true);
        break;
    case kEditTag:
        if (!permitted(kEditRight)) {
            showWarning("WMID_PERMISSION_DENIED");
            return;
        }
        if (position < 0 || !item.handle.isValid() || !editable(item))
            return;
        properties.insert(QStringLiteral("_Number"), text(item.sceneKey));
        properties.insert(QStringLiteral("_Title"), text(item.title));
        properties.insert(QStringLiteral("_Comment"), text(item.comment));
        properties.insert(QStringLiteral("_Mode"), static_cast<uint32_t>(kKeyboardEditMode));
        properties.insert(QStringLiteral("_Handle"), QVariant::fromValue(item.handle));
        guiSystem().openView(QStringLiteral("View_KeyboardScene"), properties, true);
        break;
    case kRecallTag:
        recallSelected();
        break;
    default:
        break;
    }
}

// Shared by the recall button and the panel key, so both go through the same permission and handle
// checks. Each refusal shows a warning and returns kResultFailed.
int32_t View_ServiceScene::recallSelected()
{
    if (!permitted(kRecallRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return UIWidgets::kResultFailed;
    }
    int32_t position = -1;
    const SceneItemCache item = selectedItem(position);
    if (position < 0 || !item.handle.isValid()) {
        showWarning("WMID_CANNOT_RECALL");
        return UIWidgets::kResultFailed;
    }
    // A setting of 0 recalls at once and hands back the result of recallScene; another value goes
    // through the confirmation view instead.
    if (m_recallConfirmation.value().toInt() == 0) {
        const int32_t result = recallScene(m_bank, item.handle);
        if (result < 0)
            showWarning("WMID_CANNOT_RECALL");
        return result;
    }
    QVariantMap properties;
    properties.insert(QStringLiteral("_Mode"), QStringLiteral("recall"));
    properties.insert(QStringLiteral("_Bank"), QVariant::fromValue(static_cast<SceneItemCacheList::Bank>(m_bank)));
    properties.insert(QStringLiteral("_Handle"), QVariant::fromValue(item.handle));
    properties.insert(QStringLiteral("_Number"), text(item.sceneKey));
    guiSystem().openView(QStringLiteral("View_ConfirmScene"), properties, true);
    // Success here means that the confirmation was requested, not that the scene has been
    // recalled.
    return UIWidgets::kResultOk;
}

// Acts only on index 8, ignores the result of the recall, and reports each press as not consumed,
// including the one that triggered it.
void View_ServiceScene::delegatePanelButtonPress(UIWidgets::HUIButtonEvent& event, bool& isConsume)
{
    if (event.panelId().index1() == kRecallPanelIndex)
        recallSelected();
    isConsume = false;
}

// Works on the row whose lock was pressed, given by index, which need not be the selected row.
void View_ServiceScene::toggledLock(UIWidgets::PAButton&, int32_t index)
{
    if (!permitted(kEditRight)) {
        showWarning("WMID_PERMISSION_DENIED");
        return;
    }
    if (index < 0 || index >= m_list.rowCount())
        return;
    // The state read here decides the direction: kUnprotected sends 1, and what remains once
    // kNotStored has returned sends 0. A row without a stored scene thus never reaches setProtect.
    const int32_t state = m_list.row(index).protectState;
    if (state == SceneItemCache::kNotStored)
        return;
    // The list takes the stored flag: 1 protects, 0 releases.
    if (m_list.setProtect(index, state == SceneItemCache::kUnprotected ? 1 : 0) < 0)
        showWarning("WMID_OPERATION_FAILED");
    // Also runs when setProtect failed, so the buttons and menu follow the state the list really
    // holds.
    updateCommandButtons();
    updateMenuItems();
    repaintAll();
}

} // namespace ZEPHRA
