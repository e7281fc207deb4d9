/*
 * Drives the send and effect pages over a linked model and checks what ends up in that model. Each
 * test writes its starting values, selects a channel, opens a page by its view name through the
 * GUI, then acts on it with a knob drag or a menu call and reads the parameters back. The fixture
 * holds one page holder for each view, and these must be registered before a page can be opened.
 * The menu tests also compare the whole ordered list of collected warning keys.
 */
#include "LinkedPageFixture.h"
#include "LinkedShippedModel.h"
#include "SliderDrag.h"

#include "UI/GUIWidget/gui_PASlider2.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Main/SelCh/view_SelChFx.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QApplication>

#include <initializer_list>
#include <string>
#include <vector>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::View_SelChFx;
    using ZEPHRA::View_SelChSendFrom;
    using ZEPHRA::View_SelChSendPage;
    using ZEPHRA::View_SelChToAUX;
    using ZEPHRA::ZephraChInfo;

    // Passed as "_FxKind" to open the effect page on an effect bus itself, not on a channel's send
    // to it.
    constexpr int32_t kFxKindBus = 3;

    // The send and effect pages over the linked model: sends through a pair and a channel link, and
    // the pages' copy-buffer menus.
    class RoutingPagesTest : public LinkedPageFixture {
    protected:
        // A fatal assertion in SetUp makes GoogleTest skip the test body, so no test runs with a
        // holder that the GUI refused.
        void SetUp() override
        {
            LinkedPageFixture::SetUp();
            ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
            for (UIWidgets::ViewHolder* holder :
                std::initializer_list<UIWidgets::ViewHolder*> { &m_toHolder, &m_fromHolder, &m_fxHolder })
                ASSERT_EQ(m_gui.registerViewHolder(holder), 0);
        }
        void TearDown() override
        {
            // The creator is set through a static call and would otherwise stay installed for the
            // tests that follow in the same process.
            ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr);
            LinkedPageFixture::TearDown();
        }

        // Returns null when the holder has no page after the opening, so callers assert on the
        // result before using it. The opening itself is checked with EXPECT because GoogleTest's
        // ASSERT macros can't be used in a function that returns a value.
        template <class Page>
        Page* open(PageHolder<Page>& holder, const char* viewName, const QVariantMap& properties = {})
        {
            EXPECT_EQ(m_gui.open(viewName, properties), 0);
            Page* page = holder.page();
            if (page != nullptr)
                QApplication::setActiveWindow(page->window());
            deliver();
            return page;
        }
        // Matches the strip by its channel and not by its position, then takes the first slider
        // below it whose object name starts with "ChSlider". Null means that no strip of that
        // channel has such a slider.
        static UIWidgets::PASlider2* fader(const View_SelChSendPage& page, const ZephraChInfo& channel)
        {
            for (UIWidgets::PAWidget* strip : page.strips()) {
                if (View_SelChSendPage::stripChannel(*strip) != channel)
                    continue;
                for (auto* slider : strip->findChildren<UIWidgets::PASlider2*>())
                    if (slider->objectName().startsWith(QLatin1String("ChSlider")))
                        return slider;
            }
            return nullptr;
        }
        // Builds the level path of one send: send(2, 0) is input 2's channel path followed by
        // "/ToMix:0/Level:0".
        static std::string send(int32_t input, int32_t mix)
        {
            return channelPath(ZephraChInfo::kInput, input) + "/ToMix:" + std::to_string(mix) + "/Level:0";
        }

        // SetUp hands the GUI the addresses of these holders, so they have to live as long as the
        // fixture does.
        PageHolder<View_SelChToAUX> m_toHolder { "View_SelChToAUX" };
        PageHolder<View_SelChSendFrom> m_fromHolder { "View_SelChSendFrom" };
        PageHolder<View_SelChFx> m_fxHolder { "View_SelChFx" };
    };

    TEST_F(RoutingPagesTest, ASendToDragOnOneSideOfAPairLandsOnTheOther)
    {
        // These two values make inputs 2 and 3 a pair. Only input 2's send is written afterwards,
        // so the -2000 read from input 3 has to come through the pair.
        write(channelPath(ZephraChInfo::kInput, 2) + "/Signal:0/Relation:0", KVariant(uint32_t(128)));
        write(channelPath(ZephraChInfo::kInput, 3) + "/Signal:0/Relation:0", KVariant(uint32_t(1)));
        write(send(2, 0), KVariant(int32_t(-2000)));
        select(ZephraChInfo::kInput, 2);
        View_SelChToAUX* page = open(m_toHolder, "View_SelChToAUX");
        ASSERT_NE(page, nullptr);
        ASSERT_EQ(read(send(3, 0)), -2000) << "the pair shares its sends";
        UIWidgets::PASlider2* slider = fader(*page, ZephraChInfo(ZephraChInfo::kMix, 0));
        ASSERT_NE(slider, nullptr);
        dragKnob(*slider, 40);
        deliver();
        // The drag's exact result is not fixed here: it must lie above -2000, and both sides must
        // hold the same value.
        const int32_t written = read(send(2, 0));
        EXPECT_GT(written, -2000);
        EXPECT_EQ(read(send(3, 0)), written);
    }

    TEST_F(RoutingPagesTest, AChannelLinkMemberWithMixSendCarriesItsSendDragToTheOtherMember)
    {
        // The same two members are tried on a mix whose send the link carries and on one where it
        // must leave the other member alone.
        const struct {
            int32_t mix;
            bool linked;
        } cases[] = { { 0, true }, { 1, false } };
        select(ZephraChInfo::kInput, kSendGroupFirst);
        View_SelChToAUX* page = open(m_toHolder, "View_SelChToAUX");
        ASSERT_NE(page, nullptr);
        for (const auto& c : cases) {
            SCOPED_TRACE(c.mix);
            // The members start 1000 apart so that the ways of following can be told apart. If the
            // drag ends at -1500, an absolute link gives -1500 on the other member, a relative one
            // -3000 + 500 = -2500, and no link leaves -3000.
            write(send(kSendGroupFirst, c.mix), KVariant(int32_t(-2000)));
            write(send(kSendGroupSecond, c.mix), KVariant(int32_t(-3000)));
            runChannelLinkPass();
            deliver();
            UIWidgets::PASlider2* slider = fader(*page, ZephraChInfo(ZephraChInfo::kMix, c.mix));
            ASSERT_NE(slider, nullptr);
            dragKnob(*slider, 40);
            deliver();
            const int32_t written = read(send(kSendGroupFirst, c.mix));
            EXPECT_GT(written, -2000);
            const int32_t other = read(send(kSendGroupSecond, c.mix));
            if (c.linked)
                EXPECT_TRUE(other == written || other == -3000 + (written + 2000))
                    << other << " absolute or relative, it follows";
            else
                EXPECT_EQ(other, -3000);
        }
    }

    TEST_F(RoutingPagesTest, SendFromCopiesTheSendsOfOneBusAndPastesThemOnAnother)
    {
        // Bus 1 starts with values unlike those of bus 0, so a paste that does nothing can't pass.
        write(send(0, 0), KVariant(int32_t(-1500)));
        write(send(5, 0), KVariant(int32_t(300)));
        write(send(0, 1), KVariant(int32_t(-32768)));
        write(send(5, 1), KVariant(int32_t(-32768)));
        select(ZephraChInfo::kMix, 0);
        View_SelChSendFrom* page = open(m_fromHolder, "View_SelChSendFrom");
        ASSERT_NE(page, nullptr);
        // The page stays open while the selection moves from mix 0 to mix 1, so copy and paste
        // must each act on the bus selected at that moment.
        page->menuCopy();
        select(ZephraChInfo::kMix, 1);
        page->menuPaste();
        EXPECT_EQ(read(send(0, 1)), -1500);
        EXPECT_EQ(read(send(5, 1)), 300);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= 2; }));
        EXPECT_EQ(m_warnings.keys(), (std::vector<std::string> { "WMID_MENU_COPY", "WMID_MENU_PASTE" }));
    }

    TEST_F(RoutingPagesTest, TheEffectPageCopiesPastesComparesAndAsksBeforeTheDefault)
    {
        const auto balance = [](int32_t effect) { return "/FX/FX:" + std::to_string(effect) + "/MixBalance:0"; };
        write(balance(0), KVariant(uint8_t(40)));
        write(balance(1), KVariant(uint8_t(90)));
        select(ZephraChInfo::kFxBus, 0);
        View_SelChFx* page = open(m_fxHolder, "View_SelChFx", { { "_FxKind", kFxKindBus } });
        ASSERT_NE(page, nullptr);
        page->menuCopy();
        select(ZephraChInfo::kFxBus, 1);
        page->menuPaste();
        EXPECT_EQ(read(balance(1)), 40);
        // After the paste the buffer and effect 1 both hold 40. Writing 70 makes them differ, so
        // the two compare calls show 40 and then 70 again.
        write(balance(1), KVariant(uint8_t(70)));
        page->menuCompare();
        EXPECT_EQ(read(balance(1)), 40) << "compare shows the buffer";
        page->menuCompare();
        EXPECT_EQ(read(balance(1)), 70) << "and back";
        page->menuDefault();
        // The default only asks at this point: the test waits for the confirmation view and checks
        // that its properties name this page and effect bus 1.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_confirmDefault.view() != nullptr; }));
        const QVariantMap& properties = m_confirmDefault.view()->openProperties;
        EXPECT_EQ(properties.value("_ViewName").toString(), QStringLiteral("View_SelChFx"));
        EXPECT_EQ(properties.value("_CopyType").toInt(), 10);
        EXPECT_EQ(properties.value("_ChInfoData").toUInt(), ZephraChInfo(ZephraChInfo::kFxBus, 1).toId());
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= 4; }));
        EXPECT_EQ(m_warnings.keys(),
            (std::vector<std::string> {
                "WMID_MENU_COPY", "WMID_MENU_PASTE", "WMID_MENU_COMPARE", "WMID_MENU_COMPARE" }));
    }

} // namespace
} // namespace ConsoleGUITest
