/*
 * Holds named items in a sorted map and serves reads, changes and merges of them under one lock.
 * addItems or merge fills the copy and makes it valid; apply then writes values and raises changed
 * flags, isDirty reads and clears them, and dump prints them. The private find and dumpItem take
 * no lock, so their callers must hold it. Copies feed each other through merge, the one place
 * where two locks are held.
 */
#include "TMS/SystemInfo.h"

#include "TMS/AbstractThread.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSMutexLocker.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadRepository.h"
#include "klib/Format.h"

#include <algorithm>
#include <vector>

namespace {
// A dump line holds at most 127 characters; it is ended once fewer than 40 bytes remain.
constexpr size_t kDumpLineSize = 128;
// 128 - 40 = 88, so a line is ended once it is longer than 88 characters and another element
// follows.
constexpr size_t kDumpLineBreak = kDumpLineSize - 40;

// Cuts the text to 126 characters, so that with the newline it fits the 127 allowed. It works on
// its own copy, and the caller's line is unchanged.
std::string endDumpLine(std::string line)
{
    line.resize(std::min(line.size(), kDumpLineSize - 2));
    line += '\n';
    return line;
}
} // namespace

namespace TMS {

SystemInfo::~SystemInfo() = default;

bool SystemInfo::hasValidLock() const
{
    return m_Lock && m_Lock->isValid();
}

SystemInfoItem* SystemInfo::find(const char* name) const
{
    const auto it = m_Items.find(name);
    return it == m_Items.end() ? nullptr : it->second.get();
}

void SystemInfo::attach(TMSMutex* lock)
{
    m_Lock = lock;
    clear();
}

int32_t SystemInfo::clear()
{
    if (!hasValidLock()) {
        m_Items.clear();
        m_Valid = false;
        return TMS_OK;
    }
    TMSMutexLocker locker(m_Lock);
    m_Items.clear();
    m_Valid = false;
    return TMS_OK;
}

bool SystemInfo::isValid()
{
    if (!hasValidLock())
        return false;
    TMSMutexLocker locker(m_Lock);
    return m_Valid;
}

// A return on a bad record leaves the valid flag as it was before the call. Records are parsed
// before the name is looked up, so a bad record fails the call even when its name is already
// declared.
int32_t SystemInfo::addItems(const SystemInfoDeclaration* declarations, uint32_t count)
{
    if (!declarations || count == 0)
        return TMS_E_BAD_ARGUMENT;
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    for (uint32_t i = 0; i < count; ++i) {
        const SystemInfoDeclaration& declaration = declarations[i];
        if (!declaration.name)
            return TMS_E_BAD_ARGUMENT;
        auto item = std::make_unique<SystemInfoItem>();
        if (item->parse(declaration) != TMS_OK)
            return TMS_E_BAD_ARGUMENT;
        if (find(declaration.name))
            continue;
        if (item->allocateElements() != TMS_OK) {
            m_Items.clear();
            m_Valid = false;
            return TMS_E_NOT_AVAILABLE;
        }
        m_Items.emplace(declaration.name, std::move(item));
    }
    m_Valid = true;
    return TMS_OK;
}

// The map keeps ownership, so the pointer is good only until the items are cleared.
const SystemInfoItem* SystemInfo::findItem(const char* name)
{
    if (!name || !hasValidLock())
        return nullptr;
    TMSMutexLocker locker(m_Lock);
    return find(name);
}

int32_t SystemInfo::getValue(KVariant& out, const char* name, uint32_t index)
{
    out.clear();
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    if (!m_Valid)
        return TMS_E_FAILED;
    if (!name)
        return TMS_E_BAD_ARGUMENT;
    const SystemInfoItem* item = find(name);
    if (!item || index >= item->getCount())
        return TMS_E_UNKNOWN;
    out = item->getValue(index);
    return TMS_OK;
}

bool SystemInfo::isDirty(const char* name, uint32_t index, bool clearFlag)
{
    if (!name || !hasValidLock())
        return false;
    TMSMutexLocker locker(m_Lock);
    if (!m_Valid)
        return false;
    SystemInfoItem* item = find(name);
    if (!item || index >= item->getCount())
        return true;
    const bool dirty = item->isDirty(index);
    if (clearFlag)
        item->clearDirty(index);
    return dirty;
}

// With three changes of which the second names an unknown item, the first and third are stored and
// the result is 0x80000002. The changes themselves are not cleared here.
int32_t SystemInfo::apply(const SystemInfoLocalData& changes)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    TMSMutexLocker locker(m_Lock);
    int32_t result = TMS_OK;
    for (const SystemInfoLocalData::Change& change : changes.getChanges()) {
        SystemInfoItem* item = find(change.name.c_str());
        if (!item || change.index >= item->getCount()) {
            result = TMS_E_BAD_ARGUMENT;
            continue;
        }
        item->store(change.index, change.value);
    }
    return result;
}

int32_t SystemInfo::merge(const SystemInfo& other)
{
    if (&other == this)
        return TMS_E_BAD_ARGUMENT;
    if (!hasValidLock() || !other.hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    // The receiving copy is locked first; children merge from their parent, so the order is
    // always child, then parent.
    TMSMutexLocker mine(m_Lock);
    TMSMutexLocker theirs(other.m_Lock);
    if (!other.m_Valid)
        return TMS_E_REFUSED;
    // Lowered before the loop, so that running out of memory or a differing declaration leaves the
    // copy not valid; only a complete merge raises it again.
    m_Valid = false;
    bool declarationsDiffer = false;
    for (const auto& [name, theirItem] : other.m_Items) {
        SystemInfoItem* item = find(name.c_str());
        if (!item) {
            auto created = std::make_unique<SystemInfoItem>();
            // The declaration comes first because allocateElements needs its count and initial
            // value, and the values last because they go into the arrays it makes.
            created->copyDeclaration(*theirItem);
            if (created->allocateElements() != TMS_OK) {
                m_Items.clear();
                return TMS_E_NOT_AVAILABLE;
            }
            created->copyValues(*theirItem);
            m_Items.emplace(name, std::move(created));
        } else if (!item->hasSameDeclaration(*theirItem)) {
            // Only noted here, so the remaining items are still merged before the error is
            // returned.
            declarationsDiffer = true;
        } else {
            item->mergeValues(*theirItem);
        }
    }
    if (declarationsDiffer)
        return TMS_E_BAD_ARGUMENT;
    m_Valid = true;
    return TMS_OK;
}

// For an item State with values 1 and 2, the second changed, the line is "    [State] = 1 2*". A
// continuation line starts with as many spaces as the prefix has characters, here 13, so the
// values stay aligned.
void SystemInfo::dumpItem(const std::string& name, const SystemInfoItem& item, std::vector<std::string>& lines) const
{
    char prefix[kDumpLineSize];
    uint32_t prefixLength = 0;
    formatText(prefix, sizeof prefix, &prefixLength, "    [%s] =", name.c_str());
    std::string line(prefix, prefixLength);
    for (uint32_t i = 0; i < item.getCount(); ++i) {
        char element[kDumpLineSize];
        const KVariant& value = item.getValue(i);
        switch (item.getType()) {
        case SystemInfoDeclaration::TYPE_SIGNED:
            formatText(element, sizeof element, nullptr, " %d", value.getInteger());
            break;
        case SystemInfoDeclaration::TYPE_UNSIGNED:
            formatText(element, sizeof element, nullptr, " %u", static_cast<uint32_t>(value.getInteger()));
            break;
        default: {
            const char* text = value.getString();
            formatText(element, sizeof element, nullptr, " \"%s\"", text ? text : "");
            break;
        }
        }
        line += element;
        if (item.isDirty(i))
            line += '*';
        // Testing for a following element avoids a last line made of spaces alone.
        if (i + 1 < item.getCount() && line.size() > kDumpLineBreak) {
            lines.push_back(endDumpLine(line));
            line.assign(prefixLength, ' ');
        }
    }
    lines.push_back(endDumpLine(line));
}

// Reads the flags without clearing them, so a dump does not hide a change from isDirty.
int32_t SystemInfo::dump(bool onlyChanged)
{
    if (!hasValidLock())
        return TMS_E_NOT_AVAILABLE;
    std::vector<std::string> lines;
    {
        TMSMutexLocker locker(m_Lock);
        for (const auto& [name, item] : m_Items) {
            if (!onlyChanged || item->isAnyDirty())
                dumpItem(name, *item, lines);
        }
    }
    // Written after the lock is left: the log copies each line to the console, whose lock must
    // never be taken under a thread lock.
    AbstractThread* current = getCurrentThread();
    for (const std::string& line : lines)
        current->log("%s", line.c_str());
    return TMS_OK;
}

} // namespace TMS
