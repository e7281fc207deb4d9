#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// One record of a view's static menu table; the table ends with a record of type 3.
struct ZephraContextMenuRecord {
    enum Type : int32_t { Empty = 0, Item = 1, SmallItem = 2, End = 3 };

    int32_t type;
    // May hold a line feed for a second line; null gives a null text.
    const char* text;
    uint8_t enabled;
    uint8_t closeOnPress;
    const char* icon;
    // A slot signature as SLOT() makes it ("1menuCopy()"); null: not connected.
    const char* slot;
};

// One entry of a context menu; the view connects invoke() to its handler.
class ZephraContextMenuItem : public QObject {
    Q_OBJECT
public:
    uint8_t enabled = 1;
    uint8_t closeOnPress = 1;
    QString text;
    QString icon;
    int32_t smallText = 0;

signals:
    void invoke();
};

// The entries of one view's context menu, at most ten; an empty slot keeps its index. The menu
// owns its entries and deletes those left when it goes. GUI thread only.
class ZephraContextMenu {
public:
    static constexpr size_t kMaxItems = 10;

    ZephraContextMenu() = default;
    virtual ~ZephraContextMenu();
    ZephraContextMenu(const ZephraContextMenu&) = delete;
    ZephraContextMenu& operator=(const ZephraContextMenu&) = delete;

    // Appends the records up to the end record, connecting each entry's invoke() to its slot of
    // `receiver`; records past the tenth entry add nothing. 0; 0x80000000 for no records or when
    // an entry cannot be made.
    int32_t addItems(QObject* receiver, const ZephraContextMenuRecord* records);
    // Null for an empty slot or an index outside the list.
    ZephraContextMenuItem* item(int index) const;
    int count() const { return static_cast<int>(m_items.size()); }
    // Deletes every entry (their connections go with them). 0.
    int32_t clear();

private:
    std::vector<ZephraContextMenuItem*> m_items;
};

// The menu of the module and effect pages: Copy, Paste, Compare, an empty slot and Default, each
// connected to the receiver's slot of that name ("1menuCopy()" ...); Paste and Compare start off.
// Default closes the menu when pressed; the three copy entries close it too unless told to keep it.
namespace CopyCompareMenu {
    enum Place : int { Copy = 0, Paste = 1, Compare = 2, Default = 4 };
    enum class CopyEntries { CloseMenu, KeepMenuOpen };

    const ZephraContextMenuRecord* records(CopyEntries copyEntries);
    // Turns the entries of a menu made from records() on or off.
    void enable(const ZephraContextMenu& menu, bool copy, bool paste, bool compare, bool toDefault);
} // namespace CopyCompareMenu

} // namespace ZEPHRA
