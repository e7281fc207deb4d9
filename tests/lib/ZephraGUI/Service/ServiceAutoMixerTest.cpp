/*
 * Checks the automixer screen and its channel strips against a fake model that holds the bypass,
 * on, group and weight parameters. A test sets a fake value, calls changed() to announce it and
 * then looks at the widgets; in the other direction it calls a widget and reads the fake value.
 * make() opens the real view for a mixer type, while makeStrips() also puts strips on a separate
 * panel, since the view itself has none here. The mixer type and the blink timer are shared by the
 * whole process, so tests have to leave both as they found them.
 */
#include "ServiceViewFixture.h"

#include "ModelFramework/ModelResult.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_ChNamePlate.h"
#include "ZephraGUI/Common/widget_FocusableLabel.h"
#include "ZephraGUI/Service/view_ServiceAutoMixer.h"
#include "ZephraGUI/Service/widget_AutoMixerChBase.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <memory>
#include <string>

using ZEPHRA::View_ServiceAutoMixer;
using ZEPHRA::Widget_AutoMixerChBase;
using ZEPHRA::ZephraAutomixerChOnBlinkTimer;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::ZephraProductInfo;

namespace {

const char* const kBypassB = "/Setup/Automixer:0/Master:1/Bypass:0";
const QRect kScreen(0, 46, 800, 434);

// Number counts from 0. The address part comes from ZephraChInfo, so the path follows the
// product's own naming; the leaf brings its own index, as in "On:0".
std::string channelParameter(int32_t number, const char* leaf)
{
    return ZephraChInfo(ZephraChInfo::kInput, number).getName(ZephraChInfo::kNameAddress) + "/AutoMixer:0/" + leaf;
}

class ServiceAutoMixerTest : public ServiceTest::ServiceViewFixture {
protected:
    void SetUp() override
    {
        ServiceViewFixture::SetUp();
        // The product info is a singleton, so the type set by make() would otherwise carry over
        // into later tests. TearDown() puts this value back.
        m_previousType = ZephraProductInfo::getInstance().getMixerType(ZephraProductInfo::kCurrentType);
        // The parameters are in the model before a test builds the view or the strips that look
        // them up.
        m_model.addParameter("/Setup/Automixer:0/Master:0/Bypass:0");
        m_bypassB = &m_model.addParameter(kBypassB);
        for (int32_t number = 0; number < View_ServiceAutoMixer::kStripCount; ++number) {
            m_on[number] = &m_model.addParameter(channelParameter(number, "On:0"));
            m_group[number] = &m_model.addParameter(channelParameter(number, "Group:0"));
            FakeModelData& weight = m_model.addParameter(channelParameter(number, "Weight:0"));
            // The same range the weight bar test works with: -3000 is an empty bar, 1000 a full
            // one.
            weight.minimum = KVariant(int32_t { -3000 });
            weight.maximum = KVariant(int32_t { 1000 });
        }
    }
    void TearDown() override
    {
        // The panel and the view stand on the fixture's screen and use its model, so both go
        // before the base class clears up.
        m_container.reset();
        m_view.reset();
        ZephraProductInfo::getInstance().setMixerType(m_previousType);
        ServiceViewFixture::TearDown();
    }
    void make(int32_t mixerType)
    {
        // The type is set before the view is built, so that construction and opening see the same
        // one.
        ASSERT_EQ(ZephraProductInfo::getInstance().setMixerType(mixerType), 0);
        m_view = std::make_unique<View_ServiceAutoMixer>(&m_info, &m_screen.screen());
        ASSERT_EQ(m_view->open(kScreen, {}), 0);
    }
    // The mixer types with automixers are not products of this build: their eight strips are
    // placed as the view places them, on a panel of their own.
    void makeStrips()
    {
        make(6);
        m_container = std::make_unique<UIWidgets::PAWidget>(&m_screen.screen());
        m_container->setGeometry(kScreen);
        // The predicate decides whether a channel gets a strip. Accepting every channel yields the
        // full eight, whatever the current mixer type says.
        m_strips = View_ServiceAutoMixer::placeStrips(m_container.get(), [](const ZephraChInfo&) { return true; });
        m_container->show();
    }
    // Assigning a fake's value tells nobody; the widgets hear of it through this notification.
    static void changed(FakeModelData& data) { data.notify(ModelFramework::kReasonValueChanged); }

    UIWidgets::ViewInfo m_info { "LayerLibrary", "View_ServiceAutoMixer" };
    int32_t m_previousType = 0;
    FakeModelData* m_bypassB = nullptr;
    FakeModelData* m_on[View_ServiceAutoMixer::kStripCount] {};
    FakeModelData* m_group[View_ServiceAutoMixer::kStripCount] {};
    std::unique_ptr<View_ServiceAutoMixer> m_view;
    std::unique_ptr<UIWidgets::PAWidget> m_container;
    // Bare pointers to widgets on m_container; they are of no use once that panel has been reset.
    QList<Widget_AutoMixerChBase*> m_strips;
};

TEST_F(ServiceAutoMixerTest, ThisConsoleHasNoStripsButTheBypassButtons)
{
    make(6);
    EXPECT_TRUE(m_view->strips().isEmpty());
    EXPECT_NE(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonGroupBypassA")), nullptr);
    EXPECT_NE(m_view->findChild<UIWidgets::PAButton*>(QStringLiteral("ButtonGroupBypassB")), nullptr);
    // With no strip to go to, the default focus must leave the current focus widget alone, even if
    // there is none.
    QWidget* before = QApplication::focusWidget();
    m_view->setDefaultFocus();
    EXPECT_EQ(QApplication::focusWidget(), before);
    QString title;
    ASSERT_EQ(m_view->title(title), 0);
    EXPECT_EQ(title, QStringLiteral("AUTOMIXER"));
    // The list of missing pictures gathers over the whole process. Clearing it just before grab(),
    // which forces a full paint, leaves only what this paint failed to find.
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    (void)m_view->grab();
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();
}

TEST_F(ServiceAutoMixerTest, TheLegendsFitTheirPlaces)
{
    // The console's own fonts, as the editor registers them.
    ASSERT_EQ(ZEPHRA::ZephraGUIUtil::registerFonts(), 0);
    make(6);
    const QImage shown = m_view->grab().toImage();
    // "Automix" is right-aligned in (25, 140, 60, 60): nothing of it may reach the left edge.
    bool cut = false;
    // Column 25 is the first of the place and rows 140 to 199 are its 60 rows. A grey value above
    // 80 counts as lettering, so one such pixel means that the text has reached the edge.
    for (int y = 140; y < 200; ++y)
        cut = cut || qGray(shown.pixel(25, y)) > 80;
    EXPECT_FALSE(cut) << "\"Automix\" is wider than its place";
}

TEST_F(ServiceAutoMixerTest, TheOtherFamilyHasEightStripsForTheFirstInputs)
{
    makeStrips();
    ASSERT_EQ(m_strips.size(), 8);
    for (int32_t i = 0; i < 8; ++i) {
        Widget_AutoMixerChBase* strip = m_strips[i];
        // Strips stand 80 pixels apart: the first at x 94, the last at 94 + 80 * 7 = 654.
        EXPECT_EQ(strip->pos(), QPoint(94 + 80 * i, 76));
        EXPECT_EQ(strip->channel(), ZephraChInfo(ZephraChInfo::kInput, i));
        EXPECT_EQ(strip->weightLabel()->objectName(),
            QStringLiteral("WeightLabel_") + QString::fromStdString(strip->channel().getName(ZephraChInfo::kNameLabel)));
    }
    // Only the plates at the two ends have a corner mask, and the two masks differ, so swapping
    // the ends would show.
    EXPECT_EQ(m_strips.first()->namePlate()->cornerMask(), 4);
    EXPECT_EQ(m_strips.last()->namePlate()->cornerMask(), 8);
    EXPECT_EQ(m_strips[3]->namePlate()->cornerMask(), 0);
    // Without automixers nothing is placed, not even after the first channel.
    EXPECT_TRUE(View_ServiceAutoMixer::placeStrips(m_container.get(), [](const ZephraChInfo&) { return false; })
                    .isEmpty());
    UIWidgets::ResourceCache::instance().clearMissingPaths();
    (void)m_container->grab();
    EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
        << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char('|')).toStdString();

    // The weight field opens its keyboard with its own channel's weight.
    m_view->openKeyboard(m_strips[2]->weightLabel());
    // The label belongs to a strip on the separate panel, so the view has to take the address from
    // the label's own channel, number 2, and not from a strip list of its own.
    const auto openings = openingsOf("View_KeyboardAutoMixerWeight");
    ASSERT_EQ(openings.size(), 1U);
    EXPECT_EQ(openings[0].properties.value(QStringLiteral("_MMSAddress")).toString().toStdString(),
        channelParameter(2, "Weight:0"));
}

TEST_F(ServiceAutoMixerTest, TheGroupShowsItsNameAndColour)
{
    makeStrips();
    Widget_AutoMixerChBase* strip = m_strips[1];
    // Groups 0 and 1 have letters; 2 is the first value beyond them and must give a question mark
    // instead of a stale letter.
    const struct {
        int32_t value;
        const char* text;
    } rows[] = { { 0, "a" }, { 1, "b" }, { 2, "?" } };
    for (const auto& row : rows) {
        m_group[1]->value = KVariant(row.value);
        changed(*m_group[1]);
        EXPECT_EQ(strip->groupButton()->text(), QLatin1String(row.text)) << row.value;
    }
    m_group[1]->value = KVariant(int32_t { 1 });
    changed(*m_group[1]);
    // The expected colour is read from the picture itself. Comparing the same point in both images
    // works as long as the strip draws it unscaled from its top left corner.
    const QImage green = UIWidgets::ResourceCache::instance()
                             .pixmap(QStringLiteral(":/Service/AutoMixer/automixer_bg_green"))
                             .toImage();
    EXPECT_EQ(strip->grab().toImage().pixel(2, 40), green.pixel(2, 40));
    // The opposite direction: the widget writes the parameter.
    strip->selectGroup(0);
    EXPECT_EQ(m_group[1]->value.toInt(), 0);
}

TEST_F(ServiceAutoMixerTest, AButtonBlinksWhileItsGroupIsBypassedAndTheLastOneStopsTheTimer)
{
    makeStrips();
    ZephraAutomixerChOnBlinkTimer& timer = ZephraAutomixerChOnBlinkTimer::instance();
    // The timer is shared, so it must be idle here; otherwise the final count of 0 would say
    // nothing about this test's strip.
    ASSERT_FALSE(timer.isRunning());
    // The group is set without a notification, so the strip has to read it from the parameter when
    // the on state or the bypass changes.
    m_group[4]->value = KVariant(int32_t { 1 });
    m_on[4]->value = KVariant(int32_t { 1 });
    changed(*m_on[4]);
    EXPECT_FALSE(m_strips[4]->onButton()->isBlinking());
    m_bypassB->value = KVariant(int32_t { 1 });
    changed(*m_bypassB);
    // Blinking takes three things together: the channel is on, its group is 1 and the bypass of
    // that group is on. Before the bypass changed, the same button was steady.
    EXPECT_TRUE(m_strips[4]->onButton()->isBlinking());
    EXPECT_TRUE(timer.isRunning());
    // Group a is not bypassed: its channels stay lit.
    m_on[5]->value = KVariant(int32_t { 1 });
    changed(*m_on[5]);
    EXPECT_FALSE(m_strips[5]->onButton()->isBlinking());
    const bool phase = timer.phase();
    // Waits for the phase to flip, however long the interval is, instead of sleeping for a fixed
    // time.
    EXPECT_TRUE(spinUntil([&] { return timer.phase() != phase; }));

    // The bypass stays on; switching the channel off is enough to end its blinking. It was the one
    // registered button, so the timer must stop with it.
    m_on[4]->value = KVariant(int32_t { 0 });
    changed(*m_on[4]);
    EXPECT_FALSE(m_strips[4]->onButton()->isBlinking());
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(timer.registeredCount(), 0);
}

TEST_F(ServiceAutoMixerTest, TheWeightBarAndTheLevelLampFollowTheirValues)
{
    // The numbers fit (weight + 3000) * 87 / (maximum + 3000) for a height of 88: -1000 of 1000
    // gives 2000 * 87 / 4000 = 43.5, cut to 43. Weights outside the range are held at 0 or 87. A
    // maximum at or below -3000 leaves no range to divide by and gives -1.
    const struct {
        int32_t weight;
        int32_t maximum;
        int32_t fill;
    } rows[] = { { -3000, 1000, 0 }, { -4000, 1000, 0 }, { 1000, 1000, 87 }, { 5000, 1000, 87 }, { -1000, 1000, 43 },
        { 0, -3000, -1 }, { 0, -5000, -1 } };
    for (const auto& row : rows)
        EXPECT_EQ(Widget_AutoMixerChBase::weightFill(row.weight, row.maximum, 88), row.fill)
            << row.weight << " of " << row.maximum;
    using Lamp = Widget_AutoMixerChBase::LevelMeter;
    // The border of the green lamp lies between -90, still lit, and -91, which shows the base
    // picture.
    EXPECT_STREQ(Lamp::imageOf(0), ":/Service/AutoMixer/automixer_led_level_red");
    EXPECT_STREQ(Lamp::imageOf(-90), ":/Service/AutoMixer/automixer_led_level_green");
    EXPECT_STREQ(Lamp::imageOf(-91), ":/Service/AutoMixer/automixer_led_level_base");
}

} // namespace
