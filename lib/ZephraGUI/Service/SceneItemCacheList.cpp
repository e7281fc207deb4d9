/*
 * Keeps one scene bank's memories as a table of rows for the GUI and passes edits, recalls and
 * removals on to that bank's scene list. A refresh rebuilds the table from the list, and sorting,
 * marking and searching then work on the cached rows alone. The free functions at the end reach
 * the same lists without a table, through a key or through a bank and a handle. Info texts and the
 * protect flag are written between openItem and closeItem, and a failed close counts as a failed
 * write.
 */
#include "ZephraGUI/Service/SceneItemCacheList.h"

#include "FileCache/fcache_FileTimeStamp.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "klib/Format.h"

#include <string>
#include <unordered_set>

namespace ZEPHRA {

namespace {

// The cast gives the most negative int32_t, so both "!= 0" and "< 0" tests see a failure.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr uint32_t kKeySize = 8;
// Ample: the largest 32-bit count of tenths gives "429496729.5s", 12 characters and the
// terminator.
constexpr uint32_t kFadeTextSize = 64;

// Any bank other than 0 selects the second list, so callers need not normalise the number.
MMSFUNC::ISceneList* sceneListOfBank(int32_t bank)
{
    return ZephraSceneListFacade().getSceneList(bank == 0 ? 0 : 1);
}

int32_t readInfo(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle, const char* path, KVariant& value)
{
    return list.getInfo(handle, path, nullptr, 0, value, 0);
}

// Fills the row from the stored scene; the protect state says "stored" only when every read
// succeeded, so a half-read row shows empty but keeps what it read.
void readSceneRow(MMSFUNC::ISceneList& list, const ItemCacheListBase& owner, SceneItemCache& row)
{
    KVariant protect;
    KVariant fadeTime;
    KVariant fadingOn;
    FILECACHE::FileTimeStamp stamp;
    // Each read runs only if all before it succeeded, so the first failure skips the rest.
    bool ok = readInfo(list, row.handle, "Info/Title", row.title) == 0;
    ok = ok && readInfo(list, row.handle, "Info/Comment", row.comment) == 0;
    ok = ok && list.getTimeStamp(row.handle, stamp, true) == 0;
    // Stored as soon as it is read, so a row whose later reads fail still sorts by its real time
    // stamp, although its timeStampText stays unset.
    if (ok)
        row.setTimeStamp(stamp);
    ok = ok && readInfo(list, row.handle, "Info/Protect", protect) == 0;
    ok = ok && readInfo(list, row.handle, "Fading/FadeTime", fadeTime) == 0;
    ok = ok && readInfo(list, row.handle, "Fading/On", fadingOn) == 0;
    // Leaving here keeps protectState at kNotStored, while the handle set by refresh stays valid.
    if (!ok)
        return;
    const auto tenths = static_cast<uint32_t>(fadeTime.toInt());
    char text[kFadeTextSize];
    // The scene counts tenths of a second: 25 becomes "2.5s" here and 2500 milliseconds in
    // fadeTime.
    formatText(text, kFadeTextSize, nullptr, "%u.%us", tenths / 10, tenths % 10);
    row.fadeText = textVariant(text);
    row.fadeTime = tenths * 100;
    row.fadingOn = fadingOn.toInt() != 0;
    row.protectState = protect.toInt() != 0 ? SceneItemCache::kProtected : SceneItemCache::kUnprotected;
    row.timeStampText = owner.formatTimeStamp(row.timeStamp());
    row.setSelected(false);
}

} // namespace

SceneItemCacheList::SceneItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour)
    : ItemCacheListT<SceneItemCache>(count, dateFormat, twelveHour)
{
    registerMetaType();
}

int SceneItemCacheList::registerMetaType()
{
    // The function-local static registers the type on the first call only; later calls, one per
    // constructed list, just return the id.
    static const int id = qRegisterMetaType<Bank>("ZEPHRA::SceneItemCacheList::Bank");
    return id;
}

// Looked up on every call, so setBank takes effect here at once while the rows still hold the
// former bank's handles. Call refresh after setBank before using setProtect or removeItem.
MMSFUNC::ISceneList* SceneItemCacheList::sceneList() const
{
    return sceneListOfBank(m_bank);
}

int32_t SceneItemCacheList::refresh(MMSFUNC::ListItemHandle& newItem, const char* markName)
{
    // Cleared before the list is checked, so a failed refresh never hands back an old handle.
    newItem.clear();
    MMSFUNC::ISceneList* list = sceneList();
    if (list == nullptr)
        return kFailed;

    const uint32_t slotCount = list->getSlotCount();
    std::unordered_set<std::string> known;
    // The names must be collected before the table is reassigned below, which drops the old
    // handles.
    for (const SceneItemCache& row : rows())
        known.insert(row.handle.name());
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(slot));
        if (handle.isValid() && known.count(handle.name()) == 0) {
            newItem = handle;
            break;
        }
    }

    std::vector<SceneItemCache>& table = mutableRows();
    // Every number gets a fresh row, stored or not, so row index equals scene number at this point
    // and the old marks are gone.
    table.assign(kRowCount, SceneItemCache());
    for (int32_t number = 0; number < kRowCount; ++number) {
        table[static_cast<size_t>(number)].sceneKey = makeSceneItemKey(m_bank != 0 ? kBankB : kBankA, number);
        table[static_cast<size_t>(number)].setOwner(this);
    }
    const MMSFUNC::ListItemHandle mark
        = markName != nullptr ? list->getHandleByKey(markName) : MMSFUNC::ListItemHandle();

    const char bankLetter = m_bank == 0 ? 'A' : 'B';
    for (uint32_t slot = 0; slot < slotCount; ++slot) {
        const MMSFUNC::ListItemHandle handle = list->getHandle(static_cast<int32_t>(slot));
        // Empty slots leave their rows untouched; slot order need not match row order, as the row
        // is found by key.
        if (!handle.isValid())
            continue;
        const std::string name = list->getKey(handle);
        // Only "A00".."A99" (or "B..") name a row.
        if (name.size() != 3 || name[0] != bankLetter || name[1] < '0' || name[1] > '9' || name[2] < '0'
            || name[2] > '9')
            continue;
        // The two digits are the row index: "A42" gives 4 * 10 + 2 = 42, and the filter above
        // keeps it within 0 to 99.
        SceneItemCache& row = table[static_cast<size_t>((name[1] - '0') * 10 + (name[2] - '0'))];
        row.handle = handle;
        row.current = mark.isValid() && mark == handle;
        readSceneRow(*list, *this, row);
    }
    return 0;
}

int32_t SceneItemCacheList::compare(
    int32_t column, bool descending, const SceneItemCache& a, const SceneItemCache& b, bool primary) const
{
    // Swapping the operands once reverses every column, so the cases below only describe ascending
    // order.
    const SceneItemCache& first = descending ? b : a;
    const SceneItemCache& second = descending ? a : b;
    switch (column) {
    case kColumnName:
        return compareText(first.sceneKey, second.sceneKey);
    case kColumnTitle:
        return compareText(first.title, second.title);
    case kColumnComment:
        return compareText(first.comment, second.comment);
    case kColumnFade: {
        // Ascending order is rows not stored, then fading off, then fading on, each stored group
        // by fade time. A scene with fading off and 5.0s therefore comes before one with fading on
        // and 1.0s.
        const bool firstStored = first.protectState != SceneItemCache::kNotStored;
        const bool secondStored = second.protectState != SceneItemCache::kNotStored;
        if (firstStored != secondStored)
            return firstStored ? 1 : -1;
        if (!firstStored)
            return 0;
        if (first.fadingOn != second.fadingOn)
            return first.fadingOn ? 1 : -1;
        return compareNumber(first.fadeTime, second.fadeTime);
    }
    case kColumnProtect:
        // As a secondary column the protect state counts as a tie, leaving the order to the other
        // criteria.
        return primary ? compareNumber(first.protectState, second.protectState) : 0;
    case kColumnTimeStamp:
        return compareTimeStamp(first.timeStamp(), second.timeStamp());
    default:
        return 0;
    }
}

int32_t SceneItemCacheList::sortColumn() const
{
    const int32_t column = sortKey();
    return column >= 0 && column < sortKeyCount() ? column : 0;
}

int32_t SceneItemCacheList::markItem(int32_t position)
{
    // Exactly one row can be current; a position outside the rows, such as -1, clears the mark
    // everywhere.
    for (int32_t i = 0; i < rowCount(); ++i)
        row(i).current = i == position;
    return 0;
}

// The result refers into the table itself, so the next refresh replaces what it refers to.
SceneItemCache& SceneItemCacheList::findItem(const KVariant& key)
{
    for (SceneItemCache& item : mutableRows()) {
        if (item.sceneKey == key)
            return item;
    }
    return emptyItem();
}

int32_t SceneItemCacheList::setProtect(int32_t position, int32_t protect)
{
    if (position < 0 || position >= rowCount())
        return kFailed;
    MMSFUNC::ISceneList* list = sceneList();
    SceneItemCache& item = row(position);
    if (list == nullptr || !item.handle.isValid() || !list->isReady())
        return kFailed;
    const int32_t previous = item.protectState;
    // Shifts the flag past kNotStored: 0 becomes kUnprotected (1) and 1 becomes kProtected (2).
    // Callers should pass only 0 or 1.
    item.protectState = protect + 1;
    if (list->openItem(item.handle) != 0) {
        item.protectState = previous;
        return kFailed;
    }
    const int32_t written = list->setInfo(item.handle, "Info/Protect", nullptr, 0, KVariant(protect), 0);
    // Closed even after a failed write, so an opened item is not left open.
    const int32_t closed = list->closeItem(item.handle);
    if (written != 0 || closed != 0) {
        item.protectState = previous;
        return kFailed;
    }
    return 0;
}

int32_t SceneItemCacheList::removeItem(int32_t position)
{
    if (position < 0 || position >= rowCount())
        return kFailed;
    MMSFUNC::ISceneList* list = sceneList();
    const MMSFUNC::ListItemHandle& handle = row(position).handle;
    if (list == nullptr || !handle.isValid())
        return kFailed;
    // Only the list is changed here; the cached row keeps its handle and texts until the next
    // refresh.
    return list->removeItem(handle) == 0 ? 0 : kFailed;
}

KVariant makeSceneItemKey(int32_t bank, int32_t number)
{
    char text[kKeySize];
    // Only bank 1 gives "B", which is why refresh maps other nonzero banks to kBankB first. Number
    // 7 in bank 0 gives "A07".
    formatText(text, kKeySize, nullptr, bank == 1 ? "B%02d" : "A%02d", number);
    return textVariant(text);
}

MMSFUNC::ISceneList* getSceneListOf(const KVariant& key)
{
    const char* name = key.getString();
    if (name == nullptr)
        return nullptr;
    // Only the first letter is checked; whether the rest names a scene is left to the key lookup
    // in the list.
    if (name[0] == 'A' || name[0] == 'a')
        return sceneListOfBank(0);
    if (name[0] == 'B' || name[0] == 'b')
        return sceneListOfBank(1);
    return nullptr;
}

MMSFUNC::ListItemHandle getSceneItemHandle(const KVariant& key)
{
    MMSFUNC::ISceneList* list = getSceneListOf(key);
    // A list was found only if the key had a string, so getString is not null in this branch.
    return list != nullptr ? list->getHandleByKey(key.getString()) : MMSFUNC::ListItemHandle();
}

int32_t getSceneItemInfo(const KVariant& key, KVariant& title, KVariant& comment)
{
    // Both outputs are reset before anything can fail, so an early return leaves no earlier text
    // in them. Title may already be filled when reading the comment fails.
    title = textVariant("");
    comment = textVariant("");
    MMSFUNC::ISceneList* list = getSceneListOf(key);
    if (list == nullptr)
        return kFailed;
    const MMSFUNC::ListItemHandle handle = list->getHandleByKey(key.getString());
    if (!handle.isValid())
        return kFailed;
    if (readInfo(*list, handle, "Info/Title", title) != 0 || readInfo(*list, handle, "Info/Comment", comment) != 0)
        return kFailed;
    return 0;
}

int32_t setSceneItemText(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title, const char* comment)
{
    if (!handle.isValid() || title == nullptr || comment == nullptr)
        return kFailed;
    MMSFUNC::ISceneList* list = sceneListOfBank(bank);
    if (list == nullptr || list->openItem(handle) != 0)
        return kFailed;
    int32_t result = list->setInfoText(handle, "Info/Title", nullptr, 0, title, 0);
    // The comment is written only after the title succeeded; a title already written is not taken
    // back if the comment fails.
    if (result == 0)
        result = list->setInfoText(handle, "Info/Comment", nullptr, 0, comment, 0);
    const int32_t closed = list->closeItem(handle);
    if (result != 0)
        return kFailed;
    return closed == 0 ? 0 : kFailed;
}

int32_t recallScene(int32_t bank, const MMSFUNC::ListItemHandle& handle)
{
    MMSFUNC::ISceneList* list = sceneListOfBank(bank);
    if (list == nullptr)
        return kFailed;
    // Every nonzero result becomes kFailed, so callers cannot tell the causes apart.
    return list->recall(handle, 0) == 0 ? 0 : kFailed;
}

// Does the work of SceneItemCacheList::removeItem for callers that hold a handle instead of a row
// position; the bank must be the one the handle came from.
int32_t removeScene(int32_t bank, const MMSFUNC::ListItemHandle& handle)
{
    MMSFUNC::ISceneList* list = sceneListOfBank(bank);
    if (list == nullptr || !handle.isValid())
        return kFailed;
    return list->removeItem(handle) == 0 ? 0 : kFailed;
}

} // namespace ZEPHRA
