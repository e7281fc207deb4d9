/*
 * Provides the running roots, the scripted user and the event-loop helpers that the explorer tests
 * share. Each root is a field built from an XML definition, with one facade and core for the GUI
 * and a second facade that acts as another subscriber. Writes made through the root reach the GUI
 * core when the fixture's timer calls processChanges, and that happens only while a test lets
 * events run. Questions from the explorer go to ScriptedPrompts, which answers from queues filled
 * beforehand, so the order of the queued answers must match the order of the questions.
 */
#include "ExplorerTestSupport.h"

#include "MMSExplorer/DecideAddressDialog.h"
#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/MonitoringParameterListItem.h"

#include <QApplication>
#include <QDrag>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QSpinBox>

#include <cstring>

namespace ExplorerTest {

// The limits cover distinct cases for the slider: Gain's 60000 is beyond int16 but fits an int,
// Source's 4294967295 does not fit an int, and Ratio is not an integer. The tree has 14 nodes
// below the root, a number the search test counts on, so adding a node here changes that test.
const char* const kMixingDefinition
    = "<function name=\"Mixing\" collections=\"16\" parameters=\"32\" stringsize=\"256\"><collections>"
      "<collection name=\"InputChannel\" arraysize=\"4\">"
      "<collection name=\"Fader\" arraysize=\"1\">"
      "<parameter name=\"Level\" type=\"int16_t\"><minimum>-32768</minimum><maximum>1000</maximum>"
      "<default>-32768</default></parameter>"
      "<parameter name=\"On\" type=\"bit\"></parameter>"
      "</collection>"
      "<collection name=\"ToMix\" arraysize=\"16\">"
      "<parameter name=\"Level\" type=\"int16_t\"><minimum>-32768</minimum><maximum>1000</maximum>"
      "<default>0</default></parameter>"
      "</collection>"
      "<parameter name=\"Name\" type=\"string\"><maximum>16</maximum><default>ch</default></parameter>"
      "</collection>"
      "<collection name=\"Setting\" arraysize=\"1\">"
      "<parameter name=\"Trim\" type=\"int8_t\"><minimum>-128</minimum><maximum>127</maximum><default>0</default>"
      "</parameter>"
      "<parameter name=\"Pan\" type=\"uint8_t\"><minimum>0</minimum><maximum>255</maximum><default>0</default>"
      "</parameter>"
      "<parameter name=\"Gain\" type=\"uint16_t\"><minimum>0</minimum><maximum>60000</maximum><default>0</default>"
      "</parameter>"
      "<parameter name=\"Source\" type=\"uint32_t\"><maximum>4294967295</maximum><default>0</default></parameter>"
      "<parameter name=\"Delay\" type=\"int32_t\"><minimum>-1000</minimum><maximum>1000</maximum><default>0</default>"
      "</parameter>"
      "<parameter name=\"Ratio\" type=\"float\"><minimum>0</minimum><maximum>10</maximum><default>1.5</default>"
      "</parameter>"
      "</collection></collections></function>";

// InputChannel/Fader/Level exists in Mixing too, with another array size and range, so the path
// alone does not identify a parameter: the root name must go with it.
const char* const kProcessingDefinition
    = "<function name=\"Processing\" collections=\"4\" parameters=\"4\" stringsize=\"32\"><collections>"
      "<collection name=\"InputChannel\" arraysize=\"2\"><collection name=\"Fader\" arraysize=\"1\">"
      "<parameter name=\"Level\" type=\"int16_t\"><minimum>-100</minimum><maximum>100</maximum><default>0</default>"
      "</parameter></collection></collection></collections></function>";

namespace {

// The GUI key is given to both the GUI facade and the core. The other key marks the second facade
// and the writes of writeElsewhere, and must differ so that those writes do not count as the GUI's
// own.
constexpr uint32_t kGuiKey = 0x80000000u;
constexpr uint32_t kOtherKey = 0x10033;

} // namespace

// QApplication keeps a reference to argc and uses argv for as long as it lives, hence the statics.
// The application is created once per process and is never deleted, so each suite can call this
// again.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "test_MMSExplorer";
    static char* argv[] = { name, nullptr };
    if (QApplication::instance() == nullptr)
        new QApplication(argc, argv);
}

// The condition is tested before the clock, so one that already holds returns true without
// handling any event. On a timeout the result is false and no failure is recorded; the caller has
// to assert it.
bool spinUntil(const std::function<bool()>& condition, int maxMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!condition()) {
        if (elapsed.elapsed() > maxMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Serves checks that something does not happen, where there is no condition to wait for. The time
// should span several drain ticks: 60 ms covers about two of 30 ms.
void spin(int ms)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

TestRoot::TestRoot(const char* definition, const char* name)
    : m_name(name)
{
    // The field is given the addresses of the lock and the wake recorder. Both are declared before
    // it in the class, so they are destroyed after it.
    m_field = DevctrlTest::buildField(definition, name, &m_lock, &m_wakes);
    // A failed build leaves the facades and the core null, so core() then returns null and the
    // test is already marked as failed.
    if (!m_field) {
        ADD_FAILURE() << "the definition of " << name << " does not build";
        return;
    }
    m_guiFacade = std::make_unique<DeviceControl::ReadwriteFacade>(m_field.get(), kGuiKey, nullptr, nullptr, 0);
    m_otherFacade = std::make_unique<DeviceControl::ReadwriteFacade>(m_field.get(), kOtherKey, nullptr, nullptr, 0);
    EXPECT_EQ(m_guiFacade->subscribe(0, 1, 0), 0);
    EXPECT_EQ(m_otherFacade->subscribe(0, 1, 0), 0);
    m_core = std::make_unique<ModelFramework::ModelCore>(m_guiFacade.get(), 1, nullptr, kGuiKey);
}

TestRoot::~TestRoot()
{
    // The core goes first because it was given the GUI facade's raw pointer, then the facades,
    // which were given the field's. The field follows when the members are destroyed.
    m_core.reset();
    m_otherFacade.reset();
    m_guiFacade.reset();
}

int32_t TestRoot::writeElsewhere(const std::string& path, const std::vector<uint32_t>& indexes, const KVariant& value)
{
    // Needs one index per name in the path, such as { 2, 0, 0 } for InputChannel/Fader/Level. The
    // return value is passed on, and callers take zero or more as success.
    return m_field->setValueByPath(value, m_name.c_str(), path.c_str(), static_cast<uint32_t>(path.size()),
        indexes.data(), static_cast<uint32_t>(indexes.size()), 0, 0, 0, 0, kOtherKey, nullptr);
}

KVariant TestRoot::read(const std::string& path, const std::vector<uint32_t>& indexes)
{
    KVariant value;
    // A failed read records a failure but still returns the variant, so the test runs on with
    // whatever it then holds.
    EXPECT_GE(m_field->getValueByPath(&value, nullptr, m_name.c_str(), path.c_str(),
                  static_cast<uint32_t>(path.size()), indexes.data(), static_cast<uint32_t>(indexes.size()), 0, 0),
        0);
    return value;
}

std::vector<std::string> TestRoot::takeChanges()
{
    return DevctrlTest::drainChanges(*m_otherFacade, m_name.c_str());
}

ScriptedPrompts::ScriptedPrompts()
{
    // The prompts are set program-wide, and the destructor puts null there rather than the
    // previous object, so two instances must not overlap in time.
    UI::setExplorerPrompts(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    UI::setExplorerPrompts(nullptr);
}

QString ScriptedPrompts::openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    // Logged before the queue is looked at, so an unexpected question can still be found in the
    // list.
    asked.append(caption + " " + folder + " " + filter);
    if (fileNames.empty()) {
        ADD_FAILURE() << "unexpected open-file question";
        return QString();
    }
    const QString answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

QString ScriptedPrompts::saveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter)
{
    asked.append(caption + " " + folder + " " + filter);
    if (fileNames.empty()) {
        ADD_FAILURE() << "unexpected save-file question";
        return QString();
    }
    // Open and save questions take from the same queue, so a test that meets both must queue the
    // names in the order they are asked.
    const QString answer = fileNames.front();
    fileNames.pop_front();
    return answer;
}

bool ScriptedPrompts::textInput(QWidget*, const QString& title, const QString& label, QString* text)
{
    asked.append(title + " " + label);
    if (textAnswers.empty()) {
        ADD_FAILURE() << "unexpected text question";
        return false;
    }
    // The text is handed over even when the flag says cancelled; only the returned flag tells the
    // caller to ignore it. With an empty queue the caller's text stays untouched.
    const auto answer = textAnswers.front();
    textAnswers.pop_front();
    *text = answer.second;
    return answer.first;
}

void ScriptedPrompts::information(QWidget*, const QString& title, const QString& text)
{
    informations.append(title + ": " + text);
}

int ScriptedPrompts::runDialog(QDialog* dialog)
{
    if (dialogs.empty()) {
        ADD_FAILURE() << "unexpected dialog " << dialog->windowTitle().toStdString();
        return QDialog::Rejected;
    }
    // The answer is copied and removed before it runs, because it may queue further answers or
    // open a dialog of its own, which comes back into this method and must find the next entry at
    // the front.
    const auto answer = dialogs.front();
    dialogs.pop_front();
    return answer(dialog);
}

Qt::DropAction ScriptedPrompts::runDrag(QDrag* drag, Qt::DropAction)
{
    ++drags;
    // Takes ownership of the drag and deletes it without starting it, so no drop happens and tests
    // look only at the count.
    delete drag;
    return Qt::IgnoreAction;
}

std::function<int(QDialog*)> chooseRanges(const std::vector<std::pair<int, int>>& ranges)
{
    // The ranges are captured by value because the answer usually runs from the queue, long after
    // the caller's list is gone.
    return [ranges](QDialog* dialog) {
        auto* from = dialog->findChild<QHBoxLayout*>(QStringLiteral("m_fromNumberlayout"));
        auto* to = dialog->findChild<QHBoxLayout*>(QStringLiteral("m_toNumberlayout"));
        // An ASSERT cannot be used in a function that returns a value, so the loop condition
        // repeats the null checks.
        EXPECT_TRUE(from != nullptr && to != nullptr);
        // Levels without a range keep the values they started with. There must not be more ranges
        // than the dialog has levels, since the items are used without a check.
        for (size_t level = 0; level < ranges.size() && from != nullptr && to != nullptr; ++level) {
            auto* fromBox = qobject_cast<QSpinBox*>(from->itemAt(int(level))->widget());
            auto* toBox = qobject_cast<QSpinBox*>(to->itemAt(int(level))->widget());
            // TO is set before FROM. For 2-5 on a dialog starting at 0, TO is already 5 when FROM
            // becomes 2, so FROM does not pass TO on the way.
            toBox->setValue(ranges[level].second);
            fromBox->setValue(ranges[level].first);
        }
        return int(QDialog::Accepted);
    };
}

std::function<int(QDialog*)> cancelDialog()
{
    return [](QDialog*) { return int(QDialog::Rejected); };
}

void ExplorerFixture::SetUp()
{
    m_mixing = std::make_unique<TestRoot>(kMixingDefinition, "Mixing");
    m_processing = std::make_unique<TestRoot>(kProcessingDefinition, "Processing");
    m_mixingCollection = std::make_unique<UI::ExplorerModelDataCollection>(m_mixing->core());
    m_processingCollection = std::make_unique<UI::ExplorerModelDataCollection>(m_processing->core());
    m_drain = std::make_unique<QTimer>();
    // The lambda uses both roots through the fixture, so it must not fire once either is gone. The
    // connection ends with the timer itself.
    QObject::connect(m_drain.get(), &QTimer::timeout, [this] {
        m_mixing->core()->processChanges();
        m_processing->core()->processChanges();
    });
    m_drain->start(30);
}

void ExplorerFixture::TearDown()
{
    // The timer stops first so that no tick reaches a dead core, and the collections go before the
    // roots whose cores they were given.
    m_drain.reset();
    m_mixingCollection.reset();
    m_processingCollection.reset();
    m_processing.reset();
    m_mixing.reset();
    // The display mode is program-wide: every test starts in decimal.
    UI::MonitoringParameterListItem(nullptr, nullptr, nullptr).setHexDisplay(false);
}

} // namespace ExplorerTest
