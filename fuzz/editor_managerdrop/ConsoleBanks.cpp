/*
 * Sets up the console's settings, threads, model fields and bank lists in one static World, and
 * hands out bank A of either list in a known state. Each public function goes through world(), so
 * whichever is called first triggers the set-up. The two reset functions clear bank files on disk
 * and reload the list, so that folder and list agree before a run. The scene file contents are
 * read once during set-up and returned from memory afterwards.
 */
#include "ConsoleBanks.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_FieldInfo.h"
#include "MMSFunc/mmsf_ILibraryList.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "devctrl/MMSBroker.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"
#include "os/os.h"
#include "support/ListStandIns.h"
#include "support/ScratchFolder.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace ManagerDropFuzz {

namespace {

    constexpr int32_t kTZ8 = 6;

    // Calls abort directly instead of using assert, so the checks, and the set-up calls written
    // inside them, also run in builds with NDEBUG.
    void check(bool condition)
    {
        if (!condition)
            std::abort();
    }

    // Lists the rows 0 to kFieldCount - 1, so that the fields are built for the whole collection.
    std::vector<int32_t> everyRow()
    {
        std::vector<int32_t> rows;
        for (int32_t row = 0; row < MMSFUNC::FieldCollectionForPZ::kFieldCount; ++row)
            rows.push_back(row);
        return rows;
    }

    // Members are destroyed in reverse order of declaration: the fields go first, then the sync
    // thread, then the thread layer, and the lock last. Keep this order when adding members, since
    // the broker is given the addresses of the lock and the facades.
    struct World {
        const std::string root = FuzzSupport::scratchFolder("editor-managerdrop");
        DeviceControl::MMSMutex modelLock;
        std::unique_ptr<ConsoleThreadsTest::ThreadLayer> threads;
        // Made once the operating-system layer is up: a thread takes its locks from it.
        std::unique_ptr<ConsoleThreadsTest::RecordingThread> sync;
        std::unique_ptr<ListTest::ShippedRowFields> fields;
        QByteArray sceneFile;

        // The order of the steps matters: the operating-system layer comes first, the product
        // settings before the threads, the fields before the facades are opened, and the lists
        // last. Any step that fails ends the process, so a World that exists is complete.
        World()
        {
            check(osInitialize() == OS_OK);
            // The settings are read from the working folder; scene items find the definitions
            // below the system data path. The corpus paths given may be relative.
            std::ofstream(root + "/SystemSetting.ini") << "[ProductInfo]\nApplicationType = editor\n"
                                                          "[Setting]\nSystemDataPath = " TZ8_DESCRIPTOR_DIR "/..\n";
            // The working folder is changed for the settings read alone and put back straight
            // after, so that relative paths resolve as before.
            const std::filesystem::path previous = std::filesystem::current_path();
            std::filesystem::current_path(root);
            ZEPHRA::ZephraProductInfo& product = ZEPHRA::ZephraProductInfo::getInstance();
            check(product.initialize() == 0);
            std::filesystem::current_path(previous);
            check(product.getApplicationType() == ZEPHRA::ZephraProductInfo::kEditor);
            check(product.setMixerType(kTZ8) == 0);
            // The folder is made before TMPDIR names it, because QDir::tempPath() takes its answer
            // from that variable on Unix.
            check(QDir().mkpath(QString::fromStdString(root + "/Temp")));
            qputenv("TMPDIR", QByteArray::fromStdString(root + "/Temp"));

            threads = std::make_unique<ConsoleThreadsTest::ThreadLayer>();
            sync = std::make_unique<ConsoleThreadsTest::RecordingThread>();
            check(sync->start("Sync") == 0);
            sync->setEditorState(0);
            registerFields();
            MMSFUNC::bindConsoleStorage();
            check(MMSFUNC::openFacades() == 0);
            check(ZEPHRA::ZephraLibraryListFacade::initializeLists((root + "/Library").c_str(), nullptr) == 0);
            check(ZEPHRA::ZephraSceneListFacade::initializeLists((root + "/SceneList").c_str(), nullptr) == 0);
            // Has to follow the start of the scene lists, as it stores a scene through one of
            // them.
            sceneFile = storedSceneFile();
        }

        void registerFields()
        {
            DeviceControl::MMSBroker* broker = DeviceControl::MMSBroker::getInstance();
            check(broker->initialize(&modelLock, nullptr) == 0);
            fields = std::make_unique<ListTest::ShippedRowFields>(TZ8_DESCRIPTOR_DIR, everyRow());
            check(fields->isBuilt());
            for (int32_t row = 0; row < fields->fieldCount(); ++row) {
                // A row may have no facade. It is skipped, while a facade that the broker refuses
                // ends the process.
                if (fields->facade(row) == nullptr)
                    continue;
                check(broker->registerField(fields->facade(row), fields->fieldInfo(row)->fieldName,
                          DeviceControl::MMSBroker::kAccessReadWrite, 0)
                    == 0);
            }
        }

        // Stored by bank B and taken away again: bank B stays empty.
        static QByteArray storedSceneFile()
        {
            // Index 1 is bank B and index 0 bank A. Using B keeps this set-up scene out of the
            // bank that the runs reset.
            MMSFUNC::ISceneList* bankB = ZEPHRA::ZephraSceneListFacade().getSceneList(1);
            check(bankB != nullptr && bankB->store("B99", "Pc", "Comment", "Owner", 0, 0) == 0);
            const MMSFUNC::ListItemHandle handle = bankB->getHandleByKey("B99");
            QFile file(QDir(QString::fromStdString(bankB->getFolder())).filePath(QString::fromStdString(bankB->getFileName(handle))));
            check(file.open(QIODevice::ReadOnly));
            const QByteArray contents = file.readAll();
            // The file is read before the item is removed, and empty contents are refused, so the
            // later runs can't be given a blank scene.
            check(!contents.isEmpty() && bankB->removeItem(handle) == 0);
            return contents;
        }
    };

    // The flag is written between opening and closing the item, and each of the three calls must
    // succeed. The handle must therefore name an existing scene.
    void setProtect(MMSFUNC::ISceneList& bank, const MMSFUNC::ListItemHandle& handle, bool on)
    {
        check(bank.openItem(handle) == 0);
        check(bank.setInfo(handle, "Info/Protect", nullptr, 0, KVariant(int32_t(on ? 1 : 0)), 0) == 0);
        check(bank.closeItem(handle) == 0);
    }

    // The first call builds the World and later calls reuse it. Every call clears the recording
    // thread, so its records don't carry over from one run to the next.
    World& world()
    {
        static World instance;
        instance.sync->clear();
        return instance;
    }

    // Removes the files directly in the folder, hidden ones included, and leaves sub-folders
    // alone. A file that can't be removed ends the process. The slash at the end lets callers
    // append a file name as it is.
    QString emptied(const std::string& folder)
    {
        const QString path = QString::fromStdString(folder);
        for (const QString& name : QDir(path).entryList(QDir::Files | QDir::Hidden))
            check(QFile::remove(path + QLatin1Char('/') + name));
        return path + QLatin1Char('/');
    }

} // namespace

// The files are deleted behind the list's back, so the reload is needed to make the list match the
// empty folder.
QString emptiedLibraryBankA()
{
    world();
    MMSFUNC::ILibraryList* bank = ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
    check(bank != nullptr);
    const QString folder = emptied(bank->getFolder());
    bank->reload();
    return folder;
}

// Works in three stages: scenes the list knows are removed through it, leftover files are deleted
// from the folder, and after a reload the two starting scenes are stored.
QString resetSceneBankA()
{
    world();
    MMSFUNC::ISceneList* bank = ZEPHRA::ZephraSceneListFacade().getSceneList(0);
    check(bank != nullptr);
    // Through the list, so that the model's file-name entries are cleared with the files.
    for (int number = 0; number < 100; ++number) {
        // Pads the number to two digits with zeros, so 7 gives "A07" and the loop covers A00 to
        // A99.
        const std::string key = QStringLiteral("A%1").arg(number, 2, 10, QLatin1Char('0')).toStdString();
        const MMSFUNC::ListItemHandle handle = bank->getHandleByKey(key.c_str());
        if (handle.isValid()) {
            // An earlier run leaves A02 protected, so the protection is lifted before the removal,
            // which must succeed.
            setProtect(*bank, handle, false);
            check(bank->removeItem(handle) == 0);
        }
    }
    // Takes away files that no key of the bank led to, which the loop above can't reach.
    const QString folder = emptied(bank->getFolder());
    bank->reload();
    check(bank->store("A01", "Open", "Comment", "Owner", 0, 0) == 0);
    check(bank->store("A02", "Kept", "Comment", "Owner", 0, 0) == 0);
    // The scene is stored first and protected afterwards, through a handle looked up once the item
    // exists.
    setProtect(*bank, bank->getHandleByKey("A02"), true);
    return folder;
}

QByteArray validSceneFile()
{
    return world().sceneFile;
}

// Must name the same folder that TMPDIR was set to during set-up.
QString temporaryFolder()
{
    return QString::fromStdString(world().root + "/Temp");
}

} // namespace ManagerDropFuzz
