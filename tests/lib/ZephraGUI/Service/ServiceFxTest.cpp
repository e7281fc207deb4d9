/*
 * Checks the effect rack screen for two FX buses whose plug-in name, library name, bypass and
 * recall safe parameters live in a fake model. A test opens the view with a channel id in the
 * properties, or with none to get the remembered bus, then reads the bound parameters, labels and
 * pixels. Where a value changes while the view is open, the test calls modelValueChanged() for the
 * slot itself. Three kinds of state outlast one opening: the selected channel parameter, the page
 * and focus kept in the view info, and the copy buffer.
 */
#include "ServiceViewFixture.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCoreServices/ZephraCopyBuffer.h"
#include "ZephraCoreServices/ZephraCopyKind.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Service/view_ServiceFx.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraEffectType.h"
#include "ZephraGUI/ZephraFxChannelQuery.h"

#include <QFocusEvent>
#include <QImage>

#include <memory>
#include <string>

using ZEPHRA::View_ServiceFx;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleStatus/GUI:0/View_ServiceFx:0/SelectedChannel:0";
const QRect kScreen(0, 46, 800, 434);
const int32_t kRefused = static_cast<int32_t>(0x80000006u);

// The rack as the current view of the console screen.
class TopFxView : public View_ServiceFx {
public:
    using View_ServiceFx::View_ServiceFx;
    bool isTopView() const override { return true; }
};

class ServiceFxTest : public ServiceTest::ServiceViewFixture {
protected:
    static void SetUpTestSuite()
    {
        // This static function hides the one of the base class, which therefore has to be called
        // by name. The copy buffer is set up once for the whole suite.
        ServiceViewFixture::SetUpTestSuite();
        (void)ZEPHRA::ZephraCopyBuffer::initialize();
    }
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // The view writes the id of the opened bus here and reads it when it is opened without a
        // channel.
        m_selected = &m_model.addParameter(kSelected);
        m_model.addParameter("/StaticSetup/UserAccount/CurrentUserIndex");
        for (int bus = 0; bus < 2; ++bus) {
            // Buses count from 0 in paths and channel numbers but from 1 on screen: "/FX/FX:1" is
            // the bus titled "FX2".
            const std::string fx = "/FX/FX:" + std::to_string(bus);
            m_model.addParameter(fx + "/Param:0/PluginName:0").value = KVariant("RevHDHall", 16);
            m_model.addParameter(fx + "/Param:0/LibraryName:0").value = KVariant("Hall", 16);
            m_model.addParameter(fx + "/Bypass:0");
            const std::string safe = "/Setup/RecallSafe:0/PZ:0/FxBus:" + std::to_string(bus);
            m_model.addParameter(safe + "/SafeOn:0");
            m_model.addParameter(safe + "/Target:0");
        }
        m_view = std::make_unique<TopFxView>(&m_info, &m_screen.screen());
    }
    void TearDown() override
    {
        // The view uses the fixture's screen and model, so it must be gone before they are.
        m_view.reset();
        ServiceViewFixture::TearDown();
    }
    int32_t open(const QVariantMap& properties) { return m_view->open(kScreen, properties); }
    static QVariantMap bus(int32_t number)
    {
        // The channel travels as its numeric id, the same form in which the selection parameter
        // and the bookmark hold it.
        return { { QStringLiteral("_SelectedChannel"), ZephraChInfo(ZephraChInfo::kFxBus, number).toId() } };
    }
    FakeModelData& parameter(const std::string& path) { return *m_model.parameter(path); }
    bool shown(const char* name) const
    {
        // A widget that doesn't exist counts as not shown. isVisibleTo() asks whether it would be
        // visible if the view were, so the view needn't be on a visible window.
        auto* widget = m_view->findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && widget->isVisibleTo(m_view.get());
    }

    UIWidgets::ViewInfo m_info { "LayerService", "View_ServiceFx" };
    FakeModelData* m_selected = nullptr;
    std::unique_ptr<View_ServiceFx> m_view;
};

TEST_F(ServiceFxTest, TheSelectedBusChoosesTheRackAndIsRemembered)
{
    ASSERT_EQ(open(bus(1)), 0);
    QString title;
    ASSERT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("FX2"));
    EXPECT_EQ(static_cast<uint32_t>(m_selected->value.toInt()), ZephraChInfo(ZephraChInfo::kFxBus, 1).toId());
    EXPECT_TRUE(shown("Fx2OnButton"));
    EXPECT_FALSE(shown("Fx1OnButton"));
    // Compares addresses, not values: both buses hold equal defaults, so a button bound to the
    // wrong bus would pass a comparison of values.
    EXPECT_EQ(m_view->findChild<UIWidgets::PAWidget*>(QStringLiteral("Fx2OnButton"))->modelData(0),
        &parameter("/FX/FX:1/Bypass:0"));
    EXPECT_EQ(m_view->modelData(View_ServiceFx::SlotSafeOn), &parameter("/Setup/RecallSafe:0/PZ:0/FxBus:1/SafeOn:0"));
    // The two meters of the bus read neighbouring groups, and the position is the bus number
    // counted from 0.
    EXPECT_EQ(m_view->meter(0)->accessor().meterGroup(), 16);
    EXPECT_EQ(m_view->meter(1)->accessor().meterGroup(), 17);
    EXPECT_EQ(m_view->meter(1)->accessor().meterPoint(), 22);
    EXPECT_EQ(m_view->meter(1)->accessor().position(), 1);
    // What the GUI system asks for the effect keys.
    const auto& query = static_cast<const ZEPHRA::ZephraFxChannelQuery&>(*m_view);
    EXPECT_EQ(query.editedChannel(), ZephraChInfo(ZephraChInfo::kFxBus, 1));
    EXPECT_EQ(m_view->moduleNumber(), 8);
    QVariantMap bookmark;
    // The bookmark uses the same key that open() reads, so handing it back reopens the same bus.
    ASSERT_EQ(m_view->bookmarkProperties(bookmark), 0);
    EXPECT_EQ(bookmark.value(QStringLiteral("_SelectedChannel")).toUInt(), ZephraChInfo(ZephraChInfo::kFxBus, 1).toId());

    // No channel is given, so the view falls back on the parameter written by the opening above,
    // bus 1.
    ASSERT_EQ(open(QVariantMap()), 0);
    EXPECT_EQ(m_view->channel(), ZephraChInfo(ZephraChInfo::kFxBus, 1));
    ASSERT_EQ(open(bus(0)), 0);
    EXPECT_TRUE(shown("Fx1OnButton"));
    // The cue path keeps the token "#SEL_FX" where the on button's path has a bus number.
    EXPECT_EQ(m_view->findChild<UIWidgets::PAWidget*>(QStringLiteral("ButtonCue"))->parameterName(0),
        QStringLiteral("/Volatile/Cue:0/#SEL_FX/On:0"));
}

TEST_F(ServiceFxTest, AChannelOfAnotherKindIsRefusedAndWritesNothing)
{
    // Drops whatever was recorded so far, so that any write found below comes from the refused
    // opening.
    m_selected->writes.clear();
    EXPECT_EQ(m_view->eventOpen(
                  kScreen, { { QStringLiteral("_SelectedChannel"), ZephraChInfo(ZephraChInfo::kMix, 0).toId() } }),
        kRefused);
    EXPECT_TRUE(m_selected->writes.empty());
    // No parameter is bound either: the refusal comes before the view attaches itself to a bus.
    EXPECT_EQ(m_view->modelData(View_ServiceFx::SlotPluginName), nullptr);
}

TEST_F(ServiceFxTest, ThePluginAndLibraryNamesAndTheRecallSafeLamp)
{
    ASSERT_EQ(open(bus(0)), 0);
    EXPECT_EQ(m_view->effectType(), 0);
    ASSERT_NE(m_view->effectPage(), nullptr);
    EXPECT_EQ(m_view->effectPage()->findChild<UIWidgets::PALabel*>(QStringLiteral("TypeName"))->text(),
        QStringLiteral("REV HD HALL"));
    // An unknown plug-in must clear the type name; keeping "REV HD HALL" would name an effect that
    // is no longer loaded.
    parameter("/FX/FX:0/Param:0/PluginName:0").value = KVariant("NoSuchEffect", 16);
    EXPECT_EQ(m_view->modelValueChanged(View_ServiceFx::SlotPluginName, m_view->modelData(0)), 0);
    EXPECT_EQ(m_view->effectType(), ZEPHRA::Widget_Fx::kUnknownEffectType);
    EXPECT_TRUE(m_view->effectPage()->findChild<UIWidgets::PALabel*>(QStringLiteral("TypeName"))->text().isEmpty());

    auto* library = m_view->effectPage()->findChild<UIWidgets::PALabel*>(QStringLiteral("LibraryName"));
    ASSERT_NE(library, nullptr);
    // The replacement of library names goes by exact spelling: "SingleDelay" is shown as
    // "OutputDelay", while the lower-case form has no replacement and is shown as it is.
    for (const auto& row : { std::make_pair("SingleDelay", "OutputDelay"), std::make_pair("singledelay", "singledelay") }) {
        parameter("/FX/FX:0/Param:0/LibraryName:0").value = KVariant(row.first, 32);
        EXPECT_EQ(m_view->modelValueChanged(View_ServiceFx::SlotLibraryName, m_view->modelData(1)), 0);
        EXPECT_EQ(library->text(), QLatin1String(row.second));
    }

    auto* lamp = m_view->effectPage()->findChild<UIWidgets::PAButton*>(QStringLiteral("RSafe"));
    ASSERT_NE(lamp, nullptr);
    // The lamp needs SafeOn at 1 and a fitting target: 0 and 8 light it, 4 does not. Only the
    // target's slot is reported for each row, so the handler has to read both parameters and not
    // just the one that changed.
    const struct {
        int32_t on;
        int32_t target;
        int32_t state;
    } rows[] = { { 1, 0, 1 }, { 1, 8, 1 }, { 1, 4, 0 }, { 0, 0, 0 } };
    for (const auto& row : rows) {
        parameter("/Setup/RecallSafe:0/PZ:0/FxBus:0/SafeOn:0").value = KVariant(row.on);
        parameter("/Setup/RecallSafe:0/PZ:0/FxBus:0/Target:0").value = KVariant(row.target);
        EXPECT_EQ(m_view->modelValueChanged(View_ServiceFx::SlotSafeTarget, m_view->modelData(3)), 0);
        EXPECT_EQ(lamp->state(), row.state) << row.on << " " << row.target;
    }
}

TEST_F(ServiceFxTest, TheSeparatorLineBelongsToTheDelayModulationAndPitchTypes)
{
    const struct {
        const char* plugin;
        bool line;
    } rows[] = { { "Echo", true }, { "Chorus", true }, { "GateReverb", false } };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plugin);
        // Set before open(), so that opening alone has to build the page for the new type.
        parameter("/FX/FX:0/Param:0/PluginName:0").value = KVariant(row.plugin, 16);
        ASSERT_EQ(open(bus(0)), 0);
        ASSERT_LT(m_view->effectType(), 18);
        auto* top = m_view->effectPage()->findChild<UIWidgets::PABase*>(QStringLiteral("BaseTop"));
        ASSERT_NE(top, nullptr);
        const QImage painted = top->grab().toImage();
        // One pixel on the line's place is compared with the exact line grey. The reverb row
        // expects a different colour there, so a line drawn for every type would fail.
        EXPECT_EQ(painted.pixel(442, 40) == QColor(0x8e8e8e).rgb(), row.line);
    }
}

TEST_F(ServiceFxTest, PasteAndCompareNeedACopiedEffect)
{
    ASSERT_EQ(open(bus(0)), 0);
    // The buffer now holds something, but an equaliser and not an effect. Paste and compare
    // therefore have to look at the kind of the copy, not merely at whether there is one.
    ASSERT_EQ(ZEPHRA::ZephraCopyBuffer::copy(ZEPHRA::kCopyPEQ, ZephraChInfo(ZephraChInfo::kInput, 0)), 0);
    EXPECT_FALSE(m_view->enablePaste());
    EXPECT_FALSE(m_view->enableCompare());
    m_view->menuCopy();
    EXPECT_EQ(m_warnings.count("WMID_MENU_COPY"), 1);
    EXPECT_EQ(m_warnings.lastText("WMID_MENU_COPY").find("FX") != std::string::npos, true);
    EXPECT_TRUE(m_view->enablePaste());
    EXPECT_TRUE(m_view->enableCompare());
    // The copy also has to update the menu item itself; enablePaste() answering true would not
    // make the entry selectable.
    EXPECT_EQ(m_view->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);

    // Nothing is reset here. The view asks for a confirmation, and the properties must tell that
    // page which copy type, view and channel are meant.
    m_view->menuDefault();
    const auto confirmations = openingsOf("View_ConfirmReturnDefaultChSetting");
    ASSERT_EQ(confirmations.size(), 1U);
    EXPECT_EQ(confirmations[0].properties.value(QStringLiteral("_CopyType")).toInt(), 10);
    EXPECT_EQ(confirmations[0].properties.value(QStringLiteral("_ViewName")).toString(), QStringLiteral("View_ServiceFx"));
    EXPECT_EQ(confirmations[0].properties.value(QStringLiteral("_ChInfoData")).toUInt(),
        ZephraChInfo(ZephraChInfo::kFxBus, 0).toId());
    // Called without a button, so the handler can't depend on its sender.
    m_view->releaseRSafeOn(nullptr);
    const auto safe = openingsOf("View_SettingRecallSafe");
    ASSERT_EQ(safe.size(), 1U);
    EXPECT_EQ(safe[0].properties.value(QStringLiteral("_RightButton")).toString(), QStringLiteral("View_ServiceFx"));
}

TEST_F(ServiceFxTest, MenuCommandNotificationsRunCopyOnly)
{
    ASSERT_EQ(open(bus(0)), 0);
    const auto notify = [this](const char* type, const char* command) {
        (void)m_view->eventNotify({ { QStringLiteral("_NotificationType"), QString::fromLatin1(type) },
            { QStringLiteral("_CommandType"), QString::fromLatin1(command) } });
    };
    // Each of the first two calls has one field wrong: the first the notification type, the second
    // the command. Both fields must match before a copy is made.
    notify("_Recalled", "_Copy");
    notify("_MenuCommand", "_Cut");
    EXPECT_EQ(m_warnings.count("WMID_MENU_COPY"), 0);
    notify("_MenuCommand", "_Copy");
    EXPECT_EQ(m_warnings.count("WMID_MENU_COPY"), 1);
    EXPECT_EQ(m_view->contextMenu().item(ZEPHRA::CopyCompareMenu::Paste)->enabled, 1);
}

TEST_F(ServiceFxTest, ReopeningShowsTheRememberedPageUnlessTheEffectTypeChanged)
{
    ASSERT_EQ(open(bus(1)), 0);
    ZEPHRA::Widget_Fx* page = m_view->effectPage();
    // The rest needs a second page; with a single one, "page 1" could not be told from the
    // starting page.
    ASSERT_GT(page->pageCount(), 1);
    ASSERT_EQ(page->setPage(1), 0);
    auto* control = page->findChild<UIWidgets::PAWidget*>(QStringLiteral("RevHD_HighRatio"));
    ASSERT_NE(control, nullptr);
    QFocusEvent focusIn(QEvent::FocusIn);
    // Starts as true so that the check below proves that the handler sets it to false.
    bool consumed = true;
    m_view->chanedFocus(*control, focusIn, consumed);
    EXPECT_FALSE(consumed);
    // The keys carry the bus number counted from 0, so "_FX1_" belongs to bus(1). The effect type
    // is stored beside the page so that a later opening can tell whether the page still applies.
    EXPECT_EQ(m_info.properties().value("_FX1_FxType").value<ZEPHRA::EffectType::TypeEnum>(),
        ZEPHRA::EffectType::RevHdHall);
    EXPECT_EQ(m_info.properties().value("_FX1_Page").toInt(), 1);
    // Turns away from the stored page, so that showing page 1 again has to come from the view info
    // and not from a page left as it was.
    ASSERT_EQ(page->setPage(0), 0);

    ASSERT_EQ(open(bus(1)), 0);
    EXPECT_EQ(m_view->effectPage()->currentPage(), 1);
    // QWidget's version returns the child that last asked for the focus within the view, so the
    // check works without an active window.
    ASSERT_NE(m_view->QWidget::focusWidget(), nullptr);
    EXPECT_EQ(m_view->QWidget::focusWidget()->objectName(), QStringLiteral("RevHD_HighRatio"));

    // The stored page belonged to the hall reverb. With Chorus in its place the stored type no
    // longer matches, and the page starts at 0.
    parameter("/FX/FX:1/Param:0/PluginName:0").value = KVariant("Chorus", 16);
    ASSERT_EQ(open(bus(1)), 0);
    EXPECT_EQ(m_view->effectType(), ZEPHRA::EffectType::Chorus);
    EXPECT_EQ(m_view->effectPage()->currentPage(), 0);
}

} // namespace
