/*
 * Drives the channel library screen over real preset files in a scratch folder, while its
 * parameters come from a fake model and its warnings go to a recorder. The GUI system only notes
 * which views, closings and drags are asked for, so a test can read the request without another
 * screen appearing. Tests create presets directly in a bank, open the view, call its handlers or
 * click its buttons, and compare rows, requests and files. The rows are a cached copy of the bank:
 * after a preset has been stored, eventRefresh() must run before the list shows it. Some tests
 * check the view's rules on their own.
 */
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"
#include "lib/UI/GUISystem/GuiTestSupport.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/config/mmsf_StereoLinkControl.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraGUI/Service/LibraryViewRules.h"
#include "ZephraGUI/Service/ListCacheSupport.h"
#include "ZephraGUI/Service/view_ServiceLibrary.h"
#include "ZephraGUI/Service/widget_LibraryListCell.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QDirIterator>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using ZEPHRA::LibraryItemCache;
using ZEPHRA::LibraryItemCacheList;
using ZEPHRA::View_ServiceLibrary;
using ZEPHRA::ZephraChInfo;
namespace Rules = ZEPHRA::LibraryViewRules;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
// The order counts: m_filters keeps it, and the recall test uses the same index for a filter box
// and its parameter, 0 for HA and 2 for Name.
const char* const kFilters[] = { "/Setup/Library:0/PZ:0/Filter:0/HA:0", "/Setup/Library:0/PZ:0/Filter:0/InputSelect:0",
    "/Setup/Library:0/PZ:0/Filter:0/Name:0", "/Setup/Library:0/PZ:0/Filter:0/SendTo:0",
    "/Setup/Library:0/PZ:0/Filter:0/GEQ:0", "/Setup/Library:0/PZ:0/Filter:0/FX:0",
    "/Setup/Library:0/PZ:0/Filter:0/InsFX:0" };
// The mixer family the rules are asked about for this console. The tests pass 2 where they need
// the behaviour of the other family.
constexpr int32_t kThisFamily = 6;

// The console GUI system, recording what the screen asks of it instead of running it.
class LibraryConsole : public ZEPHRA::ZephraGUISystem {
public:
    ~LibraryConsole() override { setClosing(); }
    // Reports success without opening anything. A confirmation asked for here is never answered,
    // so the action behind it must not happen.
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        openings.push_back({ viewName, properties, post });
        return 0;
    }
    int32_t closeView(const QString& layerName, const QString& viewName, bool post) override
    {
        closings.push_back({ layerName, viewName, post });
        return 0;
    }
    // Refresh requests are dropped; tests call eventRefresh() themselves at the point where they
    // need fresh rows.
    int32_t refreshView(const QString&, bool) override { return 0; }
    int32_t requestLibraryDrag(const QString& filePath, const QString& title) override
    {
        drags.push_back({ filePath, title });
        return 0;
    }
    std::vector<ClosingRecorder::Opening> openings;
    std::vector<ClosingRecorder::Closing> closings;
    std::vector<std::pair<QString, QString>> drags;
};

// Preferences are written to the console setup through its field collection, not to the fake
// model. The path is relative to the console setup row.
void writeConsoleSetup(const char* path, int32_t value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, path);
    ASSERT_EQ(address.setValue(KVariant(value), 0), 0) << path;
}

std::string text(const KVariant& value)
{
    // A variant without a string gives an empty one, since building a std::string from a null
    // pointer is undefined.
    return value.getString() != nullptr ? value.getString() : std::string();
}

// The screen on a console screen over the library banks in a scratch folder, its parameters in
// a fake model, warnings recorded.
class ServiceLibraryTest : public ListCachesTest::ScratchBanksTest {
protected:
    static void SetUpTestSuite()
    {
        // Called by name because this static function hides the base class's own.
        ScratchBanksTest::SetUpTestSuite();
        ensureApplication();
        ZEPHRA::ZephraCopyBuffer::initialize();
    }
    void SetUp() override
    {
        ScratchBanksTest::SetUp();
        // The view is built on this screen, so the fake model has to be in place before openView()
        // creates it.
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        // Both confirmations start switched off, so recall and store act at once unless a test
        // turns the question on.
        writeConsoleSetup("Preference/Confirmation/Recall", 0);
        writeConsoleSetup("Preference/Confirmation/Store", 0);
        m_selected = &m_model.addParameter(kSelected);
        m_selected->minimum = KVariant(uint32_t { 0 });
        m_selected->maximum = KVariant(uint32_t { 0x40000000 });
        select(ZephraChInfo(ZephraChInfo::kInput, 0));
        m_model.addParameter("/StaticSetup/DateTime:0/DateFormat:0");
        m_model.addParameter("/StaticSetup/DateTime:0/TimeFormat:0");
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex");
        for (const char* filter : kFilters)
            m_filters.push_back(&m_model.addParameter(filter));
    }
    void TearDown() override
    {
        // The view goes first, while the banks, model and screen it uses still exist.
        m_view.reset();
        ScratchBanksTest::TearDown();
    }
    // Changes the value without announcing it. A view that is already open learns of it when the
    // test calls modelValueChanged().
    void select(const ZephraChInfo& channel) { m_selected->value = KVariant(channel.toId()); }
    static MMSFUNC::ListItemHandle create(
        int32_t bank, int32_t chType, int32_t channel, const char* title, const char* category = "Vocal")
    {
        MMSFUNC::ListItemHandle handle;
        EXPECT_EQ(ZEPHRA::createLibraryItem(bank, chType, channel, title, "Note", category, &handle), 0) << title;
        return handle;
    }
    // Built once, then opened and refreshed, as the holder and the GUI system do.
    void openView(const char* currentView = nullptr)
    {
        if (m_view == nullptr)
            m_view = std::make_unique<View_ServiceLibrary>(&m_info, &m_screen.screen());
        QVariantMap properties;
        // Without a current view the property is absent, and the screen opens for whole-channel
        // presets with no module button.
        if (currentView != nullptr)
            properties.insert(QStringLiteral("_CurrentView"), QString::fromLatin1(currentView));
        ASSERT_EQ(m_view->open(QRect(0, 46, 800, 434), properties), 0);
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> result;
        for (const LibraryItemCache& row : m_view->list().rows())
            result.push_back(text(row.title));
        // Sorted here so that tests can compare contents without depending on the list's own
        // order; the sorting test reads the rows unsorted instead.
        std::sort(result.begin(), result.end());
        return result;
    }
    int32_t rowOf(const char* title) const
    {
        // Gives the first row with that title, or -1. Row numbers change with sorting and
        // refreshing, so tests look them up again instead of keeping them.
        for (int32_t row = 0; row < m_view->list().rowCount(); ++row) {
            if (text(m_view->list().row(row).title) == title)
                return row;
        }
        return -1;
    }
    void selectRow(const char* title)
    {
        const int32_t row = rowOf(title);
        ASSERT_GE(row, 0) << title;
        // Calls the table's handler directly, so the row needn't be scrolled into view or have a
        // cell.
        m_view->selectedCell(nullptr, row);
    }
    std::string selectedTitle()
    {
        // With nothing selected the title comes back empty, which is why tests compare with "" to
        // check for no selection.
        int32_t position = -1;
        return text(m_view->list().selectedItem(position).title);
    }
    std::vector<ClosingRecorder::Opening> openingsOf(const char* view) const
    {
        std::vector<ClosingRecorder::Opening> found;
        for (const auto& opening : m_gui.openings) {
            if (opening.viewName == QLatin1String(view))
                found.push_back(opening);
        }
        return found;
    }
    int files(const char* folder) const
    {
        // Counts the files on disk and so shows what really happened to a bank, whatever the
        // cached rows say.
        int count = 0;
        QDirIterator found(m_root.filePath(QString::fromLatin1(folder)), QStringList { QStringLiteral("*.tz8p") },
            QDir::Files);
        for (; found.hasNext(); found.next())
            ++count;
        return count;
    }
    void click(UIWidgets::PAButton* button)
    {
        ASSERT_NE(button, nullptr);
        // A real press and release at a point inside the button, so the click takes the same way
        // as a user's.
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }

    WmsgTest::WarningRecorder m_warnings;
    FakeCollection m_model;
    FakeModelData* m_selected = nullptr;
    std::vector<FakeModelData*> m_filters;
    LibraryConsole m_gui;
    // Takes m_gui in its initialiser, so m_gui has to stay declared above it.
    ConsoleScreen m_screen { m_gui };
    UIWidgets::ViewInfo m_info { "LayerLibrary", "View_ServiceLibrary" };
    // Declared last and therefore destroyed first, before the screen and the info object it was
    // built with.
    std::unique_ptr<View_ServiceLibrary> m_view;
};

TEST_F(ServiceLibraryTest, TheOpeningViewChoosesTheModuleAndThePresetsThatFit)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "ch");
    create(0, LibraryItemCache::kChTypeStIn, 0, "stin");
    create(0, LibraryItemCache::kChTypeFxReturn, 0, "fxrn", "FXRTN");
    create(0, LibraryItemCache::kChTypeMix, 0, "mix", "Output");
    create(0, LibraryItemCache::kChTypeFxBus, 0, "fxbus", "FX");
    // The module decides what fits: with the gate, input 1 also accepts FX return and stereo input
    // presets, with the equaliser only its own type. A mix bus has no FX module, so the last row
    // falls back to library type 0 without a module button.
    const struct {
        ZephraChInfo channel;
        const char* currentView;
        int32_t libType;
        const char* moduleButton;
        std::vector<std::string> titles;
    } rows[] = {
        { ZephraChInfo(ZephraChInfo::kInput, 0), "View_SelChGate", 2, "Recall DYN 1", { "ch", "fxrn", "stin" } },
        { ZephraChInfo(ZephraChInfo::kInput, 0), "View_SelChEQ", 1, "Recall EQ", { "ch" } },
        { ZephraChInfo(ZephraChInfo::kInput, 0), nullptr, 0, nullptr, { "ch" } },
        { ZephraChInfo(ZephraChInfo::kFxBus, 0), "View_SelChFx", 7, "Recall FX", { "fxbus" } },
        { ZephraChInfo(ZephraChInfo::kMix, 0), "View_SelChFx", 0, nullptr, { "mix" } },
    };
    // All rows reopen the same view object, so a module, button or list left over from the row
    // before would show up as a failure.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.currentView != nullptr ? row.currentView : "none");
        select(row.channel);
        openView(row.currentView);
        EXPECT_EQ(m_view->libraryType(), row.libType);
        UIWidgets::PAButton* module = m_view->button(View_ServiceLibrary::kRecallModuleTag);
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->isVisibleTo(m_view.get()), row.moduleButton != nullptr);
        if (row.moduleButton != nullptr) {
            EXPECT_EQ(module->text(), QString::fromLatin1(row.moduleButton));
        }
        EXPECT_EQ(titles(), row.titles);
    }
}

TEST_F(ServiceLibraryTest, ChannelsWithoutALibraryAndOutOfRangeChannelsAreRefused)
{
    for (const ZephraChInfo& channel : { ZephraChInfo(ZephraChInfo::kDCA, 0), ZephraChInfo(ZephraChInfo::kMonitor, 0),
             ZephraChInfo(ZephraChInfo::kDAW, 0) }) {
        select(channel);
        // Class 6 is what these three kinds have in common; opening the screen on the first of
        // them is refused further down.
        EXPECT_EQ(ZEPHRA::getLibraryChannelClass(Rules::selectedChannel(m_selected, {}).getKind()), 6);
    }
    select(ZephraChInfo(ZephraChInfo::kInput, 2));
    // A usable channel in the properties wins over the selection parameter: mix 1 is returned
    // although input 2 is selected.
    const QVariantMap inRange { { QStringLiteral("_SelectedChannel"), ZephraChInfo(ZephraChInfo::kMix, 1).toId() } };
    EXPECT_EQ(Rules::selectedChannel(m_selected, inRange), ZephraChInfo(ZephraChInfo::kMix, 1));
    // 0x40000000 is not accepted as a channel, so the answer falls back on the parameter, input 2.
    const QVariantMap outOfRange { { QStringLiteral("_SelectedChannel"), 0x40000000u } };
    EXPECT_EQ(Rules::selectedChannel(m_selected, outOfRange), ZephraChInfo(ZephraChInfo::kInput, 2));
    // Without a parameter the properties alone are enough.
    EXPECT_EQ(Rules::selectedChannel(nullptr, inRange), ZephraChInfo(ZephraChInfo::kMix, 1));

    select(ZephraChInfo(ZephraChInfo::kDCA, 0));
    m_view = std::make_unique<View_ServiceLibrary>(&m_info, &m_screen.screen());
    // Called directly because openView() insists on success, while here the error code is the
    // expected result.
    EXPECT_EQ(m_view->eventOpen(QRect(0, 46, 800, 434), {}), View_ServiceLibrary::kRefused);
}

TEST_F(ServiceLibraryTest, StereoRowsClashOnlyOnTheOtherFamily)
{
    // The target is an FX return. A stereo input preset fits it on this family but clashes on the
    // other, while a mono channel preset clashes even here.
    const Rules::ChannelCode fxReturn = Rules::channelCodeOf(ZephraChInfo(ZephraChInfo::kFxReturn, 0));
    EXPECT_FALSE(Rules::conflicts(kThisFamily, fxReturn, LibraryItemCache::kChTypeStIn, 0));
    EXPECT_TRUE(Rules::conflicts(2, fxReturn, LibraryItemCache::kChTypeStIn, 0));
    EXPECT_TRUE(Rules::conflicts(kThisFamily, fxReturn, LibraryItemCache::kChTypeCh, 0));
    // The other family splits "CH" presets at its first input range.
    const Rules::ChannelCode input = Rules::channelCodeOf(ZephraChInfo(ZephraChInfo::kInput, 3));
    // Input 3 lies in the first range of 32. A preset from number 31 is in the same range, one
    // from 32 begins the second and clashes on family 2. This family has no such split, so 32
    // fits.
    EXPECT_FALSE(Rules::conflicts(2, input, LibraryItemCache::kChTypeCh, 31));
    EXPECT_TRUE(Rules::conflicts(2, input, LibraryItemCache::kChTypeCh, 32));
    EXPECT_FALSE(Rules::conflicts(kThisFamily, input, LibraryItemCache::kChTypeCh, 32));

    // The second input range lists its own "CH" presets on the other family.
    uint8_t types[LibraryItemCache::kChTypeCount] = {};
    bool secondRange = false;
    ASSERT_TRUE(Rules::itemChTypes(2, ZephraChInfo::kInput2, 1, types, secondRange));
    EXPECT_TRUE(secondRange);
    // The flag must be written on every call: it is still true from the line before and has to
    // come back false.
    ASSERT_TRUE(Rules::itemChTypes(2, ZephraChInfo::kStereoMix, 7, types, secondRange));
    EXPECT_FALSE(secondRange);
    // Both the FX return and the stereo mix entries must be marked for an FX preset, which makes a
    // sum of 2.
    EXPECT_EQ(types[LibraryItemCache::kChTypeFxReturn] + types[LibraryItemCache::kChTypeMixStereo], 2);
    // Library type 2 is the gate in the opening test above. A mix bus has none, so there are no
    // types to list.
    EXPECT_FALSE(Rules::itemChTypes(kThisFamily, ZephraChInfo::kMix, 2, types, secondRange));
}

// Pairs as the test says.
class ScriptedLinks : public MMSFUNC::IStereoLinkControl {
public:
    // Compares the kind and not the number, so every channel of the partner's kind counts as
    // linked. A test sets up a pair by choosing the partner alone.
    bool isLinked(const ZephraChInfo& channel) override { return partner.getKind() == channel.getKind(); }
    int32_t getPartner(const ZephraChInfo& channel, ZephraChInfo& other) override
    {
        // The output is written in both cases; an unlinked channel gets an empty one together with
        // the error code.
        other = isLinked(channel) ? partner : ZephraChInfo();
        return isLinked(channel) ? 0 : static_cast<int32_t>(0x80000000);
    }
    ZephraChInfo partner;
};

TEST(LibraryTargetTest, ARecallNamesTheChannelOrItsPair)
{
    ScriptedLinks links;
    // Channel numbers count from 0, so number 4 is shown as "CH5".
    const ZephraChInfo input5(ZephraChInfo::kInput, 4);
    EXPECT_EQ(Rules::targetChannelText(input5, links, kThisFamily), QStringLiteral("CH5"));
    links.partner = ZephraChInfo(ZephraChInfo::kInput, 5);
    EXPECT_EQ(Rules::targetChannelText(input5, links, kThisFamily), QStringLiteral("CH5/6"));
    // Now the higher channel of the pair is asked for. The text must still begin with the lower
    // one, "CH5/6" and not "CH6/5".
    links.partner = input5;
    EXPECT_EQ(Rules::targetChannelText(ZephraChInfo(ZephraChInfo::kInput, 5), links, kThisFamily),
        QStringLiteral("CH5/6"));
    EXPECT_TRUE(Rules::targetChannelText(ZephraChInfo(ZephraChInfo::kDCA, 0), links, kThisFamily).isEmpty());
}

TEST_F(ServiceLibraryTest, TheCounterShowsTheCategoryOfTheMatchingPresets)
{
    for (int i = 0; i < 10; ++i) {
        const std::string title = "preset " + std::to_string(i);
        create(0, LibraryItemCache::kChTypeCh, 0, title.c_str(), i < 3 ? "Drums" : "Keys");
    }
    // Doesn't fit the equaliser of an input, so it must count in neither number: the total stays
    // 10, not 11.
    create(0, LibraryItemCache::kChTypeMix, 0, "mix", "Output");
    openView("View_SelChEQ");
    EXPECT_EQ(m_view->counterText(), QStringLiteral("10 / 10"));
    m_view->pressButtonCategory(nullptr);
    ASSERT_NE(m_view->categoryPopup(), nullptr);
    // Index 2 stands for "Drums" here. The first number then drops to the three matching presets,
    // while the second keeps counting all that fit the channel.
    m_view->selectedCategory(2);
    EXPECT_EQ(m_view->category(), 2);
    EXPECT_EQ(m_view->counterText(), QStringLiteral("3 / 10"));
    // The category of the class is kept for the next opening.
    m_view->UIWidgets::View::close();
    openView("View_SelChEQ");
    EXPECT_EQ(m_view->category(), 2);
}

TEST_F(ServiceLibraryTest, EachBankRemembersItsRowAndWhereItStood)
{
    for (int i = 0; i < 12; ++i) {
        // Starting at 10 keeps every number at two digits, so that sorting by text gives the same
        // order as creation: "a10" to "a21", with "a17" as row 7.
        const std::string title = "a" + std::to_string(10 + i);
        create(0, LibraryItemCache::kChTypeCh, 0, title.c_str());
    }
    create(1, LibraryItemCache::kChTypeCh, 0, "b");
    openView();
    ASSERT_EQ(m_view->list().rowCount(), 12);
    m_view->table()->setOffsetValue(3 * View_ServiceLibrary::kRowHeight);
    selectRow("a17");
    // The distance of the row from the top of the table in pixels. It uses the offset the table
    // really took, so a limited scroll range doesn't upset the comparison.
    const int32_t onScreen = rowOf("a17") * View_ServiceLibrary::kRowHeight - m_view->table()->offsetValue();
    m_view->releaseButtonBankB(nullptr);
    EXPECT_EQ(m_view->bank(), LibraryItemCacheList::kBankB);
    EXPECT_EQ(titles(), std::vector<std::string>({ "b" }));
    // Bank B has its own selection, and nothing has been chosen there yet; the row picked in bank
    // A must not carry over.
    EXPECT_EQ(selectedTitle(), "");
    m_view->releaseButtonBankA(nullptr);
    EXPECT_EQ(selectedTitle(), "a17");
    // The same distance as before the switch, so both the row and the scroll position of bank A
    // have come back.
    EXPECT_EQ(rowOf("a17") * View_ServiceLibrary::kRowHeight - m_view->table()->offsetValue(), onScreen);
    EXPECT_EQ(m_view->informationText(), QStringLiteral("Note"));
}

TEST_F(ServiceLibraryTest, HeadersSortAndTheSelectedRowKeepsItsPlace)
{
    for (const char* title : { "b", "a", "c" })
        create(0, LibraryItemCache::kChTypeCh, 0, title);
    openView();
    EXPECT_EQ(m_view->list().sortColumn(), LibraryItemCacheList::kColumnTitle);
    selectRow("b");
    const auto header = [this](const char* name) {
        return m_view->findChild<UIWidgets::PAButton*>(QString::fromLatin1(name));
    };
    // Reads the rows as they stand, unlike titles(), which sorts them and would hide the order
    // under test.
    const auto order = [this] {
        std::vector<std::string> shown;
        for (const LibraryItemCache& row : m_view->list().rows())
            shown.push_back(text(row.title));
        return shown;
    };
    EXPECT_EQ(order(), std::vector<std::string>({ "a", "b", "c" }));
    // The list is already sorted by title, so pressing that header reverses it, and a second press
    // restores it.
    m_view->releaseListHeaderButton(header("ButtonHeaderTitle"));
    EXPECT_EQ(order(), std::vector<std::string>({ "c", "b", "a" }));
    m_view->releaseListHeaderButton(header("ButtonHeaderTitle"));
    EXPECT_EQ(order(), std::vector<std::string>({ "a", "b", "c" }));
    // A different column starts ascending instead of taking over or reversing the old direction.
    // The selection and its note must outlast the new sort.
    m_view->releaseListHeaderButton(header("ButtonHeaderRating"));
    EXPECT_EQ(m_view->list().sortColumn(), LibraryItemCacheList::kColumnRating);
    EXPECT_FALSE(m_view->list().sortDescending());
    EXPECT_EQ(selectedTitle(), "b");
    EXPECT_EQ(m_view->informationText(), QStringLiteral("Note"));
}

TEST_F(ServiceLibraryTest, AStoredPresetIsSelectedAndShown)
{
    for (int i = 0; i < 12; ++i) {
        const std::string title = "p" + std::to_string(10 + i);
        create(0, LibraryItemCache::kChTypeCh, 0, title.c_str());
    }
    openView();
    ASSERT_EQ(m_view->eventRefresh(), 0);
    // Nothing was added since the opening, so this refresh must select nothing. It sets the ground
    // for the next one, where "zz" is the only new preset.
    EXPECT_EQ(selectedTitle(), "");
    // Sorts behind the twelve others, so the list has to scroll if its last row would otherwise be
    // out of sight.
    create(0, LibraryItemCache::kChTypeCh, 0, "zz");
    ASSERT_EQ(m_view->eventRefresh(), 0);
    EXPECT_EQ(selectedTitle(), "zz");
    // The row's upper edge relative to the visible part. Between 0 and the table height less one
    // row, the whole row can be seen.
    const int32_t top = rowOf("zz") * View_ServiceLibrary::kRowHeight - m_view->table()->offsetValue();
    EXPECT_GE(top, 0);
    EXPECT_LE(top, m_view->table()->height() - View_ServiceLibrary::kRowHeight);
    // Every cell shows the row it stands on after the rows were rebuilt.
    for (int32_t row = 0; row < m_view->list().rowCount(); ++row) {
        // Rows without a cell are skipped. Cells hold pointers into the row list, so after a
        // rebuild each must have been given the address of its new row.
        if (auto* cell = qobject_cast<ZEPHRA::Widget_LibraryListCell*>(m_view->table()->cell(row))) {
            EXPECT_EQ(cell->itemData(), &m_view->list().row(row)) << row;
        }
    }
}

TEST_F(ServiceLibraryTest, RecallAsksWithTheFilterOfTheBoxesWhenThePreferenceSaysSo)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "Kick");
    openView();
    selectRow("Kick");
    UIWidgets::PAButton* recall = m_view->button(View_ServiceLibrary::kRecallChannelTag);
    ASSERT_NE(recall, nullptr);
    EXPECT_TRUE(recall->isEnabled());
    // HA and Name: each box writes its own parameter.
    click(m_view->recallFilterBox(0));
    click(m_view->recallFilterBox(2));
    EXPECT_EQ(m_filters[0]->value.getInteger(), 1);
    EXPECT_EQ(m_filters[2]->value.getInteger(), 1);
    EXPECT_EQ(m_filters[1]->value.getInteger(), 0);
    EXPECT_EQ(m_view->recallFilterLabel(1)->text(), QStringLiteral("Input\nPatch"));
    // The mask has its own bit order and not that of the boxes: boxes 0 and 2 give 0x03, where
    // their indexes would give 0x05.
    EXPECT_EQ(m_view->recallFilterMask(), 0x03u);

    // From here on the same button asks first, and the request has to carry the mask, the preset
    // and the target for the confirmation page.
    writeConsoleSetup("Preference/Confirmation/Recall", 1);
    click(recall);
    const auto asked = openingsOf("View_ConfirmLibrary");
    ASSERT_EQ(asked.size(), 1u);
    const QVariantMap& properties = asked[0].properties;
    EXPECT_EQ(properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("recall"));
    EXPECT_EQ(properties.value(QStringLiteral("_ChFilter")).toUInt(), 3u);
    // The second argument is the fallback for an unreadable value. It differs from the expected
    // type on purpose, so a missing property can't pass as "all".
    EXPECT_EQ(ZEPHRA::readEnumParameter(properties.value(QStringLiteral("_LibType")), LibraryItemCache::kLibTypeDantePatch),
        LibraryItemCache::kLibTypeAll);
    EXPECT_EQ(properties.value(QStringLiteral("_Destination")).toString(), QStringLiteral("CH"));
    EXPECT_EQ(properties.value(QStringLiteral("_TargetSelCh")).toString(), QStringLiteral("CH1"));
    EXPECT_EQ(properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Kick"));
    EXPECT_TRUE(ZEPHRA::readHandleParameter(properties.value(QStringLiteral("_Handle"))).isValid());
}

TEST_F(ServiceLibraryTest, AModuleRecallReportsWhatWentWhere)
{
    create(0, LibraryItemCache::kChTypeCh, 4, "Kick");
    // Number 4 is the fifth input, which is why the message names "CH5".
    select(ZephraChInfo(ZephraChInfo::kInput, 4));
    openView("View_SelChGate");
    m_view->selectedCell(nullptr, 0);
    // The recall confirmation is off, so the click recalls at once and the message is the proof.
    click(m_view->button(View_ServiceLibrary::kRecallModuleTag));
    ASSERT_EQ(m_warnings.count("WMID_RECALLED_LIBRARY"), 1);
    EXPECT_EQ(m_warnings.lastText("WMID_RECALLED_LIBRARY"), "Gate Parameters are Recalled from Kick to CH5");
    // No row: nothing to recall.
    m_view->table()->deselect(0);
    // Called directly, so that recall() itself has to notice the missing row, whatever state the
    // button is in.
    m_view->recall(true);
    EXPECT_EQ(m_warnings.count("WMID_CANNOT_RECALL"), 1);
}

TEST_F(ServiceLibraryTest, StoreReplacesTheSelectedPresetAndEditAndDeleteAskFirst)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "Hat", "Drums");
    openView();
    selectRow("Hat");
    click(m_view->button(View_ServiceLibrary::kStoreTag));
    EXPECT_EQ(m_warnings.count("WMID_STORED_LIBRARY"), 1);
    // Still one file: storing on a selected preset replaces it and adds none.
    EXPECT_EQ(files("Library/BankA"), 1);
    ASSERT_EQ(m_view->eventRefresh(), 0);
    ASSERT_EQ(titles(), std::vector<std::string>({ "Hat" }));

    // Selected again by title, since the refresh has read the rows anew.
    selectRow("Hat");
    click(m_view->button(View_ServiceLibrary::kEditTag));
    const auto pages = openingsOf("View_KeyboardLibrary");
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("edit"));
    EXPECT_EQ(pages[0].properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Hat"));
    EXPECT_EQ(pages[0].properties.value(QStringLiteral("_Comment")).toString(), QStringLiteral("Note"));

    // With the question switched on, the store click only opens the confirmation, as the delete
    // command does. The requests are recorded in that order: store, then delete.
    writeConsoleSetup("Preference/Confirmation/Store", 1);
    click(m_view->button(View_ServiceLibrary::kStoreTag));
    m_view->menuDelete();
    const auto asked = openingsOf("View_ConfirmLibrary");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("store"));
    // Unknown as the fallback makes a missing channel type fail the check.
    EXPECT_EQ(ZEPHRA::readEnumParameter(asked[0].properties.value(QStringLiteral("_ChType")),
                  LibraryItemCache::kChTypeUnknown),
        LibraryItemCache::kChTypeCh);
    EXPECT_EQ(asked[1].properties.value(QStringLiteral("_Mode")).toString(), QStringLiteral("delete"));
    EXPECT_TRUE(ZEPHRA::readHandleParameter(asked[1].properties.value(QStringLiteral("_Handle"))).isValid());
    // Neither question was answered, so the preset is still there and no second one was written.
    EXPECT_EQ(files("Library/BankA"), 1);
}

TEST_F(ServiceLibraryTest, StoreAsStopsAtAFullBank)
{
    // All presets have one title and a type that the selected input doesn't list. The limit
    // therefore has to count everything in bank B, not the distinct names or the rows shown.
    for (int i = 0; i < View_ServiceLibrary::kBankLimit; ++i)
        create(1, LibraryItemCache::kChTypeMix, 0, "full", "Output");
    openView();
    // The screen starts on bank A, which is empty, so the title keyboard opens.
    click(m_view->button(View_ServiceLibrary::kStoreAsTag));
    ASSERT_EQ(openingsOf("View_KeyboardLibrary").size(), 1u);
    EXPECT_EQ(openingsOf("View_KeyboardLibrary")[0].properties.value(QStringLiteral("_Mode")).toString(),
        QStringLiteral("storeAs"));
    m_view->releaseButtonBankB(nullptr);
    click(m_view->button(View_ServiceLibrary::kStoreAsTag));
    // Still the one opening from bank A: the full bank stops the command before the keyboard, and
    // the warning names bank B.
    EXPECT_EQ(openingsOf("View_KeyboardLibrary").size(), 1u);
    EXPECT_EQ(m_warnings.lastText("WMID_OVERED_MAX"), "Operation Failed. Library B Memory Full.");
}

TEST_F(ServiceLibraryTest, CutPresetsMoveOnlyToTheOtherBank)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "Snare");
    openView();
    selectRow("Snare");
    EXPECT_TRUE(m_view->canCut());
    // Cutting only marks the preset; its file stays in bank A until it is pasted elsewhere.
    m_view->menuCut();
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CUT"), 1);
    // Pasting into the bank it came from does nothing: no message, and the file is still there.
    m_view->menuPaste();
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_PASTE"), 0);
    EXPECT_EQ(files("Library/BankA"), 1);
    m_view->releaseButtonBankB(nullptr);
    // This time the paste arrives as a menu command notification, so that way into the view is
    // covered as well.
    m_view->eventNotify({ { QStringLiteral("_NotificationType"), QStringLiteral("_MenuCommand") },
        { QStringLiteral("_CommandType"), QStringLiteral("_Paste") } });
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_PASTE"), 1);
    // The preset has moved: it is gone from bank A and is in bank B once.
    EXPECT_EQ(files("Library/BankA"), 0);
    EXPECT_EQ(files("Library/BankB"), 1);
}

TEST_F(ServiceLibraryTest, RatingStepsRoundAndALockedPresetKeepsRatingAndTitle)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "Tom");
    openView();
    // The handlers want a button reference, but the row number is what chooses the preset, so any
    // button will do.
    UIWidgets::PAButton& any = *m_view->button(View_ServiceLibrary::kEditTag);
    std::vector<int32_t> ratings;
    for (int press = 0; press < 5; ++press) {
        m_view->toggledRating(any, 0);
        ratings.push_back(m_view->list().row(0).rating);
    }
    // A new preset starts at 0 and the rating runs from 0 to 3, so the fourth press returns to 0
    // and the fifth gives 1.
    EXPECT_EQ(ratings, std::vector<int32_t>({ 1, 2, 3, 0, 1 }));
    // Reading the list again shows that the rating has reached the bank and not just the cached
    // row.
    ASSERT_EQ(m_view->eventRefresh(), 0);
    EXPECT_EQ(m_view->list().row(rowOf("Tom")).rating, 1);

    m_view->toggledLock(any, rowOf("Tom"));
    EXPECT_EQ(m_view->list().row(rowOf("Tom")).protect, 1);
    // The preset is locked by now, so this press must leave the rating at 1.
    m_view->toggledRating(any, rowOf("Tom"));
    EXPECT_EQ(m_view->list().row(rowOf("Tom")).rating, 1);
    selectRow("Tom");
    EXPECT_FALSE(m_view->button(View_ServiceLibrary::kEditTag)->isEnabled());
    EXPECT_FALSE(m_view->canCut());
    // Both refuse with a negative result and otherwise stay silent: no keyboard page opens and no
    // failure message appears.
    EXPECT_LT(m_view->edit(), 0);
    EXPECT_LT(m_view->store(), 0);
    EXPECT_TRUE(openingsOf("View_KeyboardLibrary").empty());
    EXPECT_EQ(m_warnings.count("WMID_OPERATION_FAILED"), 0);
}

TEST_F(ServiceLibraryTest, AChannelWithoutTheModuleClosesTheScreen)
{
    openView("View_SelChGate");
    select(ZephraChInfo(ZephraChInfo::kInput, 3));
    // Stands in for the notification of the selection parameter. No data object is passed, so the
    // view must fetch the new channel itself.
    m_view->modelValueChanged(View_ServiceLibrary::kSelectedChannelSlot, nullptr);
    EXPECT_EQ(m_view->channel(), ZephraChInfo(ZephraChInfo::kInput, 3));
    // Closings of other layers are allowed here; what must not happen is that the library's own
    // layer is the last one closed, since input 3 has a gate too.
    EXPECT_TRUE(m_gui.closings.empty() || m_gui.closings.back().layerName != QLatin1String("LayerLibrary"));
    // A mix bus has no gate, so the opened module has nothing to work on and the view asks for its
    // layer to be closed.
    select(ZephraChInfo(ZephraChInfo::kMix, 0));
    m_view->modelValueChanged(View_ServiceLibrary::kSelectedChannelSlot, nullptr);
    ASSERT_FALSE(m_gui.closings.empty());
    EXPECT_EQ(m_gui.closings.back().layerName, QStringLiteral("LayerLibrary"));
}

TEST_F(ServiceLibraryTest, AHeldAndMovedRowAsksForAFileDragOfItsPreset)
{
    create(0, LibraryItemCache::kChTypeCh, 0, "Bass");
    openView();
    auto* cell = qobject_cast<ZEPHRA::Widget_LibraryListCell*>(m_view->table()->cell(0));
    ASSERT_NE(cell, nullptr);
    // Sends the cell's signal directly in place of a held and moved mouse, so the test doesn't
    // depend on hold times or distances.
    emit cell->startDrag(cell, 0);
    ASSERT_EQ(m_gui.drags.size(), 1u);
    const QFileInfo dragged(m_gui.drags[0].first);
    // The receiver of a file drag may have another working directory, so a relative path would not
    // lead it to the preset.
    EXPECT_TRUE(dragged.isAbsolute());
    EXPECT_TRUE(dragged.exists());
    EXPECT_EQ(dragged.dir().dirName(), QStringLiteral("BankA"));
    EXPECT_EQ(m_gui.drags[0].second, QStringLiteral("Bass"));
    // A row outside the list starts nothing.
    emit cell->startDrag(cell, 5);
    EXPECT_EQ(m_gui.drags.size(), 1u);
}

TEST_F(ServiceLibraryTest, TheScreenPaintsFromTheShippedPictures)
{
    // The creator is a setting shared by all views. It has to be in place while the view builds
    // its name plate and is removed right after, so other tests don't get it.
    ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
    create(0, LibraryItemCache::kChTypeCh, 0, "Opening");
    // Cleared before the view is built, so pictures missed during construction count as well as
    // those missed while painting.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    openView("View_SelChEQ");
    ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
    ASSERT_NE(m_view->namePlate(), nullptr);
    EXPECT_EQ(m_view->namePlate()->chInfo(), ZephraChInfo(ZephraChInfo::kInput, 0));
    selectRow("Opening");
    // A rating, a lock and the open category popup bring their own pictures into the paint. The
    // rating comes first because a locked preset would refuse it.
    m_view->toggledRating(*m_view->button(View_ServiceLibrary::kEditTag), 0);
    m_view->toggledLock(*m_view->button(View_ServiceLibrary::kEditTag), 0);
    m_view->pressButtonCategory(nullptr);
    // The view starts at y 46 and is 434 high, so it ends exactly at the window's height of 480.
    m_screen.window().resize(800, 480);
    EXPECT_FALSE(m_view->grab().isNull());
    const QStringList missing = UIWidgets::ResourceCache::instance().missingPaths();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QStringLiteral(" ")).toStdString();
}

} // namespace
