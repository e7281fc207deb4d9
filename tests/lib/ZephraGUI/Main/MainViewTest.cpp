/*
 * Tests how a main view and a navigation view take over the selected channel when they are opened,
 * refreshed, notified or closed. A fake model supplies the selected channel and records writes
 * with their origin, and a recording GUI system collects the layers that the views ask to close. A
 * test sets the model, acts on a view and compares the view's channel with these recordings. They
 * pile up during a test, so they are cleared where an earlier step would otherwise be counted.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraGUI/Common/widget_PopupMenu.h"
#include "ZephraGUI/Main/view_AbstractMain.h"
#include "ZephraGUI/Main/view_AbstractNavigation.h"

#include <QStringList>

#include <memory>
#include <vector>

using ZEPHRA::View_AbstractMain;
using ZEPHRA::View_AbstractNavigation;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const char* const kServices = "/ConsoleStatus/GUI:0/View_ToolBar:0/Tab:0/Services:0";
const QRect kMainRect(0, 46, 800, 434);

uint32_t idOf(int32_t kind, int32_t number)
{
    return ZephraChInfo(kind, number).toId();
}

class MainViewTest : public CommonFixture {
protected:
    // The model is attached before a test builds its view, because a view has its data bound as
    // soon as it is constructed. Input 4 is the channel that a view reads from the model when none
    // is handed over.
    void SetUp() override
    {
        CommonFixture::SetUp();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        m_selected.value = KVariant(idOf(ZephraChInfo::kInput, 4));
    }

    std::unique_ptr<View_AbstractMain> mainView(UIWidgets::ViewInfo& info)
    {
        return std::make_unique<View_AbstractMain>(&info, &m_screen.screen());
    }
    // Also checks that each request names only a layer and is posted. These checks are EXPECT
    // because ASSERT can't be used in a function that returns a value.
    std::vector<QString> closedLayers() const
    {
        std::vector<QString> layers;
        for (const ClosingRecorder::Closing& closing : m_guiSystem.closings) {
            EXPECT_TRUE(closing.viewName.isEmpty());
            EXPECT_TRUE(closing.post);
            layers.push_back(closing.layerName);
        }
        return layers;
    }

    ClosingRecorder m_guiSystem;
    // The screen is built from m_guiSystem and the references below come from m_model, so the
    // declaration order of these members matters.
    ConsoleScreen m_screen { m_guiSystem };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
    FakeModelData& m_services = m_model.addParameter(kServices);
    UIWidgets::ViewInfo m_mainInfo { "LayerMain", "View_Test" };
    UIWidgets::ViewInfo m_chViewInfo { "LayerChView", "View_ChViewTest" };
    UIWidgets::ViewInfo m_navigationInfo { "LayerNavigation", "View_NavigationTest" };
};

TEST_F(MainViewTest, ViewsFillTheirLayerAndStartWithoutAChannel)
{
    auto main = mainView(m_mainInfo);
    View_AbstractNavigation navigation(&m_navigationInfo, &m_screen.screen());
    EXPECT_EQ(main->size(), QSize(800, 434));
    EXPECT_EQ(main->objectName(), QStringLiteral("View_AbstractMain"));
    EXPECT_FALSE(main->channel().isValid());
    EXPECT_EQ(main->channel().getKind(), -1);
    EXPECT_EQ(navigation.size(), QSize(104, 434));
    EXPECT_EQ(navigation.objectName(), QStringLiteral("View_AbstractNavigation"));
    // The parameter is already bound here although the channel is still invalid; eventRefresh()
    // then reads input 4 from it.
    ASSERT_NE(main->modelData(0), nullptr);
    EXPECT_EQ(main->eventRefresh(), 0);
    EXPECT_EQ(main->channel(), ZephraChInfo(ZephraChInfo::kInput, 4));
}

TEST_F(MainViewTest, OpeningTakesTheHandedOverChannelAndAppliesTheBookmarkRules)
{
    const QVariant absent;
    const QVariant valid = idOf(ZephraChInfo::kInput, 7);
    const QVariant invalid = ZephraChInfo().toId();
    const QStringList bookmarkClosings { "LayerLibrary", "LayerIncoming", "LayerHelp", "LayerChView" };
    // In writes, the first number is the channel id and the second the origin, which is the low
    // byte of _Factor: 0x161 becomes 0x61, and an absent factor gives 0. An id that is present but
    // invalid keeps the channel of the earlier open and writes nothing, whereas an absent id makes
    // the view read the model. A bookmark closes LayerChView too, unless the view itself is in
    // that layer.
    const struct {
        const char* name;
        QVariant selected;
        QVariant factor;
        bool bookmark;
        bool chViewLayer;
        ZephraChInfo channel;
        std::vector<std::pair<uint32_t, uint32_t>> writes;
        QStringList closings;
    } cases[] = {
        { "handed over", valid, 0x161u, false, false, { ZephraChInfo::kInput, 7 }, { { valid.toUInt(), 0x61u } }, {} },
        { "handed over without factor", valid, absent, false, false, { ZephraChInfo::kInput, 7 },
            { { valid.toUInt(), 0u } }, {} },
        { "invalid keeps the channel", invalid, 0x61u, true, false, { ZephraChInfo::kInput, 1 }, {}, bookmarkClosings },
        { "absent reads the model", absent, 0x61u, true, false, { ZephraChInfo::kInput, 4 }, {}, bookmarkClosings },
        { "bookmark of the channel view", valid, 0x62u, true, true, { ZephraChInfo::kInput, 7 },
            { { valid.toUInt(), 0x62u } }, { "LayerLibrary", "LayerIncoming", "LayerHelp" } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto view = mainView(row.chViewLayer ? m_chViewInfo : m_mainInfo);
        // A channel from an earlier open; the model has moved on since.
        ASSERT_EQ(view->eventOpen(kMainRect, { { "_SelectedChannel", idOf(ZephraChInfo::kInput, 1) } }), 0);
        m_selected.value = KVariant(idOf(ZephraChInfo::kInput, 4));
        // Drops what the preparatory open recorded, so that only the second open is measured.
        m_selected.writes.clear();
        m_services.writes.clear();
        m_guiSystem.closings.clear();

        QVariantMap properties;
        // An invalid QVariant stands for a missing property, which is a different case from the id
        // of an invalid channel.
        if (row.selected.isValid())
            properties.insert(QStringLiteral("_SelectedChannel"), row.selected);
        if (row.factor.isValid())
            properties.insert(QStringLiteral("_Factor"), row.factor);
        if (row.bookmark)
            properties.insert(QStringLiteral("_Reason"), QStringLiteral("Bookmark"));
        EXPECT_EQ(view->eventOpen(kMainRect, properties), 0);
        EXPECT_EQ(view->channel(), row.channel);
        EXPECT_EQ(view->geometry(), kMainRect);
        std::vector<std::pair<uint32_t, uint32_t>> writes;
        for (const auto& write : m_selected.writes)
            writes.emplace_back(static_cast<uint32_t>(write.first.getInteger()), write.second);
        EXPECT_EQ(writes, row.writes);
        QStringList closings;
        for (const QString& layer : closedLayers())
            closings << layer;
        // Every open closes the context menu first.
        EXPECT_EQ(closings, QStringList { "LayerContextMenu" } + row.closings);
        EXPECT_EQ(m_services.writes.size(), row.bookmark ? 1u : 0u);
        if (row.bookmark) {
            EXPECT_EQ(m_services.writes[0].first.getInteger(), 0);
            EXPECT_EQ(m_services.writes[0].second, 0u);
        }
    }
}

// The collection lacks the selected channel, so eventOpen() returns kResultNothingDone. The
// context menu is still closed, but the bookmark steps, closing the other layers and writing
// Services, do not run.
TEST_F(MainViewTest, AnUnboundSelectedChannelOpensWithStatusEightAndNothingElse)
{
    FakeCollection empty;
    empty.addParameter(kServices);
    m_screen.window().centralPAWidget().setModelCollection(&empty, nullptr);
    auto view = mainView(m_mainInfo);
    EXPECT_EQ(view->eventOpen(
                  kMainRect, { { "_SelectedChannel", idOf(ZephraChInfo::kInput, 7) }, { "_Reason", "Bookmark" } }),
        UIWidgets::kResultNothingDone);
    EXPECT_FALSE(view->channel().isValid());
    EXPECT_EQ(closedLayers(), std::vector<QString> { QStringLiteral("LayerContextMenu") });
    EXPECT_TRUE(empty.parameter(kServices)->writes.empty());
}

TEST_F(MainViewTest, ASelectedChannelChangeFollowsAndHidesThePullDownMenus)
{
    auto view = mainView(m_mainInfo);
    ASSERT_EQ(view->open(kMainRect, QVariantMap()), 0);
    auto* menu = new ZEPHRA::Widget_PopupMenu(view.get(), QRect(10, 10, 200, 120), QStringList { "A", "B" }, 0, 10);
    menu->show();
    // A Qt widget counts as visible only when its ancestors are, so this makes sure that the
    // hidden state checked later comes from the channel change.
    ASSERT_TRUE(menu->isVisible());

    m_selected.value = KVariant(idOf(ZephraChInfo::kInput, 9));
    // Setting the value alone does not reach the view; the notification makes it read the new
    // channel and hide the menu.
    m_selected.notify(ModelFramework::kReasonValueChanged);
    EXPECT_EQ(view->channel(), ZephraChInfo(ZephraChInfo::kInput, 9));
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(MainViewTest, ANavigationViewBindsItsChannelAndLeavesTheContextMenuOpen)
{
    View_AbstractNavigation navigation(&m_navigationInfo, &m_screen.screen());
    ASSERT_EQ(
        navigation.eventOpen(QRect(0, 46, 104, 434), { { "_SelectedChannel", idOf(ZephraChInfo::kInput, 2) } }), 0);
    const QString address = QString::fromStdString(navigation.channel().getName(ZephraChInfo::kNameAddress));
    ASSERT_TRUE(address.startsWith(QLatin1String("/Mixing/")));
    // #SEL_CH is replaced at each occurrence and with regard to case. A parameter without it comes
    // back unchanged, and the call returns true all the same.
    const struct {
        QString in;
        QString out;
    } cases[] = { { "#SEL_CH/Fader:0/Level:0", address + "/Fader:0/Level:0" },
        { "#SEL_CH/A:0 #SEL_CH/B:0", address + "/A:0 " + address + "/B:0" }, { "#sel_ch/Fader:0", "#sel_ch/Fader:0" },
        { "/Mixing/Other:0", "/Mixing/Other:0" } };
    UIWidgets::PALabel child(&navigation);
    for (const auto& row : cases) {
        QString parameter = row.in;
        EXPECT_TRUE(navigation.evaluateParameterAddress(child, parameter));
        EXPECT_EQ(parameter, row.out);
    }

    m_guiSystem.closings.clear();
    EXPECT_EQ(navigation.eventClose(), 0);
    EXPECT_TRUE(m_guiSystem.closings.empty());
    // Any other main view closes the context menu with it.
    auto main = mainView(m_mainInfo);
    EXPECT_EQ(main->eventClose(), 0);
    EXPECT_EQ(closedLayers(), std::vector<QString> { QStringLiteral("LayerContextMenu") });
}

} // namespace
