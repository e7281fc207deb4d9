#include "ZephraDeviceControl/ZephraShowRecovery.h"

#include "FileCache/fcache_DurablePoint.h"
#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_SafeSaveFile.h"
#include "MMSFunc/config/mmsf_SelectedItemLoaderForPZ.h"
#include "MMSFunc/mmsf_PrivateWorkFolder.h"
#include "MMSFunc/mmsf_SelectedItemLoader.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "klib/KVariant.h"
#include "wmsg/ShowWarning.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace ZEPHRA {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Held names of every bank share one folder: a scene and a preset of one name stay apart.
    constexpr std::pair<const char*, const char*> kHeldBanks[] = { { "Scene:A", "Scene-BankA" },
        { "Scene:B", "Scene-BankB" }, { "Library:A", "Library-BankA" }, { "Library:B", "Library-BankB" },
        { "Library:DNT", "Library-Dante" } };

    std::string userFolder(int32_t group, const char* subFolder = nullptr)
    {
        const std::string folder = ZephraProductInfo::getInstance().getDataFolder(group, 0);
        return subFolder ? folder + "/" + subFolder : folder;
    }

    // Beside the loads' held files, on the disk of the banks.
    std::string bankChangeFolder()
    {
        MMSFUNC::selectedItemLoaderInstance();
        std::string folder;
        MMSFUNC::SelectedItemLoader* loader = MMSFUNC::getSelectedItemLoader();
        if (loader == nullptr || loader->temporaryDirectory(folder) < 0 || folder.empty())
            return std::string();
        return folder + "/HeldByChange";
    }

    // Written by the device-control thread at its start, taken by the GUI thread.
    std::atomic<uint32_t>& untold()
    {
        static std::atomic<uint32_t> bits { 0 };
        return bits;
    }

    std::atomic<bool>& toldByHost()
    {
        static std::atomic<bool> host { false };
        return host;
    }

} // namespace

ZephraMemoryFolders::ZephraMemoryFolders(const std::string& target, MMSFUNC::LocationsSetAside::Operation operation)
    : m_folders(foldersOf(target))
    , m_kept(operation)
{
}

MMSFUNC::ProjectLocations ZephraMemoryFolders::foldersOf(const std::string& target)
{
    if (target == "Current")
        return { { "Current", userFolder(1) }, { "CurrentUnloadable", userFolder(3) } };
    if (target != "All")
        return {};
    return { { "Current", userFolder(1) }, { "SceneList", userFolder(2) }, { "CurrentUnloadable", userFolder(3) },
        { "Scene:A", userFolder(4, "BankA") }, { "Scene:B", userFolder(4, "BankB") },
        { "Library:A", userFolder(5, "BankA") }, { "Library:B", userFolder(5, "BankB") },
        { "Library:DNT", userFolder(5, "Dante") } };
}

int32_t ZephraMemoryFolders::setAside()
{
    return m_folders.empty() ? 0 : m_kept.setAside(m_folders);
}

int32_t ZephraMemoryFolders::commit(const std::function<int32_t()>& undo)
{
    if (makeDurable() >= 0)
        return 0;
    m_kept.restore();
    if (undo)
        undo();
    return kFailed;
}

int32_t ZephraMemoryFolders::makeDurable()
{
    if (m_folders.empty())
        return 0;
    FILECACHE::DurablePoint durable;
    for (const auto& folder : m_folders)
        durable.add(folder.second);
    return durable.commit() >= 0 && m_kept.discard() >= 0 ? 0 : kFailed;
}

void ZephraMemoryFolders::putBack()
{
    if (!m_folders.empty())
        m_kept.restore();
}

uint32_t ZephraShowRecovery::recoverAtStart()
{
    // A store or paste a crash cut short leaves the banks as they were before it: nothing to say.
    // It goes back first, in the folders it listed: a change made while an initialisation or a
    // console's show had the old folders aside listed the fresh ones, which go with them below.
    const std::string changes = bankChangeFolder();
    // What a store a crash cut short left beside the banks is a copy of a scene the banks hold
    // once the change went back; while it could not, it may be the only one.
    if (changes.empty() || ZephraBankChange::recover(changes) >= 0)
        for (const std::string& leftover : bankChangeSetup(std::string()).leftovers)
            if (FILECACHE::FileAccessor::exists(leftover.c_str()))
                FILECACHE::FileAccessor::remove(leftover.c_str(), false);
    // Every folder a whole load, an initialisation or a console's show sets aside lies in the
    // folders of "All".
    const MMSFUNC::ProjectLocations all = ZephraMemoryFolders::foldersOf("All");
    const uint32_t putBack = MMSFUNC::LocationsSetAside::recover(all);
    // A file write a crash cut short left its temporary beside the file, which stays as it was.
    for (const auto& folder : all)
        FILECACHE::SafeSaveFile::removeTemporariesIn(folder.second);
    uint32_t recovered = kNothing;
    if (putBack & MMSFUNC::LocationsSetAside::kLoad)
        recovered |= kLoadUndone;
    if (putBack & MMSFUNC::LocationsSetAside::kInitialisation)
        recovered |= kInitialisationUndone;
    if (putBack & MMSFUNC::LocationsSetAside::kSynchronisation)
        recovered |= kSynchronisationUndone;
    MMSFUNC::selectedItemLoaderInstance();
    if (MMSFUNC::SelectedItemLoader* loader = MMSFUNC::getSelectedItemLoader())
        if (loader->recoverInterrupted() > 0)
            recovered |= kLoadUndone;

    MMSFUNC::PrivateWorkFolder::removeLeftovers();
    untold().store(recovered);
    return recovered;
}

uint32_t ZephraShowRecovery::takeUntold()
{
    return untold().exchange(kNothing);
}

void ZephraShowRecovery::setToldByHost(bool told)
{
    toldByHost().store(told);
}

bool ZephraShowRecovery::isToldByHost()
{
    return toldByHost().load();
}

ZephraBankChange::Setup ZephraShowRecovery::bankChangeSetup(const std::string& listImage)
{
    ZephraBankChange::Setup setup;
    setup.heldFolder = bankChangeFolder();
    const MMSFUNC::ProjectLocations folders = ZephraMemoryFolders::foldersOf("All");
    for (const auto& bank : kHeldBanks) {
        const auto found = folders.find(bank.first);
        if (found == folders.end())
            continue;
        setup.banks.push_back(MMSFUNC::LoadJournal::Bank { bank.second, found->second });
        // The scene lists' numbered undo copies: the editor offers no undo of a store or paste.
        if (std::strncmp(bank.first, "Scene:", 6) == 0)
            for (const char* number : { "1", "2", "3" })
                setup.leftovers.push_back(found->second + "/" + number);
    }
    // Where a store moves the scene it replaces on the way to its undo copy.
    setup.leftovers.push_back(userFolder(4, "temp"));
    setup.images.push_back(listImage);
    return setup;
}

const char* ZephraShowRecovery::warningFor(uint32_t recovered)
{
    if (recovered & kLoadUndone)
        return "WMID_FILE_LOAD_ABORT";
    if (recovered & kInitialisationUndone)
        return "WMID_OPERATION_FAILED";
    return nullptr;
}

int32_t ZephraShowRecovery::tellSynchronisationUndone(const std::string& cause)
{
    const std::string text = cause.empty() ? "Not Completed, Show Kept" : "Not Completed, Show Kept: " + cause;
    const KVariant what(text.c_str(), static_cast<uint32_t>(text.size() + 1));
    return showWarningWithArgs("WMID_SYNC_ERROR", &what);
}

} // namespace ZEPHRA
