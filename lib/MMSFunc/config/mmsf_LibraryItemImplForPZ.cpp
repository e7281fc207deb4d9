/*
 * Passes library item calls on to one inner item, m_current, which is either a channel preset or a
 * patch preset. load, loadOrImport and store first choose the kind, from the file's document type
 * or the channel type, and replace the inner item when it is of the other kind; the remaining
 * calls go to whatever is held. initialize must come first, because a new inner item is given the
 * collection and folder kept there.
 */
#include "MMSFunc/config/mmsf_LibraryItemImplForPZ.h"

#include "MMSFunc/config/mmsf_ChLibraryItemImplForPZ.h"
#include "MMSFunc/config/mmsf_DantePatchLibraryItemImpl.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

#include "FileCache/fcache_MBDF.h"
#include "FileCache/fcache_PathText.h"
#include "klib/KVariant.h"

#include <cstring>
#include <new>

namespace MMSFUNC {

namespace {

    constexpr const char* kPatchDocument = "PresetDante";
    constexpr const char* kPatchCode = "DNTP";
    // The answer of calls that need an inner item while none is held.
    constexpr int32_t kNoItem = static_cast<int32_t>(0x80000008u);
    constexpr int32_t kNotMade = static_cast<int32_t>(0x80000003u);
    constexpr int32_t kNotInitialised = static_cast<int32_t>(0x80000002u);

    std::unique_ptr<ILibraryItemImpl> createLibraryItemImpl()
    {
        // With nothrow, a failed allocation comes back as a null pointer instead of an exception,
        // so the caller has to check for it.
        return std::unique_ptr<ILibraryItemImpl>(new (std::nothrow) LibraryItemImplForPZ());
    }

} // namespace

void bindLibraryItemImplementation(ProductBindings& bindings)
{
    bindings.createLibraryItemImpl = &createLibraryItemImpl;
}

int32_t LibraryItemImplForPZ::initialize(FieldCollection* collection, const char* folder)
{
    // A collection already kept makes a second call fail, so the folder cannot change under an
    // inner item that was set up with it.
    if (m_collection || !collection || !folder)
        return kResultBadArgument;
    m_collection = collection;
    m_folder = folder;
    return 0;
}

LibraryItemImplForPZ::Kind LibraryItemImplForPZ::currentKind()
{
    if (!m_current)
        return Kind::None;
    KVariant type;
    const int32_t first[] = { 0, 0 };
    // Once the item is dropped, the choosing methods see None and make a new one even for the same
    // kind.
    if (isFailure(m_current->getValue("Info/ChType", first, 2, type, 0))) {
        m_current.reset();
        return Kind::None;
    }
    // Only the patch code makes a Patch; any other type text, or none, counts as Channel.
    return type.getString() && std::strcmp(type.getString(), kPatchCode) == 0 ? Kind::Patch : Kind::Channel;
}

int32_t LibraryItemImplForPZ::makeItem(Kind kind)
{
    // The old item and what it holds are gone from here on, even if making the new one fails.
    m_current.reset();
    std::unique_ptr<ILibraryItemImpl> item;
    if (kind == Kind::Patch)
        item.reset(new (std::nothrow) DantePatchLibraryItemImpl());
    else
        item.reset(new (std::nothrow) ChLibraryItemImplForPZ());
    if (!item)
        return kNotMade;
    // The item is held before it is initialised, so a failed initialize still leaves it in
    // m_current.
    m_current = std::move(item);
    return isFailure(m_current->initialize(m_collection, m_folder.c_str())) ? kNotInitialised : 0;
}

int32_t LibraryItemImplForPZ::chooseByFile(const char* fileName)
{
    const Kind current = currentKind();
    FILECACHE::MBDF archive;
    // The file is opened before any item is replaced, so one that cannot be loaded does not cost
    // an item that could tell its kind.
    if (isFailure(archive.load(FILECACHE::joinPath(m_folder, fileName).c_str(), false, nullptr, nullptr)))
        return kResultFailed;
    if (archive.isDocumentType(kPatchDocument))
        return current == Kind::Patch ? 0 : makeItem(Kind::Patch);
    // A Channel item already held is kept and used again; a Patch item or none leads to a new
    // Channel item.
    return current == Kind::Patch || current == Kind::None ? makeItem(Kind::Channel) : 0;
}

// Same choice as chooseByFile, but from the type text. With a Channel item held, "DNTP" replaces
// it by a Patch item, while any other text keeps it and returns 0.
int32_t LibraryItemImplForPZ::chooseByType(const char* channelType)
{
    const Kind current = currentKind();
    if (std::strcmp(channelType, kPatchCode) == 0)
        return current == Kind::Patch ? 0 : makeItem(Kind::Patch);
    return current == Kind::Patch || current == Kind::None ? makeItem(Kind::Channel) : 0;
}

int32_t LibraryItemImplForPZ::store(const char* channelType, int32_t channelIndex, const char* fileName,
    const char* title, const char* comment, const char* category, const char* ownerName, uint32_t writeArg,
    int32_t reserved)
{
    if (!m_collection || !channelType)
        return kResultBadArgument;
    const int32_t chosen = chooseByType(channelType);
    if (isFailure(chosen))
        return chosen;
    if (!m_current)
        return kNoItem;
    return m_current->store(
        channelType, channelIndex, fileName, title, comment, category, ownerName, writeArg, reserved);
}

int32_t LibraryItemImplForPZ::recall(
    const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe, uint32_t origin)
{
    // Recall does not choose a kind: channelType goes to the item already held, so a load or store
    // has to come before. A missing initialize and a missing item give different codes.
    if (!m_collection)
        return kResultBadArgument;
    return m_current ? m_current->recall(channelType, channelIndex, module, recallSafe, origin) : kNoItem;
}

int32_t LibraryItemImplForPZ::load(const char* fileName, bool keepData)
{
    if (!m_collection || !fileName)
        return kResultBadArgument;
    const int32_t chosen = chooseByFile(fileName);
    if (isFailure(chosen))
        return chosen;
    return m_current ? m_current->load(fileName, keepData) : kNoItem;
}

int32_t LibraryItemImplForPZ::loadOrImport(
    const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    // Cleared ahead of every return, so the caller never reads an old flag after a failure.
    if (converted)
        *converted = 0;
    if (!m_collection || !fileName)
        return kResultBadArgument;
    const int32_t chosen = chooseByFile(fileName);
    if (isFailure(chosen))
        return chosen;
    return m_current ? m_current->loadOrImport(fileName, converted, newFileName, keepData) : kNoItem;
}

std::string LibraryItemImplForPZ::fileName() const
{
    return m_current ? m_current->fileName() : std::string();
}

int32_t LibraryItemImplForPZ::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    return m_current ? m_current->timeStamp(stamp, local) : kNoItem;
}

int32_t LibraryItemImplForPZ::getValue(
    const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber)
{
    return m_current ? m_current->getValue(path, indexes, depth, value, subscriber) : kNoItem;
}

int32_t LibraryItemImplForPZ::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg)
{
    return m_current ? m_current->setValue(path, indexes, depth, value, writeArg) : kNoItem;
}

int32_t LibraryItemImplForPZ::setStringValue(
    const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg)
{
    return m_current ? m_current->setStringValue(path, indexes, depth, text, writeArg) : kNoItem;
}

int32_t LibraryItemImplForPZ::save(int32_t reserved)
{
    // With no inner item there is nothing to write, which counts as success here and in remove,
    // unlike the kNoItem of the value calls.
    return m_current ? m_current->save(reserved) : 0;
}

int32_t LibraryItemImplForPZ::remove()
{
    return m_current ? m_current->remove() : 0;
}

bool LibraryItemImplForPZ::isModified(int32_t reserved, bool clear)
{
    // No inner item means not modified, and clear then has nothing to act on.
    return m_current && m_current->isModified(reserved, clear);
}

bool LibraryItemImplForPZ::isInitialized() const
{
    return m_collection && m_current && m_current->isInitialized();
}

bool LibraryItemImplForPZ::isLoaded() const
{
    return m_collection && m_current && m_current->isLoaded();
}

int32_t LibraryItemImplForPZ::reload()
{
    return m_current ? m_current->reload() : kNoItem;
}

int32_t LibraryItemImplForPZ::unload()
{
    if (!m_collection)
        return kResultBadArgument;
    // The inner item is unloaded but stays in m_current, so a later load of the same kind may use
    // it again.
    return m_current ? m_current->unload() : 0;
}

} // namespace MMSFUNC
