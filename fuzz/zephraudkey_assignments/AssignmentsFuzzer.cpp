// Arbitrary Function, Parameter1, Parameter2 and Option texts of a user-defined key (one line
// each), then panel events (p press, h hold, t repeat, r release, d model changes delivered,
// s scene-list notice), run through the key classes over the shipped model and a GUI system
// that records the views it is asked to open. Nothing crashes and the key's LED only ever shows
// a value of the LED table.
#include "ShippedModel.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadLogger.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraSceneFacade.h"
#include "ZephraUDKey/Classes/ZephraUDKeyClasses.h"
#include "ZephraUDKey/ZephraUDKey.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"
#include "klib/KVariant.h"

#include <QApplication>
#include <QString>
#include <QVariantMap>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr size_t kMaxTextLength = 200;
constexpr size_t kMaxEvents = 64;
constexpr int32_t kKey = 2;

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

// The GUI system's parent thread; it only has to run.
class SystemThread : public TMS::AbstractThread {
public:
    SystemThread()
        : TMS::AbstractThread(4)
    {
    }
    ~SystemThread() override
    {
        if (getTaskId() != kNoId)
            release();
    }
};

// Records what it is asked to open instead of opening it.
class RecordingGUISystem : public ZEPHRA::ZephraGUISystem {
public:
    int32_t openView(const QString& viewName, const QVariantMap&, bool) override
    {
        opened.push_back(viewName);
        return 0;
    }
    std::vector<QString> opened;
};

// The thread layer, the shipped fields and the GUI system's model, built once: the model keeps what the inputs write,
// as a console would. Taken down in order when the process ends, so that the fields go back to the broker.
struct Harness {
    Harness()
    {
        check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6) == 0);
        check(model.ready());
        TMS::ThreadLogSink::install();
        check(TMS::createThreadRepository() == 0);
        check(MMSFUNC::openFacades() == 0);
        check(
            system.initialize("FuzzSystem", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()) == 0);
        gui = std::make_unique<RecordingGUISystem>();
        check(gui->attachSystemThread(&system, &logger) == 0);
        check(gui->buildModelCores() == 0);
        ZEPHRA::installUDKeyClasses();
    }
    ~Harness()
    {
        gui.reset();
        MMSFUNC::closeFacades();
    }

    void writeText(const char* leaf, const std::string& text)
    {
        const std::string path
            = "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:" + std::to_string(kKey) + "/" + leaf + ":0";
        gui->setParameterValue(
            QString::fromStdString(path), KVariant(text.c_str(), static_cast<uint32_t>(text.size())));
    }

    int32_t led()
    {
        return gui->getParameterValue(QStringLiteral("/ConsoleStatus/PanelLEDState:0/Bank:0/UserDefinedKey:2"))
            .getInteger();
    }

    ComctrlTest::ShippedModel model { "", 0x40, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18 } };
    SystemThread system;
    TMS::ThreadLogger logger;
    std::unique_ptr<RecordingGUISystem> gui;
};

// The offscreen application stays for the whole process, as Qt expects.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "fuzz_zephraudkey_assignments";
    static char* argv[] = { name, nullptr };
    if (QCoreApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

Harness& harness()
{
    ensureApplication();
    static Harness instance;
    return instance;
}

// The next line of the input, cut to the longest text a key parameter is asked to hold.
std::string nextLine(const uint8_t*& data, const uint8_t* end)
{
    std::string line;
    while (data < end && *data != '\n') {
        if (line.size() < kMaxTextLength)
            line.push_back(static_cast<char>(*data));
        ++data;
    }
    if (data < end)
        ++data;
    return line;
}

bool isLEDValue(int32_t value)
{
    return value == 0 || value == 1 || value == 2 || value == 3 || value == 9;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Harness& h = harness();
    const uint8_t* end = data + size;
    const std::string function = nextLine(data, end);
    const std::string parameter1 = nextLine(data, end);
    h.writeText("Parameter2", nextLine(data, end));
    h.writeText("Option", nextLine(data, end));

    UIWidgets::PanelId id;
    id.set(0, 0, ZEPHRA::ZephraUDKey::kUserKeyIndex, 0, kKey);
    std::unique_ptr<ZEPHRA::ZephraUDKey> key = ZEPHRA::createUDKey(&h.gui->modelCoreCollection(), id,
        KVariant(function.c_str(), static_cast<uint32_t>(function.size())),
        KVariant(parameter1.c_str(), static_cast<uint32_t>(parameter1.size())));
    for (size_t events = 0; key && data < end && events < kMaxEvents; ++data, ++events) {
        switch (*data) {
        case 'p':
            key->onPress();
            break;
        case 'h':
            key->onHold();
            break;
        case 't':
            key->onRepeat();
            break;
        case 'r':
            key->onRelease();
            break;
        case 'd':
            h.gui->onFacadeDataChanged();
            break;
        case 's':
            ZEPHRA::ZephraSceneFacade::instance().notifyCallbacks();
            break;
        default:
            break;
        }
        check(isLEDValue(h.led()));
    }
    key.reset();
    h.gui->onFacadeDataChanged();
    QCoreApplication::processEvents();
    check(isLEDValue(h.led()));
    return 0;
}
