/*
 * Checks the layout, scrolling, activation and press handling of Widget_ChBar in its Overview,
 * Navigation and Compact modes. The bars live in the fixture's exposed window, whose parameters
 * come from a fake collection, so a test can write a parameter directly and read back what a press
 * stored. Requests that leave the bar, such as opening a view or notifying the overview, end in a
 * Recorder that answers 0 and keeps them for inspection. Expected positions are literal pixels for
 * a bar 418 high, and thumbnails are mostly looked up by their tag.
 */
#include "CommonTestSupport.h"
#include "ConsoleScreen.h"
#include "lib/UI/GUISystem/FakeModel.h"

#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"
#include "ZephraGUI/Common/widget_ChBar.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbGateDuck.h"
#include "ZephraGUI/ZephraChInfoMetaType.h"
#include "ZephraGUI/ZephraModuleType.h"

#include <QApplication>
#include <QTest>

#include <climits>
#include <map>
#include <memory>
#include <string>
#include <vector>

using ZEPHRA::Widget_AbstractModuleThumb;
using ZEPHRA::Widget_ChBar;
using ZEPHRA::ZephraChInfo;

namespace {

// Builds the channel with the number and keeps it only if the constructor left the kind as asked;
// otherwise the kind is built again with number -1. This lets one call serve both numbered kinds,
// where channelOf(kInput, 2) keeps the 2, and kinds that do not take a number.
ZephraChInfo channelOf(int32_t kind, int32_t number = 0)
{
    const ZephraChInfo numbered(kind, number);
    return numbered.getKind() == kind ? numbered : ZephraChInfo(kind, -1);
}

// The application's GUI system while it lives: records notifications and openings.
class Recorder : public UIWidgets::GUISystem {
public:
    Recorder()
        : GUISystem(nullptr, nullptr)
    {
        // The recorder becomes a child of the application object. It still lives on the test's
        // stack: its own destructor takes it out of the parent's child list, so the application
        // never deletes it.
        setParent(QApplication::instance());
    }
    int32_t openView(const QString& viewName, const QVariantMap& properties, bool post) override
    {
        opened.push_back({ viewName, properties, post });
        return 0;
    }
    int32_t notifyView(
        const QVariantMap& properties, const QString& layerName, const QString& viewName, bool post) override
    {
        // View and layer are joined into one string so that a single comparison covers both, as in
        // "View_Overview@LayerMain".
        notified.push_back({ viewName + QLatin1Char('@') + layerName, properties, post });
        return 0;
    }
    struct Request {
        QString target;
        QVariantMap properties;
        bool post;
    };
    std::vector<Request> opened;
    std::vector<Request> notified;
};

class ChBarTest : public CommonFixture {
protected:
    void SetUp() override
    {
        CommonFixture::SetUp();
        ensureArtwork();
        m_window.resize(300, 500);
        m_window.setModelCollection(&m_model, nullptr);
        m_window.show();
        // A fatal failure in SetUp keeps the test body from running, so no test measures or paints
        // bars in a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window, 30000));
    }
    // The bar has two owners, the returned pointer and its Qt parent m_window. That works because
    // the pointer is a local of the test and dies before the fixture's window, and a deleted child
    // removes itself from its parent.
    std::unique_ptr<Widget_ChBar> bar(const ZephraChInfo& channel, Widget_ChBar::BarMode mode)
    {
        auto made = std::make_unique<Widget_ChBar>(&m_window, channel, mode);
        made->show();
        return made;
    }
    // Maps each thumbnail's tag to its y position, so that a whole column compares in one step.
    // The order of thumbs() is lost, and two thumbnails with the same tag would collapse into one
    // entry.
    static std::map<int32_t, int> columnOf(const Widget_ChBar& target)
    {
        std::map<int32_t, int> column;
        for (const Widget_AbstractModuleThumb* thumb : target.thumbs())
            column[thumb->tag()] = thumb->y();
        return column;
    }
    // Searches all descendants of the bar, not just thumbs(), and returns the first one with the
    // tag. The result is nullptr when the tag is absent, so callers that use it directly must pass
    // a tag the channel kind and mode really have.
    static Widget_AbstractModuleThumb* thumbOf(const Widget_ChBar& target, int32_t tag)
    {
        for (Widget_AbstractModuleThumb* thumb : target.findChildren<Widget_AbstractModuleThumb*>()) {
            if (thumb->tag() == tag)
                return thumb;
        }
        return nullptr;
    }

    // Must stay the first of these members: the two references below are bound to entries it
    // creates, and the window declared last is destroyed before the model it was given.
    FakeCollection m_model;
    FakeModelData& m_module = m_model.addParameter("/ConsoleStatus/GUI:0/Module:0");
    FakeModelData& m_selected = m_model.addParameter("/ConsoleSetup/Common:0/SelectedCH:0");
    UIWidgets::PAWidget m_window;
};

TEST_F(ChBarTest, AnInputBarOfTheOverviewStacksItsModulesAndTheFaderBelow)
{
    auto target = bar(channelOf(ZephraChInfo::kInput, 2), Widget_ChBar::Overview);
    // Tags on the left, y positions on the right. Most steps are 62 pixels, but the first module
    // takes 108 (15 to 123), and the steps from 12 to 16 and from 16 to 20 are 126 and 183.
    const std::map<int32_t, int> expected { { 0, 15 }, { 3, 123 }, { 6, 185 }, { 7, 247 }, { 18, 309 }, { 9, 371 },
        { 10, 433 }, { 12, 495 }, { 16, 621 }, { 20, 804 } };
    EXPECT_EQ(columnOf(*target), expected);
    EXPECT_EQ(target->contentHeight(), 1207);
    // The range is the content height less the bar height: 1207 - 418 = 789.
    EXPECT_EQ(target->scrollRange(), 789);
    // Placing the fader thumbnail again must change nothing: it returns 0 and tag 20 stays at 804.
    EXPECT_EQ(target->placeFaderThumb(), 0);
    EXPECT_EQ(thumbOf(*target, 20)->y(), 804);
    // The 62-pixel compressor tile shows the first display mode.
    auto* comp = dynamic_cast<ZEPHRA::Widget_ModuleThumbComp*>(thumbOf(*target, ZEPHRA::ModuleComp));
    ASSERT_NE(comp, nullptr);
    EXPECT_EQ(comp->displayMode(), 0);
    EXPECT_NE(target->findChild<ZEPHRA::Widget_ModuleThumbGateDuck*>(QStringLiteral("GateDucking")), nullptr);
    auto* plate = target->findChild<Widget_AbstractModuleThumb*>(QStringLiteral("ChNamePlate"));
    ASSERT_NE(plate, nullptr);
    // The plate closes the bar at the bottom, 330 + 88 = 418, and the shade ends exactly where the
    // plate begins, 320 + 10 = 330.
    EXPECT_EQ(plate->geometry(), QRect(1, 330, 95, 88));
    EXPECT_EQ(plate->parentWidget(), target.get());
    auto* shade = target->findChild<UIWidgets::PAWidget*>(QStringLiteral("Shade"));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade->geometry(), QRect(1, 320, 95, 10));
    EXPECT_EQ(target->namePlate()->chInfo().getNumber(), 2);
    EXPECT_EQ(target->size(), QSize(97, 418));
    // The picture is saved on request only. Activating the bar comes after all checks, so it
    // cannot influence them.
    if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER")) {
        target->setActive(true);
        paintedImage(*target).save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/bar.png"));
    }
}

TEST_F(ChBarTest, ChannelsWithoutModulesKeepTheBarHeightOrAddTheFaderPage)
{
    // Expected content heights in both modes, and whether the bar has a name plate. In Overview
    // the fader page adds 110 pixels, 418 + 110 = 528; kDAW has a plate but no such page, and the
    // last two kinds have neither.
    const struct {
        int32_t kind;
        int navigation;
        int overview;
        bool plate;
    } cases[] = {
        { ZephraChInfo::kDCA, 418, 528, true },
        { ZephraChInfo::kDAW, 418, 418, true },
        { ZephraChInfo::kMonitor, 418, 528, true },
        { ZephraChInfo::kMono, 418, 528, true },
        { ZephraChInfo::kStereoMix, 418, 528, true },
        { ZephraChInfo::kNone, 418, 418, false },
        { ZephraChInfo::kUnspecified, 418, 418, false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.kind);
        auto navigation = bar(channelOf(row.kind), Widget_ChBar::Navigation);
        EXPECT_TRUE(navigation->thumbs().isEmpty());
        EXPECT_EQ(navigation->contentHeight(), row.navigation);
        auto overview = bar(channelOf(row.kind), Widget_ChBar::Overview);
        EXPECT_EQ(overview->contentHeight(), row.overview);
        if (row.overview == 528) {
            // Fatal on purpose: front() on an empty list would be undefined.
            ASSERT_EQ(overview->thumbs().size(), 1);
            EXPECT_EQ(overview->thumbs().front()->y(), 125);
        }
        EXPECT_EQ(overview->namePlate() != nullptr, row.plate);
        EXPECT_EQ(overview->findChild<UIWidgets::PAWidget*>(QStringLiteral("Shade")) != nullptr, row.plate);
        // The call returns 0 for every kind, even where the bar stays inactive. Only isActive()
        // tells the outcome: it is false without a plate, and also for kMonitor, which has one.
        EXPECT_EQ(overview->setActive(true), 0);
        EXPECT_EQ(overview->isActive(), row.plate && row.kind != ZephraChInfo::kMonitor);
    }
}

TEST_F(ChBarTest, TheCompactBarStartsAtTheTopScrolledByTheMargin)
{
    auto input = bar(channelOf(ZephraChInfo::kInput), Widget_ChBar::Compact);
    // The input column begins at 0 here, while the matrix column further down keeps a 15-pixel
    // margin above its first thumbnail.
    const std::map<int32_t, int> expected { { 9, 0 }, { 10, 62 }, { 12, 124 }, { 16, 250 } };
    EXPECT_EQ(columnOf(*input), expected);
    // 323 + 95 fills the bar exactly: nothing to scroll, the offset stays clamped at 0.
    EXPECT_EQ(input->contentHeight(), 418);
    EXPECT_EQ(input->scrollArea().offsetValue(), 0);
    auto mix = bar(channelOf(ZephraChInfo::kMix), Widget_ChBar::Compact);
    // A mix's send thumbnail is the compact one (63 high): 3 pixels are left to scroll.
    EXPECT_EQ(mix->contentHeight(), 421);
    EXPECT_EQ(mix->scrollArea().offsetValue(), 3);
    auto matrix = bar(channelOf(ZephraChInfo::kMatrix), Widget_ChBar::Compact);
    const std::map<int32_t, int> matrixColumn { { 2, 15 }, { 24, 77 }, { 15, 263 } };
    EXPECT_EQ(columnOf(*matrix), matrixColumn);
    // Asks for the offset itself, before any limit from the content height. The temporary bar
    // lives until the end of the statement, long enough for the comparison.
    EXPECT_EQ(bar(channelOf(ZephraChInfo::kFxReturn), Widget_ChBar::Compact)->overviewScrollOffset(), 15);
    EXPECT_EQ(bar(channelOf(ZephraChInfo::kInput), Widget_ChBar::Navigation)->overviewScrollOffset(), 0);
}

TEST_F(ChBarTest, CornerFlagsGoToThePlateAndTheFirstAndFaderThumbnails)
{
    // The thumbnails get the two low bits of the flags: 0x5 & 3 = 1, 0xF & 3 = 3, 0xA & 3 = 2. The
    // plate gets a single bit from the upper two, and 8 wins when both are set, so 0xF gives 8 and
    // not 12.
    const struct {
        int32_t flags;
        int32_t plateMask;
        int32_t thumbFlags;
    } cases[] = { { 0x5, 4, 1 }, { 0xF, 8, 3 }, { 0xA, 8, 2 }, { 0, 0, 0 } };
    auto target = bar(channelOf(ZephraChInfo::kMix), Widget_ChBar::Overview);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.flags);
        // One bar goes through all the rows, so the final row with 0 also proves that earlier
        // corners are cleared.
        ASSERT_EQ(target->setCornerFlags(row.flags), 0);
        EXPECT_EQ(target->namePlate()->cornerMask(), row.plateMask);
        EXPECT_EQ(target->thumbs().front()->frameCorners(), row.thumbFlags);
        EXPECT_EQ(thumbOf(*target, 20)->frameCorners(), row.thumbFlags);
        // The second thumbnail has neighbours above and below, so it never receives a corner.
        EXPECT_EQ(target->thumbs().at(1)->frameCorners(), 0);
        EXPECT_FALSE(paintedImage(*target).isNull());
    }
    // The inset widens the bar and moves its contents to the right: 97 + 4 = 101 for the width and
    // 1 + 4 = 5 for the shade.
    EXPECT_EQ(target->setLeftInset(4), 0);
    EXPECT_EQ(target->width(), 101);
    EXPECT_EQ(target->findChild<UIWidgets::PAWidget*>(QStringLiteral("Shade"))->x(), 5);
    EXPECT_EQ(target->scrollArea().x(), 4);
}

TEST_F(ChBarTest, PressesFollowTheRulesOfTheMode)
{
    // Declared before the bars, so it outlives them and catches whatever they send.
    Recorder recorder;
    const ZephraChInfo channel = channelOf(ZephraChInfo::kInput, 5);

    // Overview: a first press selects the channel and the module and tells the overview.
    auto overview = bar(channel, Widget_ChBar::Overview);
    // An arbitrary value that must come back unchanged as _Factor in the notification.
    overview->focusId = 'c';
    Widget_AbstractModuleThumb* eq = thumbOf(*overview, 3);
    overview->pressedThumb(eq);
    EXPECT_EQ(static_cast<uint32_t>(m_selected.value.getInteger()), channel.toId());
    EXPECT_EQ(m_module.value.getInteger(), 3);
    ASSERT_EQ(recorder.notified.size(), 1u);
    EXPECT_EQ(recorder.notified[0].target, QStringLiteral("View_Overview@LayerMain"));
    EXPECT_FALSE(recorder.notified[0].post);
    // Refers into the recorder's vector. Read it only before the next press, because another
    // notification may reallocate the vector.
    const QVariantMap& focus = recorder.notified[0].properties;
    EXPECT_EQ(focus.value(QStringLiteral("_NotificationType")).toString(), QStringLiteral("_ChangedFocus"));
    EXPECT_EQ(focus.value(QStringLiteral("_ModuleType")).value<ZEPHRA::ModuleType>(), ZEPHRA::ModuleEQ);
    EXPECT_TRUE(focus.value(QStringLiteral("_ChInfo")).value<ZephraChInfo>() == channel);
    EXPECT_EQ(focus.value(QStringLiteral("_Factor")).toUInt(), static_cast<uint32_t>('c'));
    // Once it blinks, the next press opens the EQ and tells the overview the strip was chosen.
    eq->setBlinking(true);
    overview->pressedThumb(eq);
    ASSERT_EQ(recorder.notified.size(), 2u);
    EXPECT_EQ(recorder.notified[1].properties.value(QStringLiteral("_NotificationType")).toString(),
        QStringLiteral("_ChangedSelectedStrip"));
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0].target, QStringLiteral("View_SelChEQ"));
    // Only the openings are emptied, so the size checks below count from here on.
    recorder.opened.clear();

    // Navigation: a press writes the module; the plate blinks; a blinking module goes home.
    auto navigation = bar(channel, Widget_ChBar::Navigation);
    navigation->pressedThumb(thumbOf(*navigation, 6));
    EXPECT_EQ(m_module.value.getInteger(), 6);
    auto* plate = navigation->findChild<Widget_AbstractModuleThumb*>(QStringLiteral("ChNamePlate"));
    navigation->pressedThumb(plate);
    EXPECT_EQ(m_module.value.getInteger(), 17);
    EXPECT_TRUE(plate->isBlinking());
    Widget_AbstractModuleThumb* gate = thumbOf(*navigation, 6);
    // The module parameter still holds 17 from the plate press. The way home therefore depends on
    // the pressed thumbnail blinking, not on its tag matching the parameter.
    gate->setBlinking(true);
    navigation->pressedThumb(gate);
    ASSERT_EQ(recorder.opened.size(), 1u);
    EXPECT_EQ(recorder.opened[0].target, QStringLiteral("View_Overview"));
    EXPECT_TRUE(recorder.opened[0].post);
    EXPECT_EQ(recorder.opened[0].properties.value(QStringLiteral("_ScrollVertical")).toInt(), 0);
    EXPECT_TRUE(recorder.opened[0].properties.value(QStringLiteral("_ChInfo")).value<ZephraChInfo>() == channel);

    // Compact: a first press marks and selects; the module is not opened.
    auto compact = bar(channel, Widget_ChBar::Compact);
    Widget_AbstractModuleThumb* fx1 = thumbOf(*compact, 9);
    compact->pressedThumb(fx1);
    EXPECT_TRUE(fx1->isBlinking());
    EXPECT_EQ(m_module.value.getInteger(), 9);
    // The one opening is still the navigation bar's, which shows that the compact press added
    // none.
    EXPECT_EQ(recorder.opened.size(), 1u);
}

TEST_F(ChBarTest, TheCurrentModuleMarksItsThumbnailAndUnknownModulesMarkThePlate)
{
    auto target = bar(channelOf(ZephraChInfo::kInput), Widget_ChBar::Compact);
    // The parameter is written without a notification, so the bar has to be told to refresh its
    // thumbnails.
    m_module.value = KVariant(static_cast<uint32_t>(10));
    ASSERT_EQ(target->refreshThumbs(), 0);
    EXPECT_TRUE(thumbOf(*target, 10)->isBlinking());
    EXPECT_FALSE(thumbOf(*target, 9)->isBlinking());
    // This bar has no module 22: the setter refuses it and the parameter keeps its 10.
    EXPECT_EQ(target->setCurrentModule(22), UIWidgets::kResultFailed);
    EXPECT_EQ(m_module.value.getInteger(), 10);

    // Writing the parameter directly goes round that refusal. The bar then reports INT_MAX as its
    // current module and moves the mark to the plate.
    m_module.value = KVariant(static_cast<uint32_t>(22));
    EXPECT_EQ(target->currentModule(), INT_MAX);
    ASSERT_EQ(target->updateThumbs(true), 0);
    EXPECT_TRUE(target->findChild<Widget_AbstractModuleThumb*>(QStringLiteral("ChNamePlate"))->isBlinking());
    EXPECT_FALSE(thumbOf(*target, 10)->isBlinking());
    EXPECT_EQ(target->applyFocus(0), UIWidgets::kResultFailed);
    // Marking a module takes the mark off the plate, so the two do not blink together.
    ASSERT_EQ(target->markModule(12, 0, true), 0);
    EXPECT_TRUE(thumbOf(*target, 12)->isBlinking());
    EXPECT_FALSE(target->findChild<Widget_AbstractModuleThumb*>(QStringLiteral("ChNamePlate"))->isBlinking());
}

TEST_F(ChBarTest, TheHomeViewFollowsTheHomeKeyMode)
{
    Recorder recorder;
    FakeModelData& homeKey = m_model.addParameter("/StaticSetup/Preference:0/HomeKey:0/Mode:0");
    auto target = bar(channelOf(ZephraChInfo::kMix, 1), Widget_ChBar::Navigation);
    // Modes 0 and 7 both lead to the overview and 3 to the selected channel's view. A null view
    // stands for a call that must fail and open nothing.
    const struct {
        int32_t mode;
        const char* view;
    } cases[] = { { 0, "View_Overview" }, { 3, "View_SelChView" }, { 7, "View_Overview" }, { 4, nullptr } };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.mode);
        homeKey.value = KVariant(row.mode);
        // Without this, openings from earlier rows would spoil the count of one.
        recorder.opened.clear();
        if (row.view == nullptr) {
            // The last main view is the console GUI system's; this one has none.
            EXPECT_EQ(target->openHomeView(), UIWidgets::kResultFailed);
            EXPECT_TRUE(recorder.opened.empty());
            continue;
        }
        ASSERT_EQ(target->openHomeView(), 0);
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_EQ(recorder.opened[0].target, QString::fromLatin1(row.view));
        EXPECT_TRUE(recorder.opened[0].properties.value(QStringLiteral("_ChInfo")).value<ZephraChInfo>()
            == channelOf(ZephraChInfo::kMix, 1));
    }
}

} // namespace
