/*
 * Checks what View_AbstractService does for the views built on it: the way back after closing, the
 * tool bar tab, the clearing of other layers and the nozzle under the tab. A bare subclass stands
 * for a real service view. Tests open it with chosen properties, close it by button or by call,
 * and read the result from the tab parameter and from the openings and closings recorded by the
 * fake GUI system. Those records keep growing within a test, so a test either clears them or
 * compares with an earlier count.
 */
#include "ServiceViewFixture.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Service/view_AbstractService.h"

#include <QStringList>

#include <memory>

using ZEPHRA::View_AbstractService;

namespace {

const char* const kServicesTab = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";

// Adds nothing but a tab number and a name. The name equals the one make() puts into the ViewInfo,
// and the return path is expected to end with it.
class TabbedService : public View_AbstractService {
public:
    TabbedService(UIWidgets::ViewInfo* info, QWidget* parent, int32_t tab)
        : View_AbstractService(info, parent)
    {
        setServiceTab(tab);
        setObjectName(QStringLiteral("View_Tabbed"));
    }
};

class ServiceViewBaseTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        m_tab = &m_model.addParameter(kServicesTab);
    }
    // Replaces m_info, and a view made earlier would be left with a pointer to the deleted one.
    // Let the earlier view go out of scope before calling this again, as the layer test does by
    // making its view inside the loop.
    std::unique_ptr<TabbedService> make(const char* layer, int32_t tab)
    {
        m_info = std::make_unique<UIWidgets::ViewInfo>(layer, "View_Tabbed");
        return std::make_unique<TabbedService>(m_info.get(), &m_screen.screen(), tab);
    }
    // Clicks the real button, so the return path is followed as it is for a user; calling close()
    // on the view is the way to close it without the button.
    static void pressClose(View_AbstractService& view)
    {
        ASSERT_NE(view.closeButton(), nullptr);
        QTest::mouseClick(view.closeButton(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    }
    size_t closings(const char* layer) const { return m_guiSystem.count(layer, "", true); }

    std::unique_ptr<UIWidgets::ViewInfo> m_info;
    FakeModelData* m_tab = nullptr;
};

TEST_F(ServiceViewBaseTest, TheCloseButtonWalksBackAlongTheReturnPath)
{
    // The last name in a list is the next target and the rest is handed on: from Scene, Library
    // the button opens Library and passes it Scene. A single name leaves nothing to pass on. A
    // missing value or a number, here 7, gives no target, so the view just closes.
    const struct {
        QVariant given;
        const char* target;
        QStringList passedOn;
    } rows[] = {
        { QStringLiteral("View_ServiceScene"), "View_ServiceScene", {} },
        { QStringList { QStringLiteral("View_ServiceScene"), QStringLiteral("View_ServiceLibrary") },
            "View_ServiceLibrary", { QStringLiteral("View_ServiceScene") } },
        { QVariant(), nullptr, {} },
        { QVariant(7), nullptr, {} },
    };
    auto view = make("LayerService", 1);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.given.toString().toStdString());
        // The same view serves all rows, so the records of the previous one have to go before
        // counting.
        m_guiSystem.openings.clear();
        m_guiSystem.closings.clear();
        QVariantMap properties;
        // An invalid variant stands for a property that is not given at all.
        if (row.given.isValid())
            properties.insert(QStringLiteral("_RightButton"), row.given);
        ASSERT_EQ(view->open(QRect(0, 46, 800, 434), properties), 0);
        pressClose(*view);
        // No target is registered on "LayerService" here: the view closes first.
        EXPECT_EQ(closings("LayerService"), 1u);
        if (row.target == nullptr) {
            EXPECT_TRUE(m_guiSystem.openings.empty());
            continue;
        }
        ASSERT_EQ(m_guiSystem.openings.size(), 1u);
        EXPECT_EQ(m_guiSystem.openings[0].viewName, QLatin1String(row.target));
        EXPECT_EQ(
            m_guiSystem.openings[0].properties.value(QStringLiteral("_RightButton")).toStringList(), row.passedOn);
        EXPECT_TRUE(m_guiSystem.openings[0].post);
        // Consumed until the next opening.
        EXPECT_EQ(view->storedReturnPath(), row.passedOn);
        // The qualified name selects the close of UIWidgets::View directly, without virtual
        // dispatch.
        view->UIWidgets::View::close();
    }
}

TEST_F(ServiceViewBaseTest, TheReturnPathEndsWithTheViewItself)
{
    auto view = make("LayerService", 1);
    ASSERT_EQ(view->open(QRect(0, 46, 800, 434),
                  parameters({ { "_RightButton", QStringList { QStringLiteral("View_ServiceScene") } } })),
        0);
    // Reading the path consumes nothing: the given names stay in order and the view adds itself,
    // so a page opened from here can come back to it.
    EXPECT_EQ(view->returnPath(), (QStringList { QStringLiteral("View_ServiceScene"), QStringLiteral("View_Tabbed") }));
}

TEST_F(ServiceViewBaseTest, TheToolBarTabAndTheLayersClearedDependOnTheLayer)
{
    // On "LayerService" the tab goes back to 0 at closing and the library layer is cleared at
    // opening. On "LayerLibrary" the tab stays at 6, and the view does not clear the layer it
    // stands on.
    const struct {
        const char* layer;
        uint32_t tabAfterClose;
        const char* clearedOnClose;
        size_t libraryClearedOnOpen;
    } rows[] = { { "LayerService", 0, "LayerIncoming", 1 }, { "LayerLibrary", 6, "LayerLibrarySub", 0 } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.layer);
        m_guiSystem.closings.clear();
        // Starts from 0 so that the 6 expected below must come from this opening and not from the
        // previous row.
        m_tab->value = KVariant(int32_t { 0 });
        auto view = make(row.layer, 6);
        ASSERT_EQ(view->open(QRect(0, 46, 800, 434), QVariantMap()), 0);
        EXPECT_EQ(m_tab->value.toInt(), 6);
        EXPECT_EQ(closings("LayerIncoming"), 1u);
        EXPECT_EQ(closings("LayerLibrary"), row.libraryClearedOnOpen);
        EXPECT_EQ(closings("LayerHelp"), 0u);
        // Opening has already cleared "LayerIncoming" once, so only the increase shows what
        // closing does.
        const size_t before = closings(row.clearedOnClose);
        view->UIWidgets::View::close();
        EXPECT_EQ(m_tab->value.toInt(), static_cast<int32_t>(row.tabAfterClose));
        EXPECT_EQ(closings(row.clearedOnClose), before + 1);
    }
}

TEST_F(ServiceViewBaseTest, OnlyABookmarkOpeningClosesTheHelpLayer)
{
    auto view = make("LayerService", 1);
    ASSERT_EQ(view->open(QRect(0, 46, 800, 434), parameters({ { "_Reason", QStringLiteral("Panel") } })), 0);
    EXPECT_EQ(closings("LayerHelp"), 0u);
    view->UIWidgets::View::close();
    // The same view is opened again with only the reason changed, so the one closing of the help
    // layer must come from "Bookmark".
    ASSERT_EQ(view->open(QRect(0, 46, 800, 434), parameters({ { "_Reason", QStringLiteral("Bookmark") } })), 0);
    EXPECT_EQ(closings("LayerHelp"), 1u);
}

TEST_F(ServiceViewBaseTest, TheNozzleStandsUnderItsTab)
{
    // The value -1 means that there is no nozzle. That holds for numbers outside the tabs, such as
    // 8 and -1, but also for 0 and 3.
    const struct {
        int32_t tab;
        int32_t x;
    } rows[] = { { 0, -1 }, { 1, 127 }, { 2, 387 }, { 3, -1 }, { 7, 756 }, { 8, -1 }, { -1, -1 } };
    for (const auto& row : rows)
        EXPECT_EQ(View_AbstractService::nozzleX(row.tab), row.x) << row.tab;
    // Painted over the shipped artwork: no missing picture.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    auto view = make("LayerService", 1);
    ASSERT_EQ(view->open(QRect(0, 46, 800, 434), QVariantMap()), 0);
    EXPECT_FALSE(view->grab().isNull());
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
}

} // namespace
