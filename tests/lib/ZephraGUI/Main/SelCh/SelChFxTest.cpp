/*
 * Checks the effect page in its two uses, as a channel's send to an effect and as the page of an
 * effect bus itself. The fixture fills a fake model with two effects, and a test selects a
 * channel, opens the view with an effect kind and inspects bindings, labels, meters and focus.
 * Model changes are made by setting a parameter's value and then calling the view's handler for
 * that slot, or by opening the view again. The focus tests also rely on the view info, which
 * belongs to the fixture and keeps its properties between openings of the page.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_Fx.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Main/SelCh/view_SelChFx.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraEffectType.h"
#include "ZephraGUI/ZephraGUISystem.h"

#include <QFocusEvent>
#include <QTest>

#include <string>
#include <vector>

using ZEPHRA::View_SelChFx;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const QRect kMainRect(0, 46, 800, 434);
// The result code of a refused opening. As a signed value it is -2147483642, so plain checks for a
// negative result catch it too.
const int32_t kRefused = static_cast<int32_t>(0x80000006u);

// Records each request to open a view and answers 0, so the dialogs asked for by the page's keys
// can be checked without being built.
class ConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    ~ConsoleGUI() override { setClosing(); }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool) override
    {
        openings.emplace_back(viewName, properties);
        return 0;
    }
    int32_t notifyView(const QVariantMap&, const QString&, const QString&, bool) override { return 0; }
    int32_t refreshView(const QString&, bool) override { return 0; }
    std::vector<std::pair<QString, QVariantMap>> openings;
};

class SelChFxTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        // Both effects get a full set of parameters, so a page bound to the wrong one is caught by
        // its address and not merely by a missing parameter.
        for (int bus = 0; bus < 2; ++bus) {
            const std::string fx = "/FX/FX:" + std::to_string(bus);
            m_model.addParameter(fx + "/Param:0/PluginName:0").value = KVariant("RevHDHall", 16);
            m_model.addParameter(fx + "/Param:0/LibraryName:0").value = KVariant("Hall", 16);
            m_model.addParameter(fx + "/Bypass:0");
            const std::string safe = "/Setup/RecallSafe:0/PZ:0/FxBus:" + std::to_string(bus);
            m_model.addParameter(safe + "/SafeOn:0");
            m_model.addParameter(safe + "/Target:0");
        }
    }
    void select(const ZephraChInfo& channel) { m_selected.value = KVariant(channel.toId()); }
    // Opens and refreshes in the order the page needs, and skips the refresh when the opening was
    // refused. The caller gets that negative code, or else the result of the refresh.
    int32_t open(View_SelChFx& view, const QVariantMap& properties)
    {
        const int32_t result = view.eventOpen(kMainRect, properties);
        if (result < 0)
            return result;
        return view.refresh();
    }
    // The lookup is dereferenced at once, so the path must be one that has already been added to
    // the model.
    FakeModelData& parameter(const std::string& path) { return *m_model.parameter(path); }
    // False for a missing child as well as for a hidden one. Visibility is asked relative to the
    // view, so the answer doesn't depend on the window being shown.
    static bool shown(View_SelChFx& view, const char* name)
    {
        auto* widget = view.findChild<QWidget*>(QLatin1String(name));
        return widget != nullptr && widget->isVisibleTo(&view);
    }

    MixerTypeScope m_type { 6 };
    ConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
    // The only send level in the model: input 3 to effect 1. That is why the slider's binding is
    // checked for kind 1 alone.
    FakeModelData& m_input3Send = m_model.addParameter("/Mixing/InputChannel:3/ToFX:1/Level:0");
    UIWidgets::ViewInfo m_info { "LayerMain", "View_SelChFx" };
};

TEST_F(SelChFxTest, TheEffectKindChoosesTitleModuleBindingsKeysAndMeters)
{
    // Kinds 0 and 1 pick the effect by themselves, with input 3 selected, while kind 3 takes it
    // from the selected effect bus. Titles count from 1 and buses from 0: kind 1 gives "TO FX2",
    // bus 1 and module 10. Kind 3 gives the title "FX" and module 8 for either bus.
    const struct {
        const char* name;
        ZephraChInfo channel;
        int32_t fxKind;
        const char* title;
        int32_t module;
        int32_t bus;
        bool sends;
        const char* bypassKey;
        int32_t meterPosition;
    } cases[] = {
        { "input 3 TO FX2", { ZephraChInfo::kInput, 3 }, 1, "TO FX2", 10, 1, true, "FX2OnButton", 1 },
        { "input 3 TO FX1", { ZephraChInfo::kInput, 3 }, 0, "TO FX1", 9, 0, true, "FX1OnButton", 0 },
        { "effect bus 1 FX", { ZephraChInfo::kFxBus, 1 }, 3, "FX", 8, 1, false, "FX2OnButton", 1 },
        { "effect bus 0 FX", { ZephraChInfo::kFxBus, 0 }, 3, "FX", 8, 0, false, "FX1OnButton", 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        select(row.channel);
        // A new view is built for every row, so nothing bound or shown for the previous kind can
        // carry over.
        View_SelChFx view(&m_info, &m_screen.screen());
        ASSERT_EQ(open(view, { { "_FxKind", row.fxKind } }), 0);
        QString title;
        ASSERT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QLatin1String(row.title));
        EXPECT_EQ(view.moduleNumber(), row.module);
        EXPECT_EQ(view.module(), row.module);
        EXPECT_EQ(view.effectChannel(), ZephraChInfo(ZephraChInfo::kFxBus, row.bus));
        const std::string fx = "/FX/FX:" + std::to_string(row.bus);
        // Slot 1 holds the plugin name and slot 3 the recall safe switch; the tests below use slot
        // 2 for the library name and slot 4 for the safe's target.
        EXPECT_EQ(view.modelData(1), &parameter(fx + "/Param:0/PluginName:0"));
        EXPECT_EQ(view.modelData(3),
            &parameter("/Setup/RecallSafe:0/PZ:0/FxBus:" + std::to_string(row.bus) + "/SafeOn:0"));
        auto* bypass = view.findChild<UIWidgets::PAWidget*>(QLatin1String(row.bypassKey));
        ASSERT_NE(bypass, nullptr);
        EXPECT_EQ(bypass->modelData(0), &parameter(fx + "/Bypass:0"));
        EXPECT_TRUE(shown(view, row.bypassKey));
        // Each effect has its own bypass key, and the one belonging to the other effect must not
        // show.
        EXPECT_FALSE(shown(view, row.bus == 0 ? "FX2OnButton" : "FX1OnButton"));
        for (const char* send : { "ButtonToFxOn", "LabelToFxLevel", "SliderToFxLevel", "ButtonToFxPre", "LabelSend" })
            EXPECT_EQ(shown(view, send), row.sends) << send;
        if (row.fxKind == 1) {
            EXPECT_EQ(view.findChild<UIWidgets::PAWidget*>(QStringLiteral("SliderToFxLevel"))->modelData(0),
                &m_input3Send);
        }
        const auto* left = view.findChild<ZEPHRA::Widget_Meter*>(QStringLiteral("MeterL"));
        const auto* right = view.findChild<ZEPHRA::Widget_Meter*>(QStringLiteral("MeterR"));
        ASSERT_NE(left, nullptr);
        ASSERT_NE(right, nullptr);
        // The meter group separates left from right, and the position picks the effect: bus 1 is
        // read at position 1 of groups 16 and 17.
        EXPECT_EQ(left->accessor().meterGroup(), 16);
        EXPECT_EQ(right->accessor().meterGroup(), 17);
        EXPECT_EQ(left->accessor().position(), row.meterPosition);
        EXPECT_EQ(right->accessor().position(), row.meterPosition);
        ASSERT_NE(view.effectPage(), nullptr);
        EXPECT_EQ(view.effectPage()->geometry(), QRect(100, 10, 528, 420));
        // The bookmark has to carry the effect kind, because an opening without one is refused.
        QVariantMap bookmark;
        ASSERT_EQ(view.bookmarkProperties(bookmark), 0);
        EXPECT_EQ(bookmark.value("_FxKind").toInt(), row.fxKind);
    }
}

TEST_F(SelChFxTest, AnOpeningWithoutAValidEffectKindBindsNothing)
{
    select({ ZephraChInfo::kInput, 3 });
    // Tries a missing kind, one below the range, one above it and a text. Qt converts the text "x"
    // to 0, which is a valid kind, so only a check of the conversion itself can refuse it.
    for (const QVariantMap& properties : { QVariantMap {}, QVariantMap { { "_FxKind", -1 } },
             QVariantMap { { "_FxKind", 4 } }, QVariantMap { { "_FxKind", "x" } } }) {
        View_SelChFx view(&m_info, &m_screen.screen());
        EXPECT_EQ(view.eventOpen(kMainRect, properties), kRefused) << properties.value("_FxKind").toString().toStdString();
        // A refused opening must leave the view without model bindings, without a kind and without
        // a title.
        EXPECT_EQ(view.modelData(1), nullptr);
        EXPECT_EQ(view.fxKind(), View_SelChFx::kNoKind);
        QString title;
        EXPECT_LT(view.title(title), 0);
    }
}

TEST_F(SelChFxTest, ThePluginNameChoosesThePageAndTheLibraryNameIsShownShortened)
{
    select({ ZephraChInfo::kFxBus, 1 });
    FakeModelData& plugin = parameter("/FX/FX:1/Param:0/PluginName:0");
    FakeModelData& library = parameter("/FX/FX:1/Param:0/LibraryName:0");
    View_SelChFx view(&m_info, &m_screen.screen());
    ASSERT_EQ(open(view, { { "_FxKind", 3 } }), 0);
    EXPECT_EQ(view.effectType(), 0);
    ZEPHRA::Widget_Fx* before = view.effectPage();
    auto* typeName = before->findChild<UIWidgets::PALabel*>(QStringLiteral("TypeName"));
    ASSERT_NE(typeName, nullptr);
    EXPECT_EQ(typeName->text(), QStringLiteral("REV HD HALL"));

    // Setting the value alone does not reach the view; the call for slot 1 that follows makes it
    // read the plugin name again.
    plugin.value = KVariant("NoSuchEffect", 16);
    EXPECT_EQ(view.modelValueChanged(1, view.modelData(1)), 0);
    // An unknown plugin name still yields a page: the view reports the unknown type, while the
    // page itself has type 19 and an empty type name.
    EXPECT_EQ(view.effectType(), ZEPHRA::Widget_Fx::kUnknownEffectType);
    ASSERT_NE(view.effectPage(), nullptr);
    EXPECT_EQ(view.effectPage()->effectType(), 19u);
    EXPECT_TRUE(view.effectPage()->findChild<UIWidgets::PALabel*>(QStringLiteral("TypeName"))->text().isEmpty());

    // Taken from the page as it is after the type change, not from the one that was looked at
    // before.
    auto* libraryName = view.effectPage()->findChild<UIWidgets::PALabel*>(QStringLiteral("LibraryName"));
    ASSERT_NE(libraryName, nullptr);
    // One stored name is shown under another name, one is shown as it is, and one is too long. For
    // the long one only the ".." at the end and a length below the stored one are required, not
    // the place of the cut.
    const struct {
        const char* stored;
        bool exact;
        const char* shown;
    } names[] = { { "SingleDelay", true, "OutputDelay" }, { "Hall", true, "Hall" },
        { "A very long library name that does not fit", false, ".." } };
    for (const auto& row : names) {
        library.value = KVariant(row.stored, 64);
        EXPECT_EQ(view.modelValueChanged(2, view.modelData(2)), 0);
        if (row.exact) {
            EXPECT_EQ(libraryName->text(), QLatin1String(row.shown));
        } else {
            EXPECT_TRUE(libraryName->text().endsWith(QLatin1String(row.shown))) << libraryName->text().toStdString();
            EXPECT_LT(libraryName->text().size(), static_cast<int>(qstrlen(row.stored)));
        }
    }
}

TEST_F(SelChFxTest, TheRecallSafeKeyIsOnForTheEffectOrTheWholeChannel)
{
    select({ ZephraChInfo::kInput, 3 });
    FakeModelData& safeOn = parameter("/Setup/RecallSafe:0/PZ:0/FxBus:0/SafeOn:0");
    FakeModelData& target = parameter("/Setup/RecallSafe:0/PZ:0/FxBus:0/Target:0");
    View_SelChFx view(&m_info, &m_screen.screen());
    ASSERT_EQ(open(view, { { "_FxKind", 0 } }), 0);
    auto* key = view.effectPage()->findChild<UIWidgets::PAButton*>(QStringLiteral("RSafe"));
    ASSERT_NE(key, nullptr);
    // The key lights only when the safe is on and the target fits. With the safe on, targets 0 and
    // 12 give state 1 and target 4 gives 0; with it off, the state stays 0 for the targets tried.
    const struct {
        int32_t on;
        int32_t target;
        int32_t state;
    } cases[] = { { 1, 4, 0 }, { 1, 0, 1 }, { 1, 12, 1 }, { 0, 0, 0 }, { 0, 8, 0 } };
    for (const auto& row : cases) {
        safeOn.value = KVariant(row.on);
        target.value = KVariant(row.target);
        // Both values change but only slot 4 is reported, so the handler must read the switch as
        // well. Going from the third row to the fourth, the key has to drop from 1 to 0 on this
        // call alone.
        EXPECT_EQ(view.modelValueChanged(4, view.modelData(4)), 0);
        EXPECT_EQ(key->state(), row.state) << row.on << " " << row.target;
    }
}

TEST_F(SelChFxTest, TheEffectTypeKeyOpensTheTypeDialogForTheEffect)
{
    select({ ZephraChInfo::kInput, 3 });
    View_SelChFx view(&m_info, &m_screen.screen());
    ASSERT_EQ(open(view, { { "_FxKind", 1 } }), 0);
    m_gui.openings.clear();
    // Called with null: the effect has to come from the view's own state and not from the
    // argument.
    view.releaseEffectType(nullptr);
    ASSERT_EQ(m_gui.openings.size(), 1u);
    EXPECT_EQ(m_gui.openings[0].first, QStringLiteral("View_FxSelectType"));
    const QVariantMap& properties = m_gui.openings[0].second;
    // The dialog receives the kind as an enum value, whereas the page itself was opened with a
    // plain integer.
    EXPECT_EQ(properties.value("_FxKind").value<ZEPHRA::EffectType::KindEnum>(), ZEPHRA::EffectType::SendFx2);
    EXPECT_EQ(properties.value("_FxType").toInt(), 0);
    // The channel handed on is the effect bus, not input 3, which is still the selected channel.
    EXPECT_EQ(properties.value("_ChInfo").value<ZephraChInfo>(), ZephraChInfo(ZephraChInfo::kFxBus, 1));
    EXPECT_EQ(properties.value("_FxId").toInt(), 1);

    // The list is not cleared in between, so this request is the second entry.
    view.releaseRSafeOn(nullptr);
    ASSERT_EQ(m_gui.openings.size(), 2u);
    EXPECT_EQ(m_gui.openings[1].first, QStringLiteral("View_SettingRecallSafe"));
    EXPECT_EQ(m_gui.openings[1].second.value("_ChInfo").value<ZephraChInfo>(), ZephraChInfo(ZephraChInfo::kFxBus, 1));
}

TEST_F(SelChFxTest, TheFocusedControlAndPageAreRememberedPerEffectAndType)
{
    select({ ZephraChInfo::kInput, 3 });
    View_SelChFx view(&m_info, &m_screen.screen());
    ASSERT_EQ(open(view, { { "_FxKind", 1 } }), 0);
    view.show();
    m_screen.window().show();
    m_screen.window().activateWindow();
    // Qt sends focus events only within the active window, so the test waits for activation before
    // it sets the focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_screen.window(), 30000));
    ZEPHRA::Widget_Fx* page = view.effectPage();
    // Pages count from 0, so setPage(1) needs at least two of them.
    ASSERT_GT(page->pageCount(), 1);
    ASSERT_EQ(page->setPage(1), 0);
    auto* control = page->findChild<UIWidgets::PAWidget*>(QStringLiteral("RevHD_HighRatio"));
    ASSERT_NE(control, nullptr);
    control->setFocus(Qt::OtherFocusReason);
    // The keys are specific to the effect kind, here with the prefix "_FXSnd1" for kind 1, so the
    // two sends don't overwrite each other's memory. The type is stored as its enum type, which is
    // checked before the value is read.
    const QVariantMap& stored = m_info.properties();
    EXPECT_EQ(stored.value("_FXSnd1_FxType").userType(), qMetaTypeId<ZEPHRA::EffectType::TypeEnum>());
    EXPECT_EQ(stored.value("_FXSnd1_FxType").value<ZEPHRA::EffectType::TypeEnum>(), ZEPHRA::EffectType::RevHdHall);
    EXPECT_EQ(stored.value("_FXSnd1_Page").toInt(), 1);
    EXPECT_EQ(stored.value("_FXSnd1_FocusName").toString(), QStringLiteral("RevHD_HighRatio"));
}

// The page as the current view of the console screen.
class TopFxView : public View_SelChFx {
public:
    using View_SelChFx::View_SelChFx;
    // Answers true without consulting the screen, because the test builds this view itself and
    // does not have the GUI system open it.
    bool isTopView() const override { return true; }
};

TEST_F(SelChFxTest, ReopeningShowsTheRememberedPageUnlessTheEffectTypeChanged)
{
    select({ ZephraChInfo::kInput, 3 });
    TopFxView view(&m_info, &m_screen.screen());
    ASSERT_EQ(open(view, { { "_FxKind", 1 } }), 0);
    auto* sendLevel = view.findChild<QWidget*>(QStringLiteral("SliderToFxLevel"));
    ASSERT_NE(sendLevel, nullptr);
    // With nothing remembered yet, the focus goes to the send level. QWidget::focusWidget gives
    // the child last asked to take the focus, which works even though the window is not shown
    // here.
    EXPECT_EQ(view.QWidget::focusWidget(), sendLevel);

    // Paged on, a control of page 2 took the focus.
    ASSERT_EQ(view.effectPage()->setPage(1), 0);
    auto* control = view.effectPage()->findChild<UIWidgets::PAWidget*>(QStringLiteral("RevHD_HighRatio"));
    ASSERT_NE(control, nullptr);
    // The window is never shown in this test, so the focus event is made by hand and passed to the
    // handler. The flag starts as true to prove that the handler sets it to false.
    QFocusEvent focusIn(QEvent::FocusIn);
    bool consumed = true;
    view.chanedFocus(*control, focusIn, consumed);
    EXPECT_FALSE(consumed);
    // Moves the page and the focus away again, so page 1 and its control can only return from what
    // was remembered. Neither step may overwrite that memory.
    ASSERT_EQ(view.effectPage()->setPage(0), 0);
    sendLevel->setFocus(Qt::OtherFocusReason);

    // The refresh builds the page anew.
    ASSERT_EQ(open(view, { { "_FxKind", 1 } }), 0);
    EXPECT_EQ(view.effectPage()->currentPage(), 1);
    ASSERT_NE(view.QWidget::focusWidget(), nullptr);
    EXPECT_EQ(view.QWidget::focusWidget()->objectName(), QStringLiteral("RevHD_HighRatio"));

    // The effect's type changed while the page was away.
    parameter("/FX/FX:1/Param:0/PluginName:0").value = KVariant("Chorus", 16);
    // The remembered entry belongs to the former type, so this opening must ignore it and fall
    // back to page 0 with the focus on the send level.
    ASSERT_EQ(open(view, { { "_FxKind", 1 } }), 0);
    EXPECT_EQ(view.effectType(), ZEPHRA::EffectType::Chorus);
    EXPECT_EQ(view.effectPage()->currentPage(), 0);
    EXPECT_EQ(view.QWidget::focusWidget(), sendLevel);
}

} // namespace
