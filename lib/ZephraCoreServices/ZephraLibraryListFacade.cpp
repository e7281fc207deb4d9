/*
 * Gives access to one process-wide set of library banks, kept in a function-local static that
 * every facade object shares. A fixed table decides the index, folder name and capacity of each
 * bank. Lists exist only between a successful initialisation and finalisation; outside that span a
 * lookup yields null.
 */
#include "ZephraCoreServices/ZephraLibraryListFacade.h"

#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraListBanks_p.h"

namespace ZEPHRA {

namespace {

    using LibraryBanks = ZephraListBanks<ZephraLibraryList>;

    LibraryBanks& banks()
    {
        static LibraryBanks instance;
        return instance;
    }

    // The order here is the index callers pass: 2 is "Dante" with capacity 20, kept in the folder
    // root/Dante.
    const LibraryBanks::Bank kBanks[ZephraLibraryListFacade::kBankCount] = {
        { "BankA", 1000 },
        { "BankB", 1000 },
        { "Dante", 20 },
    };

} // namespace

int32_t ZephraLibraryListFacade::initializeLists(const char* root, MMSFUNC::ILibraryListObserver* observer)
{
    return banks().initialize("LibraryList", root, kBanks, kBankCount,
        [observer](int32_t, const LibraryBanks::Bank& bank, const std::string& folder, MMSFUNC::RecursiveMutex* mutex,
            MMSFUNC::FieldCollection* collection) {
            auto list = std::make_unique<ZephraLibraryList>();
            // A negative result becomes a null list, which makes the bank set drop the lists
            // already built and fail as a whole.
            if (list->initialize(bank.name, mutex, collection, folder.c_str(), bank.capacity, observer) < 0)
                list.reset();
            return list;
        });
}

int32_t ZephraLibraryListFacade::finalizeLists()
{
    return banks().finalize();
}

ZephraLibraryList* ZephraLibraryListFacade::getLibraryList(int32_t index) const
{
    // The pointer is borrowed; finalizeLists destroys the list behind it.
    return banks().get(index);
}

int32_t ZephraLibraryListFacade::refreshAll() const
{
    return banks().reloadAll();
}

} // namespace ZEPHRA
