/*
 * Checks the graphic EQ editor from the outside: each test opens it for a channel, acts through
 * model writes, mouse clicks or panel events, and reads back both the widget's state and the
 * fields it published. What the test writes is delivered at once, but what the widget writes in
 * response reaches its own display only with a later deliver(), which is why some tests call it
 * explicitly. The last three tests choose between editor and console behaviour through the
 * application type, which has to be in place before the widget is built.
 */
#include "GEQTestSupport.h"

#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_Slider.h"

#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include <QSignalSpy>
#include <QTest>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::Widget_GEQ;
    using ZEPHRA::Widget_Meter;
    using ZEPHRA::Widget_Slider;
    using ZEPHRA::ZephraChInfo;

    // Channel indices start at 0 while the shown names start at 1, so index 0 is the first mix.
    const ZephraChInfo kMix1(ZephraChInfo::kMix, 0);
    const QString kKnobAssign = QStringLiteral("/ConsoleStatus/GUI:0/GEQ:0/KnobAssign:0");
    const QString kBandSelect = QStringLiteral("/ConsoleStatus/GUI:0/GEQ:0/BandSelect:0");
    const QString kSelectedChannel = QStringLiteral("/ConsoleSetup/Common:0/SelectedCH:0");
    const QString kFaderAssign = QStringLiteral("/ConsoleSetup/Common:0/GEQOnFader:0/On:0");
    const QString kRTATarget = QStringLiteral("/Volatile/Meter:0/RTA:0/Target:0");
    const QString kShiftLED = QStringLiteral("/ConsoleStatus/PanelLEDState:0/Shift:0");
    const QString kAssignTarget = QStringLiteral("/ConsoleStatus/Common:0/GEQOnFader:0/TargetGEQ:0");
    const QString kScreenAssign = QStringLiteral("/ConsoleStatus/GUI:0/GEQ:0/GEQOnFader:0/On:0");
    // The gain change expected from one fine encoder step, in the model's own units.
    constexpr int32_t kGainStep = 50;
    // Faders step 63 pixels apart; this offset shows bands 10 to 18.
    constexpr int32_t kMiddleOffset = 661;

    // For "Mix" and 3 the path ends in GEQOnFader:0/Mix:3/StartBand:0.
    QString startBandPath(const char* kind, int32_t index)
    {
        return QStringLiteral("/ConsoleSetup/Common:0/GEQOnFader:0/%1:%2/StartBand:0").arg(QLatin1String(kind)).arg(index);
    }

    // The pairing field of the channel, which decides whether the editor shows one channel or a
    // left and right pair.
    QString relationPath(const ZephraChInfo& channel)
    {
        return QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress)) + "/Signal:0/Relation:0";
    }

    // Finds a part of the widget by its object name at any depth. The result is null when the name
    // or the type does not match.
    template <typename T>
    T* child(QWidget& parent, const char* name)
    {
        return parent.findChild<T*>(QString::fromLatin1(name));
    }

    class GEQWidgetTest : public GEQFixture {
    protected:
        // Reads the first mix only, so tests that use it have to open kMix1.
        int32_t gain(uint32_t band, uint8_t* origin = nullptr) { return read(gainPath(kMix1, band), origin).toInt(); }
        void setGain(uint32_t band, int32_t value, uint32_t origin = 0)
        {
            write(gainPath(kMix1, band), KVariant(value), origin);
        }
        // Gives the band's fader keyboard focus and checks that it arrived, since encoder and
        // Shift handling depend on which fader has it.
        Widget_Slider& focusBand(Widget_GEQ& geq, uint32_t band)
        {
            Widget_Slider* fader = geq.fader(band);
            EXPECT_NE(fader, nullptr);
            fader->setFocus(Qt::OtherFocusReason);
            EXPECT_TRUE(fader->hasFocus());
            return *fader;
        }
    };

    TEST_F(GEQWidgetTest, ScrollingToTheMiddleBandsPublishesTheCoveringBanksStartBand)
    {
        Widget_GEQ& geq = open(kMix1);
        ASSERT_NE(geq.bankTable(), nullptr);
        // Setting the offset stands in for a drag of the scroll area; what follows is the widget's
        // reaction to it.
        child<UIWidgets::PAScrollArea>(geq, "FaderScroll")->setOffsetValue(kMiddleOffset);
        EXPECT_DOUBLE_EQ(geq.visibleLeft(), 10.0);
        EXPECT_EQ(geq.currentBank(), 3U);
        // The start band is written for every mix and not just for the edited one. Bank 3 starts
        // at band 12.
        for (int32_t mix = 0; mix < ZephraChInfo::getMixChCount(); ++mix)
            EXPECT_EQ(read(startBandPath("Mix", mix)).toInt(), 12) << mix;
        EXPECT_EQ(read(startBandPath("Stereo", 1)).toInt(), 12);
        // The highlight follows: (575 - 161) x 661 / (2016 - 567).
        EXPECT_EQ(geq.highlight().x(), 188);
    }

    TEST_F(GEQWidgetTest, AFaderPageScrollsToItsStartAndFocusesTheBand)
    {
        Widget_GEQ& geq = open(kMix1);
        auto* scroll = child<UIWidgets::PAScrollArea>(geq, "FaderScroll");
        // Band 20 lies beyond bank 2's right edge (16.5): the page starts at band 12.
        ASSERT_EQ(geq.showFaderPage(2, 5, 20, 30), 0);
        // 12 bands x 63 pixels = 756. The view is 567 pixels or nine faders wide, so bands 12 to
        // 20 show and band 20 is the last of them. Focusing band 30 outside that range does not
        // scroll further.
        EXPECT_EQ(scroll->offsetValue(), 756);
        EXPECT_TRUE(geq.fader(30)->hasFocus());
        // Bands run from 0 to 30, so 31 is the first number without a fader.
        EXPECT_EQ(geq.showFaderPage(0, 31, 0, 40), kFailed) << "no fader for band 31";
    }

    TEST_F(GEQWidgetTest, TheEncoderStepsTheFocusedBandWithOrigin36)
    {
        Widget_GEQ& geq = open(kMix1);
        Widget_Slider& fader = focusBand(geq, 5);
        // One fine step up from the default gain of 0 gives 50.
        turn(fader, 1, true);
        uint8_t origin = 0;
        EXPECT_EQ(gain(5, &origin), kGainStep);
        // The origin stored with the value tells an encoder edit from other writers of the same
        // field.
        EXPECT_EQ(origin, 36);
        EXPECT_EQ(read(kBandSelect).toInt(), 5) << "the focused band is published";
    }

    TEST_F(GEQWidgetTest, ADoubleClickFlattensTheBand)
    {
        Widget_GEQ& geq = open(kMix1);
        // Moves the band off its default first, so that the 0 expected below can only come from
        // the double click.
        setGain(2, -600);
        QTest::mouseDClick(geq.fader(2), Qt::LeftButton);
        EXPECT_EQ(gain(2), 0);
    }

    TEST_F(GEQWidgetTest, AnEncoderPushWithoutATurnSwitchesWhatTheEncoderDoes)
    {
        Widget_GEQ& geq = open(kMix1);
        Widget_Slider& fader = focusBand(geq, 5);
        // A turn between press and release uses up the push, so the release must not switch the
        // assignment. The state still has to return to idle, or the next push would start wrong.
        key(fader, 8, true);
        turn(fader, 1);
        key(fader, 8, false);
        EXPECT_EQ(read(kKnobAssign).toInt(), 0) << "turned while pushed";
        EXPECT_EQ(geq.pushState(), Widget_GEQ::PushIdle);

        // The same press and release without a turn switches the encoder from 0 to 1.
        key(fader, 8, true);
        key(fader, 8, false);
        EXPECT_EQ(read(kKnobAssign).toInt(), 1);
        // The widget wrote the field itself, so its own copy changes only when the model delivers.
        deliver();
        EXPECT_EQ(geq.knobAssign(), 1U);
    }

    TEST_F(GEQWidgetTest, WithNoBandLeftOnlyTheAdjustedBandsStayAndTheEncoderSkipsTheOthers)
    {
        Widget_GEQ& geq = open(kMix1);
        auto* available = child<UIWidgets::PALabel>(geq, "AvailableBands");
        EXPECT_EQ(available->text(), QStringLiteral("15"));
        // Bands 0 to 13 are 14 bands, and band 20 makes 15, which uses up the whole allowance.
        for (uint32_t band : { 0U, 1U, 2U, 3U, 4U, 5U, 6U, 7U, 8U, 9U, 10U, 11U, 12U, 13U, 20U })
            setGain(band, 100);
        EXPECT_EQ(available->text(), QStringLiteral("0"));
        // With nothing left, a band at its default can no longer be adjusted, so its fader and
        // value label are disabled; the 15 adjusted bands stay usable.
        for (uint32_t band = 0; band < 31; ++band) {
            const bool adjusted = band <= 13 || band == 20;
            EXPECT_EQ(geq.fader(band)->isEnabled(), adjusted) << band;
            EXPECT_EQ(geq.valueLabel(band)->isEnabled(), adjusted) << band;
        }

        // With the assignment at 1 a turn moves the focus between bands instead of changing the
        // gain.
        write(kKnobAssign, KVariant(uint32_t(1)));
        ASSERT_EQ(geq.knobAssign(), 1U);
        Widget_Slider& fader = focusBand(geq, 13);
        // The view has not been scrolled yet, and band 13 lies outside it.
        turn(fader, 1);
        EXPECT_TRUE(fader.hasFocus()) << "out of the strip's window: the turn is ignored";
        // Now bands 10 to 18 show, band 13 among them, so the same turn counts. Bands 14 to 19 are
        // disabled, which makes 20 the next stop.
        child<UIWidgets::PAScrollArea>(geq, "FaderScroll")->setOffsetValue(kMiddleOffset);
        turn(fader, 1);
        EXPECT_TRUE(geq.fader(20)->hasFocus());
        EXPECT_EQ(gain(13), 100) << "band selection leaves the gain alone";

        // Returning one band to 0 frees one adjustment, and that enables the untouched bands
        // again, band 15 for example.
        setGain(20, 0);
        EXPECT_EQ(available->text(), QStringLiteral("1"));
        EXPECT_TRUE(geq.fader(15)->isEnabled());
    }

    TEST_F(GEQWidgetTest, ShiftHeldResetsTheFocusedGainAndAShortPressSwitchesTheEncoder)
    {
        Widget_GEQ& geq = open(kMix1);
        // Without a focused fader the press has nothing to act on, so neither a hold nor a switch
        // may follow.
        key(geq, 7, true);
        EXPECT_FALSE(geq.isShiftHeld()) << "no fader focused";
        key(geq, 7, false);
        EXPECT_EQ(read(kKnobAssign).toInt(), 0);

        focusBand(geq, 3);
        key(geq, 7, true);
        // The hold ends by itself while the key is still down, so waiting for isShiftHeld() to
        // clear means waiting until the hold has taken effect.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !geq.isShiftHeld(); }));
        key(geq, 7, false);
        EXPECT_EQ(gain(3), 0) << "already at its default";
        EXPECT_EQ(read(kKnobAssign).toInt(), 0) << "a hold is no short press";

        // Repeats the hold with a gain of 300, where the reset is visible, unlike the round above
        // that started from 0.
        setGain(3, 300);
        key(geq, 7, true);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !geq.isShiftHeld(); }));
        key(geq, 7, false);
        EXPECT_EQ(gain(3), 0);

        // Released before the hold completes, so this counts as a short press and moves the
        // assignment from 0 to 1.
        key(geq, 7, true);
        key(geq, 7, false);
        EXPECT_EQ(read(kKnobAssign).toInt(), 1);
    }

    TEST_F(GEQWidgetTest, TheShiftLEDShowsAFocusedBandOffItsDefault)
    {
        Widget_GEQ& geq = open(kMix1);
        // The LED depends on the focused band, so focus has to be in place before the gain
        // changes.
        focusBand(geq, 4);
        setGain(4, 200);
        EXPECT_EQ(read(kShiftLED).toInt(), 1);
        (void)geq.setActive(false);
        (void)geq.updateShiftLED(false);
        // Band 4 is still at 200 here, so the inactive state alone turns the LED off.
        EXPECT_EQ(read(kShiftLED).toInt(), 0) << "only while active";
        (void)geq.setActive(true);
        // Active again, but the band is back at its default and there is nothing for Shift to
        // reset.
        setGain(4, 0);
        EXPECT_EQ(read(kShiftLED).toInt(), 0);
    }

    TEST_F(GEQWidgetTest, TabsAndMetersFollowThePairing)
    {
        // Stereo counts as a pair without a relation. For a mix, 0 means unpaired, 1 makes index 3
        // the right side and 128 makes index 2 the left side. Both of those show MIX3 and MIX4,
        // and only the lit tab differs.
        const struct {
            ZephraChInfo channel;
            uint32_t relation;
            bool paired;
            const char* left;
            const char* right;
            int32_t rightState;
        } rows[] = {
            { ZephraChInfo(ZephraChInfo::kStereo, 0), 0, true, "L", "R", 0 },
            { ZephraChInfo(ZephraChInfo::kMix, 3), 0, false, nullptr, nullptr, 0 },
            { ZephraChInfo(ZephraChInfo::kMix, 3), 1, true, "MIX3", "MIX4", 1 },
            { ZephraChInfo(ZephraChInfo::kMix, 2), 128, true, "MIX3", "MIX4", 0 },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameAddress) + " relation " + std::to_string(row.relation));
            Widget_GEQ& geq = open(row.channel);
            // Written after the widget is open, so the tabs and meters have to follow the change
            // live.
            if (row.channel.getKind() == ZephraChInfo::kMix)
                write(relationPath(row.channel), KVariant(uint8_t(row.relation)));
            auto* left = child<UIWidgets::PAButton>(geq, "LinkL");
            auto* right = child<UIWidgets::PAButton>(geq, "LinkR");
            EXPECT_EQ(!left->isHidden(), row.paired);
            EXPECT_EQ(!child<UIWidgets::PAButton>(geq, "LinkOn")->isHidden(), row.paired);
            auto* mono = child<Widget_Meter>(geq, "MeterMono");
            auto* meterL = child<Widget_Meter>(geq, "MeterStL");
            auto* meterR = child<Widget_Meter>(geq, "MeterStR");
            EXPECT_EQ(mono->isHidden(), row.paired);
            EXPECT_EQ(meterL->isHidden(), !row.paired);
            const int32_t number = row.channel.getNumber();
            // An unpaired channel has just the mono meter, so the checks on the tabs and the
            // stereo meters do not apply.
            if (!row.paired) {
                EXPECT_EQ(mono->accessor().position(), number);
                continue;
            }
            EXPECT_EQ(left->text(), QLatin1String(row.left));
            EXPECT_EQ(right->text(), QLatin1String(row.right));
            EXPECT_EQ(right->state(), row.rightState);
            // Exactly one of the two tabs is lit.
            EXPECT_EQ(left->state(), 1 - row.rightState);
            // Clearing or setting the lowest bit gives the even and odd member of the pair: 2 and
            // 3 both lead to 2 on the left and 3 on the right.
            EXPECT_EQ(meterL->accessor().position(), number & ~1);
            EXPECT_EQ(meterR->accessor().position(), number | 1);
            EXPECT_EQ(meterR->accessor().meterGroup(), row.channel.getKind() == ZephraChInfo::kMix ? 3 : 6);
            EXPECT_EQ(meterR->accessor().meterPoint(), 14);
        }
    }

    TEST_F(GEQWidgetTest, ATabSelectsThePartnerOnlyFromTheOtherSide)
    {
        const ZephraChInfo mix4(ZephraChInfo::kMix, 3);
        // Relation 1 makes index 3 the right side, and it is set before the widget opens.
        write(relationPath(mix4), KVariant(uint8_t(1)));
        Widget_GEQ& geq = open(mix4);
        // Gives the selection a known value, so that the first click can be seen to leave it
        // alone.
        write(kSelectedChannel, KVariant(mix4.toId()));
        QTest::mouseClick(child<UIWidgets::PAButton>(geq, "LinkR"), Qt::LeftButton);
        EXPECT_EQ(read(kSelectedChannel).getInteger(), int32_t(mix4.toId())) << "already the right side";
        // The other side is the partner, index 2.
        QTest::mouseClick(child<UIWidgets::PAButton>(geq, "LinkL"), Qt::LeftButton);
        EXPECT_EQ(read(kSelectedChannel).getInteger(), int32_t(ZephraChInfo(ZephraChInfo::kMix, 2).toId()));
        EXPECT_EQ(geq.selectPairSide(true), 0);
    }

    TEST_F(GEQWidgetTest, TheLinkSwitchGoesOffAtOnceButAsksBeforeGoingOn)
    {
        // Takes the place of the layer that shows the confirmation and records the view it is
        // asked to open.
        RecordingHolder confirmation("LayerConfirmation", "View_ConfirmGEQLinkOn", false);
        ASSERT_EQ(m_gui.registerViewHolder(&confirmation), 0);
        const ZephraChInfo stereo(ZephraChInfo::kStereo, 0);
        const QString link = QStringLiteral("/Mixing/Stereo:0/GEQ:0/LRLink:0");
        // The link starts on, because the first click has to switch it off.
        write(link, KVariant(uint8_t(1)));
        Widget_GEQ& geq = open(stereo);
        auto* button = child<UIWidgets::PAButton>(geq, "LinkOn");
        EXPECT_EQ(button->state(), 1);
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(read(link).toInt(), 0);
        // The click has already changed the model; the button follows when the change is
        // delivered.
        deliver();
        EXPECT_EQ(button->state(), 0);
        EXPECT_EQ(confirmation.view(), nullptr);

        QTest::mouseClick(button, Qt::LeftButton);
        // The view request is handled in the event loop, so the test has to let it run until the
        // view appears.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return confirmation.view() != nullptr; }));
        // The confirmation learns from this property which channel it is to link.
        EXPECT_EQ(confirmation.view()->openProperties.value("_ChInfoData").toUInt(), stereo.toId());
        EXPECT_EQ(read(link).toInt(), 0) << "the confirmation switches it on";
    }

    TEST_F(GEQWidgetTest, TheRecallSafeLabelLightsWhenSafeForTheGraphicEQ)
    {
        // The label lights when safe is on and the target is either 0 or contains 8: 12 is 8 + 4
        // and lights, while 4 alone does not. With safe off, target 0 stays grey.
        const struct {
            uint32_t safe;
            uint32_t target;
            const char* colour;
        } rows[] = { { 0, 0, "#dadada" }, { 1, 0, "#82c212" }, { 1, 8, "#82c212" }, { 1, 12, "#82c212" },
            { 1, 4, "#dadada" } };
        Widget_GEQ& geq = open(kMix1);
        auto* label = child<UIWidgets::PALabel>(geq, "LabelRecallSafe");
        for (const auto& row : rows) {
            write(QStringLiteral("/Setup/RecallSafe:0/PZ:0/Mix:0/SafeOn:0"), KVariant(uint8_t(row.safe)));
            write(QStringLiteral("/Setup/RecallSafe:0/PZ:0/Mix:0/Target:0"), KVariant(row.target));
            EXPECT_EQ(label->textColor().name(), QLatin1String(row.colour)) << row.safe << " " << row.target;
        }
        // The spy has to exist before the click, since it records only signals emitted after it
        // was connected.
        QSignalSpy opened(&geq, &Widget_GEQ::requestViewOpen);
        QTest::mouseClick(child<UIWidgets::PAButton>(geq, "RecallSafe"), Qt::LeftButton);
        ASSERT_EQ(opened.count(), 1);
        EXPECT_EQ(opened.at(0).at(0).toString(), QStringLiteral("View_SettingRecallSafe"));
    }

    TEST_F(GEQWidgetTest, AGainWriteSelectsItsBandAndABankOriginFocusesIt)
    {
        Widget_GEQ& geq = open(kMix1);
        setGain(7, 150);
        // With no fader focused, a gain change from elsewhere makes the widget publish that band
        // as selected.
        EXPECT_EQ(read(kBandSelect).toInt(), 7) << "nothing had the focus";
        // The focus follows the published selection, so it moves only once that write has been
        // delivered.
        deliver();
        EXPECT_TRUE(geq.fader(7)->hasFocus()) << "the selected band takes the focus";

        // An origin counted up from 'a' marks a fader bank, here 97 + 3 = 100. Such a write takes
        // the focus at once, although band 7 still has it and nothing further was delivered.
        setGain(22, 150, 'a' + 3);
        EXPECT_TRUE(geq.fader(22)->hasFocus());
        EXPECT_EQ(read(kBandSelect).toInt(), 22);
    }

    TEST_F(GEQWidgetTest, OnlyMixAndStereoResolveTheWidgetsAliases)
    {
        // A null result means that the widget has to decline the name. #SEL_CH is declined even
        // for a mix because the host resolves it, and an input channel gets no alias at all.
        const struct {
            ZephraChInfo channel;
            const char* name;
            const char* resolved;
        } rows[] = {
            { ZephraChInfo(ZephraChInfo::kMix, 3), "/Setup/RecallSafe:0/PZ:0/#SEL_RSAFE_FXTYPE/SafeOn:0",
                "/Setup/RecallSafe:0/PZ:0/Mix:3/SafeOn:0" },
            { ZephraChInfo(ZephraChInfo::kStereo, 1), "#GEQ", "Stereo:1" },
            { ZephraChInfo(ZephraChInfo::kMix, 5), "#GAIN_BAND_SEL_CH/GEQ/Band/Gain", "/Mixing/Mix/GEQ/Band/Gain" },
            { ZephraChInfo(ZephraChInfo::kMix, 5), "#SEL_CH/GEQ:0/On:0", nullptr },
            { ZephraChInfo(ZephraChInfo::kInput, 2), "#GEQ", nullptr },
        };
        for (const auto& row : rows) {
            Widget_GEQ& geq = open(row.channel);
            QString name = QString::fromLatin1(row.name);
            EXPECT_EQ(geq.evaluateParameterAddress(geq, name), row.resolved != nullptr) << row.name;
            // A declined name must come back unchanged, so that another resolver can still work on
            // it.
            EXPECT_EQ(name, QLatin1String(row.resolved != nullptr ? row.resolved : row.name));
        }
    }

    TEST_F(GEQWidgetTest, TheEditorLeavesTheFaderAssignModeTheStartBandsAndTheAnalyserAlone)
    {
        // The application type is in place before the mixer type is set again and the widget is
        // built.
        SettingsScope settings("[ProductInfo]\nApplicationType=Editor\n");
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
        // Known values in every field the widget might touch, so that an unwanted write shows up
        // below.
        write(kFaderAssign, KVariant(uint8_t(1)));
        write(kAssignTarget, KVariant(int32_t(3)));
        write(kScreenAssign, KVariant(uint8_t(0)));
        write(startBandPath("Mix", 0), KVariant(uint8_t(5)));
        write(kRTATarget, KVariant(uint32_t(7)));
        write(kKnobAssign, KVariant(uint32_t(1)));
        write(kShiftLED, KVariant(int32_t(1)));
        Widget_GEQ& geq = open(kMix1);
        EXPECT_TRUE(child<UIWidgets::PAButton>(geq, "FaderAssign")->isHidden());
        EXPECT_FALSE(geq.isRTATimerRunning());
        EXPECT_FALSE(geq.fader(0)->doubleClickSynthesis()) << "a mouse tells double clicks itself";
        // From here to the channel change the test goes through the actions that write these
        // fields on the console: hiding, showing, activating, resetting, scrolling and changing
        // the channel.
        geq.hide();
        geq.show();
        (void)geq.setActive(true);
        (void)geq.resetFaderAssign();
        // The same scroll publishes start band 12 in the first test; here the 5 has to survive.
        child<UIWidgets::PAScrollArea>(geq, "FaderScroll")->setOffsetValue(kMiddleOffset);
        (void)geq.setChannel(ZephraChInfo(ZephraChInfo::kMix, 1));
        EXPECT_EQ(read(kFaderAssign).toInt(), 1);
        EXPECT_EQ(read(kAssignTarget).toInt(), 3);
        EXPECT_EQ(read(kScreenAssign).toInt(), 0);
        EXPECT_EQ(read(startBandPath("Mix", 0)).toInt(), 5);
        EXPECT_EQ(read(kRTATarget).toInt(), 7);

        // Destroying the widget clears the encoder assignment and the Shift LED, in the editor
        // too. It is done here because TearDown would reset both fields and hide the effect.
        m_geq.reset();
        EXPECT_EQ(read(kKnobAssign).toInt(), 0);
        EXPECT_EQ(read(kShiftLED).toInt(), 0);
    }

    TEST_F(GEQWidgetTest, OnTheConsoleTheAnalyserFollowsTheChannelWhileShown)
    {
        SettingsScope settings("[ProductInfo]\nApplicationType=Firmware\n");
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
        // Opening shows the widget, and that starts the analyser timer.
        Widget_GEQ& geq = open(kMix1);
        EXPECT_FALSE(child<UIWidgets::PAButton>(geq, "FaderAssign")->isHidden());
        EXPECT_TRUE(geq.isRTATimerRunning());
        EXPECT_TRUE(geq.fader(30)->doubleClickSynthesis()) << "the touch screen's second tap";
        const ZephraChInfo mix2(ZephraChInfo::kMix, 1);
        (void)geq.setChannel(mix2);
        // The target holds the channel id, so it is read as an integer and compared unsigned like
        // toId().
        EXPECT_EQ(uint32_t(read(kRTATarget).getInteger()), mix2.toId());
        // The timer belongs to the shown state, so hiding is enough to stop it and the widget need
        // not be destroyed.
        geq.hide();
        EXPECT_FALSE(geq.isRTATimerRunning());
    }

    TEST_F(GEQWidgetTest, OnTheConsoleFaderAssignTargetsTheEditedChannelWhileShown)
    {
        SettingsScope settings("[ProductInfo]\nApplicationType=Firmware\n");
        ZEPHRA::ZephraProductInfo::getInstance().setMixerType(5);
        // Set before opening, as if an earlier showing had left fader assign on.
        write(kScreenAssign, KVariant(uint8_t(1)));
        Widget_GEQ& geq = open(ZephraChInfo(ZephraChInfo::kMix, 2));
        EXPECT_EQ(read(kFaderAssign).toInt(), 1) << "the screen's own state comes back when shown";
        auto* assign = child<UIWidgets::PAButton>(geq, "FaderAssign");
        // Switching off clears the console's mode, the screen's own state and the target together.
        QTest::mouseClick(assign, Qt::LeftButton);
        EXPECT_EQ(read(kFaderAssign).toInt(), 0);
        EXPECT_EQ(read(kScreenAssign).toInt(), 0);
        EXPECT_EQ(read(kAssignTarget).toInt(), 0);
        QTest::mouseClick(assign, Qt::LeftButton);
        EXPECT_EQ(read(kScreenAssign).toInt(), 1);
        // The target is written in reaction to the changed mode, so it appears only after
        // delivery.
        deliver();
        // Targets count from 1 because 0 means none, so channel index 2 gives 3.
        EXPECT_EQ(read(kAssignTarget).toInt(), 3) << "Mix 3";
        // Hiding takes the faders back but leaves the screen's own flag, from which the next
        // showing restores the mode.
        geq.hide();
        EXPECT_EQ(read(kFaderAssign).toInt(), 0);
        EXPECT_EQ(read(kAssignTarget).toInt(), 0);
        EXPECT_EQ(read(kScreenAssign).toInt(), 1) << "kept for the next showing";
    }

} // namespace
} // namespace ConsoleGUITest
