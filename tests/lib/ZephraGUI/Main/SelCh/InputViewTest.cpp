// The input page: its columns for a pair, the head amp gain and Dante state, the tuner, gain
// unlink and the focus of its sliders.
#include "ModuleViewsFixture.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/PatchValue.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QTouchEvent>

namespace ConsoleGUITest {
namespace {

    // Goes from a single channel to a pair on the same open page. The lower channel must stay in
    // the left column whichever side is selected.
    TEST_F(ModuleViewsTest, InputShowsOneColumnOrThePairLowerOnTheLeft)
    {
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kInput, 0);
        ASSERT_NE(input, nullptr);
        const auto shown = [&](const char* name) { return input->findChild<QWidget*>(name)->isVisibleTo(input); };
        EXPECT_EQ(input->side(), View_SelChInput_TROV::Alone);
        EXPECT_TRUE(shown("ContentsBaseMono"));
        EXPECT_FALSE(shown("ContentsBaseStereo"));
        EXPECT_FALSE(input->gainUnlinkButton()->isVisibleTo(input));
        // The right side comes first, so a page that simply put the selected channel on the left
        // would fail in the first round.
        for (int32_t selected : { kPairRight, kPairLeft }) {
            SCOPED_TRACE(selected);
            select(ZephraChInfo::kInput, selected);
            EXPECT_EQ(input->entry(1), ZephraChInfo(ZephraChInfo::kInput, kPairLeft));
            EXPECT_EQ(input->entry(2), ZephraChInfo(ZephraChInfo::kInput, kPairRight));
            EXPECT_EQ(input->side(), selected == kPairLeft ? View_SelChInput_TROV::LeftSide : View_SelChInput_TROV::RightSide);
            EXPECT_TRUE(shown("ContentsBaseStereo"));
            EXPECT_FALSE(shown("ContentsBaseMono"));
            EXPECT_TRUE(input->gainUnlinkButton()->isVisibleTo(input));
            // The selected side's gain slider holds the focus.
            EXPECT_EQ(QApplication::focusWidget(),
                input->findChild<QWidget*>(selected == kPairLeft ? "ipt_slider_st_l" : "ipt_slider_st_r"));
        }
        // The right patch button opens the patch page of the right side.
        click(*input->findByTag(60));
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_patchView.view() != nullptr; }));
        ASSERT_NE(m_patchView.view(), nullptr);
        // The patch page gets the channel as an id and the name of the view its right button leads
        // to.
        const QVariantMap& asked = m_patchView.view()->openProperties;
        EXPECT_EQ(asked.value("_SelectedChannel").toUInt(), ZephraChInfo(ZephraChInfo::kInput, kPairRight).toId());
        EXPECT_EQ(asked.value("_RightButton").toString(), QStringLiteral("View_SelChInput"));
        EXPECT_EQ(asked.value("_SelectTab").toInt(), 0);
    }

    // The input is patched to a Dante port, whose remote device first has no head amp and then has
    // one. Caption, phantom power and the parameter behind the gain control must change with it,
    // and afterwards the port's status and the sync value decide the Dante state.
    TEST_F(ModuleViewsTest, InputGainFollowsTheHeadAmpAndDanteShowsItsState)
    {
        const int32_t number = 12;
        const int32_t port = 5;
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kInput, number);
        ASSERT_NE(input, nullptr);
        const std::string source = inputPath(number, "Patch:0/Source:0");
        // The device and the input port are addressed by the same number as the port in the patch
        // value, so all three must be built from it.
        const std::string enable = "/Status/Dante:0/RemoteDevice:" + std::to_string(port) + "/HeadAmp:0/Enable:0";
        const std::string status = "/Status/Dante:0/InputPort:" + std::to_string(port) + "/Patch:0/Status:0";
        const std::string sync = "/Status/Dante:0/DanteInformation:0/Sync:0";
        setValue(source, KVariant(ZEPHRA::PatchValue(0, ZEPHRA::PatchValue::kDanteInput, 0, 0, port).toId()));
        setValue(enable, KVariant(uint8_t(0)));
        tick();
        EXPECT_FALSE(input->hasHeadAmp(0));
        auto* caption = qobject_cast<UIWidgets::PALabel*>(input->findByTag(25));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), QStringLiteral("D.Gain"));
        EXPECT_FALSE(input->findByTag(28)->isVisibleTo(input)) << "no +48V without a head amp";
        EXPECT_FALSE(input->findByTag(43)->isVisibleTo(input));
        ASSERT_NE(input->findByTag(34)->modelData(0), nullptr);
        // Without a head amp the control works on the channel's own gain, which goes with the
        // caption "D.Gain".
        EXPECT_STREQ(input->findByTag(34)->modelData(0)->getPath(nullptr), inputPath(number, "Input:0/Gain:0").c_str());

        setValue(enable, KVariant(uint8_t(1)));
        tick();
        EXPECT_TRUE(input->hasHeadAmp(0));
        EXPECT_EQ(caption->text(), QStringLiteral("A.Gain"));
        EXPECT_TRUE(input->findByTag(28)->isVisibleTo(input));
        EXPECT_TRUE(input->findByTag(43)->isVisibleTo(input));

        // Status 3 is an error and status 0 is offline. With status 1 the sync value decides: 0 is
        // fine, while 7 and 11 count as offline.
        const struct {
            int32_t status;
            int32_t sync;
            int32_t state;
        } cases[] = { { 3, 0, View_SelChInput_TROV::DanteError }, { 1, 7, View_SelChInput_TROV::DanteOffline },
            { 1, 11, View_SelChInput_TROV::DanteOffline }, { 1, 0, View_SelChInput_TROV::DanteFine },
            { 0, 0, View_SelChInput_TROV::DanteOffline } };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(c.status) + "/" + std::to_string(c.sync));
            setValue(status, KVariant(uint8_t(c.status)));
            setValue(sync, KVariant(uint8_t(c.sync)));
            tick();
            EXPECT_EQ(input->danteState(0), c.state);
            // The two marks exclude each other, and both are hidden while the state is fine.
            EXPECT_EQ(input->findByTag(47)->isVisibleTo(input), c.state == View_SelChInput_TROV::DanteOffline);
            EXPECT_EQ(input->findByTag(50)->isVisibleTo(input), c.state == View_SelChInput_TROV::DanteError);
        }
        // Dante plays only on the model with the network: elsewhere its name is struck out.
        EXPECT_EQ(input->findByTag(58)->strikeOut(),
            ZEPHRA::ZephraProductInfo::getInstance().getMixerType(ZEPHRA::ZephraProductInfo::kCurrentType) != 6);
        setValue(source, KVariant(uint32_t(0)));
        setValue(status, KVariant(uint8_t(0)));
        setValue(sync, KVariant(uint8_t(0)));
        tick();
    }

    TEST_F(ModuleViewsTest, InputTunerLightsOneSegmentPerBand)
    {
        using Tuner = View_SelChInput_TROV::InputTuner;
        // The levels sit on the borders of the bands: -61 lights nothing, -60 starts the short
        // orange segment, -30 the long one, and -21 to -16 is green. From -15 it is orange again
        // and from -9 red. Level 1 shows that the red band goes on above 0.
        const struct {
            int32_t level;
            const char* image;
            int32_t x;
        } cases[] = { { -61, nullptr, 0 }, { -60, ":/Input/ipt_meter_orange_short", 0 },
            { -30, ":/Input/ipt_meter_orange_long", 24 }, { -21, ":/Input/ipt_meter_green", 48 },
            { -16, ":/Input/ipt_meter_green", 48 }, { -15, ":/Input/ipt_meter_orange_long", 86 },
            { -9, ":/Input/ipt_meter_red_short", 110 }, { 1, ":/Input/ipt_meter_red_short", 110 } };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.level);
            const Tuner::Segment segment = Tuner::segmentFor(c.level);
            // Two null pointers count as equal here, so the row without an image needs no case of
            // its own.
            EXPECT_STREQ(segment.image, c.image);
            EXPECT_EQ(segment.x, c.x);
        }
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        for (int32_t column : { 1, 2 }) {
            ASSERT_NE(input->tuner(column), nullptr);
            EXPECT_EQ(input->tuner(column)->geometry(), QRect(0, 0, 134, 138));
            EXPECT_TRUE(input->tuner(column)->isVisibleTo(input));
            EXPECT_EQ(input->tuner(column)->accessor().meterGroup(), 1);
            // Columns count from 1 and meter positions from 0, so column 2 reads position 1.
            EXPECT_EQ(input->tuner(column)->accessor().position(), column - 1);
        }
        // Saves a picture of the page when the variable names a folder. It has no part in the
        // checks.
        if (!qEnvironmentVariableIsEmpty("TZ8_GRAB_FOLDER"))
            input->grab().save(qEnvironmentVariable("TZ8_GRAB_FOLDER") + QStringLiteral("/input_stereo.png"));
        // Closing removes the tuners but keeps the page object, which is asked once more below.
        ASSERT_EQ(m_gui.closeView(QStringLiteral("LayerMain"), QStringLiteral("View_SelChInput"), false), 0);
        tick();
        EXPECT_EQ(input->tuner(1), nullptr) << "the tuners live while the page is open";
    }

    // The button behaves by application type: on the console it acts between press and release, in
    // the editor a complete click switches it. Both expectations are kept here, so the test runs
    // under either setting.
    TEST_F(ModuleViewsTest, GainUnlinkActsForThePairAndIsReleasedByAPageChange)
    {
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        UIWidgets::PAButton* button = input->gainUnlinkButton();
        ASSERT_NE(button->modelData(0), nullptr);
        const std::string unlink = "/Volatile/StInChannel:0/GainUnlink";
        const bool editor = ZEPHRA::ZephraProductInfo::getInstance().getApplicationType()
            == ZEPHRA::ZephraProductInfo::kEditor;
        QTest::mousePress(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        EXPECT_EQ(value(unlink), editor ? 0 : 1) << "on the console it acts while held";
        QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
        tick();
        EXPECT_EQ(value(unlink), editor ? 1 : 0) << "in the editor it toggles";
        // On the console the release has already cleared the value. It is set by hand so that the
        // page change has something to let go of.
        if (!editor)
            setValue(unlink, KVariant(uint8_t(1)));
        tick();
        // A page change over the view lets go of it.
        input->eventNotify({ { "_NotificationType", "_PageChanged" }, { "_LayerName", "LayerLibrary" },
            { "_OpenClose", "_Opened" } });
        tick();
        EXPECT_EQ(value(unlink), 0);

        // A mix has no Gain Unlink: the alias names nothing.
        QString parameter = QStringLiteral("/Volatile/#SEL_GAINLINK/GainUnlink");
        // The alias is replaced by an empty text for a mix, which leaves the two slashes next to
        // each other.
        select(ZephraChInfo::kMix, 0);
        input->evaluateParameterAddress(*input, parameter);
        EXPECT_EQ(parameter, QStringLiteral("/Volatile//GainUnlink"));
    }

    TEST_F(ModuleViewsTest, InputFocusesTheRequestedSideAndASecondTouchMovesTheOtherSlider)
    {
        // The property asks for the right side at opening, and the focus shows that it was taken
        // over.
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0, { { "_SelChLR", 1u } });
        ASSERT_NE(input, nullptr);
        auto* right = input->findChild<UIWidgets::PAWidget*>("ipt_slider_st_r");
        ASSERT_NE(right, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), right) << "the right side was asked for";

        // A second finger on the right slider while Gain Unlink is on reaches it as a press.
        setValue("/Volatile/StInChannel:0/GainUnlink", KVariant(uint8_t(1)));
        tick();
        static QTouchDevice* device = QTest::createTouchDevice();
        // The touch point is given in the window's coordinates, so the slider's centre has to be
        // mapped there first.
        const QPointF inWindow = right->mapTo(right->window(), right->rect().center());
        QTouchEvent::TouchPoint first(0);
        first.setPos(QPointF(1, 1));
        QTouchEvent::TouchPoint second(1);
        second.setPos(inWindow);
        second.setState(Qt::TouchPointPressed);
        QTouchEvent touch(QEvent::TouchBegin, device, Qt::NoModifier, Qt::TouchPointPressed, { first, second });
        // The flag starts with the opposite of the expected result, here and again below, so the
        // handler has to write it in both cases.
        bool consumed = false;
        input->touchGainSlider(*right, touch, consumed);
        EXPECT_TRUE(consumed);
        EXPECT_EQ(QApplication::focusWidget(), right);

        // Without Gain Unlink the touch is left to the slider itself.
        setValue("/Volatile/StInChannel:0/GainUnlink", KVariant(uint8_t(0)));
        tick();
        consumed = true;
        // The same event is used again. Gain Unlink is the only thing that changed, so it alone
        // decides who takes the touch.
        input->touchGainSlider(*right, touch, consumed);
        EXPECT_FALSE(consumed);
    }

    TEST_F(ModuleViewsTest, InTheEditorGainUnlinkTogglesAndFollowsThePartner)
    {
        // The settings have to be in force before the page opens, and the next line confirms that
        // they are. The object must stay alive for the whole test.
        SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n");
        ASSERT_EQ(ZEPHRA::ZephraProductInfo::getInstance().getApplicationType(), ZEPHRA::ZephraProductInfo::kEditor);
        View_SelChInput_TROV* input = openInput(ZephraChInfo::kStereoInput, 0);
        ASSERT_NE(input, nullptr);
        UIWidgets::PAButton* button = input->gainUnlinkButton();
        const auto unlink = [&](int32_t side) {
            return value("/Volatile/StInChannel:" + std::to_string(side) + "/GainUnlink");
        };
        click(*button);
        tick();
        EXPECT_EQ(unlink(0), 1);
        TestConsoleGUI::spin(500); // two taps, not a double tap
        click(*button);
        tick();
        EXPECT_EQ(unlink(0), 0);
        TestConsoleGUI::spin(500);
        // The third click leaves the value at 1, since there must be something to carry over to
        // the partner.
        click(*button);
        tick();
        ASSERT_EQ(unlink(0), 1);
        // Moving to the partner carries it over; moving elsewhere lets go.
        select(ZephraChInfo::kStereoInput, 1);
        EXPECT_EQ(unlink(1), 1);
        // The FX return is not the partner, so the value is dropped on the old channel and must
        // not turn up on the new one either.
        select(ZephraChInfo::kFxReturn, 0);
        EXPECT_EQ(unlink(1), 0);
        EXPECT_EQ(value("/Volatile/FxRtnChannel:0/GainUnlink"), 0);
    }

} // namespace
} // namespace ConsoleGUITest
