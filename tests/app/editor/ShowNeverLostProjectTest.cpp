// A show on disk is never lost to what a load or a restart names: another editor's save of the
// window's file is not replaced unasked, a project that loads without some items is not the
// file's show any more, a show of the other model asks first, and after a restart the window
// names the file only while that file is as it was.
#include "DialogScript.h"
#include "MessageBoxAnswers.h"
#include "RunningEditor.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "editor/ProjectFileStamp.h"
#include "editor/ZephraClientGUI.h"
#include "editor/ZephraClientWindow.h"
#include "editor/ZephraEditorSetting.h"
#include "klib/KVariant.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

using namespace ZEPHRA;
using EditorTest::DialogScript;
using EditorTest::fileBytes;
using EditorTest::MessageBoxAnswers;
using EditorTest::spinUntil;
using EditorTest::withRunningEditor;
using ZEPHRA::EditorDialogs::SaveFirstAnswer;

namespace {

const char* const kFader = "/Mixing/InputChannel:2/Fader:0/Level:0";

QString titleOf(const char* file)
{
    return QStringLiteral("%1 - TZ8 - TZ8 Editor").arg(QString::fromLatin1(file));
}

bool saveAs(ZephraClientWindow& window, const QString& path, const char* title)
{
    DialogScript::savePaths.push_back(path);
    return EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As"))
        && spinUntil([&] { return window.windowTitle() == titleOf(title); });
}

// The file written as another editor's save writes it: a new file id, the same show, put in
// place by a rename.
bool saveFromAnotherEditor(const QString& path)
{
    QByteArray bytes = fileBytes(path);
    const int idOffset = 56;
    if (bytes.size() < idOffset + 16)
        return false;
    for (int i = idOffset; i < idOffset + 16; ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
    const QString temporary = path + ".other";
    QFile file(temporary);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return QFile::remove(path) && QFile::rename(temporary, path);
}

// The window's file is written by the next start's record: each test leaves none behind.
struct ForgetsTheRecordedFile {
    ~ForgetsTheRecordedFile() { ZephraEditorSetting::getInstance().recordCurrentFile(QString(), QString()); }
};

TEST(ShowNeverLostProjectTest, ASaveOverAFileAnotherEditorWroteAsksFirst)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString shared = QDir(folder.path()).filePath("shared.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, shared, "shared"));
        MessageBoxAnswers boxes;

        ASSERT_TRUE(saveFromAnotherEditor(shared));
        const QByteArray theirs = fileBytes(shared);
        boxes.buttons = { "Cancel" };
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains("\"shared.tz8f\" has changed on disk since it was opened")) << boxes.texts[0].toStdString();
        QTest::qWait(300);
        EXPECT_EQ(fileBytes(shared), theirs) << "cancelled: nothing written";

        boxes.buttons = { "Overwrite" };
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_EQ(boxes.texts.size(), 2);
        const auto savedHere = [&] {
            return ZephraEditorSetting::getInstance().currentFileStamp == ProjectFileStamp::of(shared).toText();
        };
        ASSERT_TRUE(spinUntil([&] { return fileBytes(shared) != theirs && savedHere(); }));
        EXPECT_EQ(window.windowTitle(), titleOf("shared"));

        // Unchanged since this editor wrote it: saved at once.
        const QByteArray mine = fileBytes(shared);
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_TRUE(spinUntil([&] { return fileBytes(shared) != mine && savedHere(); }));
        EXPECT_EQ(boxes.texts.size(), 2);

        // Loaded, then written by the other editor: Save As keeps both.
        gui.setParameterValue(kFader, KVariant(int32_t(-700)));
        ASSERT_EQ(window.loadProject(shared), 0);
        ASSERT_TRUE(spinUntil([&] { return gui.getParameterValue(kFader) == KVariant(int32_t(-1500)); }));
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == titleOf("shared") && savedHere(); }));
        ASSERT_TRUE(saveFromAnotherEditor(shared));
        const QByteArray again = fileBytes(shared);
        const QString mineToo = QDir(folder.path()).filePath("mine.tz8f");
        DialogScript::savePaths.push_back(mineToo);
        boxes.buttons = { "Save As..." };
        ASSERT_TRUE(EditorTest::pressSave(window));
        ASSERT_EQ(boxes.texts.size(), 3);
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == titleOf("mine"); }));
        EXPECT_EQ(fileBytes(shared), again);
        EXPECT_TRUE(QFileInfo(mineToo).isFile());
    });
}

// Where a scene is damaged: its file in the bank before the save (the project's block is then
// whole, holding the damaged file), or the project's compressed data after it; whether its own
// record still reads, which alone gives its title; and what the bank holds at that number when
// the project is loaded, which never lends its title.
struct SceneDamage {
    const char* name;
    bool inTheFile;
    std::function<bool(QByteArray&)> damage;
    bool recordReads;
    std::function<bool(ZephraSceneList&)> bankAfterSave = nullptr;
};

QString sceneBankA()
{
    return QString::fromStdString(ZephraProductInfo::getInstance().getDataFolder(4, 0)) + "/BankA";
}

void PrintTo(const SceneDamage& damage, std::ostream* out)
{
    *out << damage.name;
}

class DamagedSceneTest : public ::testing::TestWithParam<SceneDamage> { };

// A scene that cannot be read whole is named in the load's box, never put into the bank, and the
// window is "Untitled"; the rest of the show loads.
TEST_P(DamagedSceneTest, AProjectWithADamagedSceneNamesItAndLeavesTheWindowUntitled)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        QTemporaryDir folder;
        const QString show = QDir(folder.path()).filePath("show.tz8f");
        ZephraSceneList* bank = ZephraSceneListFacade().getSceneList(0);
        ASSERT_NE(bank, nullptr);
        const QStringList before = QDir(sceneBankA()).entryList(QDir::Files);
        ASSERT_EQ(bank->store("A05", "Intro", "", "", 0, 0), 0);
        QStringList stored = QDir(sceneBankA()).entryList(QDir::Files);
        for (const QString& name : before)
            stored.removeAll(name);
        ASSERT_EQ(stored.size(), 1);
        const QString sceneFile = QDir(sceneBankA()).filePath(stored[0]);
        if (GetParam().inTheFile) {
            QByteArray bytes = fileBytes(sceneFile);
            ASSERT_TRUE(GetParam().damage(bytes));
            QFile file(sceneFile);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        }
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, show, "show"));
        if (GetParam().bankAfterSave)
            ASSERT_TRUE(GetParam().bankAfterSave(*bank));
        if (!GetParam().inTheFile) {
            QByteArray bytes = fileBytes(show);
            ASSERT_TRUE(GetParam().damage(bytes));
            QFile file(show);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
        }

        gui.setParameterValue(kFader, KVariant(int32_t(-2500)));
        MessageBoxAnswers boxes;
        boxes.buttons = { "OK" };
        DialogScript::answers.push_back(SaveFirstAnswer::DontSave);
        DialogScript::openPaths.push_back(show);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Load")));
        ASSERT_TRUE(spinUntil([&] { return boxes.texts.size() == 1; }));
        EXPECT_TRUE(boxes.texts[0].contains(GetParam().recordReads ? "Scene A05 \"Intro\"" : "Scene A05\n"))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains("The rest of the show was loaded"));
        EXPECT_EQ(gui.getParameterValue(kFader), KVariant(int32_t(-1500))) << "the rest of the show";
        EXPECT_EQ(window.windowTitle(), titleOf("Untitled"));
        EXPECT_FALSE(QFileInfo::exists(sceneFile)) << "never installed";
        // Save asks for a name: the project keeps its scene.
        const int dialogs = DialogScript::fileDialogs.size();
        ASSERT_TRUE(EditorTest::pressSave(window));
        EXPECT_EQ(DialogScript::fileDialogs.size(), dialogs + 1);
    });
}

// Flips bytes in the middle of the compressed data of the first "#FILE" block of the scenes of
// bank A.
bool damageCompressedScene(QByteArray& bytes)
{
    const QByteArray location("Scene:A");
    for (int at = bytes.indexOf("#FILE"); at >= 0; at = bytes.indexOf("#FILE", at + 1)) {
        if (bytes.mid(at + 12, location.size()) != location)
            continue;
        const auto word = [&](int offset) {
            return (static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset])) << 24)
                | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 1])) << 16)
                | (static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 2])) << 8)
                | static_cast<uint32_t>(static_cast<uint8_t>(bytes[offset + 3]));
        };
        const uint32_t lengthA = word(at + 24);
        const uint32_t lengthB = word(at + 28);
        const int middle = at + 36 + static_cast<int>((lengthA + 3) / 4 * 4 + lengthB / 2);
        if (lengthB < 32 || middle + 8 > bytes.size())
            return false;
        for (int i = middle; i < middle + 8; ++i)
            bytes[i] = static_cast<char>(~bytes[i]);
        return true;
    }
    return false;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedSceneTest,
    ::testing::Values(SceneDamage { "HeaderMagic", true,
                          [](QByteArray& bytes) {
                              for (int i = 0; i < 4 && i < bytes.size(); ++i)
                                  bytes[i] = static_cast<char>(bytes[i] ^ 0x20);
                              return bytes.size() > 4;
                          },
                          false },
        // Five bytes of the lengths in the header of the first field's block.
        SceneDamage { "FieldTable", true,
            [](QByteArray& bytes) {
                const int at = bytes.indexOf("#MMS FIELD");
                if (at < 0 || at + 29 > bytes.size())
                    return false;
                for (int i = at + 24; i < at + 29; ++i)
                    bytes[i] = static_cast<char>(~bytes[i]);
                return true;
            },
            false },
        SceneDamage { "Truncated", true,
            [](QByteArray& bytes) {
                const bool longer = bytes.size() > 20000;
                bytes.truncate(20000);
                return longer;
            },
            true },
        SceneDamage { "CompressedData", false, &damageCompressedScene, true },
        SceneDamage { "CompressedDataTheBankRetitled", false, &damageCompressedScene, true,
            [](ZephraSceneList& bank) {
                const MMSFUNC::ListItemHandle scene = bank.getHandleByKey("A05");
                const std::string file = bank.getFileName(scene);
                return bank.setInfoText(scene, "Info/Title", nullptr, 0, "Retitled", 0) == 0
                    && bank.getFileName(bank.getHandleByKey("A05")) == file;
            } },
        SceneDamage { "CompressedDataTheBankHoldsAnother", false, &damageCompressedScene, true,
            [](ZephraSceneList& bank) { return bank.store("A05", "Other", "", "", 0, 0) == 0; } }),
    [](const ::testing::TestParamInfo<SceneDamage>& info) { return std::string(info.param.name); });

// The editor models the TZ8; a show saved as a TZ8 STANDARD show is asked about, its own not.
TEST(ShowNeverLostProjectTest, AShowOfTheOtherModelAsksBeforeItLoads)
{
    ForgetsTheRecordedFile forget;
    withRunningEditor([](ZephraClientGUI& gui) {
        ZephraClientWindow& window = *gui.mainWindow();
        ZephraProductInfo& product = ZephraProductInfo::getInstance();
        QTemporaryDir folder;
        const QString standard = QDir(folder.path()).filePath("standard.tz8f");
        const QString own = QDir(folder.path()).filePath("own.tz8f");
        gui.setParameterValue(kFader, KVariant(int32_t(-1500)));
        ASSERT_TRUE(saveAs(window, own, "own"));
        ASSERT_EQ(product.setMixerType(5), 0);
        DialogScript::savePaths.push_back(standard);
        ASSERT_TRUE(EditorTest::chooseFromFileMenu(window, QStringLiteral("Save As")));
        const bool saved = spinUntil([&] { return window.windowTitle() == "standard - TZ8S - TZ8 Editor"; });
        ASSERT_EQ(product.setMixerType(6), 0);
        ASSERT_TRUE(saved);

        MessageBoxAnswers boxes;
        gui.setParameterValue(kFader, KVariant(int32_t(-2500)));
        boxes.buttons = { "Cancel" };
        EXPECT_NE(window.loadProject(standard), 0);
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].startsWith(
            "\"standard.tz8f\" was made for the TZ8 STANDARD; this editor edits the TZ8."))
            << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[0].contains("A later save writes the show as a TZ8 show."));
        QTest::qWait(300);
        EXPECT_EQ(gui.getParameterValue(kFader), KVariant(int32_t(-2500))) << "not loaded";

        boxes.buttons = { "Load" };
        EXPECT_EQ(window.loadProject(standard), 0);
        ASSERT_EQ(boxes.texts.size(), 2);
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == titleOf("standard"); }));
        EXPECT_EQ(gui.getParameterValue(kFader), KVariant(int32_t(-1500)));

        gui.setParameterValue(kFader, KVariant(int32_t(-2500)));
        EXPECT_EQ(window.loadProject(own), 0);
        ASSERT_TRUE(spinUntil([&] { return window.windowTitle() == titleOf("own"); }));
        EXPECT_EQ(boxes.texts.size(), 2) << "the editor's own model loads unasked";
    });
}

// Each start brings the show back from the memory images: the window names the file the last
// run loaded or saved while that file is as it was then, and Save writes it at once.
class ShowNeverLostRestartTest : public ::testing::TestWithParam<bool> { };

TEST_P(ShowNeverLostRestartTest, ARestartNamesTheFileOnlyWhileItIsUnchanged)
{
    ForgetsTheRecordedFile forget;
    const bool changedSince = GetParam();
    QTemporaryDir folder;
    const QString show = QDir(folder.path()).filePath("show.tz8f");
    const auto lastRun = [&] {
        QFile file(show);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write(QByteArray(200, 'x')) == 200);
        file.close();
        ZephraEditorSetting::getInstance().recordCurrentFile(show, ProjectFileStamp::of(show).toText());
        if (changedSince)
            ASSERT_TRUE(file.open(QIODevice::Append) && file.write("y") == 1);
    };
    withRunningEditor(
        [&](ZephraClientGUI& gui) {
            ZephraClientWindow& window = *gui.mainWindow();
            ZephraEditorSetting& settings = ZephraEditorSetting::getInstance();
            if (changedSince) {
                EXPECT_EQ(window.windowTitle(), titleOf("Untitled"));
                EXPECT_TRUE(settings.currentFile.isEmpty());
                return;
            }
            EXPECT_EQ(window.windowTitle(), titleOf("show"));
            const QByteArray before = fileBytes(show);
            ASSERT_TRUE(EditorTest::pressSave(window));
            ASSERT_TRUE(spinUntil([&] { return fileBytes(show) != before; }));
            EXPECT_TRUE(DialogScript::fileDialogs.isEmpty());
            ASSERT_TRUE(spinUntil([&] { return settings.currentFileStamp == ProjectFileStamp::of(show).toText(); }));
            EXPECT_EQ(settings.currentFile, QFileInfo(show).absoluteFilePath());
        },
        lastRun);
}

INSTANTIATE_TEST_SUITE_P(Files, ShowNeverLostRestartTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "ChangedSince" : "Unchanged"; });

} // namespace
