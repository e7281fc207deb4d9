/*
 * Checks the two send pages, View_SelChSendFrom and View_SelChToAUX, through their common type
 * View_SelChSendPage over fake model data. SEND FROM has a strip for each source that can feed the
 * selected bus, SEND TO a strip for each bus the selected channel can feed. A test selects a
 * channel, runs open() on a page and reports later selections with change(); strip() and control()
 * then find the widgets by channel and by the start of their name. Parameters that a page is to
 * bind are added to the fake model before the page is built.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_ViewInfo.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendFrom.h"
#include "ZephraGUI/Main/SelCh/view_SelChToAUX.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"

#include <QTest>

#include <string>
#include <vector>

using ZEPHRA::View_SelChSendFrom;
using ZEPHRA::View_SelChSendPage;
using ZEPHRA::View_SelChToAUX;
using ZEPHRA::ZephraChInfo;

namespace {

const char* const kSelected = "/ConsoleSetup/Common:0/SelectedCH:0";
const QRect kMainRect(0, 46, 800, 434);

class ConsoleGUI : public ZEPHRA::ZephraGUISystem {
public:
    // Marks the system as closing before the base class destructor starts.
    ~ConsoleGUI() override { setClosing(); }
    // Opening, notifying and refreshing views report success and do nothing, so the pages can ask
    // for other views although no holder is registered here.
    int32_t openView(const QString&, const QVariantMap&, bool) override { return 0; }
    int32_t notifyView(const QVariantMap&, const QString&, const QString&, bool) override { return 0; }
    int32_t refreshView(const QString&, bool) override { return 0; }
};

// The visible name, which is also the ending of a strip control's object name, as in "ChSlider_"
// followed by the label.
QString label(const ZephraChInfo& channel)
{
    return QString::fromStdString(channel.getName(ZephraChInfo::kNameLabel));
}

// The start of a channel's parameter paths; a test appends parts such as "/ToMatrix:1/Level:0".
std::string address(const ZephraChInfo& channel)
{
    return channel.getName(ZephraChInfo::kNameAddress);
}

class SelChSendTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        // Installed before a page is built, because the strips get their name plates through this
        // creator. It is set by a static call and would stay in force after the test, so
        // TearDown() takes it out again.
        ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(&ZEPHRA::Widget_ChNamePlate::create);
        m_screen.window().centralPAWidget().setModelCollection(&m_model, nullptr);
        // Matrix 1 is the starting selection of every test that does not choose its own.
        select(ZephraChInfo::kMatrix, 1);
    }
    void TearDown() override { ZEPHRA::ZephraWidgetFactory::installChNamePlateCreator(nullptr); }

    void select(int32_t kind, int32_t number) { m_selected.value = KVariant(ZephraChInfo(kind, number).toId()); }
    // The page opened on the selected channel, as its holder opens it.
    void open(View_SelChSendPage& page)
    {
        // An ASSERT in a helper leaves only the helper, and it needs a void function. After a
        // failure here the calling test goes on.
        ASSERT_EQ(page.eventOpen(kMainRect, {}), 0);
        ASSERT_EQ(page.refresh(), 0);
    }
    // Sets the selection and reports it to an open page, which must rearrange and rebind the
    // strips it already has.
    int32_t change(View_SelChSendPage& page, int32_t kind, int32_t number)
    {
        select(kind, number);
        return page.modelValueChanged(0, page.modelData(0));
    }
    // Looks a strip up by the channel it carries, hidden strips included; nullptr means that the
    // page has none for this channel.
    static UIWidgets::PAWidget* strip(const View_SelChSendPage& page, const ZephraChInfo& channel)
    {
        for (UIWidgets::PAWidget* each : page.strips())
            if (View_SelChSendPage::stripChannel(*each) == channel)
                return each;
        return nullptr;
    }
    // Returns the first widget inside the strip whose object name starts with the given text.
    // Names can go on after it, as "ChSlider_" does with the channel's label, hence the comparison
    // by prefix. The result is nullptr if the strip or the control does not exist.
    static UIWidgets::PAWidget* control(const View_SelChSendPage& page, const ZephraChInfo& channel, const char* name)
    {
        UIWidgets::PAWidget* container = strip(page, channel);
        if (container == nullptr)
            return nullptr;
        for (UIWidgets::PAWidget* child : container->findChildren<UIWidgets::PAWidget*>())
            if (child->objectName().startsWith(QLatin1String(name)))
                return child;
        return nullptr;
    }
    // Visibility is judged relative to the page, so it can be tested without showing the page on
    // screen. A null widget counts as not shown.
    static bool shown(const View_SelChSendPage& page, QWidget* widget)
    {
        return widget != nullptr && widget->isVisibleTo(const_cast<View_SelChSendPage*>(&page));
    }

    // Declared first so that the mixer type is in force before the GUI system and the pages are
    // created, and until they are gone. The channel counts in the tests hold for this type.
    MixerTypeScope m_type { 6 };
    ConsoleGUI m_gui;
    ConsoleScreen m_screen { m_gui };
    FakeCollection m_model;
    FakeModelData& m_selected = m_model.addParameter(kSelected);
    UIWidgets::ViewInfo m_fromInfo { "LayerMain", "View_SelChSendFrom" };
    UIWidgets::ViewInfo m_toInfo { "LayerMain", "View_SelChToAUX" };
};

TEST_F(SelChSendTest, ContentWidthCoversEveryStartedPage)
{
    // The argument is the right edge of the last strip. The values follow 50 plus 650 for every
    // page begun after a left margin of 30: 680 ends exactly one page and gives 700, 681 begins a
    // second and gives 1350, and 2790 reaches into the fifth and gives 3300.
    for (const auto& row : { std::make_pair(1810, 2000), std::make_pair(30, 50), std::make_pair(680, 700),
             std::make_pair(681, 1350), std::make_pair(2790, 3300) })
        EXPECT_EQ(View_SelChSendPage::contentWidthFor(row.first), row.second) << row.first;
}

TEST_F(SelChSendTest, TheSelectedChannelPagesTheStripsOfItsSends)
{
    const struct {
        const char* name;
        bool sendFrom;
        ZephraChInfo selected;
        // Strips are 80 apart and a page of eight takes 650, after a margin of 30. Input 15 is the
        // last strip of the second page: 30 + 650 + 7 * 80 = 1240. The stereo inputs, the mixes
        // and the stereo bus each begin a page, at 1330, 1980 and 2630; the effect returns follow
        // directly on the stereo inputs.
        std::vector<std::pair<ZephraChInfo, int>> positions; // -1: hidden
        // Follows from the last visible strip: with stereo 1 at 2710 the strips end at 2790, which
        // gives 3300.
        int width;
        // Matrix 1 opens on its last page, 4 * 650 = 2600. The other cases start at 0.
        int offset;
    } cases[] = {
        { "SEND FROM matrix 1", true, { ZephraChInfo::kMatrix, 1 },
            { { { ZephraChInfo::kInput, 0 }, 30 }, { { ZephraChInfo::kInput, 15 }, 1240 },
                { { ZephraChInfo::kStereoInput, 0 }, 1330 }, { { ZephraChInfo::kStereoInput, 1 }, 1410 },
                { { ZephraChInfo::kFxReturn, 3 }, 1730 }, { { ZephraChInfo::kMix, 0 }, 1980 },
                { { ZephraChInfo::kMix, 5 }, 2380 }, { { ZephraChInfo::kStereo, 0 }, 2630 },
                { { ZephraChInfo::kStereo, 1 }, 2710 } },
            3300, 2600 },
        { "SEND FROM mix 2", true, { ZephraChInfo::kMix, 2 },
            { { { ZephraChInfo::kInput, 0 }, 30 }, { { ZephraChInfo::kStereoInput, 0 }, 1330 },
                { { ZephraChInfo::kFxReturn, 3 }, 1730 }, { { ZephraChInfo::kMix, 0 }, -1 },
                { { ZephraChInfo::kStereo, 0 }, -1 } },
            2000, 0 },
        { "SEND FROM effect bus 1", true, { ZephraChInfo::kFxBus, 1 },
            { { { ZephraChInfo::kFxReturn, 0 }, 1490 }, { { ZephraChInfo::kMix, 0 }, -1 } }, 2000, 0 },
        { "SEND TO input 3", false, { ZephraChInfo::kInput, 3 },
            { { { ZephraChInfo::kMix, 0 }, 30 }, { { ZephraChInfo::kMix, 5 }, 430 },
                { { ZephraChInfo::kMatrix, 0 }, 680 }, { { ZephraChInfo::kMatrix, 1 }, 760 } },
            1350, 0 },
        { "SEND TO the stereo bus", false, { ZephraChInfo::kStereo, 0 },
            { { { ZephraChInfo::kMix, 0 }, -1 }, { { ZephraChInfo::kMatrix, 0 }, 30 } }, 700, 0 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        select(row.selected.getKind(), row.selected.getNumber());
        // The base pointer lets both page classes go through the same checks.
        std::unique_ptr<View_SelChSendPage> page;
        if (row.sendFrom)
            page = std::make_unique<View_SelChSendFrom>(&m_fromInfo, &m_screen.screen());
        else
            page = std::make_unique<View_SelChToAUX>(&m_toInfo, &m_screen.screen());
        open(*page);
        ASSERT_NE(page->scrollArea(), nullptr);
        EXPECT_FALSE(page->scrollArea()->isHidden());
        for (const auto& position : row.positions) {
            SCOPED_TRACE(label(position.first).toStdString());
            // A strip exists for hidden channels too; the selection changes only whether it is
            // shown and where it stands.
            UIWidgets::PAWidget* each = strip(*page, position.first);
            ASSERT_NE(each, nullptr);
            EXPECT_EQ(shown(*page, each), position.second >= 0);
            // The position of a hidden strip is left open, so x is compared only for visible ones.
            if (position.second >= 0) {
                EXPECT_EQ(each->x(), position.second);
            }
        }
        EXPECT_EQ(page->content()->size(), QSize(row.width, 424));
        EXPECT_EQ(page->scrollArea()->offsetValue(), row.offset);
    }
}

TEST_F(SelChSendTest, SendFromBuildsEverySourceOnceAndBindsItsSendsToTheSelectedBus)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    // One level for each of three buses that input 3 can send to. Comparing the addresses of these
    // objects later shows which send a slider is bound to.
    FakeModelData& matrixLevel = m_model.addParameter(address(input3) + "/ToMatrix:1/Level:0");
    FakeModelData& mixLevel = m_model.addParameter(address(input3) + "/ToMix:4/Level:0");
    FakeModelData& fxLevel = m_model.addParameter(address(input3) + "/ToFX:1/Level:0");
    FakeModelData& fader = m_model.addParameter(address(input3) + "/Fader:0/Level:0");
    View_SelChSendFrom view(&m_fromInfo, &m_screen.screen());
    EXPECT_EQ(view.objectName(), QStringLiteral("View_SelChSendFrom"));
    // Inputs, stereo inputs, effect returns, mixes and the stereo pair: 30 strips, built in the
    // constructor before the page is opened.
    EXPECT_EQ(view.strips().size(), 16 + 2 + 4 + 6 + 2);
    QString title;
    ASSERT_EQ(view.title(title), 0);
    EXPECT_EQ(title, QStringLiteral("SEND FROM"));
    EXPECT_TRUE(view.hasContextMenu());
    open(view);
    auto* slider = view.findChild<UIWidgets::PAWidget*>(QStringLiteral("ChSlider_") + label(input3));
    ASSERT_NE(slider, nullptr);
    // In SEND FROM the control itself carries its channel's id as its tag.
    EXPECT_EQ(slider->tag(), static_cast<int>(input3.toId()));
    // Index 0 is the send to the selected bus and changes with the selection; index 1 is the
    // channel's own fader.
    EXPECT_EQ(slider->modelData(0), &matrixLevel);
    EXPECT_EQ(slider->modelData(1), &fader);
    EXPECT_NE(view.findChild<UIWidgets::PAWidget*>(QStringLiteral("ChPan_") + label(input3)), nullptr);

    // The number of widgets is compared again after three changes of bus: the page has to rebind
    // its strips, not build new ones.
    const int widgets = view.findChildren<QWidget*>().size();
    for (const auto& bus : { std::make_pair(ZephraChInfo(ZephraChInfo::kMix, 4), &mixLevel),
             std::make_pair(ZephraChInfo(ZephraChInfo::kFxBus, 1), &fxLevel),
             std::make_pair(ZephraChInfo(ZephraChInfo::kMatrix, 1), &matrixLevel) }) {
        EXPECT_EQ(change(view, bus.first.getKind(), bus.first.getNumber()), 0);
        EXPECT_EQ(slider->modelData(0), bus.second) << label(bus.first).toStdString();
    }
    EXPECT_EQ(view.findChildren<QWidget*>().size(), widgets);
}

TEST_F(SelChSendTest, SendFromRoundsThePlateCornersOfEveryPage)
{
    View_SelChSendFrom view(&m_fromInfo, &m_screen.screen());
    open(view);
    const struct {
        ZephraChInfo channel;
        // 4 marks the first plate of a page, 8 the last and 0 one in between. Inputs 7 and 8 are
        // neighbours on either side of a page border, so they get 8 and 4. Effect return 3 gets 8
        // although its page has only six strips.
        int32_t corners;
    } cases[] = { { { ZephraChInfo::kInput, 0 }, 4 }, { { ZephraChInfo::kInput, 3 }, 0 },
        { { ZephraChInfo::kInput, 7 }, 8 }, { { ZephraChInfo::kInput, 8 }, 4 }, { { ZephraChInfo::kFxReturn, 3 }, 8 },
        { { ZephraChInfo::kMix, 0 }, 4 }, { { ZephraChInfo::kMix, 5 }, 8 }, { { ZephraChInfo::kStereo, 0 }, 4 },
        { { ZephraChInfo::kStereo, 1 }, 8 } };
    for (const auto& row : cases) {
        UIWidgets::PAWidget* container = strip(view, row.channel);
        ASSERT_NE(container, nullptr);
        auto* plate = container->findChild<ZEPHRA::Widget_ChNamePlate*>();
        ASSERT_NE(plate, nullptr);
        EXPECT_EQ(plate->chInfo(), row.channel);
        EXPECT_EQ(plate->cornerMask(), row.corners) << label(row.channel).toStdString();
    }
    // One plate per strip, so no strip is left without one.
    EXPECT_EQ(view.namePlates().size(), view.strips().size());
}

TEST_F(SelChSendTest, AFixedMixShowsOnlyTheOnSwitchesAndPlates)
{
    FakeModelData& busType = m_model.addParameter("/Mixing/Mix:0/BusType:0");
    // Only mix 0 gets a bus type. Mix 1 has none in the fake model and serves as the ordinary bus
    // for comparison.
    busType.value = KVariant("FIXED", KVariant::kMaxStringSize);
    const ZephraChInfo input0(ZephraChInfo::kInput, 0);
    const ZephraChInfo mix0(ZephraChInfo::kMix, 0);
    const ZephraChInfo mix1(ZephraChInfo::kMix, 1);

    select(ZephraChInfo::kMix, 0);
    View_SelChSendFrom from(&m_fromInfo, &m_screen.screen());
    open(from);
    // In SEND FROM the fixed bus is the selected one, so the controls of the input's strip are
    // reduced to these three.
    for (const char* name : { "ChOn", "ChName", "ChBase" })
        EXPECT_TRUE(shown(from, control(from, input0, name))) << name;
    for (const char* name : { "ChPrePos", "ChPan", "ChLevel", "ChSlider" })
        EXPECT_FALSE(shown(from, control(from, input0, name))) << name;
    // Another mix: the controls come back, the pans stay off for an unlinked bus.
    EXPECT_EQ(change(from, ZephraChInfo::kMix, 1), 0);
    for (const char* name : { "ChPrePos", "ChLevel", "ChSlider" })
        EXPECT_TRUE(shown(from, control(from, input0, name))) << name;
    EXPECT_FALSE(shown(from, control(from, input0, "ChPan")));

    select(ZephraChInfo::kInput, 3);
    View_SelChToAUX to(&m_toInfo, &m_screen.screen());
    open(to);
    // In SEND TO the fixed bus is one strip among others: mix 0 loses its send controls while mix
    // 1 on the same page keeps its pre/post switch.
    EXPECT_TRUE(shown(to, control(to, mix0, "ChOn")));
    EXPECT_TRUE(shown(to, control(to, mix1, "ChPrePos")));
    for (const char* name : { "ChPrePos", "ChPan", "ChLevel", "ChSlider" })
        EXPECT_FALSE(shown(to, control(to, mix0, name))) << name;
    // The container paints the strip background itself.
    EXPECT_FALSE(shown(to, control(to, mix1, "ChBase")));
}

TEST_F(SelChSendTest, EachSelectedKindKeepsItsOwnScrollOffset)
{
    View_SelChSendFrom view(&m_fromInfo, &m_screen.screen());
    open(view);
    EXPECT_EQ(view.scrollArea()->offsetValue(), 2600);
    // The offset is remembered by kind, not by channel: 1300 set under matrix 1 comes back for
    // matrix 0, and 650 set under mix 0 comes back for mix 3. A kind not seen before, here the
    // mix, starts at 0.
    view.scrollArea()->setOffsetValue(1300);
    EXPECT_EQ(change(view, ZephraChInfo::kMix, 0), 0);
    EXPECT_EQ(view.scrollArea()->offsetValue(), 0);
    view.scrollArea()->setOffsetValue(650);
    EXPECT_EQ(change(view, ZephraChInfo::kMatrix, 0), 0);
    EXPECT_EQ(view.scrollArea()->offsetValue(), 1300);
    EXPECT_EQ(change(view, ZephraChInfo::kMix, 3), 0);
    EXPECT_EQ(view.scrollArea()->offsetValue(), 650);
}

TEST_F(SelChSendTest, AChangeOnTheFocusedStripScrollsToItsPage)
{
    View_SelChSendFrom view(&m_fromInfo, &m_screen.screen());
    open(view);
    view.show();
    view.scrollArea()->setOffsetValue(0);
    const ZephraChInfo right(ZephraChInfo::kStereoInput, 1);
    auto* fader = view.findChild<UIWidgets::PAWidget*>(QStringLiteral("ChSlider_") + label(right));
    ASSERT_NE(fader, nullptr);
    fader->setFocus(Qt::OtherFocusReason);
    // The qualified call asks Qt's own focusWidget(), whatever the page class may define under
    // that name.
    ASSERT_EQ(view.QWidget::focusWidget(), fader);
    // Another channel, or the pan of the same one: not followed.
    EXPECT_LT(view.scrollFollow(ZephraChInfo::kStereoInput, 0, QStringLiteral("ChSlider")), 0);
    EXPECT_LT(view.scrollFollow(ZephraChInfo::kStereoInput, 1, QStringLiteral("ChPan")), 0);
    // 0 means that the page follows the change, a negative result that it does not. Both the
    // channel and the start of the control's name must match the focused widget.
    EXPECT_EQ(view.scrollFollow(ZephraChInfo::kStereoInput, 1, QStringLiteral("ChSlider")), 0);
    // The strip stands at 1410, on the third page, whose offset is 2 * 650 = 1300. The scroll area
    // may need some time to get there, so the test waits for it.
    EXPECT_TRUE(spinUntil([&] { return view.scrollArea()->offsetValue() == 1300; }))
        << view.scrollArea()->offsetValue();
}

TEST_F(SelChSendTest, SendFromSetsEveryVisibleSendAtOnce)
{
    select(ZephraChInfo::kMatrix, 1);
    const ZephraChInfo input0(ZephraChInfo::kInput, 0);
    const ZephraChInfo mix2(ZephraChInfo::kMix, 2);
    FakeModelData& inputPre = m_model.addParameter(address(input0) + "/ToMatrix:1/Pre:0");
    FakeModelData& mixPre = m_model.addParameter(address(mix2) + "/ToMatrix:1/Pre:0");
    FakeModelData& inputLevel = m_model.addParameter(address(input0) + "/ToMatrix:1/Level:0");
    FakeModelData& mixLevel = m_model.addParameter(address(mix2) + "/ToMatrix:1/Level:0");
    FakeModelData& inputFader = m_model.addParameter(address(input0) + "/Fader:0/Level:0");
    FakeModelData& mixFader = m_model.addParameter(address(mix2) + "/Fader:0/Level:0");
    // Only the input's level gets a nominal value, so only that one is checked after
    // menuAllNominal().
    inputLevel.nominal = KVariant(static_cast<int32_t>(-10));
    inputLevel.hasNominal = true;
    // The two faders have different values, so a fader copied to the wrong channel's send would
    // show.
    inputFader.value = KVariant(static_cast<int32_t>(31));
    mixFader.value = KVariant(static_cast<int32_t>(57));
    View_SelChSendFrom view(&m_fromInfo, &m_screen.screen());
    open(view);
    // "Dup. STEREO" is the menu's one small (checkable) entry; the others are ordinary.
    for (int place : { 0, 1, 3, 4, 6, 7 }) {
        const ZEPHRA::ZephraContextMenuItem* item = view.contextMenu().item(place);
        ASSERT_NE(item, nullptr) << place;
        EXPECT_EQ(item->smallText, place == 4 ? 1 : 0) << item->text.toStdString();
    }

    // The last value written to a parameter, or an empty KVariant if there was none. A missing
    // write thus fails the comparison instead of reading the back of an empty list.
    const auto lastWrite = [](const FakeModelData& data) {
        return data.writes.empty() ? KVariant() : data.writes.back().first;
    };
    // All Pre writes 1 and All Post writes 0, to the sends of inputs and mixes alike, since a
    // matrix shows both kinds of strips.
    view.menuAllPre();
    EXPECT_EQ(lastWrite(inputPre), KVariant(static_cast<int32_t>(1)));
    EXPECT_EQ(lastWrite(mixPre), KVariant(static_cast<int32_t>(1)));
    view.menuAllPost();
    EXPECT_EQ(lastWrite(inputPre), KVariant(static_cast<int32_t>(0)));
    EXPECT_EQ(lastWrite(mixPre), KVariant(static_cast<int32_t>(0)));
    view.menuCopyFader();
    EXPECT_EQ(lastWrite(inputLevel), KVariant(static_cast<int32_t>(31)));
    EXPECT_EQ(lastWrite(mixLevel), KVariant(static_cast<int32_t>(57)));
    view.menuAllNominal();
    EXPECT_EQ(lastWrite(inputLevel), KVariant(static_cast<int32_t>(-10)));

    // A mix hides the mix sources: they are left alone.
    mixPre.writes.clear();
    // Mix 1 is selected now, so the mix strips are hidden and their sends no longer belong to the
    // command.
    EXPECT_EQ(change(view, ZephraChInfo::kMix, 1), 0);
    view.menuAllPre();
    // The list was emptied before this call, so any entry in it would come from the last
    // menuAllPre().
    EXPECT_TRUE(mixPre.writes.empty());
}

TEST_F(SelChSendTest, SendToSidesSelectTheOtherChannelOfThePair)
{
    // Number 1 is the right channel of the pair and 0 the left; state 1 marks the button of the
    // selected side.
    select(ZephraChInfo::kStereoInput, 1);
    View_SelChToAUX view(&m_toInfo, &m_screen.screen());
    QString title;
    ASSERT_EQ(view.title(title), 0);
    EXPECT_EQ(title, QStringLiteral("SEND TO"));
    EXPECT_FALSE(view.hasContextMenu());
    // Six mixes and two matrices; effect buses have no strip on this page.
    EXPECT_EQ(view.strips().size(), 6 + 2);
    open(view);
    view.show();
    auto* left = view.findChild<UIWidgets::PAButton*>(QStringLiteral("L"));
    auto* right = view.findChild<UIWidgets::PAButton*>(QStringLiteral("R"));
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_TRUE(left->isVisible());
    EXPECT_EQ(left->state(), 0);
    EXPECT_EQ(right->state(), 1);

    // A press on the side that is already selected writes nothing. Only the other side leads to a
    // write, which carries that channel's id.
    QTest::mouseClick(right, Qt::LeftButton);
    EXPECT_TRUE(m_selected.writes.empty());
    QTest::mouseClick(left, Qt::LeftButton);
    ASSERT_EQ(m_selected.writes.size(), 1u);
    EXPECT_EQ(m_selected.writes[0].first.getInteger(),
        static_cast<int32_t>(ZephraChInfo(ZephraChInfo::kStereoInput, 0).toId()));
    // The page is told of the written selection by hand, after which the two buttons swap their
    // states.
    EXPECT_EQ(view.modelValueChanged(0, view.modelData(0)), 0);
    EXPECT_EQ(left->state(), 1);
    EXPECT_EQ(right->state(), 0);

    // A plain input has no partner, so both side buttons disappear.
    EXPECT_EQ(change(view, ZephraChInfo::kInput, 3), 0);
    EXPECT_FALSE(left->isVisible());
    EXPECT_FALSE(right->isVisible());
}

TEST_F(SelChSendTest, SendToBindsTheSelectedChannelsSendToEachBus)
{
    const ZephraChInfo input3(ZephraChInfo::kInput, 3);
    // Here the path starts with the selected channel and ends with the strip's bus, the reverse of
    // SEND FROM, where the strip is the source.
    FakeModelData& toMix0 = m_model.addParameter(address(input3) + "/ToMix:0/Level:0");
    FakeModelData& toMatrix1 = m_model.addParameter(address(input3) + "/ToMatrix:1/Level:0");
    FakeModelData& onMatrix1 = m_model.addParameter(address(input3) + "/ToMatrix:1/On:0");
    select(ZephraChInfo::kInput, 3);
    View_SelChToAUX view(&m_toInfo, &m_screen.screen());
    open(view);
    // Each strip takes the send of its own bus: the same kind of control is bound to mix 0 in one
    // strip and to matrix 1 in another.
    EXPECT_EQ(control(view, { ZephraChInfo::kMix, 0 }, "ChSlider")->modelData(0), &toMix0);
    EXPECT_EQ(control(view, { ZephraChInfo::kMatrix, 1 }, "ChSlider")->modelData(0), &toMatrix1);
    EXPECT_EQ(control(view, { ZephraChInfo::kMatrix, 1 }, "ChOn")->modelData(0), &onMatrix1);
    // Only the containers carry the bus.
    EXPECT_EQ(control(view, { ZephraChInfo::kMatrix, 1 }, "ChOn")->tag(), 0);
    const struct {
        ZephraChInfo channel;
        // Mixes and matrices have a page each, so the corner values start again with 4 at matrix
        // 0.
        int32_t corners;
    } plates[] = { { { ZephraChInfo::kMix, 0 }, 4 }, { { ZephraChInfo::kMix, 2 }, 0 }, { { ZephraChInfo::kMix, 5 }, 8 },
        { { ZephraChInfo::kMatrix, 0 }, 4 }, { { ZephraChInfo::kMatrix, 1 }, 8 } };
    for (const auto& row : plates)
        EXPECT_EQ(strip(view, row.channel)->findChild<ZEPHRA::Widget_ChNamePlate*>()->cornerMask(), row.corners)
            << label(row.channel).toStdString();
}

TEST_F(SelChSendTest, AChannelWithoutTheSendModuleHidesTheRow)
{
    // A monitor channel has no sends in either direction, so both pages hide their whole scroll
    // area instead of single strips.
    select(ZephraChInfo::kMonitor, 0);
    View_SelChToAUX to(&m_toInfo, &m_screen.screen());
    open(to);
    EXPECT_TRUE(to.scrollArea()->isHidden());
    View_SelChSendFrom from(&m_fromInfo, &m_screen.screen());
    open(from);
    EXPECT_TRUE(from.scrollArea()->isHidden());
    // The hiding is not final: the same page shows its row again as soon as a matrix is selected.
    EXPECT_EQ(change(from, ZephraChInfo::kMatrix, 0), 0);
    EXPECT_FALSE(from.scrollArea()->isHidden());
}

} // namespace
