/*
 * These tests drive the scene dialog through store, recall and delete, and check its effects on
 * real scene files, on the selected-scene setting and on the recorded warnings and closings.
 * Scenes go through the scene list facade, so a test that needs an existing scene stores one first
 * and passes its handle in the properties. A fake model supplies the stereo relation of an input
 * channel, whose change can abandon a pending store. Closings add up within a test unless they are
 * cleared.
 */
#include "StorageDialogFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/view_ConfirmScene.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"

#include <string>

using ZEPHRA::View_ConfirmScene;

namespace {

using DialogsTest::kRefused;

// A failed read and a null string both give an empty result, the same as a cleared selection. The
// text is copied into a std::string because value ends with this function.
std::string selectedScene()
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Scene/SelectedScene");
    KVariant value;
    if (address.getValue(value) != 0 || value.getString() == nullptr)
        return std::string();
    return value.getString();
}

// Returns void because the fatal assertion requires it; a failure leaves this helper, not the
// calling test.
void setSelectedScene(const char* text)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(
        &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "Scene/SelectedScene");
    ASSERT_EQ(address.setStringValue(text, 0), 0);
}

class ConfirmSceneTest : public DialogsTest::StorageDialogTest<View_ConfirmScene> {
protected:
    void SetUp() override
    {
        StorageDialogTest::SetUp();
        // The setting lives outside the fixture object, so a selection made by one test could
        // otherwise reach the next.
        setSelectedScene("");
    }
    // Stores a scene titled "Intro" under the given key and returns the handle the list then has
    // for it. This leaves a scene file behind, so tests that use it start with a count of one.
    static MMSFUNC::ListItemHandle stored(const char* name)
    {
        MMSFUNC::ISceneList& bank = *ZEPHRA::ZephraSceneListFacade().getSceneList(0);
        EXPECT_EQ(bank.store(name, "Intro", "Comment", "Owner", 0, 0), 0);
        return ZEPHRA::ZephraSceneListFacade().getSceneList(0)->getHandleByKey(name);
    }
    int sceneFiles() const { return files("*.tz8s"); }

    // The relation of input channel 3, one element of the observed relation node.
    static constexpr uint32_t kInputRelationNode = 7;
    // The initializer runs while the fixture is constructed, after the base with its model and
    // before SetUp, so the relation exists before any view opens. The reference lets tests change
    // the value in place.
    FakeModelData& m_inputRelation = addRelation();
    FakeModelData& addRelation()
    {
        // The node is registered first, and the parameter then ties channel 3 to it as element 3.
        // A test notifies with the same node and element numbers.
        m_model.addNode("/Mixing/InputChannel/Signal/Relation", kInputRelationNode);
        return m_model.addParameter("/Mixing/InputChannel:3/Signal:0/Relation:0", kInputRelationNode, 3);
    }
};

// A store needs a number and a delete needs a handle, and the mode is matched by case: "Store" is
// refused. The message names the scene by number for store and recall, but by title for delete.
TEST_F(ConfirmSceneTest, OpensOnlyForAKnownModeWithWhatItNeeds)
{
    const QVariant handle = QVariant::fromValue(stored("A03"));
    const struct {
        QVariantMap properties;
        bool opens;
        const char* message;
    } cases[] = {
        { parameters({ { "_Mode", "store" }, { "_Number", "B07" } }), true, "Store to Scene Memory #B07?" },
        { parameters({ { "_Mode", "recall" }, { "_Number", "A05" } }), true, "Recall Scene #A05?" },
        { parameters({ { "_Mode", "delete" }, { "_Title", "Intro" }, { "_Handle", handle } }), true, "Delete?\nIntro" },
        { parameters({ { "_Mode", "Store" }, { "_Number", "A01" } }), false, "" },
        { parameters({ { "_Mode", "store" }, { "_Number", "" } }), false, "" },
        { parameters({ { "_Mode", "delete" }, { "_Title", "Intro" } }), false, "" },
        { parameters({ { "_Number", "A01" } }), false, "" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.properties.value(QStringLiteral("_Mode")).toString().toStdString());
        if (!row.opens) {
            EXPECT_EQ(open(row.properties), kRefused);
            continue;
        }
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(m_view->buttonMode(), View_ConfirmScene::kCancelAndOk);
        EXPECT_TRUE(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"))->isVisible());
        EXPECT_EQ(m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"))->text(),
            QStringLiteral(":/Common/Confirmation/cfm_icon_warn"));
    }
    // A bank of another type is converted; one that does not convert means bank A.
    ASSERT_EQ(open(parameters({ { "_Mode", "store" }, { "_Number", "B07" }, { "_Bank", 1 } })), 0);
    EXPECT_EQ(m_view->bank(), 1);
    ASSERT_EQ(open(parameters({ { "_Mode", "store" }, { "_Number", "B07" }, { "_Bank", "x" } })), 0);
    EXPECT_EQ(m_view->bank(), 0);
}

// Checks the full result of a store: the scene with its title and comment, the new selection, and
// the closing of both the dialog and the page that asked for it.
TEST_F(ConfirmSceneTest, OkStoresOnceSelectsTheSceneAndClosesTheTitlePage)
{
    ASSERT_EQ(
        open(parameters({ { "_Mode", "store" }, { "_Number", "A12" }, { "_Title", "Verse" }, { "_Comment", "Loud" },
            { "_RequestCloseView", "View_KeyboardScene" }, { "_RequestCloseLayer", "LayerIncoming" } })),
        0);
    press("OKButton");
    // A second press must do nothing. The single warning, file and closing below would otherwise
    // be doubled or disturbed.
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_STORED_SCENE"), 1);
    EXPECT_EQ(selectedScene(), "A12");
    EXPECT_EQ(sceneFiles(), 1);
    KVariant title;
    KVariant comment;
    // Reads the texts back through the scene list, which shows that the properties reached the
    // stored scene.
    ASSERT_EQ(ZEPHRA::getSceneItemInfo(ZEPHRA::textVariant("A12"), title, comment), 0);
    EXPECT_STREQ(title.getString(), "Verse");
    EXPECT_STREQ(comment.getString(), "Loud");
    EXPECT_EQ(m_guiSystem.count("LayerIncoming", "View_KeyboardScene", true), 1u);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
}

TEST_F(ConfirmSceneTest, ARefusedStoreWarnsLeavesTheSelectionAndStillCloses)
{
    ASSERT_EQ(open(parameters({ { "_Mode", "store" }, { "_Number", "A12" } })), 0);
    // The lists are taken away only after the dialog has opened, so the failure falls on OK and
    // not on the opening.
    ZEPHRA::ZephraSceneListFacade::finalizeLists();
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_CANNOT_STORE"), 1);
    EXPECT_EQ(m_warnings.count("WMID_STORED_SCENE"), 0);
    // Still the empty text written by SetUp: the selection moves only after a successful store.
    EXPECT_EQ(selectedScene(), "");
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
}

// The requesting page is closed only after OK and only if both its view and its layer were given.
// Each half of the test leaves out one of these conditions.
TEST_F(ConfirmSceneTest, CancelAndAViewWithoutItsLayerLeaveTheTitlePageOpen)
{
    const QVariantMap withLayer = parameters({ { "_Mode", "store" }, { "_Number", "A12" },
        { "_RequestCloseView", "View_KeyboardScene" }, { "_RequestCloseLayer", "LayerIncoming" } });
    ASSERT_EQ(open(withLayer), 0);
    press("CancelButton");
    EXPECT_EQ(sceneFiles(), 0);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);

    ASSERT_EQ(
        open(parameters({ { "_Mode", "store" }, { "_Number", "A12" }, { "_RequestCloseView", "View_KeyboardScene" } })),
        0);
    press("OKButton");
    // Nothing was cleared since the cancel, so this zero covers both halves, and the two closings
    // below are one for Cancel and one for OK.
    EXPECT_EQ(m_guiSystem.count("LayerIncoming", "View_KeyboardScene", true), 0u);
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 2u);
}

// Changes the relation of channel 3 while each kind of dialog is open. Only the store closes;
// recall and delete stay open.
TEST_F(ConfirmSceneTest, AStereoPairingChangeAbandonsOnlyAStore)
{
    const QVariant handle = QVariant::fromValue(stored("A03"));
    const struct {
        QVariantMap properties;
        size_t closings;
    } cases[] = {
        { parameters({ { "_Mode", "store" }, { "_Number", "A12" } }), 1 },
        { parameters({ { "_Mode", "recall" }, { "_Number", "A03" }, { "_Handle", handle } }), 0 },
        { parameters({ { "_Mode", "delete" }, { "_Title", "Intro" }, { "_Handle", handle } }), 0 },
    };
    for (const auto& row : cases) {
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(row.properties), 0);
        // The value changes before the notification, so a dialog that reads it in response sees
        // the new state.
        m_inputRelation.value = KVariant(static_cast<int32_t>(1));
        m_model.notifyNode({ kInputRelationNode, 3, 0 });
        EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_ConfirmScene", true), row.closings);
        // The abandoned store closes the scene keyboard page too, although this row's properties
        // name no view to close.
        EXPECT_EQ(m_guiSystem.count("LayerIncoming", "View_KeyboardScene", true), row.closings);
        // Back to 0 so that the next row also sees a change from 0 to 1. Without this, the recall
        // and delete rows would be notified of an unchanged value and prove nothing.
        m_inputRelation.value = KVariant(static_cast<int32_t>(0));
    }
    EXPECT_EQ(sceneFiles(), 1) << "only the scene stored beforehand";
}

// Tries one recall without its receiving thread and one with it, then deletes the same scene
// through the same handle.
TEST_F(ConfirmSceneTest, RecallAndDeleteGoThroughTheSceneList)
{
    const QVariant handle = QVariant::fromValue(stored("A03"));
    const QVariantMap recall = parameters({ { "_Mode", "recall" }, { "_Number", "A03" }, { "_Handle", handle } });
    // Without the thread that recalls, the list refuses.
    ASSERT_EQ(open(recall), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_CANNOT_RECALL"), 1);
    EXPECT_EQ(selectedScene(), "");

    ConsoleThreadsTest::RecordingThread deviceControl;
    ASSERT_EQ(deviceControl.start("DeviceControl"), 0);
    ASSERT_EQ(open(recall), 0);
    press("OKButton");
    // This is still the warning from the first attempt; the successful recall must not add
    // another.
    EXPECT_EQ(m_warnings.count("WMID_CANNOT_RECALL"), 1);
    EXPECT_EQ(selectedScene(), "A03");
    const std::vector<ConsoleThreadsTest::Message> messages = deviceControl.messages(1);
    ASSERT_EQ(messages.size(), 1u);
    // The request names the file by the handle's name, not by the number shown in the question.
    EXPECT_EQ(messages[0].at("FileName"), handle.value<MMSFUNC::ListItemHandle>().name());

    ASSERT_EQ(open(parameters({ { "_Mode", "delete" }, { "_Title", "Intro" }, { "_Handle", handle } })), 0);
    press("OKButton");
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DELETE"), 1);
    // The file stored at the start is gone, so the delete reached the disk and not just the list.
    EXPECT_EQ(sceneFiles(), 0);
}

} // namespace
