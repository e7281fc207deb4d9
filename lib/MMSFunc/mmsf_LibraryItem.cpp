/*
 * Puts one stable object in front of a product-specific preset implementation. LibraryItem owns
 * that implementation through m_impl, which initialize creates from the product bindings; the
 * other operations then pass their arguments and answers through unchanged. Because each forwarder
 * tests m_impl first, a call made too early is answered as a failure instead of dereferencing
 * null. Loading, importing and reloading also hold an UnreadableFiles scope around the forwarded
 * call.
 */
#include "MMSFunc/mmsf_LibraryItem.h"

#include "FileCache/fcache_UnreadableFiles.h"
#include "MMSFunc/mmsf_ILibraryItemImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"

namespace MMSFUNC {

namespace {
    constexpr const char* kSource = "lib/MMSFunc/mmsf_LibraryItem";
}

// Reads the flag through the implementation's own getValue, without indexes and with subscriber 0.
// A failed read counts as unprotected; a stored 1 gives true, a stored 0 false.
bool ILibraryItemImpl::isProtected()
{
    KVariant value;
    return getValue("Info/Protect", nullptr, 0, value, 0) == kResultOk && value.getInteger() != 0;
}

LibraryItem::LibraryItem() = default;

// Defined here, where ILibraryItemImpl is a complete type: the header only declares it, and
// unique_ptr cannot delete an incomplete type.
LibraryItem::~LibraryItem() = default;

int32_t LibraryItem::initialize(FieldCollection* collection, const char* folder)
{
    // A second call keeps the implementation it already has and only initializes it again.
    if (!m_impl)
        m_impl = createImplementation(productBindings().createLibraryItemImpl, kSource, __LINE__);
    if (!m_impl)
        return kResultFailed;
    // Folds the implementation's answer into two codes: a negative one becomes kResultFailed, and
    // zero or a positive one, such as 1, becomes kResultOk.
    return m_impl->initialize(collection, folder) < 0 ? kResultFailed : kResultOk;
}

int32_t LibraryItem::store(const char* channelType, int32_t channelIndex, const char* fileName, const char* title,
    const char* comment, const char* category, const char* ownerName, uint32_t writeArg, int32_t reserved)
{
    return m_impl
        ? m_impl->store(channelType, channelIndex, fileName, title, comment, category, ownerName, writeArg, reserved)
        : kResultFailed;
}

int32_t LibraryItem::recall(
    const char* channelType, int32_t channelIndex, const char* module, RecallSafe* recallSafe, uint32_t origin)
{
    return m_impl ? m_impl->recall(channelType, channelIndex, module, recallSafe, origin) : kResultFailed;
}

int32_t LibraryItem::load(const char* fileName, bool keepData)
{
    // Named so that it lives until the return: an unnamed temporary would end before the
    // implementation starts reading.
    const FILECACHE::UnreadableFiles::Scope listing;
    return m_impl ? m_impl->load(fileName, keepData) : kResultFailed;
}

int32_t LibraryItem::loadOrImport(const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    const FILECACHE::UnreadableFiles::Scope listing;
    return m_impl ? m_impl->loadOrImport(fileName, converted, newFileName, keepData) : kResultFailed;
}

std::string LibraryItem::fileName() const
{
    return m_impl ? m_impl->fileName() : std::string();
}

int32_t LibraryItem::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    return m_impl ? m_impl->timeStamp(stamp, local) : kResultFailed;
}

int32_t LibraryItem::getValue(
    const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t subscriber)
{
    return m_impl ? m_impl->getValue(path, indexes, depth, value, subscriber) : kResultFailed;
}

int32_t LibraryItem::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeArg)
{
    return m_impl ? m_impl->setValue(path, indexes, depth, value, writeArg) : kResultFailed;
}

int32_t LibraryItem::setStringValue(
    const char* path, const int32_t* indexes, uint32_t depth, const char* text, uint32_t writeArg)
{
    return m_impl ? m_impl->setStringValue(path, indexes, depth, text, writeArg) : kResultFailed;
}

int32_t LibraryItem::save(int32_t reserved)
{
    return m_impl ? m_impl->save(reserved) : kResultFailed;
}

int32_t LibraryItem::remove()
{
    return m_impl ? m_impl->remove() : kResultFailed;
}

bool LibraryItem::isModified(int32_t reserved, bool clear)
{
    return m_impl ? m_impl->isModified(reserved, clear) : false;
}

bool LibraryItem::isInitialized() const
{
    return m_impl ? m_impl->isInitialized() : false;
}

bool LibraryItem::isLoaded() const
{
    return m_impl ? m_impl->isLoaded() : false;
}

int32_t LibraryItem::reload()
{
    // A reload reads the file again, so it is covered by the same scope as load.
    const FILECACHE::UnreadableFiles::Scope listing;
    return m_impl ? m_impl->reload() : kResultFailed;
}

int32_t LibraryItem::unload()
{
    return m_impl ? m_impl->unload() : kResultFailed;
}

bool LibraryItem::isProtected()
{
    return m_impl ? m_impl->isProtected() : false;
}

} // namespace MMSFUNC
