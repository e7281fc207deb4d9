/*
 * Turns static record tables into menu entries that signal a view's slots, and supplies the
 * ready-made copy and compare table. A view passes a table to addItems, which creates the entries
 * and connects them; item then finds them by position. Positions matter throughout: empty records
 * take up an index, and enable relies on the places fixed by the table.
 */
#include "ZephraGUI/ZephraContextMenu.h"

#include "UI/GUISystem/gui_Result.h"

#include <array>
#include <new>
#include <utility>

namespace ZEPHRA {

// The view clears first; an entry left over would otherwise outlive the menu that owns it.
ZephraContextMenu::~ZephraContextMenu()
{
    clear();
}

int32_t ZephraContextMenu::addItems(QObject* receiver, const ZephraContextMenuRecord* records)
{
    if (records == nullptr)
        return UIWidgets::kResultFailed;
    // Only an End record stops the loop, so a table without one would be read past its end.
    for (const ZephraContextMenuRecord* record = records; record->type != ZephraContextMenuRecord::End; ++record) {
        const bool isItem
            = record->type == ZephraContextMenuRecord::Item || record->type == ZephraContextMenuRecord::SmallItem;
        // Unknown types are skipped without taking an index. Once ten places are filled the
        // remaining records are passed over, and the result is still 0.
        if ((!isItem && record->type != ZephraContextMenuRecord::Empty) || m_items.size() >= kMaxItems)
            continue;
        if (!isItem) {
            // The null holds the index: in the copy menu it fills place 3, which puts Default at
            // 4.
            m_items.push_back(nullptr);
            continue;
        }
        auto* entry = new (std::nothrow) ZephraContextMenuItem;
        // Entries added before the failure stay in the menu and are still deleted by clear.
        if (entry == nullptr)
            return UIWidgets::kResultFailed;
        entry->smallText = record->type == ZephraContextMenuRecord::SmallItem ? 1 : 0;
        entry->text = record->text != nullptr ? QString::fromLatin1(record->text) : QString();
        entry->icon = QString::fromLatin1(record->icon);
        entry->enabled = record->enabled;
        entry->closeOnPress = record->closeOnPress;
        // The slot is known only as text from the table, hence the string-based connect, which
        // looks it up on the receiver at run time.
        if (record->slot != nullptr && receiver != nullptr)
            QObject::connect(entry, SIGNAL(invoke()), receiver, record->slot);
        m_items.push_back(entry);
    }
    return UIWidgets::kResultOk;
}

ZephraContextMenuItem* ZephraContextMenu::item(int index) const
{
    if (index < 0 || index >= count())
        return nullptr;
    return m_items[static_cast<size_t>(index)];
}

int32_t ZephraContextMenu::clear()
{
    for (ZephraContextMenuItem* entry : m_items)
        delete entry;
    // Drops the dangling pointers, so the destructor can call clear again after the view has done
    // so.
    m_items.clear();
    return UIWidgets::kResultOk;
}

namespace CopyCompareMenu {

    namespace {
        using Record = ZephraContextMenuRecord;
        using Table = std::array<Record, 6>;

        Table table(uint8_t copyCloses)
        {
            // The row order has to match Place, because enable addresses the entries by index.
            return { {
                { Record::Item, "Copy", 1, copyCloses, ":/Common/ContextMenu/icon_copy", SLOT(menuCopy()) },
                { Record::Item, "Paste", 0, copyCloses, ":/Common/ContextMenu/icon_paste", SLOT(menuPaste()) },
                { Record::Item, "Compare", 0, copyCloses, ":/Common/ContextMenu/icon_compare", SLOT(menuCompare()) },
                { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
                { Record::Item, "Default", 1, 1, ":/Common/ContextMenu/icon_default", SLOT(menuDefault()) },
                { Record::End, nullptr, 0, 0, nullptr, nullptr },
            } };
        }
    } // namespace

    const ZephraContextMenuRecord* records(CopyEntries copyEntries)
    {
        // Both tables are built on first use and live until the program ends, so the returned
        // pointer stays valid for callers.
        static const Table closing = table(1);
        static const Table keepingOpen = table(0);
        return copyEntries == CopyEntries::KeepMenuOpen ? keepingOpen.data() : closing.data();
    }

    void enable(const ZephraContextMenu& menu, bool copy, bool paste, bool compare, bool toDefault)
    {
        const std::pair<Place, bool> states[]
            = { { Copy, copy }, { Paste, paste }, { Default, toDefault }, { Compare, compare } };
        for (const auto& state : states) {
            // A cleared or shorter menu gives null here and that state is ignored.
            if (ZephraContextMenuItem* item = menu.item(state.first))
                item->enabled = state.second ? 1 : 0;
        }
    }

} // namespace CopyCompareMenu

} // namespace ZEPHRA
