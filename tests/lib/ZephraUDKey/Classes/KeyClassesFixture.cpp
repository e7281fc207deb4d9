/*
 * Runs the console GUI with a live model for the key tests and records what keys ask of it. SetUp
 * brings up the system thread, bridge and GUI in a fixed order, and the helpers then read and
 * write model fields by path. Each written path is remembered so that TearDown can put back its
 * default. Changes reach observers only through drain, which stands in for the bridge thread.
 * Warnings go to one log shared by all cases, and each case reads it from the position noted at
 * the end of its SetUp.
 */
#include "KeyClassesFixture.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "TMS/SystemInfoDeclaration.h"
#include "TMS/SystemInfoLocalData.h"
#include "ZephraUDKey/Classes/ZephraUDKeyClasses.h"
#include "ZephraUDKey/ZephraUDKeyRegistry.h"
#include "wmsg/WarningManager.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"

#include <QCoreApplication>

#include <algorithm>

namespace KeyClassesTest {

namespace {

    // SetUp declares this item on the bridge before setting it to 1. The count passed to addItems
    // there has to match the number of rows here.
    const SystemInfoDeclaration kModelState[] = {
        { "MMSState", 1, 0, SystemInfoDeclaration::TYPE_SIGNED, "0", "10", "0" },
    };

    // Registered once: the warning manager keeps its observers for good.
    WarningLog& warningLog()
    {
        static WarningLog log;
        return log;
    }

} // namespace

void WarningLog::onWarningShown(const char* key, int32_t, uint32_t, const char* text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string line = key != nullptr ? key : "";
    // The tab is added even when there is no text, so a warning without one is stored as its key
    // plus a tab. warnings() relies on it to cut the key off again.
    m_shown.push_back(line + "\t" + (text != nullptr ? text : ""));
}

std::vector<std::string> WarningLog::since(size_t first) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The start is clamped to the size, so a position past the end gives an empty list instead of
    // an invalid range. The caller gets a copy made under the lock and can walk it while further
    // warnings arrive.
    return std::vector<std::string>(
        m_shown.begin() + static_cast<std::ptrdiff_t>(std::min(first, m_shown.size())), m_shown.end());
}

size_t WarningLog::size() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_shown.size();
}

int32_t RecordingConsoleGUI::openView(const QString& viewName, const QVariantMap& properties, bool post)
{
    // Recorded before the refusal check, so a refused view still shows up among the requests. The
    // layer stays empty because an open request names only the view.
    requests.push_back({ "open", QString(), viewName, properties });
    if (std::find(refused.begin(), refused.end(), viewName) != refused.end())
        return kFailed;
    return TestConsoleGUI::openView(viewName, properties, post);
}

int32_t RecordingConsoleGUI::notifyView(
    const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post)
{
    requests.push_back({ "notify", layerName, viewName, properties });
    return TestConsoleGUI::notifyView(properties, layerName, viewName, post);
}

int32_t RecordingConsoleGUI::closeView(const QString& layerName, const QString& viewName, bool post)
{
    requests.push_back({ "close", layerName, viewName, QVariantMap() });
    return TestConsoleGUI::closeView(layerName, viewName, post);
}

// The name has 63 characters, so with the colon it already fills the 64 bytes a bookmark may have,
// and any title at all makes it too long. The extern declaration in the header is what gives this
// constant external linkage.
const char* const kLongViewName = "View_SettingAPageWhoseNameIsFarTooLongToBeKeptInTheOptionOfAKey";

RecordingConsoleGUI::RecordingConsoleGUI()
{
    const struct {
        const char* layer;
        const char* view;
    } extra[] = { { "LayerMain", "View_SelChEQ" }, { "LayerService", "View_SettingDanteSetup" },
        { "LayerService", kLongViewName }, { "LayerLibrary", "View_ServiceFadeTime" },
        { "LayerIncoming", "View_KeyboardScene" } };
    for (const auto& row : extra) {
        auto holder = std::make_unique<ConsoleGUITest::RecordingHolder>(row.layer, row.view, false);
        registerViewHolder(holder.get());
        // The GUI is given a raw pointer while the map owns the holder; moving the unique_ptr
        // leaves the address unchanged. View names must differ between rows, or the second would
        // destroy a holder that is still registered.
        m_extraHolders[row.view] = std::move(holder);
    }
}

RecordingConsoleGUI::~RecordingConsoleGUI()
{
    // The strips and the key manager are members of this class, and a base destructor can no
    // longer reach the release overrides below. The model is therefore let go while this object is
    // still whole.
    releaseModelRunning();
    setClosing();
}

ConsoleGUITest::RecordingHolder& RecordingConsoleGUI::extraHolder(const char* viewName)
{
    // Only the views listed in the constructor are found; for any other name at() throws
    // std::out_of_range.
    return *m_extraHolders.at(viewName);
}

FaderBank::IChStripCollection* RecordingConsoleGUI::createChStripCollection()
{
    // Ownership stays here and the caller gets a plain pointer, valid until the release call or
    // another create. The key manager below is handled the same way.
    m_consoleStrips = std::make_unique<ZEPHRA::ZephraChStripCollection>();
    return m_consoleStrips.get();
}

void RecordingConsoleGUI::releaseChStripCollection()
{
    m_consoleStrips.reset();
}

ZEPHRA::IZephraUserDefinedKeys* RecordingConsoleGUI::createUserDefinedKeys()
{
    m_userDefinedKeys = std::make_unique<ZEPHRA::ZephraUDKeyManager>(&modelCoreCollection());
    return m_userDefinedKeys.get();
}

void RecordingConsoleGUI::releaseUserDefinedKeys()
{
    m_userDefinedKeys.reset();
}

void KeyClassesFixture::SetUpTestSuite()
{
    ConsoleGUIFixture::SetUpTestSuite();
    // Done once per suite, before any case asks for a key.
    ZEPHRA::installUDKeyClasses();
}

void KeyClassesFixture::SetUp()
{
    ConsoleGUIFixture::SetUp();
    ASSERT_EQ(
        m_system.initialize("TestSystem", 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()), 0);
    ASSERT_EQ(m_bridge.initializeBridge(TMS::AbstractMessage::emptyParameters()), 0);
    // The item has to be declared before applySystemInfo below can give it a value.
    ASSERT_EQ(m_bridge.getOwnSystemInfo().addItems(kModelState, 1), 0);
    ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
    TMS::SystemInfoLocalData changes;
    changes.set("MMSState", 0, KVariant(int32_t(1)));
    ASSERT_EQ(m_bridge.applySystemInfo(changes), 0);
    // Called by hand because the bridge thread does not run in these tests. The check on the next
    // line shows that the model core is there before any case writes to it.
    m_gui.onChangeSystemInfo();
    ASSERT_NE(m_gui.modelCore(15), nullptr);
    // The manager takes observers once its lock exists, which the GUI system's attach makes, and
    // forgets them with the GUI system; a log still registered is refused.
    WMSG::WarningManager::getInstance()->addCallback(&warningLog());
    // Taken last, so warnings shown while the system was coming up do not count for the case.
    m_firstWarning = warningLog().size();
}

void KeyClassesFixture::TearDown()
{
    // The shared fields go back to their defaults for the next case.
    for (const std::string& path : m_written) {
        ModelFramework::IModelData* modelData = nullptr;
        // The length includes the terminating zero. A path that is not found leaves the pointer
        // null and is skipped, and each object obtained is released after its reset. A path
        // written several times is simply reset several times.
        m_gui.modelCoreCollection().getModelDataByPath(
            &modelData, path.c_str(), static_cast<uint32_t>(path.size() + 1));
        if (modelData == nullptr)
            continue;
        modelData->setValue(modelData->getDefault(nullptr), 0);
        modelData->release();
    }
    drain();
}

void KeyClassesFixture::write(const std::string& path, const KVariant& value)
{
    // Noted before the write is tried, so TearDown covers the path even if the write fails. A
    // failed ASSERT_GE leaves only this helper; the calling test goes on.
    m_written.push_back(path);
    ASSERT_GE(m_gui.setParameterValue(QString::fromStdString(path), value), 0) << path;
}

void KeyClassesFixture::writeText(const std::string& path, const char* text)
{
    write(path, KVariant(text, 1024));
}

KVariant KeyClassesFixture::value(const std::string& path) const
{
    return m_gui.getParameterValue(QString::fromStdString(path));
}

std::string KeyClassesFixture::text(const std::string& path) const
{
    const KVariant current = value(path);
    // A value without a string reads as empty text, so comparing with "" does not tell it from a
    // field that holds an empty string.
    return current.getString() != nullptr ? current.getString() : "";
}

int32_t KeyClassesFixture::led(int32_t key) const
{
    return integer("/ConsoleStatus/PanelLEDState:0/Bank:0/UserDefinedKey:" + std::to_string(key));
}

void KeyClassesFixture::drain()
{
    // The bridge thread does not run here: the change lists are drained as its event 0 would.
    m_gui.onFacadeDataChanged();
    ConsoleGUITest::TestConsoleGUI::spin(5);
}

namespace {

    void sendPanelEvent(RecordingConsoleGUI& gui, int32_t key, QEvent::Type type)
    {
        UIWidgets::PanelId id;
        id.set(0, 0, ZEPHRA::ZephraUDKey::kUserKeyIndex, 0, key);
        UIWidgets::HUIButtonEvent event(id, type);
        // sendEvent delivers at once and does not take ownership, so the event can live on the
        // stack and its handler has run when this returns.
        QCoreApplication::sendEvent(&gui, &event);
    }

} // namespace

void KeyClassesFixture::pressPanel(int32_t key)
{
    sendPanelEvent(m_gui, key, UIWidgets::GUIEventTypes::instance().buttonPress);
    drain();
}

void KeyClassesFixture::releasePanel(int32_t key)
{
    sendPanelEvent(m_gui, key, UIWidgets::GUIEventTypes::instance().buttonRelease);
    drain();
}

void KeyClassesFixture::holdPanel(int32_t key)
{
    // A hold arrives as the buttonA event type and a repeat, below, as buttonB.
    sendPanelEvent(m_gui, key, UIWidgets::GUIEventTypes::instance().buttonA);
    drain();
}

void KeyClassesFixture::repeatPanel(int32_t key)
{
    sendPanelEvent(m_gui, key, UIWidgets::GUIEventTypes::instance().buttonB);
    drain();
}

void KeyClassesFixture::clickPanel(int32_t key)
{
    pressPanel(key);
    releasePanel(key);
}

void KeyClassesFixture::assign(int32_t key, const char* function, const char* parameter1, const char* parameter2)
{
    // The function name is written last, so both parameters are already in place when it arrives,
    // and the drain after it lets the manager rebuild the key.
    writeText(keyPath(key, "Parameter2"), parameter2);
    writeText(keyPath(key, "Parameter1"), parameter1);
    writeText(keyPath(key, "Function"), function);
    drain();
}

std::unique_ptr<ZEPHRA::ZephraUDKey> KeyClassesFixture::makeKey(
    const char* function, const char* parameter1, const char* parameter2, int32_t key)
{
    // Only Parameter2 goes through the model; the function and Parameter1 are handed over
    // directly, and the fields for them stay as they were. The caller owns the key, which is not
    // one of the manager's, so tests call its handlers themselves instead of sending panel events.
    writeText(keyPath(key, "Parameter2"), parameter2);
    return ZEPHRA::createUDKey(
        &m_gui.modelCoreCollection(), panel(key), KVariant(function, 1024), KVariant(parameter1, 1024));
}

std::string KeyClassesFixture::boundPath(ZEPHRA::ZephraUDKey& key)
{
    ModelFramework::IModelData* modelData = key.boundModelData();
    const char* path = modelData != nullptr ? modelData->getPath(nullptr) : nullptr;
    return path != nullptr ? path : "";
}

UIWidgets::PanelId KeyClassesFixture::panel(int32_t key)
{
    UIWidgets::PanelId id;
    id.set(0, 0, ZEPHRA::ZephraUDKey::kUserKeyIndex, 0, key);
    return id;
}

std::string KeyClassesFixture::keyPath(int32_t key, const char* leaf)
{
    // For example, key 1 with leaf "Option" gives
    // "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:1/Option:0".
    return "/ConsoleSetup/UserDefinedKeys:0/Bank:0/Key:" + std::to_string(key) + "/" + leaf + ":0";
}

std::vector<ViewRequest> KeyClassesFixture::requests(const char* what) const
{
    std::vector<ViewRequest> found;
    // Keeps the order in which the requests were made. Tests clear m_gui.requests to start
    // counting afresh.
    for (const ViewRequest& request : m_gui.requests) {
        if (request.what == what)
            found.push_back(request);
    }
    return found;
}

} // namespace KeyClassesTest

namespace KeyClassesTest {

std::vector<std::string> KeyClassesFixture::warningTexts() const
{
    return warningLog().since(m_firstWarning);
}

std::vector<std::string> KeyClassesFixture::warnings() const
{
    std::vector<std::string> keys;
    for (const std::string& line : warningTexts())
        keys.push_back(line.substr(0, line.find('\t')));
    return keys;
}

} // namespace KeyClassesTest
