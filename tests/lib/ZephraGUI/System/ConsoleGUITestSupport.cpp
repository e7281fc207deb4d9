/*
 * Supplies a GUI system whose views, threads and callbacks write down what reaches them, so that
 * tests can compare the records. The suite setup brings up threads, application and shipped fields
 * once per process and keeps an image of each field, from which the fields can be restored between
 * cases; a global test environment frees them at the end. The test GUI registers its courses
 * first, then the layers and view holders from two tables, and the holders create the views. The
 * main window, the fields and their images are file-wide state, so a second test GUI alive at the
 * same time would replace the first one's window.
 */
#include "ConsoleGUITestSupport.h"

#include "FaderBank/faderbank_IChStripCollection.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "TMS/ThreadLogSink.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_Window.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "lib/MMSFunc/config/ConsoleTestSupport.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "wmsg/WarningManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace ConsoleGUITest {

namespace {

    // Course 0 puts the layer into the editor course and any other value into the main course, so
    // "LayerEditor" goes to the first and "LayerDiag" to the second.
    struct LayerRow {
        const char* name;
        int course;
    };
    // No layer has a base: each closes on its own.
    const LayerRow kLayers[] = { { "LayerEditor", 0 }, { "LayerMain", 1 }, { "LayerNavigation", 1 },
        { "LayerChView", 1 }, { "LayerService", 1 }, { "LayerIncoming", 1 }, { "LayerLibrary", 1 },
        { "LayerLibrarySub", 1 }, { "LayerHelp", 1 }, { "LayerContextMenu", 1 }, { "LayerConfirmation", 1 },
        { "LayerLogin", 1 }, { "LayerDiag", 1 }, { "LayerDiagUpper", 1 }, { "LayerSystemMessage", 1 } };

    struct HolderRow {
        const char* layer;
        const char* view;
        bool plain;
    };
    // View names must be unique: they are the keys of m_holders, and a repeated name would destroy
    // a holder that is already registered.
    const HolderRow kHolders[] = {
        { "LayerMain", "View_Overview", false },
        { "LayerMain", "View_SelChView", false },
        { "LayerMain", "View_SelChEq", false },
        { "LayerNavigation", "View_Navigation", false },
        { "LayerChView", "View_ChPage", false },
        { "LayerService", "View_ServiceScene", false },
        { "LayerService", "View_ServicePlain", true },
        { "LayerService", "View_ServiceFx", false },
        { "LayerLibrary", "View_ServiceLibrary", false },
        { "LayerHelp", "View_Help", false },
        // A console view would close its own layer on opening.
        { "LayerContextMenu", "View_ContextMenu", true },
        { "LayerConfirmation", "View_ConfirmWarning", false },
        { "LayerConfirmation", "View_ConfirmProgressBarSaveLoad", false },
        { "LayerLogin", "View_Login", false },
        { "LayerDiag", "View_Diag", false },
        { "LayerDiag", "View_DiagLcd", false },
        { "LayerDiagUpper", "View_ConfirmInitializeMemory", false },
        { "LayerSystemMessage", "View_SystemMessage", false },
        { "LayerEditor", "View_Editor", false },
    };

    // Kept until the tests are over: the broker refers to them.
    ConsoleTest::ShippedFields* g_fields = nullptr;
    // Made by the TestConsoleGUI constructor and reset by its destructor; the main course lives in
    // its central widget.
    std::unique_ptr<UIWidgets::Window> g_window;
    // Each shipped field's image as it was built, by field-table index.
    std::map<int32_t, std::vector<uint8_t>> g_builtImages;

    // Asks for the size first, then lets the field write into a buffer of that size. The second
    // call may lower the size, so the buffer is cut to what was written. An empty result stands
    // for failure, which the suite setup treats as fatal.
    std::vector<uint8_t> fieldImage(MMS::IField& field)
    {
        uint32_t size = 0;
        if (field.getFieldImageSize(&size) < 0 || size == 0)
            return {};
        std::vector<uint8_t> image(size);
        if (field.writeFieldImage(image.data(), &size, size, 0, 0, 0) < 0)
            return {};
        image.resize(size);
        return image;
    }

    struct ProgramSettings {
        std::string lines = "[Setting]\n";
        int32_t mixerType = 6;
    };
    // A function-local static is built on first use, so the settings are ready even when another
    // file's static initialisation asks for them.
    ProgramSettings& programSettings()
    {
        static ProgramSettings settings;
        return settings;
    }

    // Gives the fields back to the broker and frees them after the last test.
    class FieldsEnvironment : public ::testing::Environment {
    public:
        void TearDown() override
        {
            // Still null when no suite of this run went through SetUpTestSuite, and then there is
            // nothing to close.
            if (g_fields == nullptr)
                return;
            // The facades are closed while the fields still exist; deleting the fields first would
            // leave the broker with dangling references.
            EXPECT_EQ(MMSFUNC::closeFacades(), 0);
            g_builtImages.clear();
            delete g_fields;
            g_fields = nullptr;
        }
    };

    // The constant exists so that the registration runs before main. GoogleTest takes ownership of
    // the environment and deletes it, so it must not be deleted here.
    const auto* const g_fieldsEnvironment = ::testing::AddGlobalTestEnvironment(new FieldsEnvironment);

} // namespace

RecordingView::RecordingView(UIWidgets::ViewInfo* info, QWidget* parent)
    : ZEPHRA::ZephraView(info, parent)
{
    setGeometry(0, 0, 100, 100);
}

int32_t RecordingView::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    // Recorded before the base class runs, so the properties are already in place for whatever the
    // base class triggers.
    openProperties = properties;
    ++openings;
    return ZEPHRA::ZephraView::eventOpen(rect, properties);
}

int32_t RecordingView::eventNotify(const QVariantMap& properties)
{
    notifications.push_back(properties);
    return ZEPHRA::ZephraView::eventNotify(properties);
}

RecordingHolder::RecordingHolder(const char* layerName, const char* viewName, bool plain)
    : UIWidgets::ViewHolder(nullptr, layerName, viewName, true)
    , m_plain(plain)
{
}

bool RecordingView::panelButtonPressEvent(UIWidgets::HUIButtonEvent* event)
{
    // The press ends here: true is returned without asking the base class.
    pressedKeys.push_back(event->panelId().value());
    return true;
}

ZEPHRA::ZephraChInfo RecordingFxView::editedChannel() const
{
    // The first argument is fixed at 15 and the second follows editedBus, which a test may change;
    // untouched, the answer is ZephraChInfo(15, 0).
    return ZEPHRA::ZephraChInfo(15, editedBus);
}

// The plain flag wins over the name. Otherwise "View_ServiceFx" gets the view that can tell its
// bus, and the remaining names get an ordinary recording view.
UIWidgets::View* RecordingHolder::createView(QWidget* parent)
{
    UIWidgets::View* view = nullptr;
    if (m_plain)
        view = new UIWidgets::View(&viewInfo(), parent);
    else if (viewInfo().viewName() == "View_ServiceFx")
        view = new RecordingFxView(&viewInfo(), parent);
    else
        view = new RecordingView(&viewInfo(), parent);
    view->setObjectName(viewInfo().viewName());
    view->resize(100, 100);
    return view;
}

// Null when there is no instance or when it is a plain view, as for "View_ContextMenu", so a
// caller must have opened a recording view before using the result.
RecordingView* RecordingHolder::view() const
{
    return qobject_cast<RecordingView*>(instance());
}

TestConsoleGUI::TestConsoleGUI()
{
    g_window = std::make_unique<UIWidgets::Window>(1280, 782, this);
    // The editor course is registered before the main course; KeysTest relies on this when it
    // takes the editor window from course(0).
    m_editorCourse.initialise(QStringLiteral("EditorCourse"), &m_editorWindow);
    registerCourse(&m_editorCourse);
    m_mainCourse.initialise(QStringLiteral("MainCourse"), &g_window->centralPAWidget());
    registerCourse(&m_mainCourse);
    for (const LayerRow& row : kLayers) {
        m_layers.emplace_back(new UIWidgets::ViewLayer());
        m_layers.back()->initialise(QString::fromLatin1(row.name), QString(), 0, 0, 1280, 782);
        (row.course == 0 ? m_editorCourse : m_mainCourse).addLayer(m_layers.back().get());
    }
    for (const HolderRow& row : kHolders) {
        m_holders[row.view] = std::make_unique<RecordingHolder>(row.layer, row.view, row.plain);
        registerViewHolder(m_holders[row.view].get());
    }
    g_window->show();
}

TestConsoleGUI::~TestConsoleGUI()
{
    // Closing is announced before the holders go, and the holders go before the window, while the
    // widgets their views were created in still exist.
    setClosing();
    m_holders.clear();
    g_window.reset();
}

namespace {

    // Counts itself in and out of its GUI system and keeps the model it is given.
    class CountedStripCollection : public FaderBank::AbstractChStripCollection {
    public:
        // The first counter only grows and the second also falls, so a test can tell a rebuilt
        // collection from a leaked one: make, release, make leaves 2 made and 1 alive.
        explicit CountedStripCollection(TestConsoleGUI& gui)
            : m_gui(gui)
        {
            ++m_gui.stripCollectionsMade;
            ++m_gui.stripCollectionsAlive;
        }
        ~CountedStripCollection() override { --m_gui.stripCollectionsAlive; }
        int32_t setModelDataCollection(ModelFramework::IModelDataCollection* collection) override
        {
            // Only the pointer is kept, without ownership, and it stays set after this collection
            // is gone.
            m_gui.stripCollectionModel = collection;
            return 0;
        }
        int32_t refreshStrips() override { return 0; }

    private:
        TestConsoleGUI& m_gui;
    };

} // namespace

FaderBank::IChStripCollection* TestConsoleGUI::createChStripCollection()
{
    // The new collection is built before the assignment destroys a previous one, so the alive
    // count passes through 2 and is back at 1 on return. The caller gets a borrowed pointer that
    // ends with the next create or release.
    m_stripCollection = std::make_unique<CountedStripCollection>(*this);
    return m_stripCollection.get();
}

void TestConsoleGUI::releaseChStripCollection()
{
    m_stripCollection.reset();
}

int32_t TestConsoleGUI::setGUIMode(int32_t mode)
{
    // Recorded without calling the base class, so no mode change is carried out.
    guiModes.push_back(mode);
    return 0;
}

int32_t TestConsoleGUI::onFacadeDataChanged()
{
    // Logged before the base class does its work, so tickLog holds the order in which the handlers
    // were entered; "0" and "5" are the event numbers.
    tickLog.push_back("0");
    return ZEPHRA::ZephraGUISystem::onFacadeDataChanged();
}

int32_t TestConsoleGUI::onProjectChanged()
{
    tickLog.push_back("5");
    return ZEPHRA::ZephraGUISystem::onProjectChanged();
}

void TestConsoleGUI::onReceiveMessage(TMS::AbstractMessage message)
{
    // The copy is stored before the base class handles the message, so it is recorded whatever
    // that handling does.
    messages.push_back(message);
    ZEPHRA::ZephraGUISystem::onReceiveMessage(message);
}

RecordingHolder& TestConsoleGUI::holderOf(const char* viewName)
{
    // A name that is not in kHolders throws std::out_of_range instead of adding an empty entry.
    return *m_holders.at(viewName);
}

QString TestConsoleGUI::shown(const char* layerName) const
{
    return layer(QString::fromLatin1(layerName)).currentView();
}

int32_t TestConsoleGUI::open(const char* viewName, const QVariantMap& properties)
{
    return doOpenView(QString::fromLatin1(viewName), properties);
}

void TestConsoleGUI::spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    // Handles events in slices of up to 5 ms. A slow handler can make the call last longer than
    // asked, and with 0 ms no event is handled at all.
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

bool TestConsoleGUI::spinUntil(const std::function<bool()>& condition, int maxMs)
{
    QElapsedTimer timer;
    timer.start();
    // The condition is tested before any event is handled, so one that already holds returns at
    // once. It is also tested again after the last slice, before the time limit is looked at.
    while (!condition()) {
        if (timer.elapsed() >= maxMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void WarningKeys::onWarningShown(const char* key, int32_t, uint32_t, const char*)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A null key is stored as an empty string, since building a std::string from null is
    // undefined.
    m_keys.emplace_back(key ? key : "");
}

std::vector<std::string> WarningKeys::keys() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keys;
}

namespace {

    // Writes to the current working directory, so the caller decides which folder's file is
    // replaced. A failed ASSERT here leaves this helper only; the caller goes on.
    void loadSettings(const std::string& lines)
    {
        QFile file(QStringLiteral("SystemSetting.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(lines.c_str());
        // Closed before loading, so that the buffered text is in the file when it is read.
        file.close();
        EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().load(), 0);
    }

} // namespace

SettingsScope::SettingsScope(const std::string& lines)
    : m_previousFolder(QDir::currentPath())
{
    EXPECT_TRUE(m_folder.isValid());
    // From here on the relative file name means the temporary folder. The previous folder was
    // remembered in the initialiser list, before this change.
    EXPECT_TRUE(QDir::setCurrent(m_folder.path()));
    loadSettings(lines);
}

SettingsScope::~SettingsScope()
{
    // The program's settings are written while the temporary folder is still current, so the
    // previous folder's file is not overwritten. The mixer type is set apart from this, as it is
    // not part of the lines.
    loadSettings(programSettings().lines);
    QDir::setCurrent(m_previousFolder);
    EXPECT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(programSettings().mixerType), 0);
}

void setProgramSettings(const std::string& lines, int32_t mixerType)
{
    // Stored before the scope is made, because the scope's destructor loads whatever is stored
    // here.
    programSettings() = ProgramSettings { lines, mixerType };
    // Loaded through a scope, which leaves them loaded.
    SettingsScope scope(lines);
}

MMS::IField* shippedField(int32_t fieldIndex)
{
    // Null before the suite setup has built the fields and again after the final teardown.
    return g_fields ? g_fields->facade(fieldIndex) : nullptr;
}

void restoreShippedFields()
{
    for (auto& built : g_builtImages) {
        MMS::IField* field = shippedField(built.first);
        ASSERT_NE(field, nullptr) << built.first;
        EXPECT_EQ(field->mergeFieldImage(built.second.data(), static_cast<uint32_t>(built.second.size()), nullptr, 0,
                      0, 1, 0, 0, 0),
            0)
            << built.first;
    }
}

void ConsoleGUIFixture::SetUpTestSuite()
{
    // The console environment has brought up the operating-system layer, the product settings
    // and the broker; the thread repository, fields and application come once on top.
    static bool ready = false;
    // GoogleTest calls this for each suite that uses the fixture; calls after the first return
    // here. The flag is set before the work, so a setup that failed is not tried again by the next
    // suite.
    if (ready)
        return;
    ready = true;
    TMS::ThreadLogSink::install();
    ASSERT_EQ(TMS::createThreadRepository(), 0);
    ensureApplication();
    g_fields = new ConsoleTest::ShippedFields(std::initializer_list<int32_t> {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17 });
    g_fields->registerWithBroker();
    ASSERT_EQ(MMSFUNC::openFacades(), 0);
    for (int32_t index = 0; index < g_fields->fieldCount(); ++index) {
        MMS::IField* field = shippedField(index);
        ASSERT_NE(field, nullptr) << index;
        // Taken before any case can write to the fields, as these images are what
        // restoreShippedFields later merges back.
        g_builtImages[index] = fieldImage(*field);
        ASSERT_FALSE(g_builtImages[index].empty()) << index;
    }
}

} // namespace ConsoleGUITest

namespace ConsoleGUITest {

RecordingThread::RecordingThread()
    : TMS::AbstractThread(4)
{
}

RecordingThread::~RecordingThread()
{
    // An object without a task id has nothing to release. This runs before the mutex and the list
    // are destroyed, both of which the message handler uses.
    if (getTaskId() != kNoId)
        release();
}

bool RecordingThread::run(const char* name)
{
    if (initialize(name, 0, 0, 20000, 20000, 100, 0, TMS::AbstractMessage::emptyParameters()) != 0)
        return false;
    return start(TMS::AbstractMessage::emptyParameters()) == 0;
}

std::vector<std::string> RecordingThread::received() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

int32_t RecordingThread::onReceiveMessage(const TMS::AbstractMessage& message)
{
    // Other kinds of message are left to the base class and do not appear in the record.
    if (message.getKind() != TMS::AbstractMessage::KIND_USER)
        return TMS::AbstractThread::onReceiveMessage(message);
    char id[16];
    std::snprintf(id, sizeof id, "0x%08x", static_cast<uint32_t>(message.getId()));
    std::string line = id;
    for (const auto& entry : message.getParameters()) {
        const KVariant& value = entry.second;
        line += " " + entry.first + "=";
        // Values that are not strings are printed as unsigned 32-bit numbers, so 7 gives "7" but
        // -3 would give "4294967293".
        line += value.getType() == KVariant::TypeString ? std::string(value.getString())
                                                        : std::to_string(static_cast<uint32_t>(value.getInteger()));
    }
    // Locked just for the append, since received() copies the list from the test's thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_received.push_back(line);
    return 0;
}

} // namespace ConsoleGUITest
