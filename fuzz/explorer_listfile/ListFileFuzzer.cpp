// Reads untrusted bytes as a list file of the model explorer into a monitoring list over one
// running root ("Main" of the devctrl test fields): every line is an address to resolve.
// No input may crash the reader, and only rows whose address the model resolved may appear.
#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/IExplorerModelData.h"
#include "MMSExplorer/MonitoringParameterList.h"
#include "MMSExplorer/MonitoringParameterListItem.h"
#include "ModelFramework/ModelCore.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "lib/devctrl/TestFields.h"
#include "mms/Field.h"
#include "os/os.h"

#include <QApplication>
#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <memory>

// Read by LeakSanitizer in sanitizer builds: the font library keeps a cache block for the life of
// the process that it never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

constexpr uint32_t kGuiKey = 0x80000000u;

// The application, the root and the list live until the process ends; they go at exit, before the
// leak checker looks (the field's node lists refer to each other by offsets it cannot follow).
struct ExplorerOverMain {
    ExplorerOverMain()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        osInitialize();
        static int argc = 1;
        static char name[] = "fuzz_explorer_listfile";
        static char* argv[] = { name, nullptr };
        application = std::make_unique<QApplication>(argc, argv);
        field = DevctrlTest::buildField(DevctrlTest::kMainDefinition, "Main", &lock, &wakes);
        if (!field)
            std::abort();
        facade = std::make_unique<DeviceControl::ReadwriteFacade>(field.get(), kGuiKey, nullptr, nullptr, 0);
        core = std::make_unique<ModelFramework::ModelCore>(facade.get(), 1, nullptr, kGuiKey);
        collection = std::make_unique<UI::ExplorerModelDataCollection>(core.get());
        list = std::make_unique<UI::MonitoringParameterList>(nullptr, nullptr);
        list->addCollection(collection.get());
    }

    std::unique_ptr<QApplication> application;
    DevctrlTest::WakeRecorder wakes;
    DeviceControl::MMSMutex lock;
    std::unique_ptr<MMS::Field> field;
    std::unique_ptr<DeviceControl::ReadwriteFacade> facade;
    std::unique_ptr<ModelFramework::ModelCore> core;
    std::unique_ptr<UI::ExplorerModelDataCollection> collection;
    std::unique_ptr<UI::MonitoringParameterList> list;
};

ExplorerOverMain& explorer()
{
    static ExplorerOverMain instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ExplorerOverMain& state = explorer();
    QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    QBuffer file(&bytes);
    file.open(QIODevice::ReadOnly);
    state.list->readList(&file);
    if (state.list->topLevelItemCount() > bytes.count('\n') + 1)
        std::abort();
    for (int i = 0; i < state.list->topLevelItemCount(); ++i) {
        UI::MonitoringParameterListItem* row = state.list->row(i);
        if (row == nullptr || row->modelData() == nullptr || row->modelData()->getNodeKind() < 0
            || !row->text(UI::MonitoringParameterListItem::Address).startsWith(QStringLiteral("/Main")))
            std::abort();
    }
    state.list->clear();
    return 0;
}
