// The library screen's context menu: copy, cut, paste and delete of a preset.
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceLibrary_p.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "wmsg/ShowWarning.h"

namespace ZEPHRA {

using namespace ServiceLibraryPage;

// Recomputes the enabled state of the four entries from the selected row, the user's edit right
// and the copy buffer. Copy, cut and paste call it again at their end because they can change what
// the buffer offers.
void View_ServiceLibrary::updateMenuItems()
{
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    const bool editable = permitted(kEditRight) && !isProtectedOrEmpty(position, row);
    // Indexed by MenuItem value, not by entry order: kMenuDelete is 4, so the false at index 3
    // only fills the gap and must stay, or delete would read past the array.
    const bool states[] = { position >= 0, editable,
        ZephraCopyBuffer::checkLibraryPaste(toLibraryListIndex(m_bank), nullptr), false, editable };
    for (int index : { kMenuCopy, kMenuCut, kMenuPaste, kMenuDelete }) {
        if (ZephraContextMenuItem* entry = m_menu.item(index))
            entry->enabled = states[index] ? 1 : 0;
    }
    notifyMenuConditionChanged();
}

bool View_ServiceLibrary::canCut()
{
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    return permitted(kEditRight) && row.handle.isValid() && !isProtectedOrEmpty(position, row);
}

void View_ServiceLibrary::menuCopy()
{
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    // A copy needs no edit right, only a selected row with a valid handle.
    if (position < 0 || !row.handle.isValid())
        return;
    const bool failed = ZephraCopyBuffer::addLibraryCopy(toLibraryListIndex(m_bank), row.handle, false) < 0;
    showWarning(failed ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_COPY");
    updateMenuItems();
}

void View_ServiceLibrary::menuCut()
{
    // Checked again here, so the slot does not rely on the entry's enabled state; a refusal is
    // silent.
    if (!canCut())
        return;
    int32_t position = -1;
    const LibraryItemCache row = m_list.selectedItem(position);
    const bool failed = ZephraCopyBuffer::addLibraryCut(toLibraryListIndex(m_bank), row.handle, false) < 0;
    showWarning(failed ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_CUT");
    updateMenuItems();
}

int32_t View_ServiceLibrary::paste()
{
    if (refused(kEditRight))
        return UIWidgets::kResultOk;
    const int32_t list = toLibraryListIndex(m_bank);
    if (!ZephraCopyBuffer::checkLibraryPaste(list, nullptr))
        return UIWidgets::kResultOk;
    // With 999 presets the paste goes ahead; at 1000 it stops before the buffer is used.
    if (m_list.totalCount() >= kBankLimit) {
        reportFull();
        return UIWidgets::kResultOk;
    }
    const int32_t result = ZephraCopyBuffer::pasteLibraryItems(list);
    showWarning(result < 0 ? "WMID_OPERATION_FAILED" : "WMID_MENU_GENERIC_PASTE");
    updateButtons();
    updateMenuItems();
    // Negative only when the paste itself failed; the early exits above return kResultOk.
    return result;
}

void View_ServiceLibrary::menuPaste()
{
    paste();
}

void View_ServiceLibrary::menuDelete()
{
    deleteSelected();
}

} // namespace ZEPHRA
