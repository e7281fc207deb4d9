/*
 * Tests how the selected-channel pages react to being opened, to a change of the selected channel
 * and to a press. The pages run against a GUI system that only records requests and a fake model
 * with two parameters, the selected channel and the open module. A test sets the channel, calls
 * the page, then compares the recorded requests and the values written to the open module. Since
 * recorded requests are not carried out, a layer's current view is set by hand where a test needs
 * a navigation bar or channel view to be showing.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"
#include "ZephraGUI/Main/SelCh/view_SelChEmpty.h"
#include "ZephraGUI/Main/SelCh/view_SelChModuleOnly.h"
#include "ZephraGUI/Main/SelCh/view_SelChNavigation.h"
#include "ZephraGUI/ZephraGUISystem.h"

#include <QTest>

#include <climits>
#include <memory>
#include <vector>

using ZEPHRA::View_AbstractSelCh;
using ZEPHRA::View_SelChEmpty;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kOpenModule = "/ConsoleStatus/GUI:0/Module:0";
// The area passed to eventOpen; it ends at y 46 + 434 = 480. A page keeps its height but leaves
// 104 pixels free at the left, so its width is 800 - 104 = 696.
const QRect kMainRect(0, 46, 800, 434);

// The console GUI system, recording what views ask of it instead of running it.
class RecordingConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    // The body runs before the requests member and the base class are destroyed, so setClosing()
    // still acts on a whole object.
    ~RecordingConsoleGUI() override { setClosing(); }
    struct Request {
        QString what;
        QString viewName;
        QVariantMap properties;
        bool post;
    };
    // Answers 0 without opening anything, so the page that asked carries on and no layer's current
    // view changes.
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        requests.push_back({ "open", viewName, properties, post });
        return 0;
    }
    // The layer has no field of its own in Request; it is joined to the kind, as in "notify
    // LayerNavigation".
    int32_t notifyView(const QVariantMap& properties, const QString& layer, const QString& viewName, bool post) override
    {
        requests.push_back({ "notify " + layer, viewName, properties, post });
        return 0;
    }
    int32_t refreshView(const QString& viewName, bool post) override
    {
        requests.push_back({ "refresh", viewName, {}, post });
        return 0;
    }
    // The requests other than the navigation bar's.
    std::vector<Request> pageRequests() const
    {
        // Returns copies in the order of the requests, so a kept result survives a later
        // requests.clear().
        std::vector<Request> pages;
        for (const Request& request : requests)
            if (request.viewName != QLatin1String("View_SelChNavigation"))
                pages.push_back(request);
        return pages;
    }
    std::vector<Request> requests;
};

// A module page as the derived pages make it: its module, and the module its registered name
// (or, for the effect page, its effect kind) stands for.
class ModulePage : public View_AbstractSelCh {
public:
    // The button covers x 100 to 149 and y 100 to 139. A press on it goes to a child widget, while
    // a press at (5, 5) lands on the page itself.
    ModulePage(UIWidgets::ViewInfo* info, QWidget* parent, int32_t module)
        : View_AbstractSelCh(info, parent)
    {
        setModule(module);
        setObjectName(info->viewName());
        auto* control = new UIWidgets::PAButton(this, 0, QStringLiteral("Control"), 0);
        control->setGeometry(100, 100, 50, 40);
    }
    // Follows the constructor argument instead of the view name, so pages named "View_SelChFx" can
    // stand for module 8 in one case and 9 in another.
    int32_t moduleNumber() const override { return module(); }
};

class SelChViewTest : public CommonFixture {
protected:
    void SetUp() override
    {
        // Each test starts with input 0 selected and module 0 open; the model is attached before a
        // test creates its pages.
        CommonFixture::SetUp();
        ensureArtwork();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        select(ZephraChInfo::kInput, 0);
        m_openModule.value = KVariant(static_cast<int32_t>(0));
    }
    // Sets the fake's value directly and calls no page. A page learns of it through change(), or
    // by being opened afterwards.
    void select(int32_t kind, int32_t number) { m_selected.value = KVariant(ZephraChInfo(kind, number).toId()); }
    // The selected channel changes while `page` is shown.
    int32_t change(View_AbstractSelCh& page, int32_t kind, int32_t number)
    {
        // The value is set first so that the page finds the new channel when it is called. Both
        // logs are cleared just before the call, so what they hold afterwards comes from this
        // change alone, not from the opening.
        select(kind, number);
        m_gui.requests.clear();
        m_openModule.writes.clear();
        return page.modelValueChanged(0, page.modelData(0));
    }
    std::vector<int32_t> moduleWrites() const
    {
        std::vector<int32_t> writes;
        for (const auto& write : m_openModule.writes)
            writes.push_back(write.first.getInteger());
        return writes;
    }

    // Declaration order matters: the screen is built on the GUI system, and the references are
    // bound to parameters that the model creates. Destruction runs in reverse, so the GUI system
    // outlives the screen. m_selected must also stay valid when the second parameter is added.
    RecordingConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
    FakeModelData& m_openModule = m_model.addParameter(kOpenModule);
};

// Both pages open with input 0 selected. Module 3 exists for an input and is recorded for that
// kind; module 4 does not, so its page asks for the empty page instead.
TEST_F(SelChViewTest, OpeningPlacesThePageBesideTheBarAndRecordsOrReplacesTheModule)
{
    UIWidgets::ViewInfo eqInfo { "LayerMain", "View_SelChEQ" };
    UIWidgets::ViewInfo geqInfo { "LayerMain", "View_SelChGEQ" };
    // These locals are children of the fixture's screen. They are destroyed at the end of the
    // test, while the screen still lives, so Qt takes them off its child list before it could
    // delete them.
    ModulePage eq(&eqInfo, &m_screen.screen(), 3);
    ModulePage geq(&geqInfo, &m_screen.screen(), 4);
    EXPECT_EQ(eq.size(), QSize(696, 434));

    ASSERT_EQ(eq.eventOpen(kMainRect, { { "_Other", 5 } }), 0);
    EXPECT_EQ(eq.geometry(), QRect(104, 46, 696, 434));
    ASSERT_EQ(m_gui.requests.size(), 1u);
    // No bar yet: opened, not posted, with the opening's properties and type 0.
    EXPECT_EQ(m_gui.requests[0].what, QStringLiteral("open"));
    EXPECT_EQ(m_gui.requests[0].viewName, QStringLiteral("View_SelChNavigation"));
    EXPECT_EQ(ZEPHRA::View_SelChNavigation::viewTypeOf(m_gui.requests[0].properties), 0);
    EXPECT_EQ(m_gui.requests[0].properties.value("ViewType").userType(),
        qMetaTypeId<ZEPHRA::View_SelChNavigation::VIEWTYPE>());
    EXPECT_EQ(m_gui.requests[0].properties.value("_Other").toInt(), 5);
    EXPECT_FALSE(m_gui.requests[0].post);
    EXPECT_EQ(m_gui.moduleOfKind(ZephraChInfo::kInput), 3);

    // A bar shown: notified. An input has no GEQ.
    m_gui.requests.clear();
    // The recorder did not really open the bar, so the layer is told by hand; that turns the next
    // request from an open into a notify.
    ASSERT_EQ(m_gui.layer("LayerNavigation").setCurrentView("View_SelChNavigation"), 0);
    ASSERT_EQ(geq.eventOpen(kMainRect, {}), 0);
    ASSERT_EQ(m_gui.requests.size(), 2u);
    EXPECT_EQ(m_gui.requests[0].what, QStringLiteral("notify LayerNavigation"));
    EXPECT_FALSE(m_gui.requests[0].post);
    EXPECT_EQ(m_gui.requests[1].viewName, QStringLiteral("View_SelChEmpty"));
    // The refused module travels along, which lets the empty page name it and later bring its page
    // back.
    EXPECT_EQ(m_gui.requests[1].properties, (QVariantMap { { "_preModule", 4 } }));
    EXPECT_TRUE(m_gui.requests[1].post);
    // The refused opening must not overwrite the module remembered for inputs.
    EXPECT_EQ(m_gui.moduleOfKind(ZephraChInfo::kInput), 3);
}

// An effect page is replaced by another effect page where the new channel has one, and otherwise
// by the empty page. In the rows, "_FxKind" 0 goes with module 9, 1 with 10 and 3 with 8. When
// leaving an effect bus, the kind comes from the bus being left: bus 1 to input 2 gives kind 1 and
// module 10.
TEST_F(SelChViewTest, AChannelWithoutThePageModuleSwitchesToTheNearestPage)
{
    // The module number of the empty page, written when no page fits the new channel.
    const int32_t none = INT_MAX;
    const struct {
        const char* name;
        const char* viewName;
        int32_t module;
        std::pair<int32_t, int32_t> from;
        std::pair<int32_t, int32_t> to;
        const char* opened; // nullptr: stays and rebinds
        QVariantMap properties;
        std::vector<int32_t> writes;
    } cases[] = {
        { "TO FX1 on an effect bus", "View_SelChFx", 9, { ZephraChInfo::kInput, 0 }, { ZephraChInfo::kFxBus, 0 },
            "View_SelChFx", { { "_preModule", 9 }, { "_FxKind", 3 } }, { 8 } },
        { "FX of effect bus 1", "View_SelChFx", 8, { ZephraChInfo::kFxBus, 1 }, { ZephraChInfo::kInput, 2 },
            "View_SelChFx", { { "_preModule", 8 }, { "_FxKind", 1 } }, { 10 } },
        { "FX of effect bus 0", "View_SelChFx", 8, { ZephraChInfo::kFxBus, 0 }, { ZephraChInfo::kInput, 2 },
            "View_SelChFx", { { "_preModule", 8 }, { "_FxKind", 0 } }, { 9 } },
        { "FX to a mix", "View_SelChFx", 8, { ZephraChInfo::kFxBus, 0 }, { ZephraChInfo::kMix, 2 }, "View_SelChEmpty",
            { { "_preModule", 8 } }, { none } },
        { "EQ to a monitor", "View_SelChEQ", 3, { ZephraChInfo::kInput, 0 }, { ZephraChInfo::kMonitor, 0 },
            "View_SelChEmpty", { { "_preModule", 3 } }, { none } },
        { "EQ to another input", "View_SelChEQ", 3, { ZephraChInfo::kInput, 0 }, { ZephraChInfo::kInput, 5 }, nullptr,
            {}, {} },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        UIWidgets::ViewInfo info { "LayerMain", row.viewName };
        ModulePage page(&info, &m_screen.screen(), row.module);
        // The starting channel is set before opening because the page takes its first channel from
        // there; change() then drops the requests made by the opening.
        select(row.from.first, row.from.second);
        ASSERT_EQ(page.eventOpen(kMainRect, {}), 0);
        EXPECT_EQ(change(page, row.to.first, row.to.second), 0);
        const auto requests = m_gui.pageRequests();
        // A failure here ends the whole test, not just this row, which also keeps requests[0] from
        // being read on an empty list.
        ASSERT_EQ(requests.size(), row.opened ? 1u : 0u);
        if (row.opened) {
            EXPECT_EQ(requests[0].what, QStringLiteral("open"));
            EXPECT_EQ(requests[0].viewName, QLatin1String(row.opened));
            EXPECT_EQ(requests[0].properties, row.properties);
            EXPECT_TRUE(requests[0].post);
        }
        EXPECT_EQ(moduleWrites(), row.writes);
    }
}

TEST_F(SelChViewTest, TheChannelViewOverThePagesStopsTheDerivedReaction)
{
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChEQ" };
    ModulePage eq(&info, &m_screen.screen(), 3);
    ASSERT_EQ(eq.eventOpen(kMainRect, {}), 0);
    // The channel view was the open module: the page takes it back.
    m_openModule.value = KVariant(static_cast<int32_t>(17));
    ASSERT_EQ(m_gui.layer("LayerChView").setCurrentView("View_ChView"), 0);
    // As an int32_t this is the lowest value, distinct from the 0 that the same change returns at
    // the end, once the channel view is cleared.
    EXPECT_EQ(change(eq, ZephraChInfo::kInput, 3), static_cast<int32_t>(0x80000000));
    // The open module was 17, so the page writes its own 3 and asks for a refresh of itself.
    EXPECT_EQ(moduleWrites(), std::vector<int32_t> { 3 });
    ASSERT_EQ(m_gui.pageRequests().size(), 1u);
    EXPECT_EQ(m_gui.pageRequests()[0].what, QStringLiteral("refresh"));
    EXPECT_EQ(m_gui.pageRequests()[0].viewName, QStringLiteral("View_SelChEQ"));

    // Switching away still happens.
    EXPECT_EQ(change(eq, ZephraChInfo::kMonitor, 0), static_cast<int32_t>(0x80000000));
    // The monitor has no module 3, so the empty page's number is written. The recorder opens
    // nothing, so the same EQ page can still be used below.
    EXPECT_EQ(moduleWrites(), std::vector<int32_t> { INT_MAX });
    ASSERT_EQ(m_gui.layer("LayerChView").clearCurrentView(), 0);
    EXPECT_EQ(change(eq, ZephraChInfo::kInput, 3), 0);
}

TEST_F(SelChViewTest, APressAnywhereSelectsThePageModule)
{
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChComp" };
    ModulePage comp(&info, &m_screen.screen(), 7);
    ASSERT_EQ(comp.eventOpen(kMainRect, {}), 0);
    ASSERT_EQ(comp.eventRefresh(), 0);
    comp.show();
    m_openModule.value = KVariant(static_cast<int32_t>(3));
    m_gui.requests.clear();
    QTest::mouseClick(comp.findChild<UIWidgets::PAButton*>(), Qt::LeftButton);
    // The writes were not cleared before the press, so opening, refreshing and pressing together
    // may produce just this one write.
    EXPECT_EQ(moduleWrites(), std::vector<int32_t> { 7 });
    ASSERT_EQ(m_gui.requests.size(), 1u);
    EXPECT_EQ(m_gui.requests[0].what, QStringLiteral("refresh"));
    EXPECT_EQ(m_gui.requests[0].viewName, QStringLiteral("View_SelChComp"));
    EXPECT_TRUE(m_gui.requests[0].post);

    // Already the open module: nothing written.
    m_openModule.writes.clear();
    // Relies on the fake having kept the 7 written by the first press. The point (5, 5) misses the
    // button, so the page itself is hit.
    QTest::mouseClick(&comp, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(m_openModule.writes.empty());
}

TEST_F(SelChViewTest, TheEmptyPageNamesTheMissingModuleAndBringsItsPageBack)
{
    UIWidgets::ViewInfo info { "LayerMain", "View_SelChEmpty" };
    View_SelChEmpty empty(&info, &m_screen.screen());
    EXPECT_FALSE(empty.isBookmarkable());
    EXPECT_EQ(empty.getModule(), INT_MAX);
    // Numbers outside the named modules, such as 22 and -1, give an empty name. So does INT_MAX,
    // the empty page's own module.
    for (const auto& name : { std::make_pair(4, "GEQ"), std::make_pair(0, "INPUT"), std::make_pair(21, "LIBRARY"),
             std::make_pair(22, ""), std::make_pair(INT_MAX, ""), std::make_pair(-1, "") })
        EXPECT_EQ(View_SelChEmpty::moduleName(name.first), QLatin1String(name.second)) << name.first;

    // Opened without "_preModule" it stays empty; channel changes keep it.
    ASSERT_EQ(empty.eventOpen(kMainRect, {}), 0);
    const QImage blank = paintedImage(empty);
    EXPECT_EQ(pixelsOtherThan(blank, QRect(0, 0, 30, 30), Qt::black), 0);
    EXPECT_EQ(change(empty, ZephraChInfo::kInput, 2), 0);
    EXPECT_TRUE(m_gui.pageRequests().empty());

    // Reopens the same page, now with an unsigned 6, which has to be read as module 6.
    ASSERT_EQ(empty.eventOpen(kMainRect, { { "_preModule", 6u } }), 0);
    const QImage named = paintedImage(empty);
    // Counting pixels that are not black shows that something was drawn without depending on
    // fonts.
    EXPECT_GT(pixelsOtherThan(named, empty.rect(), Qt::black), pixelsOtherThan(blank, empty.rect(), Qt::black));
    // A monitor does not have module 6, so the page stays. Input 1 below does, so "View_SelChGate"
    // is opened and 6 is written.
    EXPECT_EQ(change(empty, ZephraChInfo::kMonitor, 0), 0);
    EXPECT_TRUE(m_gui.pageRequests().empty());
    EXPECT_EQ(change(empty, ZephraChInfo::kInput, 1), 0);
    ASSERT_EQ(m_gui.pageRequests().size(), 1u);
    EXPECT_EQ(m_gui.pageRequests()[0].viewName, QStringLiteral("View_SelChGate"));
    EXPECT_TRUE(m_gui.pageRequests()[0].properties.isEmpty());
    EXPECT_EQ(moduleWrites(), std::vector<int32_t> { 6 });
}

TEST_F(SelChViewTest, PagesOfModulesNoChannelHasGiveWayToTheEmptyPage)
{
    const struct {
        const char* viewName;
        int32_t module;
    } cases[] = { { "View_SelChMember", 1 }, { "View_SelChLeveler", 13 }, { "View_SelChDucker", 14 } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.viewName);
        UIWidgets::ViewInfo info { "LayerMain", row.viewName };
        // Declared after info, so each page is destroyed before the ViewInfo whose address it was
        // given.
        std::unique_ptr<View_AbstractSelCh> page;
        if (row.module == 1)
            page = std::make_unique<ZEPHRA::View_SelChMember>(&info, &m_screen.screen());
        else if (row.module == 13)
            page = std::make_unique<ZEPHRA::View_SelChLeveler>(&info, &m_screen.screen());
        else
            page = std::make_unique<ZEPHRA::View_SelChDucker>(&info, &m_screen.screen());
        EXPECT_EQ(page->objectName(), QLatin1String(row.viewName));
        EXPECT_EQ(page->module(), row.module);
        // The recorder is shared by all rows, so the requests of the previous one are dropped
        // first.
        m_gui.requests.clear();
        ASSERT_EQ(page->eventOpen(kMainRect, {}), 0);
        const auto requests = m_gui.pageRequests();
        // Member stands for module 1 by its name; the other two names stand for the empty page.
        ASSERT_EQ(requests.size(), row.module == 1 ? 1u : 0u);
        if (row.module == 1) {
            EXPECT_EQ(requests[0].properties, (QVariantMap { { "_preModule", 1 } }));
        }
    }
}

} // namespace
