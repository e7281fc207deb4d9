/*
 * Checks a sortable, selectable list template through a small row type holding two numbers, and
 * then a file item's trip through a QVariant. NumberList supplies the sort queue limit and the
 * comparison, while the queue, the sorting, the selection and the date formats come from the base
 * template. Tests append rows, choose sort keys, sort and read the rows back as pairs. A row's
 * owner tells real rows from the placeholders made by the constructor.
 */
#include "ZephraGUI/Service/ItemCacheList.h"
#include "ZephraGUI/Service/FileItemCache.h"

#include <gtest/gtest.h>

#include <QVariant>

#include <string>
#include <vector>

using ZEPHRA::ItemCache;
using ZEPHRA::ItemCacheListT;
using ZEPHRA::ItemTimeStamp;

namespace {

// Both numbers start at 0, so a placeholder row reads as {0, 0} in values().
struct NumberItem : public ItemCache {
    int32_t first = 0;
    int32_t second = 0;
};

// Column 0 orders by first, column 1 by second; any other column does not decide.
class NumberList : public ItemCacheListT<NumberItem> {
public:
    NumberList(uint32_t count, int32_t limit)
        : ItemCacheListT<NumberItem>(count, 0, 0)
        , m_limit(limit)
    {
    }
    int32_t sortKeyCount() const override { return m_limit; }
    int32_t compare(int32_t column, bool descending, const NumberItem& a, const NumberItem& b,
        bool /*primary*/) const override
    {
        // Descending order swaps the operands instead of negating the result. With column 1
        // descending, a.second = 9 and b.second = 3 are compared as 3 against 9, so the 9 sorts
        // first.
        const NumberItem& x = descending ? b : a;
        const NumberItem& y = descending ? a : b;
        if (column == 0)
            return compareNumber(x.first, y.first);
        if (column == 1)
            return compareNumber(x.second, y.second);
        // A result of 0 counts as a tie and leaves the decision to the other queued columns.
        return 0;
    }
    void append(int32_t first, int32_t second)
    {
        NumberItem item;
        item.first = first;
        item.second = second;
        // The owner is set before the push because the list stores a copy of the item. Without an
        // owner the row would look like a placeholder and sort to the end.
        item.setOwner(this);
        mutableRows().push_back(item);
    }
    std::vector<std::pair<int32_t, int32_t>> values() const
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const NumberItem& item : rows())
            result.emplace_back(item.first, item.second);
        return result;
    }

private:
    int32_t m_limit;
};

using Keys = std::vector<std::pair<int32_t, bool>>;

Keys keysOf(const NumberList& list)
{
    return Keys(list.sortKeys().begin(), list.sortKeys().end());
}

TEST(ItemCacheListTest, TheSortKeyQueueKeepsTheNewestDistinctColumns)
{
    // Choices are listed oldest first. With limit 3, adding column 4 to 0, 1, 2 drops column 0.
    // Choosing column 1 again instead moves it to the back with its new direction, and column 0
    // stays because the queue has not grown.
    const struct {
        int32_t limit;
        Keys choices;
        Keys expected;
    } cases[] = {
        { 5, { { 3, true }, { 1, false }, { 3, false } }, { { 1, false }, { 3, false } } },
        { 3, { { 0, false }, { 1, false }, { 2, false }, { 4, true } }, { { 1, false }, { 2, false }, { 4, true } } },
        { 3, { { 0, false }, { 1, false }, { 2, false }, { 1, true } }, { { 0, false }, { 2, false }, { 1, true } } },
        { 1, { { 0, false }, { 1, true } }, { { 1, true } } },
    };
    for (const auto& c : cases) {
        NumberList list(0, c.limit);
        for (const auto& choice : c.choices)
            EXPECT_EQ(list.setSortKey(choice.first, choice.second), 0);
        EXPECT_EQ(keysOf(list), c.expected) << "limit " << c.limit;
        // The newest key sits at the back and is the one reported as the current sort column.
        EXPECT_EQ(list.sortKey(), c.expected.back().first);
        EXPECT_EQ(list.sortDescending(), c.expected.back().second);
    }
    NumberList fresh(0, 5);
    EXPECT_EQ(fresh.sortKey(), 0);
    EXPECT_FALSE(fresh.sortDescending());
}

TEST(ItemCacheListTest, EarlierColumnsBreakTiesAndPlaceholderRowsStayLast)
{
    NumberList list(2, 5); // two placeholder rows from the constructor
    list.append(2, 1);
    list.append(1, 9);
    list.append(2, 0);
    list.append(1, 3);

    list.sort(); // empty queue: column 0 ascending
    // Only the first numbers are checked, since column 0 alone does not settle the order of rows
    // that tie on it.
    EXPECT_EQ(list.row(0).first, 1);
    EXPECT_EQ(list.row(3).first, 2);
    EXPECT_EQ(list.row(4).owner(), nullptr);
    EXPECT_EQ(list.row(5).owner(), nullptr);

    // Column 0 is chosen last and so leads, with column 1 descending breaking its ties: {1, 9}
    // comes before {1, 3}, and {2, 1} before {2, 0}. The {0, 0} placeholders still come last,
    // although 0 would be first in ascending order.
    list.setSortKey(1, true);
    list.setSortKey(0, false);
    list.sort();
    const std::vector<std::pair<int32_t, int32_t>> expected
        = { { 1, 9 }, { 1, 3 }, { 2, 1 }, { 2, 0 }, { 0, 0 }, { 0, 0 } };
    EXPECT_EQ(list.values(), expected);
    EXPECT_EQ(list.row(4).owner(), nullptr);
}

TEST(ItemCacheListTest, NoSelectionAnswersMinusOneAndTheSharedEmptyRow)
{
    NumberList list(0, 5);
    list.append(4, 4);
    list.append(5, 5);
    // Starting at 7 proves that the call really writes -1 when nothing is selected.
    int32_t position = 7;
    EXPECT_EQ(&list.selectedItem(position), &NumberList::emptyItem());
    EXPECT_EQ(position, -1);

    list.select(1);
    EXPECT_EQ(list.selectedItem(position).first, 5);
    EXPECT_EQ(position, 1);
    EXPECT_FALSE(list.row(0).isSelected());

    // Selecting -1 clears the selection. The shared empty row is handed out by non-const
    // reference, so the checks confirm that it is still blank and unselected.
    list.select(-1);
    NumberItem& empty = list.selectedItem(position);
    EXPECT_EQ(position, -1);
    EXPECT_FALSE(empty.isValid());
    EXPECT_FALSE(empty.isSelected());
    EXPECT_EQ(empty.owner(), nullptr);
}

TEST(ItemCacheListTest, DatesAndTimesPrintInTheChosenFormats)
{
    ItemTimeStamp stamp;
    stamp.year = 2024;
    stamp.month = 3;
    stamp.day = 7;
    stamp.minute = 5;
    stamp.second = 9;
    ItemTimeStamp afternoon = stamp;
    afternoon.hour = 13;
    afternoon.minute = 0;
    afternoon.second = 0;
    ItemTimeStamp noon = afternoon;
    noon.hour = 12;

    // Date formats 0, 1 and 2 put the month, the day or the year first; 9 and -1 fall back to
    // format 0. On the twelve-hour clock, hour 0 prints as 12 AM, 12 stays 12 PM and 13 becomes 1
    // PM. Hours are not padded, but minutes and seconds are.
    const struct {
        int32_t dateFormat;
        int32_t twelveHour;
        const ItemTimeStamp& stamp;
        const char* date;
        const char* time;
    } cases[] = {
        { 0, 0, stamp, "03/07/2024", "0:05:09" },
        { 1, 0, stamp, "07/03/2024", "0:05:09" },
        { 2, 1, stamp, "2024/03/07", "12:05:09 AM" },
        { 9, 1, afternoon, "03/07/2024", "1:00:00 PM" },
        { -1, 1, noon, "03/07/2024", "12:00:00 PM" },
        { 0, 0, afternoon, "03/07/2024", "13:00:00" },
    };
    for (const auto& c : cases) {
        NumberList list(0, 5);
        list.setDateFormat(c.dateFormat);
        list.setTimeFormat(c.twelveHour);
        EXPECT_EQ(list.formatDate(c.stamp), c.date) << c.dateFormat;
        EXPECT_EQ(list.formatTime(c.stamp), c.time) << c.twelveHour;
    }
    const NumberList list(0, 5);
    // A default stamp is midnight on the first day of 2000, and a fresh list prints it month first
    // on the 24-hour clock, with a line break between date and time.
    EXPECT_STREQ(list.formatTimeStamp(ItemTimeStamp()).getString(), "01/01/2000\n0:00:00");
}

} // namespace

TEST(FileItemCacheTest, TravelsWholeInAnOpenParameter)
{
    // Registration comes before the lookup by name, which can only find a type already registered.
    // Registering again must give the same id.
    ASSERT_NE(ZEPHRA::FileItemCache::registerMetaType(), QMetaType::UnknownType);
    EXPECT_EQ(QMetaType::type("ZEPHRA::FileItemCache"), ZEPHRA::FileItemCache::registerMetaType());
    const ZEPHRA::FileItemCache fresh;
    EXPECT_EQ(fresh.kind, 2);
    EXPECT_FALSE(fresh.handle.isValid());
    EXPECT_FALSE(fresh.isValid());
    EXPECT_EQ(fresh.timeStamp().year, 2000);

    ZEPHRA::FileItemCache item;
    // The second argument is the text length without the terminator: 10 characters here and 6 for
    // the display name.
    item.setKey(KVariant("Live1.tz8f", 10));
    item.displayName = KVariant("Live 1", 6);
    item.kind = ZEPHRA::FileItemCache::kDirectory;
    ASSERT_EQ(item.handle.set(3, "Live1.tz8f"), 0);
    const QVariant parameter = QVariant::fromValue(item);
    EXPECT_STREQ(parameter.typeName(), "ZEPHRA::FileItemCache");
    // If the type did not match, value() would return a default-constructed item, and the
    // comparisons with the original key, name and handle would fail.
    const auto copy = parameter.value<ZEPHRA::FileItemCache>();
    EXPECT_STREQ(copy.getKey().getString(), "Live1.tz8f");
    EXPECT_STREQ(copy.displayName.getString(), "Live 1");
    EXPECT_EQ(copy.kind, ZEPHRA::FileItemCache::kDirectory);
    EXPECT_EQ(copy.handle, item.handle);
}
