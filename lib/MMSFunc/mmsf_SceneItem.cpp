/*
 * Forwards scene operations to an implementation object that the product bindings supply, so
 * callers work with one concrete class whatever the product. The only state is m_impl, which is
 * empty until initialize succeeds in creating it, so initialize has to come first. Each forwarder
 * tests that pointer and otherwise returns a neutral answer: a failure code, false, or an empty
 * value. Results of an attached implementation pass through unchanged, except in initialize, which
 * reduces them to two codes. The operations that read scene files, load, loadOrImport and reload,
 * also hold an UnreadableFiles::Scope during the call.
 */
#include "MMSFunc/mmsf_SceneItem.h"

#include "FileCache/fcache_UnreadableFiles.h"
#include "MMSFunc/mmsf_DataHash.h"
#include "MMSFunc/mmsf_ISceneItemImpl.h"
#include "MMSFunc/mmsf_ImplementationCreator_p.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"

namespace MMSFUNC {

namespace {
    constexpr const char* kSource = "lib/MMSFunc/mmsf_SceneItem";
}

SceneItem::SceneItem() = default;

// Defined here because the header only forward-declares ISceneItemImpl, and deleting through the
// unique_ptr needs the complete type included above.
SceneItem::~SceneItem() = default;

int32_t SceneItem::initialize(FieldCollection* collection, const char* directory)
{
    // A repeated call keeps the attached implementation and only runs its initialize again.
    if (!m_impl)
        m_impl = createImplementation(productBindings().createSceneItemImpl, kSource, __LINE__);
    // m_impl stays empty after a failed creation, so a later call tries to create it again.
    if (!m_impl)
        return kResultFailed;
    // Any result that is not negative counts as success: 1 becomes kResultOk, -5 becomes
    // kResultFailed. SceneList::createItem compares with kResultOk exactly and depends on this.
    return m_impl->initialize(collection, directory) < 0 ? kResultFailed : kResultOk;
}

int32_t SceneItem::store(const char* fileName, const char* key, const char* title, const char* comment,
    const char* ownerName, uint32_t origin, int32_t reserved1, int32_t reserved2, int32_t reserved3)
{
    return m_impl ? m_impl->store(fileName, key, title, comment, ownerName, origin, reserved1, reserved2, reserved3)
                  : kResultFailed;
}

int32_t SceneItem::recall(RecallSafe* recallSafe, Isolate* isolate, const DataHash* expectedHash, uint32_t origin,
    int32_t reserved1, int32_t reserved2)
{
    return m_impl ? m_impl->recall(recallSafe, isolate, expectedHash, origin, reserved1, reserved2) : kResultFailed;
}

int32_t SceneItem::load(const char* key, const char* fileName, bool keepData)
{
    // The object needs a name: a nameless temporary would be destroyed at the end of this
    // statement, before the load below has run.
    const FILECACHE::UnreadableFiles::Scope listing;
    return m_impl ? m_impl->load(key, fileName, keepData) : kResultFailed;
}

int32_t SceneItem::loadOrImport(
    const char* key, const char* fileName, uint8_t* converted, const char* newFileName, bool keepData)
{
    const FILECACHE::UnreadableFiles::Scope listing;
    return m_impl ? m_impl->loadOrImport(key, fileName, converted, newFileName, keepData) : kResultFailed;
}

int32_t SceneItem::captureCurrent(std::vector<DataSnapshot>& snapshots, int32_t reserved)
{
    return m_impl ? m_impl->captureCurrent(snapshots, reserved) : kResultFailed;
}

int32_t SceneItem::restoreSnapshots(const std::vector<DataSnapshot>& snapshots, const Isolate* filterSource,
    uint32_t origin, int32_t flag1, int32_t flag2)
{
    return m_impl ? m_impl->restoreSnapshots(snapshots, filterSource, origin, flag1, flag2) : kResultFailed;
}

std::string SceneItem::key() const
{
    // SceneList::numberOf reads an empty key as "no scene number", so an item without an
    // implementation takes no row in the bank's table.
    return m_impl ? m_impl->key() : std::string();
}

std::string SceneItem::fileName() const
{
    return m_impl ? m_impl->fileName() : std::string();
}

DataHash SceneItem::hash() const
{
    return m_impl ? m_impl->hash() : DataHash();
}

int32_t SceneItem::setKey(const char* key)
{
    // The list is not told about the new key; SceneList::applyFileNameEntry therefore calls
    // onAction itself after this.
    return m_impl ? m_impl->setKey(key) : kResultFailed;
}

int32_t SceneItem::timeStamp(FILECACHE::FileTimeStamp& stamp, bool local)
{
    // Without an implementation the stamp is left untouched, so callers must look at the result
    // before using it.
    return m_impl ? m_impl->timeStamp(stamp, local) : kResultFailed;
}

int32_t SceneItem::getValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, KVariant& value, int32_t flags)
{
    // Without an implementation value keeps what the caller put in it.
    return m_impl ? m_impl->getValue(path, indexes, indexCount, value, flags) : kResultFailed;
}

int32_t SceneItem::setValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, const KVariant& value, uint32_t origin)
{
    return m_impl ? m_impl->setValue(path, indexes, indexCount, value, origin) : kResultFailed;
}

int32_t SceneItem::setStringValue(
    const char* path, const int32_t* indexes, uint32_t indexCount, const char* text, uint32_t origin)
{
    return m_impl ? m_impl->setStringValue(path, indexes, indexCount, text, origin) : kResultFailed;
}

int32_t SceneItem::getSnapshot(int32_t fieldIndex, DataSnapshot& snapshot)
{
    return m_impl ? m_impl->getSnapshot(fieldIndex, snapshot) : kResultFailed;
}

int32_t SceneItem::getInfoSnapshot(DataSnapshot& snapshot)
{
    return m_impl ? m_impl->getInfoSnapshot(snapshot) : kResultFailed;
}

int32_t SceneItem::setInfoSnapshot(const DataSnapshot& snapshot)
{
    return m_impl ? m_impl->setInfoSnapshot(snapshot) : kResultFailed;
}

int32_t SceneItem::save()
{
    return m_impl ? m_impl->save() : kResultFailed;
}

int32_t SceneItem::remove()
{
    return m_impl ? m_impl->remove() : kResultFailed;
}

int32_t SceneItem::moveToBackup(int32_t number)
{
    return m_impl ? m_impl->moveToBackup(number) : kResultFailed;
}

int32_t SceneItem::removeBackup(int32_t number)
{
    return m_impl ? m_impl->removeBackup(number) : kResultFailed;
}

int32_t SceneItem::restoreBackup(const char* newFileName, int32_t number)
{
    return m_impl ? m_impl->restoreBackup(newFileName, number) : kResultFailed;
}

int32_t SceneItem::onAdded()
{
    return m_impl ? m_impl->onAdded() : kResultFailed;
}

bool SceneItem::isModified(int32_t reserved, bool clear)
{
    // Without an implementation the clear request has no effect either.
    return m_impl ? m_impl->isModified(reserved, clear) : false;
}

bool SceneItem::hasKey() const
{
    return m_impl ? m_impl->hasKey() : false;
}

bool SceneItem::isProtected()
{
    return m_impl ? m_impl->isProtected() : false;
}

bool SceneItem::isLoaded() const
{
    return m_impl ? m_impl->isLoaded() : false;
}

int32_t SceneItem::reload()
{
    const FILECACHE::UnreadableFiles::Scope listing;
    // The scope above is destroyed only after the result has been computed, so it spans the whole
    // reload.
    return m_impl ? m_impl->reload() : kResultFailed;
}

int32_t SceneItem::unload()
{
    return m_impl ? m_impl->unload() : kResultFailed;
}

} // namespace MMSFUNC
