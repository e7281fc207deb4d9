/*
 * Drives the library keyboard page through storing, overwriting and renaming presets, and checks
 * what reaches the library, the warnings and the recorded closings. A test opens the page with a
 * property map whose mode, channel type, category and handle decide what OK will do, then fills
 * the boxes or picks a category row, and confirms by a click or by executeOk(). The outcome is
 * read back from the library list of bank 0 and from the files, not only from the page. Closings
 * are merely recorded, so a test can go on using the page after it has asked to be closed.
 */
#include "TextEntryFixture.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCoreServices/ZephraLibraryList.h"
#include "ZephraCoreServices/ZephraLibraryListFacade.h"
#include "ZephraGUI/Common/view_KeyboardLibrary.h"
#include "ZephraGUI/Common/widget_LineEdit.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Common/widget_SoftKeyboard.h"
#include "ZephraGUI/Common/widget_ZephraLineEdit.h"
#include "ZephraGUI/Service/LibraryItemCacheList.h"

#include <QApplication>

#include <memory>
#include <string>

using MMSFUNC::ListItemHandle;
using ZEPHRA::LibraryItemCache;
using ZEPHRA::View_KeyboardLibrary;

namespace {

// The literal is too large for int32_t, so the cast turns it into the negative code that open()
// returns for a channel type or mode it does not take.
constexpr int32_t kRefused = static_cast<int32_t>(0x80000002);

// Holds one page over the base fixture's screen and model. The helpers seed the library before an
// opening and read it back after OK.
class KeyboardLibraryPageTest : public TextEntryTest::TextEntryFixture {
protected:
    void SetUp() override
    {
        // The base goes first because the parameter and the page below use its model and screen.
        TextEntryFixture::SetUp();
        m_selected = &m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
        m_page = std::make_unique<View_KeyboardLibrary>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The page was built on the base's screen, so it has to go before the base is torn down.
        m_page.reset();
        TextEntryFixture::TearDown();
    }
    int32_t open(const QVariantMap& properties) { return m_page->open(QRect(0, 46, 800, 434), properties); }
    // Neither a title nor a handle is passed, so the title box starts empty and OK has no existing
    // preset to overwrite.
    static QVariantMap storeAs(int32_t chType, int32_t category)
    {
        return parameters({ { "_Mode", "storeAs" }, { "_ChType", chType }, { "_Bank", 0 }, { "_Channel", 1u },
            { "_Category", category } });
    }
    // EXPECT is used because ASSERT cannot stand in a function that returns a value; after a
    // failure the test goes on with the handle as it is. "Drums" differs from the "Vocal" that
    // tests expect after an edit, so a match there must come from the page.
    static ListItemHandle create(const char* title)
    {
        ListItemHandle handle;
        EXPECT_EQ(ZEPHRA::createLibraryItem(0, LibraryItemCache::kChTypeCh, 1, title, "Comment", "Drums", &handle), 0);
        return handle;
    }
    // The info texts of the presets of bank A, by title.
    static std::map<std::string, std::string> presets(const char* path)
    {
        std::map<std::string, std::string> found;
        MMSFUNC::ILibraryList& list = *ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
        for (uint32_t slot = 0; slot < list.getSlotCount(); ++slot) {
            const ListItemHandle handle = list.getHandle(static_cast<int32_t>(slot));
            KVariant title;
            KVariant value;
            // An invalid handle is caught before getInfo() is reached. A slot that cannot be read
            // is left out, and of two equal titles the later slot wins.
            if (!handle.isValid() || list.getInfo(handle, "Info/Title", nullptr, 0, title, 0) != 0
                || list.getInfo(handle, path, nullptr, 0, value, 0) != 0)
                continue;
            found[title.getString()] = value.getString() != nullptr ? value.getString() : "";
        }
        return found;
    }
    // Goes through the button as a user would; tests that need the result code call executeOk()
    // instead.
    void pressOk() { click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"))); }
    // Adds the closings recorded without a view name to those that name the page, so 0 means that
    // neither kind was asked for.
    size_t closings() const
    {
        return m_guiSystem.closed("LayerLibrarySub", "")
            + m_guiSystem.closed("LayerLibrarySub", "View_KeyboardLibrary");
    }

    // Declared before m_page, which receives its address, so that it outlives the page.
    UIWidgets::ViewInfo m_info { "LayerLibrarySub", "View_KeyboardLibrary" };
    FakeModelData* m_selected = nullptr;
    std::unique_ptr<View_KeyboardLibrary> m_page;
};

TEST_F(KeyboardLibraryPageTest, TheChannelTypeChoosesTheCategoriesOrRefusesThePage)
{
    // The order of the codes matters, because selectedCategory() takes a row of this list and not
    // a code. With a single code, as for type 8, there is nothing to choose and the button is
    // shown disabled. Type 13 has no codes: the page still opens, but without the button and its
    // label.
    const struct {
        int32_t chType;
        int32_t category;
        std::vector<int32_t> codes;
        const char* shown;
        bool enabled;
        bool visible;
    } cases[] = {
        { 0, 9, { 9, 1, 2, 3, 4, 5, 6, 7, 8 }, "----", true, true },
        { 1, 1, { 9, 1, 2, 3, 4, 5, 6, 7, 8 }, "Vocal", true, true },
        { 11, 11, { 13, 11, 12 }, "Output", true, true },
        { 12, 15, { 18, 15, 16, 17 }, "FX", true, true },
        { 8, 20, { 20 }, "FX RTN", false, true },
        { 13, 0, {}, "All", true, false },
    };
    // The same page is reopened for each row, so the codes and button states of the previous type
    // must all be replaced.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.chType);
        ASSERT_EQ(open(storeAs(row.chType, row.category)), 0);
        EXPECT_EQ(m_page->categoryCodes(), row.codes);
        EXPECT_EQ(m_page->categoryButton()->text(), QString::fromLatin1(row.shown));
        EXPECT_EQ(m_page->categoryButton()->isEnabled(), row.enabled);
        EXPECT_EQ(m_page->categoryButton()->isVisible(), row.visible);
        EXPECT_EQ(m_page->findChild<UIWidgets::PALabel*>(QStringLiteral("LabelCategory"))->isVisible(), row.visible);
    }
    for (int32_t refused : { 2, 3, 9, 10, 14, 99 }) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(open(storeAs(refused, 1)), kRefused);
    }
    // Type 0 is accepted above, so the mode alone causes the refusal. "Store" fails only by its
    // capital letter.
    for (const char* mode : { "Store", "recall", "" }) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(open(parameters({ { "_Mode", mode }, { "_ChType", 0 } })), kRefused);
    }
}

TEST_F(KeyboardLibraryPageTest, StoreAsWithATitleTypedOnScreenAndVocalChosenStoresANewPreset)
{
    ASSERT_EQ(open(storeAs(0, 9)), 0);
    EXPECT_TRUE(m_page->titleEdit()->text().isEmpty());
    m_page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return m_page->titleEdit()->hasFocusWithin(); }));
    // Keys are looked up by their capital letter. Shift stays on until it is pressed again: the
    // first press gives "L", and the second lets E, A and D come out as "ead".
    for (uint32_t key : { uint32_t(Qt::Key_Shift), uint32_t('L'), uint32_t(Qt::Key_Shift), uint32_t('E'), uint32_t('A'),
             uint32_t('D') })
        click(m_page->keyboard()->key(key));
    EXPECT_EQ(m_page->titleEdit()->text(), QStringLiteral("Lead"));

    click(m_page->categoryButton());
    ZEPHRA::Widget_PopupMenu* popup = m_page->categoryPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    // Nine category rows of 40 plus 52 make a height of 412, and 569 - 200 puts the left edge at
    // 369. Only the centres are compared, here (468, 225), so the table's size itself is not
    // checked.
    EXPECT_EQ(popup->table()->geometry().center(), QRect(569 - 200, 20, 200, 9 * 40 + 52).center());
    EXPECT_EQ(popup->nozzle(), ZEPHRA::Widget_PopupMenu::NozzleRight);
    // Row 1 of this type's list { 9, 1, 2, ... } holds code 1, which is Vocal.
    m_page->selectedCategory(1);
    EXPECT_EQ(m_page->category(), LibraryItemCache::kCategoryVocal);
    EXPECT_EQ(m_page->categoryButton()->text(), QStringLiteral("Vocal"));
    EXPECT_TRUE(presets("Info/Category").empty()) << "nothing is written before OK";

    pressOk();
    EXPECT_EQ(presets("Info/Category"), (std::map<std::string, std::string> { { "Lead", "Vocal" } }));
    EXPECT_EQ(presets("Info/Comment"), (std::map<std::string, std::string> { { "Lead", "" } }));
    EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY"), 1);
    EXPECT_EQ(m_warnings.lastText("WMID_STORED_LIBRARY"), "LIBRARY Stored");
    // One successful OK records two closings, one for the layer without a view name and one that
    // names the page.
    EXPECT_EQ(m_guiSystem.closed("LayerLibrarySub", ""), 1u);
    EXPECT_EQ(m_guiSystem.closed("LayerLibrarySub", "View_KeyboardLibrary"), 1u);
}

TEST_F(KeyboardLibraryPageTest, TheCategoryStoredIsTheKeyOfTheCodeOrDashesForNone)
{
    // chosenRow indexes the type's code list. Row 2 of { 13, 11, 12 } is 12, stored as "Others";
    // row 0 is 9 for type 0 and 18 for type 12, both stored as dashes although the page was opened
    // with another category.
    const struct {
        int32_t chType;
        int32_t category;
        int32_t chosenRow;
        const char* key;
    } cases[] = { { 0, 1, 0, "----" }, { 11, 11, 2, "Others" }, { 12, 15, 0, "----" } };
    int stored = 0;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.chType);
        ASSERT_EQ(open(storeAs(row.chType, row.category)), 0);
        m_page->selectedCategory(row.chosenRow);
        // presets() is keyed by title, so each round needs a title of its own.
        const std::string title = "Preset" + std::to_string(++stored);
        m_page->titleEdit()->setText(QString::fromStdString(title));
        ASSERT_EQ(m_page->executeOk(), 0);
        EXPECT_EQ(presets("Info/Category")[title], row.key);
    }
    // Without a category list the opening's category is what is stored.
    const ListItemHandle kick = create("Kick");
    ASSERT_EQ(open(parameters({ { "_Mode", "edit" }, { "_ChType", 13 }, { "_Category", 1 },
                  { "_Handle", QVariant::fromValue(kick) }, { "_Title", "Kick" } })),
        0);
    // Type 13 has no rows, so this choice changes nothing and category 1 from the opening is what
    // gets stored.
    m_page->selectedCategory(0);
    ASSERT_EQ(m_page->executeOk(), 0);
    EXPECT_EQ(presets("Info/Category")["Kick"], "Vocal");
}

TEST_F(KeyboardLibraryPageTest, AnEmptyTitleStoresNothingInAnyMode)
{
    const QVariant handle = QVariant::fromValue(create("Kick"));
    // The last two openings carry a valid handle, which shows that an existing preset does not
    // make up for an empty title.
    const QVariantMap openings[] = { storeAs(0, 1),
        parameters({ { "_Mode", "store" }, { "_ChType", 0 }, { "_Handle", handle }, { "_Title", "" } }),
        parameters({ { "_Mode", "edit" }, { "_ChType", 0 }, { "_Handle", handle }, { "_Title", "" } }) };
    for (const QVariantMap& opening : openings) {
        ASSERT_EQ(open(opening), 0);
        pressOk();
        // The next round clicks the same button, so it has to be clickable again first.
        spinUntil([this] { return m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("OKButton"))->isClickable(); });
    }
    EXPECT_EQ(m_warnings.count("WMID_INVALID_NAME"), 3);
    EXPECT_EQ(m_warnings.lastText("WMID_INVALID_NAME"), "Invalid Name!");
    EXPECT_EQ(closings(), 0u);
    // The one file is the preset that create() made.
    EXPECT_EQ(files("*.tz8p"), 1);
}

TEST_F(KeyboardLibraryPageTest, TitlesStopAt16AndCommentsAt32Characters)
{
    ASSERT_EQ(open(storeAs(0, 1)), 0);
    const struct {
        ZEPHRA::Widget_LineEdit* box;
        int length;
    } limits[] = { { m_page->titleEdit(), 16 }, { m_page->commentEdit(), 32 } };
    for (const auto& row : limits) {
        QLineEdit& edit = row.box->lineEdit()->edit();
        QTest::keyClicks(&edit, QString(row.length, QLatin1Char('y')));
        EXPECT_EQ(edit.text().size(), row.length);
        // The first keys show that the limit is not smaller than the length, and this extra one
        // that it is not larger: the 17th or 33rd character is dropped.
        QTest::keyClick(&edit, Qt::Key_Z);
        EXPECT_EQ(edit.text().size(), row.length);
    }
}

TEST_F(KeyboardLibraryPageTest, StoreReplacesAndEditRenamesTheHandlesPreset)
{
    const ListItemHandle kick = create("Kick");
    ASSERT_EQ(open(parameters({ { "_Mode", "edit" }, { "_ChType", 0 }, { "_Bank", 0 }, { "_Category", 2 },
                  { "_Handle", QVariant::fromValue(kick) }, { "_Title", "Kick" }, { "_Comment", "Comment" } })),
        0);
    EXPECT_EQ(m_page->titleEdit()->text(), QStringLiteral("Kick"));
    m_page->titleEdit()->setText(QStringLiteral("Kick In"));
    m_page->selectedCategory(1);
    ASSERT_EQ(m_page->executeOk(), 0);
    // A single entry shows that the preset was renamed and not copied.
    EXPECT_EQ(presets("Info/Category"), (std::map<std::string, std::string> { { "Kick In", "Vocal" } }));

    // The handle taken before the rename is used again, so it must still lead to the preset under
    // its new title.
    ASSERT_EQ(open(parameters({ { "_Mode", "store" }, { "_ChType", 0 }, { "_Bank", 0 }, { "_Channel", 1u },
                  { "_Category", 2 }, { "_Rating", 3 }, { "_Handle", QVariant::fromValue(kick) },
                  { "_Title", "Kick In" }, { "_Comment", "New" } })),
        0);
    ASSERT_EQ(m_page->executeOk(), 0);
    EXPECT_EQ(presets("Info/Comment"), (std::map<std::string, std::string> { { "Kick In", "New" } }));
    EXPECT_EQ(files("*.tz8p"), 1);
    EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY"), 2);

    // The preset is gone: the rename fails and the page stays.
    ASSERT_EQ(ZEPHRA::removeLibraryItem(0, ZEPHRA::ZephraLibraryListFacade().getLibraryList(0)->getHandle(0)), 0);
    // A handle whose preset is gone does not keep the page from opening; the failure shows only at
    // OK.
    ASSERT_EQ(open(parameters({ { "_Mode", "edit" }, { "_ChType", 0 }, { "_Handle", QVariant::fromValue(kick) },
                  { "_Title", "Kick" } })),
        0);
    // The two successful OKs above left closings behind, which would spoil the count below.
    m_guiSystem.closings.clear();
    EXPECT_LT(m_page->executeOk(), 0);
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_EQ(closings(), 0u);
}

TEST_F(KeyboardLibraryPageTest, RenamingAProtectedPresetIsRefusedAsReadOnly)
{
    const ListItemHandle kick = create("Kick");
    MMSFUNC::ILibraryList& list = *ZEPHRA::ZephraLibraryListFacade().getLibraryList(0);
    // The flag is written between openItem() and closeItem(), and before the page opens, so the
    // page meets a preset that is already protected.
    ASSERT_EQ(list.openItem(kick), 0);
    ASSERT_EQ(list.setInfo(kick, "Info/Protect", nullptr, 0, KVariant(static_cast<int32_t>(1)), 0), 0);
    ASSERT_EQ(list.closeItem(kick), 0);
    ASSERT_EQ(open(parameters({ { "_Mode", "edit" }, { "_ChType", 0 }, { "_Handle", QVariant::fromValue(kick) },
                  { "_Title", "Kick In" } })),
        0);
    // This is not kRefused: the page did open, and it is OK that was turned down.
    EXPECT_EQ(m_page->executeOk(), static_cast<int32_t>(0x80000000));
    EXPECT_EQ(m_warnings.count("WMID_READONLY_LIBRARY"), 1);
    EXPECT_EQ(m_warnings.lastText("WMID_READONLY_LIBRARY"), "LIBRARY is Read Only!");
    EXPECT_EQ(presets("Info/Title"), (std::map<std::string, std::string> { { "Kick", "Kick" } }));
    EXPECT_EQ(closings(), 0u);
}

TEST_F(KeyboardLibraryPageTest, EnterAndTabMoveBetweenTheBoxesWithoutStoring)
{
    ASSERT_EQ(open(storeAs(0, 1)), 0);
    m_page->titleEdit()->setText(QStringLiteral("Snare"));
    m_page->titleEdit()->setFocus();
    ASSERT_TRUE(spinUntil([this] { return m_page->titleEdit()->hasFocusWithin(); }));
    click(m_page->keyboard()->key(Qt::Key_Enter));
    EXPECT_TRUE(spinUntil([this] { return m_page->commentEdit()->hasFocusWithin(); }));
    // The focus lies on a widget inside the box, so the key goes to whatever holds it at this
    // moment. Return in the comment leads back to the title.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(spinUntil([this] { return m_page->titleEdit()->hasFocusWithin(); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(spinUntil([this] { return m_page->commentEdit()->hasFocusWithin(); }));
    // "Snare" is a title that could be stored, so the absence of files shows that none of these
    // keys confirmed.
    EXPECT_EQ(files("*.tz8p"), 0);
    EXPECT_EQ(closings(), 0u);
}

TEST_F(KeyboardLibraryPageTest, AnotherSelectedChannelClosesThePageWithoutStoring)
{
    ASSERT_EQ(open(storeAs(0, 1)), 0);
    m_page->titleEdit()->setText(QStringLiteral("Snare"));
    // The value is set before the notification, so a page that reads it on being notified finds
    // the new channel.
    m_selected->value = KVariant(static_cast<int32_t>(0x10100000));
    m_selected->notify(1);
    EXPECT_EQ(m_guiSystem.closed("LayerLibrarySub", "View_KeyboardLibrary"), 1u);
    EXPECT_EQ(files("*.tz8p"), 0);
    // The first closing was only recorded and the page still answers, so Cancel adds a second one.
    click(m_page->findChild<UIWidgets::PAButton*>(QStringLiteral("CancelButton")));
    EXPECT_EQ(m_guiSystem.closed("LayerLibrarySub", "View_KeyboardLibrary"), 2u);
    EXPECT_EQ(files("*.tz8p"), 0);
}

} // namespace
