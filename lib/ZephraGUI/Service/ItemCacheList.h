#pragma once

#include "ZephraGUI/Common/ItemCache.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace ZEPHRA {

// What every cache list shares whatever its rows: the remembered sort columns (newest at the
// back, the primary one) and the date and time formats its rows print with.
class ItemCacheListBase {
public:
    static constexpr int32_t kDateMonthDayYear = 0;
    static constexpr int32_t kDateDayMonthYear = 1;
    static constexpr int32_t kDateYearMonthDay = 2;

    ItemCacheListBase(int32_t dateFormat, int32_t twelveHour);
    virtual ~ItemCacheListBase() = default;

    int32_t setDateFormat(int32_t format);
    int32_t setTimeFormat(int32_t twelveHour);

    // Column and direction of the primary sort column; 0 and false before any choice.
    int32_t sortKey() const;
    bool sortDescending() const;
    // Makes the column the primary one, keeping the newest distinct earlier choices as
    // tie-breakers up to sortKeyCount. Does not sort.
    int32_t setSortKey(int32_t column, bool descending);
    virtual int32_t sortKeyCount() const { return 0; }
    const std::deque<std::pair<int32_t, bool>>& sortKeys() const { return m_sortKeys; }

    std::string formatDate(const ItemTimeStamp& stamp) const;
    std::string formatTime(const ItemTimeStamp& stamp) const;
    // Date, a line feed and time, as the two-line cells show it.
    KVariant formatTimeStamp(const ItemTimeStamp& stamp) const;

    // The three shapes of a column comparison: 1 when a goes first, -1 when b does, 0 equal.
    static int32_t compareText(const char* a, const char* b);
    static int32_t compareText(const KVariant& a, const KVariant& b);
    static int32_t compareNumber(int64_t a, int64_t b);
    static int32_t compareTimeStamp(const ItemTimeStamp& a, const ItemTimeStamp& b);

private:
    std::deque<std::pair<int32_t, bool>> m_sortKeys;
    int32_t m_dateFormat;
    int32_t m_twelveHour;
};

// The rows of one item type, held by value in display order, with the selection and the sort.
template <typename Item>
class ItemCacheListT : public ItemCacheListBase {
public:
    // count placeholder rows: no owner, nothing selected, empty key.
    ItemCacheListT(uint32_t count, int32_t dateFormat, int32_t twelveHour)
        : ItemCacheListBase(dateFormat, twelveHour)
        , m_rows(count)
    {
    }

    int32_t rowCount() const { return static_cast<int32_t>(m_rows.size()); }
    // Callers check the position against rowCount first.
    Item& row(int32_t position) { return m_rows[static_cast<size_t>(position)]; }
    const Item& row(int32_t position) const { return m_rows[static_cast<size_t>(position)]; }
    const std::vector<Item>& rows() const { return m_rows; }

    // A position outside the rows (-1 too) leaves nothing selected.
    virtual int32_t select(int32_t position)
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_rows[i].setSelected(static_cast<int32_t>(i) == position);
        return 0;
    }

    // The first selected row and its position; with none, -1 and the shared empty row.
    virtual Item& selectedItem(int32_t& position)
    {
        for (size_t i = 0; i < m_rows.size(); ++i) {
            if (m_rows[i].isSelected()) {
                position = static_cast<int32_t>(i);
                return m_rows[i];
            }
        }
        position = -1;
        return emptyItem();
    }

    // Rows without an owner (placeholders) always go last, so the order stays a strict weak one.
    virtual int32_t sort()
    {
        std::sort(m_rows.begin(), m_rows.end(), [](const Item& a, const Item& b) { return goesBefore(a, b); });
        return 0;
    }

    // Three-way comparison of one column: positive when a goes first. Swaps a and b when
    // descending. Columns a list does not know answer 0.
    virtual int32_t compare(int32_t column, bool descending, const Item& a, const Item& b, bool primary) const
    {
        (void)column;
        (void)descending;
        (void)a;
        (void)b;
        (void)primary;
        return 0;
    }

    // One per item type for the whole process, reset whenever it is handed out.
    static Item& emptyItem()
    {
        static Item item;
        item = Item();
        return item;
    }

protected:
    std::vector<Item>& mutableRows() { return m_rows; }

private:
    static bool goesBefore(const Item& a, const Item& b)
    {
        const auto* list = static_cast<const ItemCacheListT*>(a.owner());
        if (list == nullptr)
            return false;
        if (b.owner() == nullptr)
            return true;
        return list->orderOf(a, b) > 0;
    }

    int32_t orderOf(const Item& a, const Item& b) const
    {
        const auto& keys = sortKeys();
        if (keys.empty())
            return compare(0, false, a, b, true);
        auto entry = keys.rbegin();
        int32_t result = compare(entry->first, entry->second, a, b, true);
        for (++entry; result == 0 && entry != keys.rend(); ++entry)
            result = compare(entry->first, entry->second, a, b, false);
        return result;
    }

    std::vector<Item> m_rows;
};

} // namespace ZEPHRA
