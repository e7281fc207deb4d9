/*
 * Serves one root of a facade's parameter tree to the GUI, translating between path texts, word
 * addresses and facade calls. An address is a depth word, then m_maxDepth ids, then m_maxDepth
 * indexes; most methods check its length and depth before the facade sees it. getModelData keeps
 * one object per address in m_cache until the object is forgotten or the core goes away. Writes
 * reach observers through processChanges, which drains the pending changes and tells the cached
 * object first, then the node observers. A null m_facade marks an unbound core, and the destructor
 * unbinds whatever is still cached.
 */
#include "ModelFramework/ModelCore.h"
#include "ModelFramework/ParameterTypeFlags.h"

#include "ModelFramework/IModelNodeObserver.h"
#include "ModelFramework/ModelResult.h"
#include "ModelFramework/Private_ModelData.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "mms/IField.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace ModelFramework {

namespace {

// GUI writes flag the GUI's own subscription too, so widgets see their own writes at the next drain.
constexpr uint8_t kNotifyWriter = 1;
constexpr uint8_t kClampToRange = 0;
constexpr uint8_t kNoWriteFlags = 0;
// Root-image merges with this flag mark changes but wake nobody.
constexpr uint8_t kWakeNobody = 0x02;
// Shared by the trial merge and the real one: the trial only proves something while both merge in
// the same mode.
constexpr uint8_t kMergeReplace = 0;
// Goes to both the size query and the image write of a save, which must cover the same elements
// for the buffer to fit.
constexpr uint8_t kAllElements = 1;
constexpr uint8_t kKeepChangeBits = 0;
constexpr uint8_t kKeepImportBits = 0;
constexpr uint32_t kHostByteOrder = 0;
// A root image is far smaller; anything larger is not one.
constexpr long kMaxImageFileSize = 64L * 1024 * 1024;

void setError(int32_t* err, int32_t code)
{
    if (err != nullptr)
        *err = code;
}

// An index as strtoul reads it, held to 32 bits: an overflowing or negative index becomes
// 0xFFFFFFFF, which no array size admits.
uint32_t parseIndex(const std::string& text)
{
    // Text without leading digits reads as 0, so "Gain:" means element 0. Where long has 64 bits,
    // 4294967296 is held at 0xFFFFFFFF by the next line; a plain cast would wrap it to the valid
    // index 0.
    const unsigned long value = std::strtoul(text.c_str(), nullptr, 10);
    return value > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(value);
}

// The whole file, or false when it cannot be read or is too large to be a root image.
bool readWholeFile(std::FILE* file, std::vector<uint8_t>* content)
{
    if (std::fseek(file, 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file);
    // Covers an empty file (0) and a failed ftell (-1) as well as the upper limit, which also
    // keeps the size within the 32 bits the merge calls take.
    if (size <= 0 || size > kMaxImageFileSize || std::fseek(file, 0, SEEK_SET) != 0)
        return false;
    // One zero byte more than the file holds, so the image is followed by a terminator. Callers
    // must take the image size as content->size() - 1.
    content->assign(static_cast<size_t>(size) + 1, 0);
    return std::fread(content->data(), 1, static_cast<size_t>(size), file) == static_cast<size_t>(size);
}

} // namespace

// Binds to the named root, or to the facade's first root when no name is given. If the facade
// cannot tell a depth, or tells 0, the core ends up unbound, exactly as if it had been given no
// facade.
ModelCore::ModelCore(DeviceControl::IFacade* facade, uint8_t clearFlag, const char* rootName, uint32_t subscriberKey)
    : m_facade(facade)
    , m_clearFlag(clearFlag)
    , m_subscriberKey(subscriberKey)
{
    if (m_facade == nullptr)
        return;
    uint32_t rootCount = 0;
    if (rootName != nullptr)
        std::strncpy(m_rootName, rootName, kRootNameSize - 1);
    else if (m_facade->getRootCount(&rootCount) >= 0 && rootCount > 0)
        m_facade->getRootName(m_rootName, 0);
    uint32_t depth = 0;
    if (m_facade->getMaxDepth(&depth, root()) < 0 || depth == 0) {
        // Dropping the pointer lets the other methods detect the failed binding with their
        // ordinary null test.
        m_facade = nullptr;
        return;
    }
    m_maxDepth = depth;
}

ModelCore::~ModelCore()
{
    // The entries are moved out first, so an object that calls forgetModelData while being
    // invalidated finds an empty cache and cannot disturb this loop. The explicit clear is needed
    // because a moved-from map is only in an unspecified state.
    const std::map<Address, Private_ModelData*> cache = std::move(m_cache);
    m_cache.clear();
    for (const auto& entry : cache)
        entry.second->invalidate();
}

// Null, not an empty text, when no root name is known; the facade calls take the result as it is.
const char* ModelCore::root() const
{
    return m_rootName[0] != '\0' ? m_rootName : nullptr;
}

// Tests only the binding and the number of words. The depth in address[0] is not looked at, so
// callers that use it as a count compare it with m_maxDepth themselves.
bool ModelCore::isUsable(const uint32_t* address, uint32_t length) const
{
    return m_facade != nullptr && address != nullptr && length >= addressLength();
}

// ---- drain and files ----------------------------------------------------------------------------

int32_t ModelCore::processChanges()
{
    if (m_facade == nullptr)
        return kResultOk;
    // Two buffers of one address each: cursor is where the next search starts, found receives the
    // result. They swap roles after each change, so nothing is allocated inside the loop.
    const uint32_t length = addressLength();
    Address first(length, 0);
    Address second(length, 0);
    uint32_t* cursor = first.data();
    uint32_t* found = second.data();
    for (;;) {
        uint32_t depth = 0;
        // The call gets ids and indexes as separate pointers into the same address, with the depth
        // apart. Any negative result ends the drain, and "no further change" is not told from an
        // error.
        if (m_facade->nextChange(found + 1, found + 1 + m_maxDepth, &depth, m_maxDepth, root(), cursor + 1,
                cursor + 1 + m_maxDepth, cursor[0], m_clearFlag)
            < 0)
            break;
        // Completes the address, which must happen before the lookup because the depth is part of
        // the cache key. The words past the depth are still 0 from the clearing below, matching
        // the keys getModelData builds.
        found[0] = depth;
        const auto cached = m_cache.find(Address(found, found + length));
        if (cached != m_cache.end()) {
            // Copied out of the map because release can lead to forgetModelData, which erases the
            // entry and invalidates the iterator. Observers are told before the release, since the
            // object may be gone after it.
            Private_ModelData* modelData = cached->second;
            modelData->notifyObservers(kReasonValueChanged);
            modelData->release();
        }
        tellNodeObservers(found, kReasonValueChanged);
        // The old start address is wiped before it becomes the next result buffer; leftover ids or
        // indexes of a deeper address would otherwise spoil the key of a shallower one.
        std::fill(cursor, cursor + length, 0);
        std::swap(cursor, found);
    }
    return kResultOk;
}

// Merges the image into an isolated copy of the facade's data and reports whether that worked. The
// copy is deleted on either outcome, and the live data is not touched. The caller has already
// checked m_facade.
bool ModelCore::imageMergesCleanly(const std::vector<uint8_t>& image, uint32_t size)
{
    MMS::IField* copy = nullptr;
    if (m_facade->createIsolatedCopy(&copy) < 0)
        return false;
    const int32_t result = copy->mergeRootImageByPath(image.data(), size, nullptr, 0, root(), nullptr, 0, nullptr, 0,
        kMergeReplace, kNotifyWriter, kWakeNobody, m_subscriberKey, 0);
    m_facade->deleteIsolatedCopy(copy);
    return result >= 0;
}

int32_t ModelCore::loadFromFile(const char* path)
{
    if (m_facade == nullptr || path == nullptr)
        return kResultFailed;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        return kResultFileNotOpened;
    std::vector<uint8_t> image;
    const bool read = readWholeFile(file, &image);
    std::fclose(file);
    if (!read)
        return kResultFailed;
    // Leaves out the terminator byte that readWholeFile added.
    const uint32_t size = static_cast<uint32_t>(image.size() - 1);
    // A merge that fails part-way keeps what it already copied: try it on a private copy first.
    if (!imageMergesCleanly(image, size))
        return kResultFailed;
    const int32_t result = m_facade->mergeRootImageInPlaceByPath(
        image.data(), size, nullptr, 0, root(), nullptr, 0, nullptr, 0, kMergeReplace, kNotifyWriter, kNoWriteFlags, 0);
    // Runs even after a failed merge, because whatever was copied before the failure has to reach
    // the observers too. On return the widgets already know the loaded values.
    processChanges();
    return result < 0 ? kResultFailed : kResultOk;
}

int32_t ModelCore::saveToFile(const char* path)
{
    if (m_facade == nullptr || path == nullptr)
        return kResultFailed;
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return kResultFileNotOpened;
    int32_t result = kResultFailed;
    uint32_t size = 0;
    // The size is asked first to allocate the buffer; the write below then reports how much it
    // really filled, and only that much goes to the file.
    if (m_facade->getNodeImageSizeByPath(&size, root(), nullptr, 0, kAllElements) >= 0 && size > 0) {
        std::vector<uint8_t> image(size);
        uint32_t written = 0;
        // The facade fills in its own key: nothing of its subscription is cleared by a save.
        if (m_facade->writeNodeImageByPath(image.data(), &written, size, root(), nullptr, 0, nullptr, 0, kAllElements,
                kKeepChangeBits, kHostByteOrder, kKeepImportBits, nullptr)
                >= 0
            && written <= size && std::fwrite(image.data(), 1, written, file) == written)
            result = kResultOk;
    }
    // Buffered data may be written only here, so a full disk can first show up in fclose; a save
    // counts as done only when the close succeeds too.
    if (std::fclose(file) != 0)
        result = kResultFailed;
    return result;
}

// ---- model data ---------------------------------------------------------------------------------

int32_t ModelCore::buildPath(const uint32_t* address, std::string* path)
{
    char name[kRootNameSize + 1] = {};
    if (m_facade->getName(name, root(), nullptr, 0) < 0)
        return kResultOutOfRange;
    *path = "/";
    *path += name;
    for (uint32_t level = 1; level <= address[0]; ++level) {
        // Cleared for each level so that no rest of a longer name follows a shorter one.
        std::memset(name, 0, sizeof name);
        if (m_facade->getName(name, root(), address + 1, level) < 0)
            return kResultOutOfRange;
        *path += "/";
        *path += name;
        *path += ":" + std::to_string(address[m_maxDepth + level]);
    }
    return kResultOk;
}

// Returns the cached object for the address or makes and caches a new one. Nothing is cached until
// the address has been verified and the path built, so a failure leaves the cache as it was.
int32_t ModelCore::getModelData(IModelData** modelData, const uint32_t* address, uint32_t length)
{
    if (m_facade == nullptr)
        return kResultUnbound;
    if (modelData == nullptr || address == nullptr)
        return kResultRefused;
    const uint32_t wanted = addressLength();
    if (length < wanted || address[0] > m_maxDepth)
        return kResultOutOfRange;
    // Words past the depth do not name anything: one object per address whatever they hold.
    Address key(wanted, 0);
    // Copies only the ids and indexes the depth covers. With m_maxDepth 4 and depth 2, words 1, 2,
    // 5 and 6 are taken and words 3, 4, 7 and 8 stay 0.
    key[0] = address[0];
    std::copy(address + 1, address + 1 + address[0], key.begin() + 1);
    std::copy(address + 1 + m_maxDepth, address + 1 + m_maxDepth + address[0], key.begin() + 1 + m_maxDepth);
    const auto cached = m_cache.find(key);
    if (cached != m_cache.end()) {
        *modelData = cached->second;
        return kResultOk;
    }
    uint8_t isParameter = 0;
    // Depth 0 is the root itself; it is not asked about and becomes a collection.
    if (key[0] > 0 && m_facade->isParameter(&isParameter, root(), idsOf(key.data()), key[0]) < 0)
        return kResultOutOfRange;
    if (isParameter != 0) {
        KVariant value;
        // isParameter sees only the ids, so this trial read is what finds an index that does not
        // exist. The last argument 0 leaves the change mark alone, so a pending change is not lost
        // by binding to it.
        if (m_facade->getValue(&value, nullptr, root(), idsOf(key.data()), indexesOf(key.data()), key[0], 0) < 0)
            return kResultOutOfRange;
    }
    std::string path;
    const int32_t built = buildPath(key.data(), &path);
    if (built != kResultOk)
        return built;
    auto* made = new (std::nothrow) Private_ModelData(this, path.c_str(), key.data(), wanted,
        isParameter != 0 ? IModelData::kTypeParameter : IModelData::kTypeCollection);
    if (made == nullptr)
        return kResultCannotCreate;
    // Must come last: the move empties key, which the lines above still read.
    m_cache.emplace(std::move(key), made);
    *modelData = made;
    return kResultOk;
}

// Separates "/Amp:2/Gain:1" into the text "/Amp/Gain" and the indexes 2 and 1; with m_maxDepth 4
// these go to address[5] and address[6]. Indexes fill the words in their order of appearance. The
// text is appended to, so the caller passes an empty one, and a zeroed address.
void ModelCore::splitIndexes(
    const char* path, uint32_t length, uint32_t* address, uint32_t capacity, std::string* text) const
{
    // Ends at the first zero byte or at length, whichever comes first, so the given length may
    // include the terminator.
    const std::string given(path, strnlen(path, length));
    uint32_t indexCount = 0;
    size_t position = 0;
    while (position < given.size()) {
        const size_t colon = given.find(':', position);
        if (colon == std::string::npos) {
            *text += given.substr(position);
            break;
        }
        *text += given.substr(position, colon - position);
        size_t slash = given.find('/', colon);
        if (slash == std::string::npos)
            slash = given.size();
        const uint32_t word = m_maxDepth + 1 + indexCount;
        // Indexes beyond the deepest level are dropped, while their names still go into the text
        // for the resolver to judge.
        if (indexCount < m_maxDepth && word < capacity) {
            address[word] = parseIndex(given.substr(colon + 1, slash - colon - 1));
            ++indexCount;
        }
        // Continues at the slash itself, not after it, so the separator is copied along with the
        // next name.
        position = slash;
    }
}

// Splits the indexes off the path, lets the facade resolve the remaining names to ids, then checks
// each index. The address may be partly filled when the result is not kResultOk.
int32_t ModelCore::pathToAddress(uint32_t* address, uint32_t capacity, const char* path, uint32_t length)
{
    if (m_facade == nullptr)
        return kResultUnbound;
    if (address == nullptr || path == nullptr)
        return kResultRefused;
    if (length == 0)
        return kResultOutOfRange;
    if (capacity < addressLength())
        return kResultTooSmall;
    // Clears the whole capacity, so levels written without an index mean element 0 and the words
    // past the depth are 0.
    std::memset(address, 0, capacity * sizeof(uint32_t));
    std::string text;
    splitIndexes(path, length, address, capacity, &text);
    uint32_t depth = 0;
    const int32_t resolved = m_facade->resolvePath(
        address + 1, &depth, m_maxDepth, root(), text.c_str(), static_cast<uint32_t>(text.size()));
    // Only a failure whose low byte is 0x07 is passed on as out of range; the others become a
    // general failure.
    if (resolved < 0)
        return (resolved & 0xFF) == 0x07 ? kResultOutOfRange : kResultFailed;
    address[0] = depth;
    for (uint32_t level = 1; level <= depth; ++level) {
        uint32_t arraySize = 0;
        if (m_facade->getArraySize(&arraySize, root(), address + 1, level) < 0)
            return kResultFailed;
        // The resolver saw only names, so the indexes are tested here: an array of 4 admits 0 to
        // 3.
        if (address[m_maxDepth + level] >= arraySize)
            return kResultOutOfRange;
    }
    return kResultOk;
}

// Goes through an address, so a path and an address naming the same element give the same cached
// object.
int32_t ModelCore::getModelDataByPath(IModelData** modelData, const char* path, uint32_t length)
{
    if (m_facade == nullptr)
        return kResultUnbound;
    if (path == nullptr)
        return kResultRefused;
    Address address(addressLength(), 0);
    const int32_t result = pathToAddress(address.data(), addressLength(), path, length);
    if (result != kResultOk)
        return result;
    return getModelData(modelData, address.data(), addressLength());
}

int32_t ModelCore::forgetModelData(const uint32_t* address, uint32_t length, IModelData* modelData)
{
    if (!isUsable(address, length))
        return kResultUnbound;
    const auto cached = m_cache.find(Address(address, address + addressLength()));
    // Comparing the pointer keeps an object from removing an entry that belongs to another object
    // at the same address.
    if (cached == m_cache.end() || cached->second != modelData)
        return kResultFailed;
    m_cache.erase(cached);
    return kResultOk;
}

// ---- values -------------------------------------------------------------------------------------

int32_t ModelCore::setValue(const uint32_t* address, uint32_t length, const KVariant& value, uint32_t origin)
{
    if (!isUsable(address, length))
        return kResultUnbound;
    if (address[0] > m_maxDepth)
        return kResultFailed;
    const int32_t result = m_facade->setValue(value, root(), idsOf(address), indexesOf(address), address[0],
        static_cast<uint8_t>(origin), kNotifyWriter, kClampToRange, kNoWriteFlags, nullptr);
    return result < 0 ? kResultFailed : kResultOk;
}

KVariant ModelCore::getValue(
    const uint32_t* address, uint32_t length, uint8_t clearChange, uint8_t* statusOut, int32_t* err)
{
    KVariant value;
    if (!isUsable(address, length)) {
        setError(err, kResultUnbound);
        return value;
    }
    if (address[0] > m_maxDepth
        || m_facade->getValue(&value, statusOut, root(), idsOf(address), indexesOf(address), address[0], clearChange)
            < 0) {
        setError(err, kResultFailed);
        // The facade may have stored something before it failed; callers get an empty value with
        // the error.
        value.clear();
        return value;
    }
    setError(err, kResultOk);
    return value;
}

// ---- addresses ----------------------------------------------------------------------------------

const char* ModelCore::getName()
{
    return m_rootName;
}

bool ModelCore::isIndexFreePath(const char* path, uint32_t length)
{
    return path != nullptr && std::memchr(path, ':', strnlen(path, length)) == nullptr;
}

uint32_t ModelCore::getDepth(const uint32_t* address, uint32_t length)
{
    return address != nullptr && length >= addressLength() ? address[0] : 0;
}

// The level is tested before the address, so level 0 gives kResultFailed even with a null address.
// Only the ids matter here; the index words play no part.
uint32_t ModelCore::getArraySize(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    int32_t result = kResultOk;
    if (level == 0)
        result = kResultFailed;
    else if (address == nullptr || length < addressLength())
        result = kResultOutOfRange;
    else if (address[0] < level || level > m_maxDepth)
        result = kResultFailed;
    else if (m_facade == nullptr)
        result = kResultUnbound;
    uint32_t arraySize = 0;
    if (result == kResultOk && m_facade->getArraySize(&arraySize, root(), address + 1, level) < 0) {
        result = kResultUnbound;
        arraySize = 0;
    }
    setError(err, result);
    return arraySize;
}

// Edits the caller's address and nothing else. The index is not compared with the array size; a
// wrong one shows up when the address is used.
int32_t ModelCore::setIndex(uint32_t* address, uint32_t length, uint32_t level, uint32_t index)
{
    if (address == nullptr || length < addressLength())
        return kResultOutOfRange;
    // Both limits are needed: the depth word comes from the caller and may itself exceed
    // m_maxDepth, which would put the write below outside the index words.
    if (level == 0 || level > address[0] || level > m_maxDepth)
        return kResultFailed;
    address[m_maxDepth + level] = index;
    return kResultOk;
}

uint32_t ModelCore::getIndex(const uint32_t* address, uint32_t length, uint32_t level, int32_t* err)
{
    if (address == nullptr || length < addressLength()) {
        setError(err, kResultOutOfRange);
        return 0;
    }
    if (level == 0 || level > address[0] || level > m_maxDepth) {
        setError(err, kResultFailed);
        return 0;
    }
    setError(err, kResultOk);
    return address[m_maxDepth + level];
}

uint32_t ModelCore::getAddressLength(int32_t* err)
{
    setError(err, m_facade != nullptr ? kResultOk : kResultUnbound);
    return addressLength();
}

// Compares depth and ids but not indexes, so "Amp:0/Gain:0" and "Amp:3/Gain:0" are the same node.
// Without a length to check, the caller must supply all id words that the depth announces.
bool ModelCore::isSameNode(const uint32_t* first, const uint32_t* second)
{
    if (first == nullptr || second == nullptr || first[0] != second[0] || first[0] > m_maxDepth)
        return false;
    return std::equal(first + 1, first + 1 + first[0], second + 1);
}

// ---- tree questions -----------------------------------------------------------------------------

uint32_t ModelCore::getChildCount(const char* path, uint32_t length, int32_t* err)
{
    if (m_facade == nullptr) {
        setError(err, kResultUnbound);
        return 0;
    }
    uint32_t count = 0;
    if (m_facade->getChildCountByPath(&count, root(), path, length) < 0) {
        setError(err, kResultFailed);
        return 0;
    }
    setError(err, kResultOk);
    return count;
}

// The result is never null: on any error it is an empty text with *nameLength 0. A successful
// "Gain" gives 5, so a length of 1 would mean an empty name, not a failure.
const char* ModelCore::getChildName(
    const char* path, uint32_t length, uint32_t childNumber, uint32_t* nameLength, int32_t* err)
{
    std::memset(m_childName, 0, sizeof m_childName);
    int32_t result = kResultOk;
    if (m_facade == nullptr)
        result = kResultUnbound;
    else if (path == nullptr)
        result = kResultRefused;
    else if (length == 0)
        result = kResultTooSmall;
    else if (m_facade->getChildNameByPath(m_childName, root(), path, length, childNumber) < 0) {
        result = kResultFailed;
        // Removes whatever a failed call may have left in the buffer.
        std::memset(m_childName, 0, sizeof m_childName);
    }
    setError(err, result);
    if (nameLength != nullptr)
        *nameLength = result == kResultOk ? static_cast<uint32_t>(std::strlen(m_childName) + 1) : 0;
    return m_childName;
}

// Finds the child's name by number, joins it to the parent path and asks for the array size of
// that path.
uint32_t ModelCore::getChildArraySize(const char* path, uint32_t length, uint32_t childNumber, int32_t* err)
{
    if (path == nullptr || length == 0) {
        setError(err, kResultFailed);
        return 0;
    }
    if (m_facade == nullptr) {
        setError(err, kResultUnbound);
        return 0;
    }
    // A local buffer, so the text last returned by getChildName stays valid.
    char name[kRootNameSize + 1] = {};
    std::string childPath(path, strnlen(path, length));
    uint32_t arraySize = 0;
    if (m_facade->getChildNameByPath(name, root(), path, length, childNumber) < 0) {
        setError(err, kResultFailed);
        return 0;
    }
    // Adds the separator only where it is missing: "/Amp" and "/Amp/" both lead to "/Amp/Gain".
    if (childPath.empty() || childPath.back() != '/')
        childPath += '/';
    childPath += name;
    if (m_facade->getArraySizeByPath(&arraySize, root(), childPath.c_str(), static_cast<uint32_t>(childPath.size()))
        < 0) {
        setError(err, kResultFailed);
        return 0;
    }
    setError(err, kResultOk);
    return arraySize;
}

// ---- node observers -----------------------------------------------------------------------------

int32_t ModelCore::addNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length)
{
    if (address == nullptr || address[0] > m_maxDepth || length < address[0] + 1)
        return kResultFailed;
    m_nodeObservers.add(NodeObserverRegistry::Key(address, address + address[0] + 1), observer);
    return kResultOk;
}

int32_t ModelCore::removeNodeObserver(IModelNodeObserver* observer, const uint32_t* address, uint32_t length)
{
    if (address == nullptr || address[0] > m_maxDepth || length < address[0] + 1)
        return kResultFailed;
    // Builds the same key as addNodeObserver; a change to one must be made in the other or
    // removals would miss their entry.
    m_nodeObservers.remove(NodeObserverRegistry::Key(address, address + address[0] + 1), observer);
    return kResultOk;
}

// Looks observers up without indexes but hands them the full address, so they can tell which
// element changed. The pointer leads into a buffer processChanges reuses; an observer that needs
// the address later must copy it. The depth must not exceed m_maxDepth.
void ModelCore::tellNodeObservers(const uint32_t* address, int32_t reason)
{
    const uint32_t length = addressLength();
    m_nodeObservers.notify(NodeObserverRegistry::Key(address, address + address[0] + 1),
        [this, address, length, reason](
            IModelNodeObserver* observer) { observer->onModelNodeChanged(this, address, length, reason); });
}

// ---- attributes ---------------------------------------------------------------------------------

uint32_t ModelCore::getParameterInfo(const uint32_t* address, uint32_t length, int32_t* err)
{
    if (!isUsable(address, length)) {
        setError(err, kResultUnbound);
        return 0;
    }
    uint32_t type = 0;
    if (address[0] > m_maxDepth || m_facade->getType(&type, root(), idsOf(address), address[0]) < 0) {
        setError(err, kResultFailed);
        return 0;
    }
    setError(err, kResultOk);
    // The facade's type code is translated to the flag form before it goes out.
    return typeFlagOf(type);
}

// Common path of the KVariant attributes: read is the facade method to call. It gets the ids but
// no indexes, so all elements of an array share the answer. An unbound core or short address gives
// kResultUnbound, a bad depth or facade error kResultFailed, each with an empty value.
KVariant ModelCore::readAttribute(const uint32_t* address, uint32_t length, int32_t* err, AttributeRead read)
{
    KVariant value;
    if (!isUsable(address, length)) {
        setError(err, kResultUnbound);
        return value;
    }
    if (address[0] > m_maxDepth || (m_facade->*read)(&value, root(), idsOf(address), address[0]) < 0) {
        setError(err, kResultFailed);
        value.clear();
        return value;
    }
    setError(err, kResultOk);
    return value;
}

// The counterpart of readAttribute for attributes that are plain 32-bit numbers. Since 0 is
// returned on failure and can also be a real answer, err is the only way to tell them apart.
int32_t ModelCore::readWord(const uint32_t* address, uint32_t length, int32_t* err, WordRead read)
{
    if (!isUsable(address, length)) {
        setError(err, kResultUnbound);
        return 0;
    }
    int32_t word = 0;
    if (address[0] > m_maxDepth || (m_facade->*read)(&word, root(), idsOf(address), address[0]) < 0) {
        setError(err, kResultFailed);
        return 0;
    }
    setError(err, kResultOk);
    return word;
}

KVariant ModelCore::getDefault(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &DeviceControl::IFacade::getDefault);
}

KVariant ModelCore::getNominal(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &DeviceControl::IFacade::getNominal);
}

KVariant ModelCore::getMinimum(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &DeviceControl::IFacade::getMinimum);
}

KVariant ModelCore::getMaximum(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &DeviceControl::IFacade::getMaximum);
}

KVariant ModelCore::getStep(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readAttribute(address, length, err, &DeviceControl::IFacade::getStep);
}

int32_t ModelCore::getScaling(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readWord(address, length, err, &DeviceControl::IFacade::getScaling);
}

int32_t ModelCore::getKind(const uint32_t* address, uint32_t length, int32_t* err)
{
    return readWord(address, length, err, &DeviceControl::IFacade::getKind);
}

} // namespace ModelFramework
