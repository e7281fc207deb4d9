/*
 * Drives the scene keyboard page, which stores a new scene or edits the texts of a stored one, and
 * checks the results in the scene list, the console setup and the fake model. _Mode separates the
 * two uses: true stores under _Number, false rewrites the scene behind _Handle. The confirmation
 * preference decides whether OK stores at once or opens a question view, so it must be set before
 * OK is pressed. Beside the title and comment, the page edits a fade time that lives in the model
 * in milliseconds and is shown in seconds. Focus decides which on-screen keys are visible and
 * where Return and Tab lead next.
 */
#include "TextEntryFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Common/view_KeyboardScene.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"

#include <QApplication>

#include <memory>
#include <string>

using ZEPHRA::View_KeyboardScene;
using ZEPHRA::Widget_LineEdit;
using ZEPHRA::Widget_SoftKeyboard;

namespace {

// Holds milliseconds, while the page shows and takes seconds: 500 appears as " 0.5".
const char* const kFadeTime = "/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/FadeTime:0";

// Reads the stored setting without going through the page. A failed read and a missing text both
// give "", so a test should expect a text that is not empty. The address is given a pointer to
// fields, which is therefore declared first and outlives it.
std::string consoleSetupText(const char* path)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, path);
    KVariant value;
    if (address.getValue(value) != 0 || value.getString() == nullptr)
        return std::string();
    return value.getString();
}

// Returns void because ASSERT requires it. A failure leaves only this function, and the calling
// test goes on.
void writeConsoleSetup(const char* path, const KVariant& value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, path);
    ASSERT_EQ(address.setValue(value, 0), 0) << path;
}

// Holds one page over the base fixture's screen and model, with the parameters that the tests
// change or read. The helpers seed scenes and read them back through the scene list.
class KeyboardScenePageTest : public TextEntryTest::TextEntryFixture {
protected:
    // Ties the node, its parameter and the later notifyNode() call together, so the three must use
    // the same number.
    static constexpr uint32_t kRelationNode = 7;

    void SetUp() override
    {
        TextEntryFixture::SetUp();
        // With the question off, OK stores at once. The test that wants the question turns it on
        // again before opening the page.
        writeConsoleSetup("Preference/Confirmation/Store", KVariant(static_cast<int32_t>(0)));
        m_model.addNode("/Mixing/InputChannel/Signal/Relation", kRelationNode);
        // The last argument matches InputChannel:3 in the path and the index 3 that the pairing
        // test passes to notifyNode().
        m_relation = &m_model.addParameter("/Mixing/InputChannel:3/Signal:0/Relation:0", kRelationNode, 3);
        m_fadeTime = &m_model.addParameter(kFadeTime);
        // The upper bound to which typed times are cut.
        m_fadeTime->maximum = KVariant(static_cast<uint32_t>(0xFFFFFFFFu));
        m_fadeTime->value = KVariant(static_cast<uint32_t>(500));
        m_model.addParameter("/ConsoleStatus/GUI:0/View_ServiceScene:0/Fading:0/On:0");
        m_page = std::make_unique<View_KeyboardScene>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The page was built on the base's screen, so it goes before the base is torn down.
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    int32_t open(const QVariantMap& properties)
    {
        const int32_t result = m_page->open(QRect(0, 46, 800, 434), properties);
        // Clicks that follow aim at the page's buttons, so the page should have reached its place
        // before the test goes on.
        spinUntil([this] { return m_page->pos() == QPoint(0, 46); });
        return result;
    }
    // Properties for storing a new scene. The title is empty unless given, and an empty title
    // makes OK refuse.
    QVariantMap store(const char* number, const char* title = "")
    {
        return parameters({ { "_Mode", true }, { "_Number", number }, { "_Title", title } });
    }
    // Seeds bank 0 past the page and returns the scene's handle. The texts "Intro" and "Quiet"
    // differ from those the edit test types, so a change can be told from the seed.
    static MMSFUNC::ListItemHandle stored(const char* name)
    {
        MMSFUNC::ISceneList& bank = *ZEPHRA::ZephraSceneListFacade().getSceneList(0);
        EXPECT_EQ(bank.store(name, "Intro", "Quiet", "Owner", 0, 0), 0);
        return ZEPHRA::ZephraSceneListFacade().getSceneList(0)->getHandleByKey(name);
    }
    // Gives the title and the comment, or two empty strings when the scene cannot be read.
    static std::pair<std::string, std::string> sceneText(const char* name)
    {
        KVariant title;
        KVariant comment;
        if (ZEPHRA::getSceneItemInfo(ZEPHRA::textVariant(name), title, comment) != 0)
            return {};
        return { title.getString(), comment.getString() };
    }
    // Keys are looked up by their capital letter, so 'v' clicks the key V. The case that appears
    // depends on the keyboard's shift state and not on the text passed here.
    void typeOnScreen(const char* keys)
    {
        for (const char* key = keys; *key != '\0'; ++key)
            click(m_page->keyboard()->key(static_cast<uint32_t>(QChar(*key).toUpper().unicode())));
    }
    void pressOk() { click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"))); }
    // Counts only the closings recorded without a view name. The pairing test looks for one that
    // names the view, which is not included here.
    size_t pageClosings() const { return m_guiSystem.closed("LayerIncoming", ""); }

    UIWidgets::ViewInfo m_info { "LayerIncoming", "View_KeyboardScene" };
    FakeModelData* m_relation = nullptr;
    FakeModelData* m_fadeTime = nullptr;
    std::unique_ptr<View_KeyboardScene> m_page;
};

TEST_F(KeyboardScenePageTest, OpeningLimitsTheTextsShowsTheFadeTimeAndRecordsTheMode)
{
    ASSERT_EQ(
        open(parameters({ { "_Mode", true }, { "_Number", "A03" }, { "_Title", "Intro" }, { "_Comment", "Quiet" } })),
        0);
    EXPECT_EQ(m_page->objectName(), QStringLiteral("View_KeyboardScene"));
    EXPECT_EQ(m_page->titleEdit()->text(), QStringLiteral("Intro"));
    EXPECT_EQ(m_page->commentEdit()->text(), QStringLiteral("Quiet"));
    // The 500 ms from SetUp() divided by 1000, with a leading blank.
    EXPECT_EQ(m_page->fadeTimeEdit()->text(), QStringLiteral(" 0.5"));
    EXPECT_TRUE(m_page->fadeTimeLabel()->isVisible());
    // The fade time has two widgets: the label shows it at rest, and the edit box takes its place
    // once a digit is typed.
    EXPECT_FALSE(m_page->fadeTimeEdit()->isVisible());
    EXPECT_TRUE(m_page->numericPad()->isVisible());
    EXPECT_FALSE(m_page->keyboard()->isVisible());
    EXPECT_FALSE(m_page->keyboard()->isShifted());
    // The mode is recorded on the ViewInfo that was handed to the page, and the next opening
    // overwrites it.
    EXPECT_EQ(m_info.property(QStringLiteral("_StoreMode")), QVariant(true));
    const struct {
        Widget_LineEdit* box;
        int length;
    } limits[] = { { m_page->titleEdit(), 16 }, { m_page->commentEdit(), 32 } };
    for (const auto& row : limits) {
        QLineEdit& edit = row.box->lineEdit()->edit();
        // The boxes still hold the texts of the opening, which would use up part of the limit.
        edit.clear();
        // One character more than allowed is typed, 17 or 33, and the last one is dropped.
        QTest::keyClicks(&edit, QString(row.length + 1, QLatin1Char('x')));
        EXPECT_EQ(edit.text().size(), row.length);
    }
    ASSERT_EQ(open(parameters({ { "_Mode", false }, { "_Number", "A03" } })), 0);
    EXPECT_EQ(m_info.property(QStringLiteral("_StoreMode")), QVariant(false));
}

TEST_F(KeyboardScenePageTest, ATitleTypedOnScreenIsStoredAtOnceAndClosesThePage)
{
    // Another scene is selected beforehand, so a store that also selected A07 would show at the
    // end.
    writeConsoleSetup("Scene/SelectedScene", ZEPHRA::textVariant("A01"));
    ASSERT_EQ(open(store("A07")), 0);
    // Focus in the title swaps the numeric pad for the letter keys, which must be visible before
    // they can be clicked.
    m_page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return m_page->keyboard()->isVisible(); }));
    EXPECT_FALSE(m_page->numericPad()->isVisible());
    typeOnScreen("verse");
    EXPECT_EQ(m_page->titleEdit()->text(), QStringLiteral("verse"));
    pressOk();
    EXPECT_EQ(files("*.tz8s"), 1);
    EXPECT_EQ(sceneText("A07").first, "verse");
    EXPECT_EQ(m_warnings.count("WMID_STORED_SCENE"), 1);
    EXPECT_EQ(pageClosings(), 1u);
    EXPECT_EQ(consoleSetupText("Scene/SelectedScene"), "A01") << "a direct store selects nothing";
}

TEST_F(KeyboardScenePageTest, AnEmptyTitleIsRefusedInBothModes)
{
    const MMSFUNC::ListItemHandle handle = stored("A02");
    // The second opening has a valid handle but no _Title. The box stays empty even though the
    // scene is titled "Intro", so the page does not fetch the title itself.
    const QVariantMap openings[] = { store("A04"),
        parameters({ { "_Mode", false }, { "_Number", "A02" }, { "_Handle", QVariant::fromValue(handle) } }) };
    for (const QVariantMap& opening : openings) {
        ASSERT_EQ(open(opening), 0);
        EXPECT_EQ(m_page->executeOk(), static_cast<int32_t>(0x80000000));
    }
    EXPECT_EQ(m_warnings.count("WMID_INVALID_NAME"), 2);
    EXPECT_EQ(pageClosings(), 0u);
    // The one file is the scene that stored() made.
    EXPECT_EQ(files("*.tz8s"), 1);
}

TEST_F(KeyboardScenePageTest, WithTheStoreQuestionOnOkAsksAndThePageStays)
{
    // Overrides the 0 written by SetUp().
    writeConsoleSetup("Preference/Confirmation/Store", KVariant(static_cast<int32_t>(1)));
    ASSERT_EQ(open(parameters({ { "_Mode", true }, { "_Bank", 1 }, { "_Number", "B05" }, { "_Title", "Outro" },
                  { "_Comment", "Loud" } })),
        0);
    pressOk();
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    const auto& asked = m_guiSystem.openings.front();
    EXPECT_EQ(asked.viewName, QStringLiteral("View_ConfirmScene"));
    EXPECT_TRUE(asked.post);
    EXPECT_EQ(asked.properties.value(QStringLiteral("_Mode")), QVariant(QStringLiteral("store")));
    // The bank goes in as a plain 1 and is read back as a SceneItemCacheList::Bank.
    EXPECT_EQ(asked.properties.value(QStringLiteral("_Bank")).value<ZEPHRA::SceneItemCacheList::Bank>(),
        ZEPHRA::SceneItemCacheList::kBankB);
    EXPECT_EQ(asked.properties.value(QStringLiteral("_Number")), QVariant(QStringLiteral("B05")));
    EXPECT_EQ(asked.properties.value(QStringLiteral("_Title")), QVariant(QStringLiteral("Outro")));
    EXPECT_EQ(asked.properties.value(QStringLiteral("_Comment")), QVariant(QStringLiteral("Loud")));
    // The question view is told which view and layer to close, so this page does not ask for its
    // own closing and stays open behind the question.
    EXPECT_EQ(
        asked.properties.value(QStringLiteral("_RequestCloseView")), QVariant(QStringLiteral("View_KeyboardScene")));
    EXPECT_EQ(asked.properties.value(QStringLiteral("_RequestCloseLayer")), QVariant(QStringLiteral("LayerIncoming")));
    EXPECT_EQ(pageClosings(), 0u);
    EXPECT_EQ(files("*.tz8s"), 0);
}

TEST_F(KeyboardScenePageTest, EditingRewritesTheStoredTextsOrKeepsThePageOnFailure)
{
    const MMSFUNC::ListItemHandle handle = stored("A02");
    ASSERT_EQ(open(parameters({ { "_Mode", false }, { "_Number", "A02" }, { "_Title", "Intro" },
                  { "_Handle", QVariant::fromValue(handle) } })),
        0);
    m_page->titleEdit()->setText(QStringLiteral("Bridge"));
    m_page->commentEdit()->setText(QStringLiteral("Soft"));
    pressOk();
    // Both texts changed under the same number, so the scene was rewritten in place.
    EXPECT_EQ(sceneText("A02"), std::make_pair(std::string("Bridge"), std::string("Soft")));
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 1);
    EXPECT_EQ(pageClosings(), 1u);

    // A scene that is gone.
    ASSERT_EQ(ZEPHRA::ZephraSceneListFacade().getSceneList(0)->removeItem(handle), 0);
    // A handle whose scene is gone does not keep the page from opening; the failure shows only at
    // OK.
    ASSERT_EQ(open(parameters({ { "_Mode", false }, { "_Number", "A02" }, { "_Title", "Intro" },
                  { "_Handle", QVariant::fromValue(handle) } })),
        0);
    EXPECT_LT(m_page->executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    // Without a handle.
    ASSERT_EQ(open(parameters({ { "_Mode", false }, { "_Number", "A02" }, { "_Title", "Intro" } })), 0);
    EXPECT_LT(m_page->executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_GENERIC_DONE"), 2);
    // Still the one closing from the successful edit: neither failure closed the page.
    EXPECT_EQ(pageClosings(), 1u);
}

TEST_F(KeyboardScenePageTest, TypedSecondsBecomeWholeMilliseconds)
{
    // Seconds times 1000, rounded to a whole number: 2.4996 gives 2499.6 and so 2500. Text that is
    // no number and negative times give 0. 9999999 would be 9999999000 ms and is cut to the
    // parameter's maximum.
    const struct {
        const char* typed;
        uint32_t written;
    } cases[]
        = { { "2.45", 2450 }, { "2.4996", 2500 }, { "0", 0 }, { "abc", 0 }, { "-3", 0 }, { "9999999", 4294967295u } };
    ASSERT_EQ(open(store("A01")), 0);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.typed);
        // The box is hidden after an opening, so it is shown here as it would be during an entry.
        m_page->fadeTimeEdit()->show();
        m_page->fadeTimeEdit()->setText(QString::fromLatin1(row.typed));
        // false carries the typed text into the parameter; true, used further down, carries the
        // parameter back into the box.
        ASSERT_EQ(m_page->syncFadeTime(false), 0);
        EXPECT_EQ(static_cast<uint32_t>(m_fadeTime->value.getInteger()), row.written);
    }
    m_fadeTime->value = KVariant(static_cast<uint32_t>(2500));
    ASSERT_EQ(m_page->syncFadeTime(true), 0);
    EXPECT_EQ(m_page->fadeTimeEdit()->text(), QStringLiteral(" 2.5"));
}

TEST_F(KeyboardScenePageTest, ReturnWalksTitleCommentAndFadeTimeAndADigitStartsAnEntry)
{
    ASSERT_EQ(open(store("A01", "Intro")), 0);
    // Asked anew for each key, because the focus moves on and a kept pointer would send the key to
    // the previous widget.
    const auto focused = [] { return QApplication::focusWidget(); };
    m_page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([&] { return m_page->titleEdit()->hasFocusWithin(); }));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return m_page->commentEdit()->hasFocusWithin(); }));
    QTest::keyClick(focused(), Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return m_page->fadeTimeLabel()->hasFocus(); }));
    EXPECT_TRUE(m_page->numericPad()->isVisible());
    // Keys the label does not take change nothing.
    QTest::keyClick(focused(), Qt::Key_Slash);
    EXPECT_TRUE(m_page->fadeTimeLabel()->isVisible());
    // The digit replaces the time shown instead of being added to it: the box holds "7", not "
    // 0.57".
    QTest::keyClick(focused(), Qt::Key_7);
    EXPECT_EQ(m_page->fadeTimeEdit()->text(), QStringLiteral("7"));
    ASSERT_TRUE(spinUntil([&] { return m_page->fadeTimeEdit()->hasFocusWithin(); }));
    EXPECT_FALSE(m_page->fadeTimeLabel()->isVisible());
    // Return in the box writes 7 s as 7000 ms, brings the label back and leads round to the title.
    QTest::keyClick(focused(), Qt::Key_Return);
    EXPECT_EQ(static_cast<uint32_t>(m_fadeTime->value.getInteger()), 7000u);
    ASSERT_TRUE(spinUntil([&] { return m_page->titleEdit()->hasFocusWithin(); }));
    EXPECT_TRUE(m_page->fadeTimeLabel()->isVisible());
    EXPECT_EQ(pageClosings(), 0u) << "Return never stores";
}

TEST_F(KeyboardScenePageTest, TabCyclesTitleCommentAndFadeTimeCommittingTheTypedTime)
{
    ASSERT_EQ(open(store("A01", "Intro")), 0);
    const auto tab = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); };
    m_page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([&] { return m_page->titleEdit()->hasFocusWithin(); }));
    tab();
    ASSERT_TRUE(spinUntil([&] { return m_page->commentEdit()->hasFocusWithin(); }));
    tab();
    ASSERT_TRUE(spinUntil([&] { return m_page->fadeTimeLabel()->hasFocus(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_3);
    ASSERT_TRUE(spinUntil([&] { return m_page->fadeTimeEdit()->hasFocusWithin(); }));
    // Leaving the box by Tab commits the entry just as Return does, so 3 becomes 3000 ms.
    tab();
    ASSERT_TRUE(spinUntil([&] { return m_page->titleEdit()->hasFocusWithin(); }));
    EXPECT_EQ(static_cast<uint32_t>(m_fadeTime->value.getInteger()), 3000u);
}

TEST_F(KeyboardScenePageTest, TheSceneKeyConfirmsOnlyWithItsExactCommand)
{
    ASSERT_EQ(open(store("A09", "Encore")), 0);
    // The title is valid, so only the spelling of the command keeps this call from storing.
    m_page->notify(parameters({ { "_Command_OK", "Store" } }));
    EXPECT_EQ(files("*.tz8s"), 0);
    m_page->notify(parameters({ { "_Command_OK", "store" } }));
    EXPECT_EQ(files("*.tz8s"), 1);
    EXPECT_EQ(pageClosings(), 1u);
}

TEST_F(KeyboardScenePageTest, APairingChangeClosesAStorePageOnly)
{
    for (bool storing : { true, false }) {
        SCOPED_TRACE(storing);
        // Clears the closing recorded in the store round, so the edit round starts from zero.
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(parameters({ { "_Mode", storing }, { "_Number", "A01" } })), 0);
        m_relation->value = KVariant(static_cast<int32_t>(128));
        // The value is set before the notification, so a page that reads it on being notified
        // finds the new pairing. 3 is the channel whose parameter SetUp() added.
        m_model.notifyNode({ kRelationNode, 3, 0 });
        EXPECT_EQ(m_guiSystem.closed("LayerIncoming", "View_KeyboardScene"), storing ? 1u : 0u);
        // Goes back to the starting value, so the next round brings a real change again.
        m_relation->value = KVariant(static_cast<int32_t>(0));
    }
}

TEST_F(KeyboardScenePageTest, TheJumpOpensTheFadeTimeViewWhichClosesWithThePage)
{
    const MMSFUNC::ListItemHandle handle = stored("A02");
    ASSERT_EQ(open(parameters({ { "_Mode", false }, { "_Bank", 0 }, { "_Number", "A02" },
                  { "_Handle", QVariant::fromValue(handle) } })),
        0);
    click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("Jump")));
    ASSERT_EQ(m_guiSystem.openings.size(), 1u);
    const auto& jump = m_guiSystem.openings.front();
    EXPECT_EQ(jump.viewName, QStringLiteral("View_ServiceFadeTime"));
    // The mode, handle and bank of this page are passed on, so the fade time view works on the
    // same scene.
    EXPECT_EQ(jump.properties.value(QStringLiteral("_StoreMode")), QVariant(false));
    EXPECT_EQ(jump.properties.value(QStringLiteral("_Handle")).value<MMSFUNC::ListItemHandle>(), handle);
    EXPECT_EQ(jump.properties.value(QStringLiteral("_Bank")).value<ZEPHRA::SceneItemCacheList::Bank>(),
        ZEPHRA::SceneItemCacheList::kBankA);
    // Closing the page also asks for LayerLibrary to close, so the view opened by the jump does
    // not stay behind.
    m_page->close();
    EXPECT_EQ(m_guiSystem.closed("LayerLibrary", ""), 1u);
}

} // namespace
