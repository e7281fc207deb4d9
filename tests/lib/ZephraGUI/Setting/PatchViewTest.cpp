/*
 * Drives the patch settings screen through a GUI test harness and checks what it shows, what it
 * writes to the model and which dialogs it asks for. The fixture starts the GUI, writes known
 * values and builds the screen on the first open(). Tests then write model values or press plates,
 * and read the outcome from the model, the widgets or the recorded requests. Model writes are
 * passed on to the screen by settle(), so tests that depend on its reaction wait there first. The
 * mixer type is shared state, so the screen is dropped before it changes and TearDown puts type 6
 * back.
 */
#include "ConsoleGUITestSupport.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include "ModelFramework/IModelData.h"
#include "TMS/ThreadLogger.h"
#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Setting/view_SettingPatch.h"
#include "ZephraGUI/Setting/widget_SettingPatchScrollAreaPatchPlate.h"

#include <memory>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::PatchValue;
    using ZEPHRA::View_SettingPatch;
    using ZEPHRA::Widget_PatchPlate;
    using ZEPHRA::ZephraChInfo;

    const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
    // 0 is the INPUT tab and 1 is the OUTPUT tab.
    const char* const kTab = "/ConsoleStatus/GUI:0/View_SettingPatch:0/Tab:0/Page:0";
    // Holds a strip cell, not a channel number. Input channels, stereo inputs and FX returns
    // follow one another, so cell 17 is StInChannel:1 (16 + 1) and cell 19 is FxRtnChannel:1 (18 +
    // 1).
    const char* const kInputTarget = "/ConsoleStatus/GUI:0/View_SettingPatch:0/Input:0/SelectedChannel:0";
    // Also a strip cell, but the port it means depends on the mixer type: cell 11 is USBToHost
    // port 3 on type 5 and Dante port 3 on type 6.
    const char* const kOutputTarget = "/ConsoleStatus/GUI:0/View_SettingPatch:0/Output:0/SelectedPort:0";
    const char* const kConfirmPatch = "/ConsoleSetup/Preference:0/Confirmation:0/Patch:0";
    const char* const kChannel0Source = "/Mixing/InputChannel:0/Patch:0/Source:0";
    const QRect kServiceRect(0, 46, 800, 434);

    // Records what the screen asks to open instead of opening it; refuses on demand.
    class PatchGUI : public TestConsoleGUI {
    public:
        // The request is recorded before the refusal is decided, so a refused one still counts in
        // requests.
        int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
        {
            requests.push_back({ viewName, properties, post });
            return refuse ? kFailed : 0;
        }
        struct Request {
            QString viewName;
            QVariantMap properties;
            bool post;
        };
        std::vector<Request> requests;
        bool refuse = false;
    };

    // Builds the id the model stores for a source, with the other fields zero. Numbers start at 0,
    // so kBuiltInInput with number 1 is the source shown as IN 2.
    uint32_t code(int32_t kind, int32_t number)
    {
        return PatchValue(0, kind, 0, 0, number).toId();
    }

    class PatchViewTest : public ConsoleGUIFixture {
    protected:
        void SetUp() override
        {
            ConsoleGUIFixture::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            // A common starting point for the tests: INPUT tab, first cell on both strips, channel
            // 0 unpatched and patch confirmation on. Tests write just what differs from this.
            write(kTab, KVariant(int32_t { 0 }));
            write(kInputTarget, KVariant(int32_t { 0 }));
            write(kOutputTarget, KVariant(int32_t { 0 }));
            write(kChannel0Source, KVariant(0u));
            write(kConfirmPatch, KVariant(int8_t { 1 }));
        }
        void TearDown() override
        {
            // The screen goes first, so that the type does not change under a live one. The
            // product info is a single shared instance, and a type 5 left behind would carry over
            // into the next test.
            m_view.reset();
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(6), 0);
        }
        // ASSERT_GE needs a void function and returns from this helper alone, so after a failed
        // write the calling test runs on with the failure recorded.
        void write(const char* path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(QString::fromLatin1(path), value), 0) << path;
        }
        int32_t read(const char* path) const { return m_gui.getParameterValue(QString::fromLatin1(path)).getInteger(); }
        // Builds the screen on the first call and reopens the same one afterwards. A test that
        // needs a fresh screen resets m_view beforehand. The check is an EXPECT because an ASSERT
        // cannot be used in a function that returns a value.
        View_SettingPatch& open(const QVariantMap& properties = QVariantMap())
        {
            if (m_view == nullptr) {
                // The screen is given a raw pointer to m_info. Replacing m_info here cannot leave
                // a screen holding the old one, since m_view is null on this branch.
                m_info = std::make_unique<UIWidgets::ViewInfo>("LayerService", "View_SettingPatch");
                m_view = std::make_unique<View_SettingPatch>(m_info.get(), m_gui.course(1).window());
                m_view->setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            }
            EXPECT_EQ(m_view->open(kServiceRect, properties), 0);
            // What the GUI system opened on its own (its banner) is no concern here.
            m_gui.requests.clear();
            return *m_view;
        }
        // Lets the model tell the screen of the writes made so far.
        bool settle(const std::function<bool()>& condition)
        {
            // Changes are passed on once, before the wait starts. When the screen answers with
            // writes of its own, a further settle() passes those on, which is why some tests call
            // it several times in a row.
            EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
            return TestConsoleGUI::spinUntil(condition, 3000);
        }
        static void release(UIWidgets::PAButton* button)
        {
            ASSERT_NE(button, nullptr);
            button->pressExternal();
            button->releaseExternal();
        }
        Widget_PatchPlate* gridPlate(int32_t tab, int32_t index) const { return m_view->plates(tab).at(index); }
        size_t requestsOf(const char* view) const
        {
            size_t count = 0;
            for (const auto& request : m_gui.requests)
                count += request.viewName == QLatin1String(view);
            return count;
        }

        // Members are destroyed in reverse order, so a screen that is still alive goes before its
        // ViewInfo and before the GUI it was built on.
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        PatchGUI m_gui;
        std::unique_ptr<UIWidgets::ViewInfo> m_info;
        std::unique_ptr<View_SettingPatch> m_view;
    };

    TEST_F(PatchViewTest, TheGridsAndStripsFollowTheMixerType)
    {
        View_SettingPatch& view = open();
        // The INPUT tab has 57 grid plates and a strip of 24 cells less 2, which makes 79. The
        // OUTPUT tab makes 72 + 48 - 6 = 114.
        EXPECT_EQ(view.plates(0).size(), 57 + 24 - 2);
        EXPECT_EQ(view.plates(1).size(), 72 + 48 - 6);
        // DANTE second on the type with Dante.
        EXPECT_EQ(gridPlate(0, 16)->patchInfo().toId(), code(PatchValue::kDanteInput, 0));
        EXPECT_EQ(gridPlate(0, 0)->tag(), 214);
        EXPECT_EQ(gridPlate(1, 0)->tag(), 520);
        // Strip tags count on from a base of 12 on this tab, so cell 17 carries tag 29.
        EXPECT_EQ(view.stripPlates(0).at(17)->tag(), 12 + 17);
        EXPECT_EQ(view.stripPlates(1).at(0)->tag(), 318);
        QString title;
        EXPECT_EQ(view.title(title), 0);
        EXPECT_EQ(title, QStringLiteral("PATCH"));

        // open() would reuse the screen built for type 6, so it is dropped before the type
        // changes.
        m_view.reset();
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5), 0);
        View_SettingPatch& standard = open();
        // Index 56 is the last of the 57 grid plates. On type 5 it stands for Dante input 15 and
        // must be there but disabled, which keeps the plate count independent of what the mixer
        // offers.
        Widget_PatchPlate* lastInput = standard.plates(0).at(56);
        EXPECT_EQ(lastInput->patchInfo().toId(), code(PatchValue::kDanteInput, 15));
        EXPECT_FALSE(lastInput->isEnabled());
        EXPECT_FALSE(standard.stripPlates(1).back()->isEnabled());
        EXPECT_TRUE(standard.stripPlates(1).front()->isEnabled());
    }

    TEST_F(PatchViewTest, TheTargetsNameTheStripCells)
    {
        // Each row moves one slot and leaves the other at cell 0, so both targets are checked at
        // once. The last row picks cell 22, just past the 16 + 2 + 4 channels in cells 0 to 21,
        // and expects an empty input target.
        const struct {
            int32_t mixerType;
            const char* slot;
            int32_t cell;
            const char* input;
            const char* output;
        } rows[] = {
            { 6, kInputTarget, 17, "/Mixing/StInChannel:1", "/Processing/Omni:0/OutputPort:0" },
            { 5, kOutputTarget, 11, "/Mixing/InputChannel:0", "/Processing/USBToHost:0/OutputPort:3" },
            { 6, kOutputTarget, 11, "/Mixing/InputChannel:0", "/Processing/Dante:0/OutputPort:3" },
            { 6, kInputTarget, 22, "", "/Processing/Omni:0/OutputPort:0" },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(row.slot) + " " + std::to_string(row.cell));
            m_view.reset();
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(row.mixerType), 0);
            // The model outlives the screen and would still hold the previous row's cell, so both
            // slots go back to 0 before the row's own write.
            write(kInputTarget, KVariant(int32_t { 0 }));
            write(kOutputTarget, KVariant(int32_t { 0 }));
            write(row.slot, KVariant(row.cell));
            View_SettingPatch& view = open();
            EXPECT_EQ(view.inputTarget(), QLatin1String(row.input));
            EXPECT_EQ(view.outputTarget(), QLatin1String(row.output));
        }
        // A skipped cell leaves the grid and NONE unbound.
        EXPECT_EQ(gridPlate(0, 0)->modelData(0), nullptr);
        // This is still the screen of the last row, opened on cell 22.
        EXPECT_EQ(m_view->noneButton()->modelData(0), nullptr);
    }

    TEST_F(PatchViewTest, SelectingAnInputSideChannelShowsItsPatch)
    {
        // Written before the open, so the screen starts on OUTPUT instead of switching to it.
        write(kTab, KVariant(int32_t { 1 }));
        View_SettingPatch& view = open();
        EXPECT_EQ(view.currentTab(), View_SettingPatch::OutputTab);
        // Reopened on OUTPUT, NONE clears the port.
        ASSERT_NE(view.noneButton()->modelData(0), nullptr);
        EXPECT_STREQ(
            view.noneButton()->modelData(0)->getPath(nullptr), "/Processing/Omni:0/OutputPort:0/Patch:0/Source:0");

        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kFxReturn, 1).toId()));
        // The screen answers the selection by writing the tab and the input target to the model:
        // FX return 1 is cell 16 + 2 + 1 = 19. The waits that follow are for the screen itself to
        // take up those values.
        ASSERT_TRUE(settle([&] { return read(kTab) == 0 && read(kInputTarget) == 19; }))
            << read(kTab) << " " << read(kInputTarget);
        ASSERT_TRUE(settle([&] { return view.inputTarget() == QLatin1String("/Mixing/FxRtnChannel:1"); }));
        EXPECT_TRUE(settle([&] { return view.currentTab() == View_SettingPatch::InputTab; }));
        ModelFramework::IModelData* bound = gridPlate(0, 0)->modelData(0);
        ASSERT_NE(bound, nullptr);
        EXPECT_STREQ(bound->getPath(nullptr), "/Mixing/FxRtnChannel:1/Patch:0/Source:0");

        // An output channel changes neither the tab nor a target.
        write(kTab, KVariant(int32_t { 1 }));
        ASSERT_TRUE(settle([&] { return view.currentTab() == View_SettingPatch::OutputTab; }));
        write(kSelected, KVariant(ZephraChInfo(ZephraChInfo::kMix, 2).toId()));
        // Nothing is expected to change, so there is no condition to wait for. Fixed spins before
        // and after the model's notice give a wrong reaction time to show.
        TestConsoleGUI::spin(50);
        EXPECT_EQ(m_gui.onFacadeDataChanged(), 0);
        TestConsoleGUI::spin(50);
        EXPECT_EQ(read(kTab), 1);
        EXPECT_EQ(read(kInputTarget), 19);
    }

    TEST_F(PatchViewTest, OpeningSelectsTheAskedTabChannelAndPort)
    {
        // The cell is the start of the category plus the port number. Port 17 of category 7 is
        // cell 8 + 17 = 25 on type 5 and 24 + 17 = 41 on type 6, where 16 more cells come before
        // that category.
        const struct {
            int32_t mixerType;
            int32_t expected;
        } rows[] = { { 5, 25 }, { 6, 41 } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.mixerType);
            m_view.reset();
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(row.mixerType), 0);
            open({ { QStringLiteral("_SelectTab"), 1u }, { QStringLiteral("_SelectCategory"), 7 },
                { QStringLiteral("_SelectPortNo"), 17 } });
            EXPECT_EQ(read(kOutputTarget), row.expected);
            EXPECT_EQ(read(kTab), 1);
            EXPECT_EQ(m_view->currentTab(), View_SettingPatch::OutputTab);
        }
        // Reopens the same screen without _SelectTab. Stereo input 1 moves the input target to 16
        // + 1 = 17, while the tab stays on OUTPUT, as the bookmark confirms.
        open({ { QStringLiteral("_SelectCategory"), ZephraChInfo::kStereoInput },
            { QStringLiteral("_SelectChannelNo"), 1 } });
        EXPECT_EQ(read(kInputTarget), 17);
        QVariantMap bookmark;
        EXPECT_EQ(m_view->bookmarkProperties(bookmark), 0);
        EXPECT_EQ(bookmark.value(QStringLiteral("_SelectTab")).toInt(), 1);

        // The meter timer runs while the screen is open, and closing has to stop it even though
        // the object lives on.
        EXPECT_TRUE(m_view->isMeterTimerRunning());
        m_view->UIWidgets::View::close();
        EXPECT_FALSE(m_view->isMeterTimerRunning());
    }

    TEST_F(PatchViewTest, AGridPressIsConfirmedOnlyWhenItReplacesAPatch)
    {
        View_SettingPatch& view = open();
        ASSERT_EQ(view.inputTarget(), QStringLiteral("/Mixing/InputChannel:0"));
        // Labels count from 1 and indexes from 0: index 1 is IN 2 and index 4 is IN 5, the names
        // the dialog message uses below.
        Widget_PatchPlate* in2 = gridPlate(0, 1);
        Widget_PatchPlate* in5 = gridPlate(0, 4);

        // Unpatched target: written at once.
        release(in2);
        EXPECT_EQ(static_cast<uint32_t>(read(kChannel0Source)), code(PatchValue::kBuiltInInput, 1));
        EXPECT_TRUE(m_gui.requests.empty());
        ASSERT_TRUE(settle([&] { return in2->isOn(); }));

        // The patched source again: refused, also the second time.
        release(in2);
        // One press is not enough here: a refusal that flipped the plate's own on state could let
        // the next press through.
        release(in2);
        EXPECT_EQ(static_cast<uint32_t>(read(kChannel0Source)), code(PatchValue::kBuiltInInput, 1));
        EXPECT_TRUE(m_gui.requests.empty());

        // Another source over a patch: the dialog is asked for, nothing written.
        release(in5);
        EXPECT_EQ(static_cast<uint32_t>(read(kChannel0Source)), code(PatchValue::kBuiltInInput, 1));
        // Asserted, not just expected, because the next line indexes the vector.
        ASSERT_EQ(m_gui.requests.size(), 1u);
        const PatchGUI::Request& asked = m_gui.requests[0];
        EXPECT_EQ(asked.viewName, QStringLiteral("View_ConfirmChangePatchSelect"));
        EXPECT_TRUE(asked.post);
        EXPECT_EQ(asked.properties.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeAddr"));
        EXPECT_EQ(asked.properties.value(QStringLiteral("_MMSAddress")).toString(), QLatin1String(kChannel0Source));
        // The type is checked apart from the value, since toUInt() would also convert a signed
        // integer or a numeric string.
        EXPECT_EQ(asked.properties.value(QStringLiteral("_SetValue")).userType(), QMetaType::UInt);
        EXPECT_EQ(asked.properties.value(QStringLiteral("_SetValue")).toUInt(), code(PatchValue::kBuiltInInput, 4));
        EXPECT_EQ(asked.properties.value(QStringLiteral("_Title")).toString(), QStringLiteral("Change Input Patch"));
        EXPECT_EQ(asked.properties.value(QStringLiteral("_Message")).toString(),
            QStringLiteral("Change Input Patch?\nIN 2 -> IN 5"));

        // Without the preference the press patches at once.
        write(kConfirmPatch, KVariant(int8_t { 0 }));
        release(in5);
        EXPECT_EQ(static_cast<uint32_t>(read(kChannel0Source)), code(PatchValue::kBuiltInInput, 4));
        // This is still the one request from the earlier press of IN 5; patching at once adds
        // none.
        EXPECT_EQ(m_gui.requests.size(), 1u);

        // NONE clears the patch without asking.
        write(kConfirmPatch, KVariant(int8_t { 1 }));
        // Waits until NONE has gone off, so that the press starts from a screen that has taken up
        // the new patch.
        ASSERT_TRUE(settle([&] { return !view.noneButton()->isOn(); }));
        release(view.noneButton());
        // 0 is the unpatched value, the same one SetUp writes.
        EXPECT_EQ(read(kChannel0Source), 0);
        EXPECT_EQ(m_gui.requests.size(), 1u);
    }

    TEST_F(PatchViewTest, TheMenuFollowsTheTabAndMixerTypeAndAsksItsConfirmations)
    {
        const struct {
            int32_t mixerType;
            int32_t tab;
            std::vector<bool> enabled;
        } rows[] = {
            { 6, 0, { true, true, true, true, true } },
            { 5, 0, { true, true, false, true, true } },
            { 6, 1, { false, false, false, true, true } },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(row.mixerType) + "/" + std::to_string(row.tab));
            m_view.reset();
            ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(row.mixerType), 0);
            write(kTab, KVariant(row.tab));
            View_SettingPatch& view = open();
            // In these rows the menu keeps its five items and disables those that do not apply, so
            // an index means the same entry across tabs and types.
            ASSERT_EQ(view.contextMenu().count(), 5);
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(view.contextMenu().item(i)->enabled != 0, row.enabled[static_cast<size_t>(i)]) << i;
        }
        EXPECT_EQ(m_view->contextMenu().item(1)->text, QStringLiteral("All DANTE"));

        // The loop ends on type 6 with the OUTPUT tab, where the first three items are disabled.
        // The confirmations below need the INPUT tab.
        write(kTab, KVariant(int32_t { 0 }));
        open();
        m_gui.requests.clear();
        emit m_view->contextMenu().item(3)->invoke();
        ASSERT_EQ(m_gui.requests.size(), 1u);
        // Copied rather than referenced, because later requests are pushed to the same vector and
        // may move its elements.
        const QVariantMap clear = m_gui.requests[0].properties;
        EXPECT_EQ(clear.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("ChangeAddrList"));
        const QStringList addresses = clear.value(QStringLiteral("_MMSAddress")).toStringList();
        // One address for each input-side channel in strip order: 16 inputs, 2 stereo inputs and 4
        // FX returns make 22.
        ASSERT_EQ(addresses.size(), 22);
        EXPECT_EQ(addresses.front(), QLatin1String(kChannel0Source));
        EXPECT_EQ(addresses.back(), QStringLiteral("/Mixing/FxRtnChannel:3/Patch:0/Source:0"));
        EXPECT_EQ(clear.value(QStringLiteral("_Message")).toString(), QStringLiteral("Clear Input Patch?"));

        emit m_view->contextMenu().item(4)->invoke();
        const QVariantMap reset = m_gui.requests.back().properties;
        // Unlike the clear, which lists its addresses, the reset carries its mode with an empty
        // address and no channel.
        EXPECT_EQ(reset.value(QStringLiteral("_ConfirmMode")).toString(), QStringLiteral("DefaultInputPatch"));
        EXPECT_FALSE(reset.contains(QStringLiteral("_ChInfo")));
        EXPECT_TRUE(reset.value(QStringLiteral("_MMSAddress")).toString().isEmpty());

        // Item 2 on this type is "All DANTE".
        emit m_view->contextMenu().item(1)->invoke();
        // A reference is enough here, since its last use comes before the next request is pushed.
        const PatchGUI::Request& all = m_gui.requests.back();
        EXPECT_EQ(all.viewName, QStringLiteral("View_ConfirmInputTrov"));
        EXPECT_EQ(all.properties.value(QStringLiteral("_StartCh")).toUInt(), 0u);
        EXPECT_EQ(all.properties.value(QStringLiteral("_ChNumber")).toUInt(), 16u);
        EXPECT_EQ(all.properties.value(QStringLiteral("_Select")).toUInt(), 2u);

        // The recorder has to exist before the refused request, or the warning would go uncounted.
        WmsgTest::WarningRecorder warnings;
        m_gui.refuse = true;
        emit m_view->contextMenu().item(0)->invoke();
        EXPECT_EQ(warnings.count("WMID_OPERATION_FAILED"), 1);
        // The refused request is counted as well: one came from item 1 and one from item 0.
        EXPECT_EQ(requestsOf("View_ConfirmInputTrov"), 2u);
    }

} // namespace
} // namespace ConsoleGUITest
