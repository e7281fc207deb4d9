/*
 * Checks the scene list view: which bank and row it shows, which buttons are enabled, and what
 * store, edit, recall, copy, paste, lock and sort do. Scenes are stored through the scene list
 * facade, while the selected and the last scene are parameters of the fake model. A test mostly
 * stores its scenes, opens the view, refreshes it and then selects rows by name. The view's writes
 * to the selection are not reported back by the fake model, so the fixture passes them on itself.
 * A bank change caused by the selection only takes effect at a refresh.
 */
#include "ServiceViewFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/view_ServiceScene.h"
#include "ZephraGUI/Service/widget_SceneListCell.h"

#include <memory>
#include <string>

using ZEPHRA::SceneItemCache;
using ZEPHRA::SceneItemCacheList;
using ZEPHRA::View_ServiceScene;

namespace {

const char* const kSelected = "/ConsoleSetup/Scene:0/SelectedScene:0";
const char* const kLast = "/Setup/Scene:0/LastScene:0";

// Writes to the console setup row through an address, outside m_model, so the view gets no
// notification. Unlike the relation writer of the monitor tests, it accepts nothing but 0 from
// setValue.
void writeConsoleSetup(const char* path, const KVariant& value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, path);
    ASSERT_EQ(address.setValue(value, 0), 0) << path;
}

// A variant without a string gives an empty text; building a std::string from a null pointer would
// be undefined.
std::string text(const KVariant& value)
{
    return value.getString() != nullptr ? value.getString() : std::string();
}

class ServiceSceneTest : public ServiceTest::ServiceViewFixture {
protected:
    // This hides the base version, and gtest calls only the one it finds here, so the base must be
    // called by hand. The copy buffer is set up once for the whole suite.
    static void SetUpTestSuite()
    {
        ServiceViewFixture::SetUpTestSuite();
        ZEPHRA::ZephraCopyBuffer::initialize();
    }
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // The recall test sets this preference to 1, and it does not live in m_model, so each test
        // starts by setting it back.
        writeConsoleSetup("Preference/Confirmation/Recall", KVariant(int32_t { 0 }));
        // The parameters are in place before a view is built, because the constructor already
        // reads the selected scene to place its table.
        m_selected = &m_model.addParameter(kSelected);
        m_selected->value = ZEPHRA::textVariant("A00");
        m_last = &m_model.addParameter(kLast);
        m_last->value = ZEPHRA::textVariant("A00");
        m_model.addParameter("/StaticSetup/DateTime:0/DateFormat:0");
        m_model.addParameter("/StaticSetup/DateTime:0/TimeFormat:0");
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex");
    }
    void TearDown() override
    {
        // The view holds pointers to m_info and the screen, so it goes before the base takes the
        // fixture apart.
        m_view.reset();
        ServiceViewFixture::TearDown();
    }
    // Callers have to keep bank and name in step: bank 0 goes with the A names, bank 1 with the B
    // names. Tests store before opening the view so that its list holds the scene.
    static void storeScene(int32_t bank, const char* name, const char* title, const char* comment)
    {
        ASSERT_EQ(ZEPHRA::ZephraSceneListFacade().getSceneList(bank)->store(name, title, comment, "Owner", 0, 0), 0)
            << name;
    }
    // Built and opened as the view holder does: once, then opened and refreshed.
    void openView(const QVariantMap& properties = QVariantMap())
    {
        // Later calls reopen the same view and keep its state, which the bank parameter test
        // relies on.
        if (m_view == nullptr)
            m_view = std::make_unique<View_ServiceScene>(&m_info, &m_screen.screen());
        ASSERT_EQ(m_view->open(QRect(0, 46, 800, 434), properties), 0);
    }
    void refresh() { ASSERT_EQ(m_view->eventRefresh(), 0); }
    // The selection written by the view, told back to it as the model's change drain does.
    void followSelection() { m_view->modelValueChanged(View_ServiceScene::kSelectedSceneSlot, nullptr); }
    // Looks the row up by its key, since row numbers shift with sorting. Selecting is not enough:
    // until followSelection has run, the view has not been told of the change and its buttons may
    // still fit the old row.
    void selectRow(const char* name)
    {
        for (int32_t row = 0; row < m_view->list().rowCount(); ++row) {
            if (text(m_view->list().row(row).sceneKey) == name) {
                m_view->table()->select(row, false);
                followSelection();
                return;
            }
        }
        FAIL() << name;
    }
    std::string selectedName()
    {
        int32_t position = -1;
        return text(m_view->list().selectedItem(position).sceneKey);
    }
    // A real mouse click, so a disabled button ignores it as it would for a user. Tests that want
    // to reach the action regardless call releaseButton instead.
    void click(UIWidgets::PAButton* button)
    {
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    // Gives -1 for an unknown name. The number holds only until the rows are sorted or reloaded,
    // so look it up again after that.
    int32_t rowOf(const char* name)
    {
        for (int32_t row = 0; row < m_view->list().rowCount(); ++row) {
            if (text(m_view->list().row(row).sceneKey) == name)
                return row;
        }
        return -1;
    }

    FakeModelData* m_selected = nullptr;
    FakeModelData* m_last = nullptr;
    UIWidgets::ViewInfo m_info { "LayerService", "View_ServiceScene" };
    std::unique_ptr<View_ServiceScene> m_view;
};

TEST_F(ServiceSceneTest, TheFirstPlacementPutsTheSelectedRowNearTheTop)
{
    // With rows 46 high, A01 starts at 46 and is scrolled right to the top, so 0 is remembered.
    // A10 starts at 460 and gets two rows, 92, above it: the offset is 368. The remembered number
    // is the distance of the row from the top of the table.
    const struct {
        const char* selected;
        int32_t offset;
        int32_t remembered;
    } rows[] = { { "A01", 46, 0 }, { "A10", 460 - 92, 92 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.selected);
        m_selected->value = ZEPHRA::textVariant(row.selected);
        // A fresh view for each case, never opened: the placement must come from the constructor,
        // and no bank memory carries over.
        View_ServiceScene view(&m_info, &m_screen.screen());
        ASSERT_NE(view.table(), nullptr);
        EXPECT_EQ(view.table()->offsetValue(), row.offset);
        EXPECT_EQ(text(view.bankMemory(0).first), row.selected);
        EXPECT_EQ(view.bankMemory(0).second, row.remembered);
        EXPECT_EQ(text(m_selected->value), row.selected);
    }
}

TEST_F(ServiceSceneTest, ASelectionInTheOtherBankIsFollowedAtTheNextRefresh)
{
    storeScene(1, "B03", "Finale", "Loud");
    openView();
    EXPECT_EQ(m_view->bank(), SceneItemCacheList::kBankA);
    // Set from outside the view, as another part of the program could do it.
    m_selected->value = ZEPHRA::textVariant("B03");
    followSelection();
    // Not followed by the change alone: the comment goes, the bank stays.
    EXPECT_EQ(m_view->bank(), SceneItemCacheList::kBankA);
    EXPECT_TRUE(m_view->informationLabel()->text().isEmpty());
    refresh();
    EXPECT_EQ(m_view->bank(), SceneItemCacheList::kBankB);
    EXPECT_EQ(selectedName(), "B03");
    EXPECT_EQ(m_view->informationLabel()->text(), QStringLiteral("Loud"));
    QString title;
    m_view->title(title);
    EXPECT_EQ(title, QStringLiteral("SCENE BANK B"));
}

TEST_F(ServiceSceneTest, ARecallSelectsTheRecalledSceneAlsoInTheOtherBank)
{
    storeScene(1, "B04", "Encore", "");
    openView();
    refresh();
    m_last->value = ZEPHRA::textVariant("B04");
    // Unlike a plain selection change, the recall notification switches the bank at once; no
    // refresh follows before the checks.
    m_view->eventNotify(parameters({ { "_NotificationType", QStringLiteral("_Recalled") } }));
    EXPECT_EQ(text(m_selected->value), "B04");
    EXPECT_EQ(m_view->bank(), SceneItemCacheList::kBankB);
    EXPECT_EQ(selectedName(), "B04");
    EXPECT_TRUE(m_view->list().row(rowOf("B04")).current);
    EXPECT_TRUE(m_view->recallButton()->isEnabled());
}

TEST_F(ServiceSceneTest, StoreAndEditOpenTheTitlePageOnlyWhereTheyMay)
{
    storeScene(0, "A02", "Intro", "Quiet");
    // The last scene supplies the title and comment that the store page is filled with, even
    // though another memory is selected.
    m_last->value = ZEPHRA::textVariant("A02");
    openView();
    refresh();
    selectRow("A05");
    // A05 is empty, so it can be stored to but neither edited nor recalled.
    EXPECT_TRUE(m_view->storeButton()->isEnabled());
    EXPECT_FALSE(m_view->editButton()->isEnabled());
    EXPECT_FALSE(m_view->recallButton()->isEnabled());
    click(m_view->storeButton());
    auto pages = openingsOf("View_KeyboardScene");
    ASSERT_EQ(pages.size(), 1u);
    const QVariantMap& store = pages[0].properties;
    // Mode 1 opens the page for storing, mode 0 further down for editing. The number is that of
    // the selected memory, A05, while the texts come from A02.
    EXPECT_EQ(store.value(QStringLiteral("_Mode")), QVariant(1u));
    EXPECT_EQ(store.value(QStringLiteral("_Number")).toString(), QStringLiteral("A05"));
    EXPECT_EQ(store.value(QStringLiteral("_Title")).toString(), QStringLiteral("Intro"));
    EXPECT_EQ(store.value(QStringLiteral("_Comment")).toString(), QStringLiteral("Quiet"));
    EXPECT_EQ(store.value(QStringLiteral("_Bank")).value<SceneItemCacheList::Bank>(), SceneItemCacheList::kBankA);

    // Edit on an empty memory does nothing, even when pressed through a disabled look.
    m_view->releaseButton(m_view->editButton());
    EXPECT_EQ(openingsOf("View_KeyboardScene").size(), 1u);

    selectRow("A02");
    click(m_view->editButton());
    // openingsOf returns all openings so far, so the edit page is the second entry. The reference
    // store belonged to the former content of pages and must not be used from here on.
    pages = openingsOf("View_KeyboardScene");
    ASSERT_EQ(pages.size(), 2u);
    const QVariantMap& edit = pages[1].properties;
    EXPECT_EQ(edit.value(QStringLiteral("_Mode")), QVariant(0u));
    EXPECT_EQ(edit.value(QStringLiteral("_Title")).toString(), QStringLiteral("Intro"));
    // Editing works on an existing scene, so the page needs a valid handle to find it.
    EXPECT_TRUE(edit.value(QStringLiteral("_Handle")).value<MMSFUNC::ListItemHandle>().isValid());
}

TEST_F(ServiceSceneTest, RecallAsksFirstOnlyWhenThePreferenceSaysSo)
{
    storeScene(0, "A04", "Verse", "");
    openView();
    refresh();
    selectRow("A04");
    // Written after the view was opened and refreshed, so the preference has to be read when the
    // button is pressed.
    writeConsoleSetup("Preference/Confirmation/Recall", KVariant(int32_t { 1 }));
    click(m_view->recallButton());
    const auto asked = openingsOf("View_ConfirmScene");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("recall"));
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_Number")).toString(), QStringLiteral("A04"));

    selectRow("A07");
    // A07 is empty and its recall button is disabled; calling the action directly shows that it
    // has its own check, which warns and opens no page.
    m_view->releaseButton(m_view->recallButton());
    EXPECT_EQ(m_warnings.count("WMID_CANNOT_RECALL"), 1);
    EXPECT_EQ(openingsOf("View_ConfirmScene").size(), 1u);
}

TEST_F(ServiceSceneTest, PastingOntoACopiedSceneOfTheSameBankPastesNothing)
{
    storeScene(0, "A03", "Chorus", "");
    openView();
    refresh();
    selectRow("A03");
    m_view->menuCopy();
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_COPY"), 1);
    // Counted after the copy, so that only files added by the paste would make a difference.
    const int before = files("*.tz8s");
    // The paste message still appears although the target is the copied scene itself; only the
    // number of scene files shows that nothing was written.
    m_view->menuPaste();
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_PASTE"), 1);
    EXPECT_EQ(files("*.tz8s"), before);

    selectRow("A08");
    m_view->menuPaste();
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_PASTE"), 2);
    // The pasted scene is looked for after a refresh, which brings the new title into the list.
    refresh();
    EXPECT_EQ(text(m_view->list().row(rowOf("A08")).title), "Chorus");
}

TEST_F(ServiceSceneTest, TheLockTogglesOnlyStoredScenes)
{
    storeScene(0, "A06", "Bridge", "");
    openView();
    refresh();
    const int32_t empty = rowOf("A09");
    const int32_t stored = rowOf("A06");
    // The row number decides which scene is toggled; the store button only fills the button
    // argument. An empty memory stays kNotStored and, as the last check shows, raises no failure
    // message.
    m_view->toggledLock(*m_view->storeButton(), empty);
    EXPECT_EQ(m_view->list().row(empty).protectState, SceneItemCache::kNotStored);
    m_view->toggledLock(*m_view->storeButton(), stored);
    EXPECT_EQ(m_view->list().row(stored).protectState, SceneItemCache::kProtected);
    // The lock must survive a reload of the list, so it cannot have been changed in the shown row
    // alone.
    refresh();
    EXPECT_EQ(m_view->list().row(rowOf("A06")).protectState, SceneItemCache::kProtected);
    m_view->toggledLock(*m_view->storeButton(), rowOf("A06"));
    EXPECT_EQ(m_view->list().row(rowOf("A06")).protectState, SceneItemCache::kUnprotected);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 0);
}

TEST_F(ServiceSceneTest, TheBankParameterSwitchesOnlyToAnotherBank)
{
    openView();
    refresh();
    // The cases build on each other: bank 1 is entered from A, asked for again, kept when the text
    // "x" is no bank, and left again through the enum value. Both a plain number and a Bank value
    // are accepted, and a real switch selects the first scene of the new bank.
    const struct {
        QVariant bank;
        int32_t shown;
        const char* selected;
    } rows[] = { { QVariant(1), 1, "B00" }, { QVariant(1), 1, "B00" }, { QVariant(QStringLiteral("x")), 1, "B00" },
        { QVariant::fromValue(SceneItemCacheList::kBankA), 0, "A00" } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.bank.toString().toStdString());
        openView(parameters({ { "_Bank", row.bank } }));
        refresh();
        EXPECT_EQ(m_view->bank(), row.shown);
        EXPECT_EQ(text(m_selected->value), row.selected);
    }
}

TEST_F(ServiceSceneTest, SortingKeepsTheSelectedRowInPlace)
{
    storeScene(0, "A20", "Alpha", "");
    storeScene(0, "A21", "Beta", "");
    m_selected->value = ZEPHRA::textVariant("A21");
    openView();
    refresh();
    ASSERT_EQ(selectedName(), "A21");
    // The distance in pixels between the top of the table and the row: row number times row
    // height, less the scroll offset.
    const auto onScreen
        = [this] { return rowOf("A21") * View_ServiceScene::kRowHeight - m_view->table()->offsetValue(); };
    const int32_t before = onScreen();
    // The primary column reverses; the selected row stays where it stood.
    m_view->releaseListHeaderButton(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonListHeaderNo")));
    EXPECT_TRUE(m_view->list().sortDescending());
    // The bank has 100 rows, so reversing them moves row 21 to 99 - 21 = 78. The scroll offset has
    // to move along to keep the row in place.
    EXPECT_EQ(rowOf("A21"), 78);
    EXPECT_EQ(selectedName(), "A21");
    EXPECT_EQ(onScreen(), before);
    // Another column sorts ascending.
    m_view->releaseListHeaderButton(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonListHeaderTitle")));
    EXPECT_EQ(m_view->list().sortColumn(), SceneItemCacheList::kColumnTitle);
    // The descending order of the number column must not carry over to a newly chosen column.
    EXPECT_FALSE(m_view->list().sortDescending());
    EXPECT_EQ(selectedName(), "A21");
    // Every cell shows the row it stands on after the rows moved.
    for (int32_t row = 0; row < m_view->list().rowCount(); ++row) {
        // Rows without a cell are skipped. Comparing addresses, not texts, catches a cell still
        // tied to the row it showed before the sort.
        if (auto* cell = qobject_cast<ZEPHRA::Widget_SceneListCell*>(m_view->table()->cell(row))) {
            EXPECT_EQ(cell->itemData(), &m_view->list().row(row)) << row;
        }
    }
}

TEST_F(ServiceSceneTest, TheScreenPaintsFromTheShippedPictures)
{
    storeScene(0, "A00", "Opening", "First");
    m_selected->value = ZEPHRA::textVariant("A00");
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    openView();
    refresh();
    // Set by hand after the refresh so that the mark of the current scene is painted too, without
    // a recall.
    m_view->list().row(0).current = true;
    // Leaves room for the whole view: it starts at 46 and is 434 high, which makes 480.
    m_screen.window().resize(800, 480);
    EXPECT_FALSE(m_view->grab().isNull());
    const QStringList missing = UIWidgets::ResourceCache::instance().missingPaths();
    EXPECT_TRUE(missing.isEmpty()) << missing.size() << " [" << missing.join(QStringLiteral("] [")).toStdString()
                                   << "]";
}

} // namespace
