#pragma once

#include "MMSExplorer/ExplorerModelDataCollection.h"
#include "MMSExplorer/ExplorerPrompts.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "lib/devctrl/TestFields.h"
#include "ModelFramework/ModelCore.h"
#include "mms/Field.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>
#include <QTimer>

#include <deque>
#include <ostream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

// The explorer tests run over small roots named as the shipped ones, each a field with the GUI's
// facade and core, drained by a 30 ms timer as the GUI system does, on the offscreen platform.
namespace ExplorerTest {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// "Mixing": InputChannel[4] { Fader { Level int16 -32768..1000, On bit }, ToMix[16] { Level int16 },
// Name string }, Setting { Trim int8, Pan uint8 0..255, Gain uint16 0..60000, Source uint32,
// Delay int32 -1000..1000, Ratio float 0..10 }.
extern const char* const kMixingDefinition;
// "Processing": InputChannel[2] { Fader { Level int16 -100..100 } }.
extern const char* const kProcessingDefinition;

void ensureApplication();
bool spinUntil(const std::function<bool()>& condition, int maxMs = 30000);
void spin(int ms);

// One running root seen by the GUI (subscriber 0x80000000) and by another subscriber that counts
// what reaches the model.
class TestRoot {
public:
    TestRoot(const char* definition, const char* name);
    ~TestRoot();

    ModelFramework::ModelCore* core() const { return m_core.get(); }
    // Writes as another thread does, flagging the GUI's subscription.
    int32_t writeElsewhere(const std::string& path, const std::vector<uint32_t>& indexes, const KVariant& value);
    KVariant read(const std::string& path, const std::vector<uint32_t>& indexes);
    // The changes that reached the model since the last call, as "depth:ids/indexes".
    std::vector<std::string> takeChanges();

private:
    std::string m_name;
    DevctrlTest::WakeRecorder m_wakes;
    DeviceControl::MMSMutex m_lock;
    std::unique_ptr<MMS::Field> m_field;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_guiFacade;
    std::unique_ptr<DeviceControl::ReadwriteFacade> m_otherFacade;
    std::unique_ptr<ModelFramework::ModelCore> m_core;
};

// Answers the explorer's questions from queues; an unexpected question fails the test.
class ScriptedPrompts : public UI::IExplorerPrompts {
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    QString openFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override;
    QString saveFileName(QWidget*, const QString& caption, const QString& folder, const QString& filter) override;
    bool textInput(QWidget*, const QString& title, const QString& label, QString* text) override;
    void information(QWidget*, const QString& title, const QString& text) override;
    int runDialog(QDialog* dialog) override;
    Qt::DropAction runDrag(QDrag* drag, Qt::DropAction action) override;

    std::deque<QString> fileNames;
    // An empty optional answer cancels.
    std::deque<std::pair<bool, QString>> textAnswers;
    std::deque<std::function<int(QDialog*)>> dialogs;
    QStringList asked;
    QStringList informations;
    int drags = 0;
};

// Sets the FROM and TO boxes of the range dialog and accepts it.
std::function<int(QDialog*)> chooseRanges(const std::vector<std::pair<int, int>>& ranges);
std::function<int(QDialog*)> cancelDialog();

// Mixing and Processing with their explorer collections, drained every 30 ms.
class ExplorerFixture : public testing::Test {
protected:
    static void SetUpTestSuite() { ensureApplication(); }
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<TestRoot> m_mixing;
    std::unique_ptr<TestRoot> m_processing;
    std::unique_ptr<UI::ExplorerModelDataCollection> m_mixingCollection;
    std::unique_ptr<UI::ExplorerModelDataCollection> m_processingCollection;
    std::unique_ptr<QTimer> m_drain;
    ScriptedPrompts m_prompts;
};

} // namespace ExplorerTest
