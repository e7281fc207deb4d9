/*
 * Supplies the neutral answers of the base loader and holds the process's single registered
 * loader. A derived loader overrides the virtual steps it needs and calls runCommitStep itself.
 * The commit step and the location snapshot each have their own mutex, so using one never waits
 * for the other, while the registered pointer is atomic and needs no lock.
 */
#include "MMSFunc/mmsf_SelectedItemLoader.h"

#include "MMSFunc/mmsf_Result.h"

namespace MMSFUNC {

namespace {

    std::atomic<SelectedItemLoader*>& loaderSlot()
    {
        // Being local to the function, the slot is ready at its first use, even during the
        // start-up of other static objects.
        static std::atomic<SelectedItemLoader*> slot { nullptr };
        return slot;
    }

} // namespace

SelectedItemLoader::SelectedItemLoader() = default;

SelectedItemLoader::~SelectedItemLoader() = default;

int32_t SelectedItemLoader::load(const char*, FILECACHE::FileAccessor&, FILECACHE::MBDF&, const std::atomic<uint8_t>*,
    FILECACHE::IMBDFObserver*, LoadItemSelector*, uint8_t)
{
    return kResultOk;
}

int32_t SelectedItemLoader::temporaryDirectory(std::string&)
{
    return kResultFailed;
}

bool SelectedItemLoader::preCheck(
    FILECACHE::MBDF&, FILECACHE::IMBDFObserver*, LoadItemSelector*, const std::atomic<uint8_t>*)
{
    return true;
}

int32_t SelectedItemLoader::recoverInterrupted()
{
    return kResultOk;
}

void SelectedItemLoader::setCommitStep(std::function<int32_t()> step)
{
    std::lock_guard<std::mutex> hold(m_commitLock);
    m_commitStep = std::move(step);
}

int32_t SelectedItemLoader::runCommitStep() const
{
    // The lock is held while the step runs, so setCommitStep waits for it to end. The step itself
    // must not call either method on this loader: the mutex is not recursive.
    std::lock_guard<std::mutex> hold(m_commitLock);
    return m_commitStep ? m_commitStep() : kResultOk;
}

ProjectLocations SelectedItemLoader::locationSnapshot() const
{
    std::lock_guard<std::mutex> hold(m_snapshotLock);
    return m_snapshot;
}

void SelectedItemLoader::setLocationSnapshot(const ProjectLocations& locations)
{
    std::lock_guard<std::mutex> hold(m_snapshotLock);
    m_snapshot = locations;
}

int32_t setSelectedItemLoader(SelectedItemLoader* loader)
{
    if (loader == nullptr)
        return kResultBadArgument;
    // The exchange succeeds only while the slot is null, so of two threads registering at once
    // exactly one gets kResultOk.
    SelectedItemLoader* none = nullptr;
    return loaderSlot().compare_exchange_strong(none, loader) ? kResultOk : kResultBadArgument;
}

SelectedItemLoader* getSelectedItemLoader()
{
    return loaderSlot().load();
}

} // namespace MMSFUNC
