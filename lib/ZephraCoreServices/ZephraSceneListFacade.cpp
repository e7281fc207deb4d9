/*
 * Keeps the scene banks in one function-local container that every facade object shares.
 * Initialisation hands it the bank table and a factory that builds one list per row; lookup,
 * reload and teardown are passed straight on to it.
 */
#include "ZephraCoreServices/ZephraSceneListFacade.h"

#include "ZephraCoreServices/ZephraListBanks_p.h"
#include "ZephraCoreServices/ZephraSceneList.h"

namespace ZEPHRA {

namespace {

    using SceneBanks = ZephraListBanks<ZephraSceneList>;

    SceneBanks& banks()
    {
        // Built on first use, so it does not depend on the order in which static objects are
        // initialised.
        static SceneBanks instance;
        return instance;
    }

    const SceneBanks::Bank kBanks[ZephraSceneListFacade::kBankCount] = {
        { "BankA", ZephraSceneListFacade::kBankCapacity },
        { "BankB", ZephraSceneListFacade::kBankCapacity },
    };

} // namespace

int32_t ZephraSceneListFacade::initializeLists(const char* root, MMSFUNC::ILibraryListObserver* observer)
{
    return banks().initialize("SceneList", root, kBanks, kBankCount,
        [observer](int32_t index, const SceneBanks::Bank& bank, const std::string& folder,
            MMSFUNC::RecursiveMutex* mutex, MMSFUNC::FieldCollection* collection) {
            // A list whose own initialisation returns a negative value is dropped, so the factory
            // answers null and never a half-built bank.
            auto list = std::make_unique<ZephraSceneList>(index);
            if (list->initialize(bank.name, mutex, collection, 0, nullptr, folder.c_str(), bank.capacity, observer) < 0)
                list.reset();
            return list;
        });
}

int32_t ZephraSceneListFacade::finalizeLists()
{
    return banks().finalize();
}

ZephraSceneList* ZephraSceneListFacade::getSceneList(int32_t index) const
{
    return banks().get(index);
}

int32_t ZephraSceneListFacade::refreshAll() const
{
    return banks().reloadAll();
}

} // namespace ZEPHRA
