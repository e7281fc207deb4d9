/*
 * Keeps one load report for the whole process behind a mutex. begin empties it, the setters fill
 * it, and last hands out a copy.
 */
#include "ZephraDeviceControl/ZephraLoadOutcome.h"

#include <mutex>

namespace ZEPHRA {

namespace {

    // Written on the loading thread, read on the GUI thread.
    struct Shared {
        std::mutex guard;
        ZephraLoadOutcome::Report report;
    };

    // A local static is created on first use, and the language makes that safe across threads.
    Shared& shared()
    {
        static Shared state;
        return state;
    }

} // namespace

void ZephraLoadOutcome::begin()
{
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.guard);
    state.report = Report();
}

void ZephraLoadOutcome::addItem(const MMSFUNC::UnloadedItem& item)
{
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.guard);
    state.report.items.push_back(item);
}

void ZephraLoadOutcome::setKeptFolder(const std::string& folder)
{
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.guard);
    state.report.keptFolder = folder;
}

ZephraLoadOutcome::Report ZephraLoadOutcome::last()
{
    Shared& state = shared();
    std::lock_guard<std::mutex> lock(state.guard);
    // The copy is made before the lock is released, so the reader never shares the vector with the
    // loading thread.
    return state.report;
}

} // namespace ZEPHRA
