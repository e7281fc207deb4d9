/*
 * Checks the scene keys: stepping the selection, recalling, storing, and the direct keys that do
 * both. The fixture keeps two real scene banks in a temporary folder, while a recording thread
 * named "DeviceControl" collects the recall commands and the test GUI collects requests to open or
 * notify pages. A test sets the selected and last scene, works a key, and reads the outcome from
 * parameters, warnings, page requests or recorded messages. The threads, settings and scene lists
 * must be up before a key is used, so SetUp builds them in that order.
 */
#include "KeyClassesFixture.h"

#include "MMSFunc/config/mmsf_ConsoleStorageBinding.h"
#include "MMSFunc/mmsf_ISceneList.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/ZephraSceneFacade.h"
#include "lib/ZephraCoreServices/support/ConsoleThreads.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <regex>

namespace KeyClassesTest {
namespace {

    using Warnings = std::vector<std::string>;

    // Two different positions: the selected scene is where the user points, the last scene is the
    // one recalled most recently. Which of them a key starts from is a main point of these tests.
    const std::string kSelectedScene = "/ConsoleSetup/Scene:0/SelectedScene:0";
    const std::string kLastScene = "/Setup/Scene:0/LastScene:0";
    const std::string kRecallConfirmation = "/ConsoleSetup/Preference:0/Confirmation:0/Recall:0";
    const std::string kStoreConfirmation = "/ConsoleSetup/Preference:0/Confirmation:0/Store:0";

    // Both scene banks in a scratch folder, stored by the editor at once; recalls go as commands to a
    // recording "DeviceControl".
    class SceneKeysTest : public KeyClassesFixture {
    protected:
        void SetUp() override
        {
            KeyClassesFixture::SetUp();
            // The binding runs once per process, however many tests use the fixture, because a
            // local static is initialised only on the first pass.
            static const bool bound = [] {
                MMSFUNC::bindConsoleStorage();
                return true;
            }();
            (void)bound;
            ASSERT_TRUE(m_root.isValid());
            ASSERT_EQ(m_sync.start("Sync"), 0);
            ASSERT_EQ(m_deviceControl.start("DeviceControl"), 0);
            m_sync.setEditorState(0);
            m_settings = std::make_unique<ConsoleGUITest::SettingsScope>(
                "[ProductInfo]\nApplicationType = editor\n[Setting]\nSystemDataPath = " TZ8_DESCRIPTOR_DIR "/..\n");
            const QByteArray scenes = m_root.filePath(QStringLiteral("SceneList")).toUtf8();
            ASSERT_EQ(ZEPHRA::ZephraSceneListFacade::initializeLists(scenes.constData(), nullptr), 0);
            // Both confirmations start switched off, so that recall and store act directly unless
            // a test turns them on.
            write(kRecallConfirmation, KVariant(uint32_t(0)));
            write(kStoreConfirmation, KVariant(uint32_t(0)));
            ASSERT_EQ(m_gui.open("View_Overview"), 0);
            // Lets the opening of the first page finish and then drops its request, so that tests
            // count only what their keys caused.
            ConsoleGUITest::TestConsoleGUI::spin(10);
            m_gui.requests.clear();
        }
        void TearDown() override
        {
            // The lists are closed while the settings and the temporary folder still exist; both
            // go away later.
            ZEPHRA::ZephraSceneListFacade::finalizeLists();
            m_settings.reset();
            KeyClassesFixture::TearDown();
        }

        // Scene names carry their bank in the first letter. The helpers below map 'A' to bank 0
        // and any other letter to bank 1, so they must be given well-formed names.
        static MMSFUNC::ISceneList* bank(int32_t number)
        {
            return ZEPHRA::ZephraSceneListFacade().getSceneList(number);
        }
        void store(const char* name, const char* title = "Title")
        {
            ASSERT_EQ(bank(name[0] == 'A' ? 0 : 1)->store(name, title, "Comment", "Owner", 0, 0), 0) << name;
        }
        // Sets the protect flag inside an open and close pair on the item. The scene has to be
        // stored already, since it is looked up by name.
        void protect(const char* name)
        {
            MMSFUNC::ISceneList* list = bank(name[0] == 'A' ? 0 : 1);
            const MMSFUNC::ListItemHandle handle = list->getHandleByKey(name);
            ASSERT_EQ(list->openItem(handle), 0);
            ASSERT_EQ(list->setInfo(handle, "Info/Protect", nullptr, 0, KVariant(int32_t(1)), 0), 0);
            ASSERT_EQ(list->closeItem(handle), 0);
        }
        // Gives an empty string when the value holds no text, so the result can be compared
        // without a null check.
        std::string infoText(const char* name, const char* path)
        {
            MMSFUNC::ISceneList* list = bank(name[0] == 'A' ? 0 : 1);
            KVariant value;
            list->getInfo(list->getHandleByKey(name), path, nullptr, 0, value, 0);
            return value.getString() != nullptr ? value.getString() : "";
        }
        void click(ZEPHRA::ZephraUDKey& key)
        {
            key.onPress();
            key.onRelease();
            drain();
        }
        // Returns only the warnings added since the last call and moves the mark forward. Calling
        // it and ignoring the result is the way to discard earlier warnings.
        Warnings newWarnings()
        {
            const Warnings all = warningTexts();
            const Warnings fresh(all.begin() + static_cast<std::ptrdiff_t>(m_seen), all.end());
            m_seen = all.size();
            return fresh;
        }

        QTemporaryDir m_root;
        // The file names of the scenes asked to be recalled.
        std::vector<std::string> recalled(size_t atLeast)
        {
            std::vector<std::string> names;
            for (const auto& message : m_deviceControl.messages(atLeast)) {
                if (message.count("FileName") != 0)
                    names.push_back(message.at("FileName"));
            }
            return names;
        }
        // Recall commands name the stored file, not the scene, so expected values are translated
        // through the bank's handle.
        std::string fileName(const char* scene) { return bank(scene[0] == 'A' ? 0 : 1)->getHandleByKey(scene).name(); }

        ConsoleThreadsTest::RecordingThread m_sync;
        ConsoleThreadsTest::RecordingThread m_deviceControl;
        std::unique_ptr<ConsoleGUITest::SettingsScope> m_settings;
        size_t m_seen = 0;
    };

    TEST_F(SceneKeysTest, IncAndDecStepInsideTheBankAndRecallNothing)
    {
        // Steps wrap inside the bank: A99 goes to A00 and B00 to B99. If the selected name is not
        // usable, the last scene is the start, so C07 with B41 gives B42. If neither is usable,
        // the step starts at A00, which gives A01 upwards and A99 downwards.
        const struct {
            const char* parameter1;
            const char* selected;
            const char* last;
            const char* expected;
        } cases[] = {
            { "INC", "A99", "B10", "A00" },
            { "DEC", "B00", "A10", "B99" },
            { "INC", "A41", "", "A42" },
            { "DEC", "B41", "", "B40" },
            { "INC", "C07", "B41", "B42" }, // from the last recalled scene
            { "INC", "", "", "A01" },
            { "DEC", "A5", "C05", "A99" },
        };
        for (const auto& c : cases) {
            writeText(kSelectedScene, c.selected);
            writeText(kLastScene, c.last);
            const auto key = makeKey("SCENE", c.parameter1, "", 2);
            ASSERT_NE(key, nullptr);
            key->onPress();
            EXPECT_EQ(led(2), 9) << "held";
            key->onRelease();
            EXPECT_EQ(led(2), 0);
            EXPECT_EQ(text(kSelectedScene), c.expected) << c.parameter1 << " " << c.selected;
            // An unchanged last scene shows that stepping moved the pointer without recalling
            // anything.
            EXPECT_EQ(text(kLastScene), c.last);
        }
        EXPECT_EQ(newWarnings(), Warnings {});
    }

    TEST_F(SceneKeysTest, StepRecallFindsTheNextStoredSceneFromTheLastOne)
    {
        store("A13");
        store("A07");
        // A10 is not stored itself; it only marks where the search begins. Going up skips the
        // empty numbers to A13, and going down from there finds A07.
        writeText(kLastScene, "A10");
        const auto inc = makeKey("SCENE", "INC RECALL", "", 0);
        const auto dec = makeKey("SCENE", "DEC RECALL", "", 1);
        ASSERT_NE(inc, nullptr);
        ASSERT_NE(dec, nullptr);
        click(*inc);
        EXPECT_EQ(text(kSelectedScene), "A13");
        EXPECT_EQ(newWarnings(), Warnings {});
        click(*dec);
        EXPECT_EQ(text(kSelectedScene), "A07");
        EXPECT_EQ(recalled(2), (std::vector<std::string> { fileName("A13"), fileName("A07") }));

        // Nothing is stored after A99, and the search does not wrap round to A07. The key gives
        // one warning and leaves the selection on A00.
        writeText(kSelectedScene, "A00");
        writeText(kLastScene, "A99");
        click(*inc);
        EXPECT_EQ(text(kSelectedScene), "A00");
        EXPECT_EQ(newWarnings().size(), 1u);
        EXPECT_EQ(warnings().back(), "WMID_CANNOT_RECALL");
    }

    TEST_F(SceneKeysTest, RecallReportsAnEmptySceneOrAsksForConfirmation)
    {
        store("B05");
        const auto key = makeKey("SCENE", "RECALL", "", 3);
        ASSERT_NE(key, nullptr);
        // Same number as the stored scene but in the other bank, so a lookup that ignored the bank
        // letter would wrongly find it.
        writeText(kSelectedScene, "A05");
        click(*key);
        const Warnings shown = newWarnings();
        ASSERT_EQ(shown.size(), 1u);
        // The warning text is its id, a tab and then the details, so the id is cut at the tab and
        // the scene name is looked for in the rest.
        EXPECT_EQ(shown[0].substr(0, shown[0].find('\t')), "WMID_EMPTY_SCENE");
        EXPECT_NE(shown[0].find("A05"), std::string::npos) << shown[0];

        writeText(kSelectedScene, "B05");
        write(kRecallConfirmation, KVariant(uint32_t(1)));
        click(*key);
        const auto opened = requests("open");
        // With confirmation on, the key only opens the page and hands over what it needs: mode,
        // scene name, bank and a valid handle.
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].view, "View_ConfirmScene");
        EXPECT_EQ(opened[0].properties.value("_Mode"), "recall");
        EXPECT_EQ(opened[0].properties.value("_Number"), "B05");
        EXPECT_EQ(opened[0].properties.value("_Bank").toInt(), 1);
        EXPECT_TRUE(opened[0].properties.value("_Handle").value<MMSFUNC::ListItemHandle>().isValid());

        write(kRecallConfirmation, KVariant(uint32_t(0)));
        writeText(kLastScene, "");
        click(*key);
        EXPECT_EQ(requests("open").size(), 1u) << "no confirmation asked";
        EXPECT_EQ(newWarnings(), Warnings {});
        EXPECT_EQ(text(kSelectedScene), "B05");
        // One recall command is found although the key was clicked twice on B05: the click that
        // asked for confirmation sent none.
        EXPECT_EQ(recalled(1), std::vector<std::string> { fileName("B05") });
    }

    // The scene belongs to the key, so the selected scene plays no part in the choice. The recall
    // waits for the release, because only then is it known that the press was not a hold.
    TEST_F(SceneKeysTest, DirectKeyRecallsOnAShortPressAndStoresOnAHold)
    {
        const auto key = makeKey("SCENE", "D RECALL STORE", "B05", 4);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(led(4), 0);
        key->onPress();
        key->onRelease();
        // The scene is still empty at this point, so a short press can only warn.
        EXPECT_EQ(newWarnings().size(), 1u);
        EXPECT_EQ(warnings().back(), "WMID_EMPTY_SCENE");

        writeText(kSelectedScene, "A00");
        key->onPress();
        key->onHold();
        key->onRelease();
        EXPECT_EQ(warnings().back(), "WMID_STORED_SCENE");
        // A scene stored by holding gets a title made from the date: eight digits with year, month
        // and day, starting with 20.
        EXPECT_TRUE(std::regex_match(infoText("B05", "Info/Title"), std::regex("20[0-9]{2}[01][0-9][0-3][0-9]")))
            << infoText("B05", "Info/Title");
        EXPECT_EQ(text(kSelectedScene), "B05");
        EXPECT_EQ(requests("open").size(), 0u) << "the release after the hold recalls nothing";
        // The light is read only after the scene callbacks have run, as those tell the key that
        // its scene now exists.
        ZEPHRA::ZephraSceneFacade::instance().notifyCallbacks();
        EXPECT_EQ(led(4), 1) << "lit once its scene exists";

        writeText(kSelectedScene, "A00");
        write(kRecallConfirmation, KVariant(uint32_t(1)));
        click(*key);
        ASSERT_EQ(requests("open").size(), 1u);
        EXPECT_EQ(requests("open")[0].properties.value("_Mode"), "recall");
        EXPECT_EQ(requests("open")[0].properties.value("_Number"), "B05");

        write(kStoreConfirmation, KVariant(uint32_t(1)));
        key->onPress();
        key->onHold();
        key->onRelease();
        // The count rises from one to two: the hold opens the store page, and the release after it
        // adds no recall page.
        ASSERT_EQ(requests("open").size(), 2u);
        EXPECT_EQ(requests("open")[1].properties.value("_Mode"), "store");
        EXPECT_EQ(requests("open")[1].properties.value("_Title").toString().size(), 8);

        protect("B05");
        write(kStoreConfirmation, KVariant(uint32_t(0)));
        // Throws away the warnings so far, so that exactly one is left to check after the hold.
        newWarnings();
        key->onPress();
        key->onHold();
        const Warnings shown = newWarnings();
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].substr(0, shown[0].find('\t')), "WMID_READONLY_SCENE");
    }

    TEST_F(SceneKeysTest, DirectKeysNeedASceneNameOfTheirOwn)
    {
        // Each name breaks the form in its own way: empty, a bank that does not exist, one digit
        // in place of two, and a lower-case bank letter. A key is still built, but neither recall
        // nor store works and it stays dark.
        const char* const names[] = { "", "C05", "A5", "b05" };
        for (const char* name : names) {
            const auto key = makeKey("SCENE", "D RECALL STORE", name, 5);
            ASSERT_NE(key, nullptr);
            key->onPress();
            key->onRelease();
            EXPECT_EQ(warnings().back(), "WMID_CANNOT_RECALL") << name;
            key->onPress();
            key->onHold();
            EXPECT_EQ(warnings().back(), "WMID_CANNOT_STORE") << name;
            EXPECT_EQ(led(5), 0);
        }
    }

    TEST_F(SceneKeysTest, StoreOpensTheTitlePageOrConfirmsTheOneOpen)
    {
        store("A03", "Last title");
        // Last and selected scene differ on purpose. The page takes title and comment from the
        // last scene A03, but number and bank from the selected B12.
        writeText(kLastScene, "A03");
        writeText(kSelectedScene, "B12");
        const auto key = makeKey("SCENE", "STORE", "", 0);
        ASSERT_NE(key, nullptr);
        click(*key);
        auto opened = requests("open");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].view, "View_KeyboardScene");
        EXPECT_EQ(opened[0].properties.value("_Number"), "B12");
        EXPECT_EQ(opened[0].properties.value("_Bank").toInt(), 1);
        EXPECT_EQ(opened[0].properties.value("_Title"), "Last title");
        EXPECT_EQ(opened[0].properties.value("_Comment"), "Comment");
        EXPECT_EQ(opened[0].properties.value("_Mode"), true);
        EXPECT_EQ(opened[0].properties.value("_Reason"), "UDKScene");

        // The title page open in store mode: the second press confirms it.
        ConsoleGUITest::TestConsoleGUI::spin(10);
        ASSERT_EQ(m_gui.shown("LayerIncoming"), "View_KeyboardScene");
        // The test sets the store mode on the open page by hand; the key reads it to tell whether
        // this page is waiting to be confirmed.
        m_gui.extraHolder("View_KeyboardScene").viewInfo().property(QStringLiteral("_StoreMode")) = true;
        m_gui.requests.clear();
        click(*key);
        // The key sends the page an OK command in place of opening a second one.
        ASSERT_EQ(requests("notify").size(), 1u);
        EXPECT_EQ(requests("notify")[0].properties.value("_Command_OK"), "store");
        EXPECT_TRUE(requests("open").empty());

        // Nothing while a confirmation is on top.
        ASSERT_EQ(m_gui.open("View_ConfirmWarning"), 0);
        ConsoleGUITest::TestConsoleGUI::spin(10);
        m_gui.requests.clear();
        click(*key);
        EXPECT_TRUE(m_gui.requests.empty());

        protect("A03");
        // Both pages are closed, the confirmation on top first, since an open page would make the
        // key take one of the paths above and not reach the protection check.
        m_gui.closeView("LayerConfirmation", QString(), false);
        m_gui.closeView("LayerIncoming", QString(), false);
        writeText(kSelectedScene, "A03");
        newWarnings();
        click(*key);
        ASSERT_EQ(newWarnings().size(), 1u);
        EXPECT_EQ(warnings().back(), "WMID_READONLY_SCENE");
    }

    // Goes through the panel: the function is assigned to slot 0 and the panel switch is clicked,
    // so the way from assignment to key is covered too, not only the key class.
    TEST_F(SceneKeysTest, AnAssignedIncKeyStepsTheSelectedSceneFromThePanel)
    {
        writeText(kSelectedScene, "A07");
        assign(0, "SCENE", "INC");
        clickPanel(0);
        EXPECT_EQ(text(kSelectedScene), "A08");
    }

} // namespace
} // namespace KeyClassesTest
