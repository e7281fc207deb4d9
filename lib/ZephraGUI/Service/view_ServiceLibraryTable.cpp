// The library screen's list: its rows, the category filter, the two banks and the sorting.
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/view_ServiceLibrary_p.h"

#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Service/widget_LibraryListCell.h"

#include <QPainter>

#include <algorithm>
#include <new>

namespace ZEPHRA {

using namespace ServiceLibraryPage;

namespace {
    constexpr int32_t kPopupFont = 13;
    constexpr int32_t kPopupWidth = 200;
    constexpr int32_t kPopupTop = 16;
    constexpr int32_t kPopupMaxRows = 89;

    bool isEditor()
    {
        return ZephraProductInfo::getInstance().getApplicationType() == ZephraProductInfo::kEditor;
    }
} // namespace

// ---- Rows -----------------------------------------------------------------------------------

bool View_ServiceLibrary::conflicts(const LibraryItemCache& row) const
{
    return Rules::conflicts(mixerType(), Rules::channelCodeOf(m_channel), row.channelType, row.channel);
}

// Makes the cell for a row, or returns null for an index outside the list or when memory runs out.
// The cell gets the address of the row inside m_list, not a copy made here, so a change to the
// row's place in memory has to reach it through updateCell().
UIWidgets::PATableCell* View_ServiceLibrary::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    if (index < 0 || index >= m_list.rowCount())
        return nullptr;
    auto* cell = new (std::nothrow) Widget_LibraryListCell(parent, index, &m_list.row(index));
    if (cell == nullptr)
        return nullptr;
    cell->setConflict(conflicts(m_list.row(index)));
    connect(cell, &Widget_LibraryListCell::pressed, this, &View_ServiceLibrary::selectedCell);
    connect(cell, &Widget_LibraryListCell::toggledLock, this, &View_ServiceLibrary::toggledLock);
    connect(cell, &Widget_LibraryListCell::toggledRating, this, &View_ServiceLibrary::toggledRating);
    if (isEditor())
        connect(cell, &Widget_LibraryListCell::startDrag, this, &View_ServiceLibrary::startDragEvent);
    return cell;
}

// Reuses a cell for another row. An index outside the list gives a null row, and the conflict is
// then worked out from the list's empty item, because conflicts() needs a row to look at.
void View_ServiceLibrary::updateCell(UIWidgets::PATable*, int32_t index, UIWidgets::PATableCell* cell)
{
    auto* libraryCell = qobject_cast<Widget_LibraryListCell*>(cell);
    if (libraryCell == nullptr)
        return;
    const bool inList = index >= 0 && index < m_list.rowCount();
    libraryCell->setRowItem(index, inList ? &m_list.row(index) : nullptr);
    libraryCell->setConflict(conflicts(inList ? m_list.row(index) : LibraryItemCacheList::emptyItem()));
}

void View_ServiceLibrary::selectedCell(UIWidgets::PAWidget*, int32_t index)
{
    selectPressedRow(m_table, index);
}

void View_ServiceLibrary::changeSeleted()
{
    int32_t position = -1;
    const LibraryItemCache& row = m_list.selectedItem(position);
    // Only a valid key is remembered for the bank, so losing the selection does not wipe the row
    // that changeBank() goes back to.
    if (position >= 0 && row.getKey().isValid()) {
        m_bankMemory[m_bank].key = row.getKey();
        showComment(row.comment);
    } else {
        showComment(KVariant());
    }
    updateButtons();
    updateMenuItems();
    repaintAll();
}

// ---- Category, bank, sorting ----------------------------------------------------------------

void View_ServiceLibrary::updateCategoryButton()
{
    if (m_categoryButton == nullptr)
        return;
    m_categoryButton->setText(QString::fromUtf8(getLibraryCategoryName(m_category)));
    m_categoryButton->setEnabled(true);
}

// Lists the categories of the channel class in code order, so that a place in the popup plus the
// first code is the category. For class 1 the codes 10 to 12 give three names, and category 11 is
// marked at place 1. A class without categories opens no popup.
void View_ServiceLibrary::pressButtonCategory(UIWidgets::PAButton*)
{
    // At most one popup exists: an earlier one goes first, and deleting a null pointer does
    // nothing.
    delete m_categoryPopup;
    ClassCategories categories {};
    if (m_categoryButton == nullptr || !categoriesOf(m_channelClass, categories))
        return;
    QStringList names;
    for (int32_t code = categories.first; code <= categories.last; ++code)
        names.append(QString::fromUtf8(getLibraryCategoryName(code)));
    const QRect buttonRect = m_categoryButton->geometry();
    const int32_t rows = std::min(static_cast<int32_t>(names.size()), kPopupMaxRows);
    const QRect rect(buttonRect.x() + buttonRect.width(), kPopupTop, kPopupWidth, Widget_PopupMenu::popupHeight(rows));
    m_categoryPopup = new Widget_PopupMenu(this, rect, names, m_category - categories.first, kPopupFont);
    m_categoryPopup->setNozzle(Widget_PopupMenu::NozzleLeft, buttonRect.center().y() - 26);
    connect(m_categoryPopup.data(), &Widget_PopupMenu::selected, this, &View_ServiceLibrary::selectedCategory);
    m_categoryPopup->popup(false);
}

void View_ServiceLibrary::selectedCategory(int32_t selectedIndex)
{
    ClassCategories categories {};
    if (!categoriesOf(m_channelClass, categories) || m_table == nullptr)
        return;
    // The reverse of the mapping in pressButtonCategory(): for class 1, place 2 is code 10 + 2 =
    // 12.
    const int32_t code = categories.first + selectedIndex;
    // Choosing the present category again returns here and spares a rebuild.
    if (selectedIndex < 0 || code > categories.last || code == m_category)
        return;
    m_category = code;
    m_list.setCategoryFilter(code);
    int32_t offset = 0;
    const KVariant key = selectedKey(offset);
    m_suppressNewRow = true;
    rebuild(m_table->offsetValue(), key, offset, key.isValid());
    updateCategoryButton();
}

void View_ServiceLibrary::updateBankButtons()
{
    if (m_bankAButton != nullptr)
        m_bankAButton->setState(m_bank == LibraryItemCacheList::kBankA ? 1 : 0, false);
    if (m_bankBButton != nullptr)
        m_bankBButton->setState(m_bank == LibraryItemCacheList::kBankB ? 1 : 0, false);
}

// Each bank has its own selection key and offset in m_bankMemory. Leaving a bank saves the offset,
// and entering one rebuilds the list from the saved pair. Asking for the open bank succeeds with
// nothing done.
int32_t View_ServiceLibrary::changeBank(int32_t bank)
{
    if (bank == m_bank)
        return UIWidgets::kResultOk;
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    m_list.setBank(bank);
    if (isEditor() && viewInfo() != nullptr)
        viewInfo()->setProperty(
            QStringLiteral("_Bank"), QVariant::fromValue(static_cast<LibraryItemCacheList::Bank>(bank)));
    int32_t offset = 0;
    // Only the offset is wanted; the key was saved by changeSeleted().
    selectedKey(offset);
    // Must come before m_bank changes, or the offset would be saved under the new bank.
    m_bankMemory[m_bank].offset = offset;
    m_bank = bank;
    // A copy, so the arguments stay the same even if changeSeleted() writes to m_bankMemory during
    // the rebuild.
    const BankMemory memory = m_bankMemory[bank];
    m_suppressNewRow = true;
    rebuild(0, memory.key, memory.offset, true);
    updateBankButtons();
    if (m_bankAButton != nullptr)
        m_bankAButton->update();
    if (m_bankBButton != nullptr)
        m_bankBButton->update();
    return UIWidgets::kResultOk;
}

void View_ServiceLibrary::releaseButtonBankA(UIWidgets::PAButton*)
{
    changeBank(LibraryItemCacheList::kBankA);
}

void View_ServiceLibrary::releaseButtonBankB(UIWidgets::PAButton*)
{
    changeBank(LibraryItemCacheList::kBankB);
}

// Sorting by the same column again turns the order round; a new column starts ascending. From
// title ascending, title gives title descending, and rating after that gives rating ascending.
int32_t View_ServiceLibrary::sortBy(int32_t column)
{
    if (m_table == nullptr)
        return UIWidgets::kResultFailed;
    const bool descending = column == m_list.sortKey() ? !m_list.sortDescending() : false;
    m_list.setSortKey(column, descending);
    int32_t offset = 0;
    const KVariant key = selectedKey(offset);
    restore(m_table->offsetValue(), key, offset, true);
    // The headers show the sorted column and its direction, so the old and the new one both need a
    // paint.
    for (UIWidgets::PAButton* header : m_headerButtons)
        header->update();
    return UIWidgets::kResultOk;
}

void View_ServiceLibrary::releaseListHeaderButton(UIWidgets::PAButton* pButton)
{
    const HeaderStyle* style = pButton != nullptr ? headerStyle(pButton->tag()) : nullptr;
    // A null button or an unknown tag falls back to the title column.
    sortBy(style != nullptr ? style->column : LibraryItemCacheList::kColumnTitle);
}

void View_ServiceLibrary::paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    const HeaderStyle* style = headerStyle(widget.tag());
    auto* header = qobject_cast<UIWidgets::PAButton*>(&widget);
    // Without a style or a button the paint is not claimed and nothing is drawn here.
    returnConsumed = style != nullptr && header != nullptr;
    if (returnConsumed)
        ServiceListLayout::paintHeader(
            *header, style->look, style->column == m_list.sortColumn(), m_list.sortDescending());
}

void View_ServiceLibrary::paintListBackground(UIWidgets::PAWidget& widget, QPaintEvent&, bool& returnConsumed)
{
    returnConsumed = true;
    QPainter painter(&widget);
    UIWidgets::paintBackground(
        painter, widget.rect(), UIWidgets::BackgroundNinePatch, QStringLiteral(":/Service/Library/lib_cell"));
}

} // namespace ZEPHRA
