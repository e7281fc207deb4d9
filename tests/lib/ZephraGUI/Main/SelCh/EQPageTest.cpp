/*
 * Drives the EQ page of the selected channel the way a user would and checks what reaches the
 * parameter model and the widgets. A test first calls open(), which selects and flattens an input
 * and brings the page up, then sends mouse, touch, encoder or button events and reads the
 * parameters back by path. Values written by a test travel to the page through deliver(), so
 * checks on handles, focus or menus follow it, whereas parameters written by the page are often
 * read at once. Hold times and the pick of a handle run on timers, so those checks spin the event
 * loop until a condition holds. Handles often get moved by hand first, because overlapping ones
 * would make a press ambiguous.
 */
#include "LinkedPageFixture.h"

#include "ModelFramework/IModelData.h"
#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "UI/GUISystem/gui_PanelId.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQ.h"
#include "ZephraGUI/Main/SelCh/view_SelChEQTables.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTouchEvent>

#include <cmath>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::SelChEQGraph;
    using ZEPHRA::View_SelChEQ;
    using ZEPHRA::ZephraChInfo;

    const char* const kKnobAssign = "/ConsoleStatus/GUI:0/View_SelChEQ:0/KnobAssign:0";
    // The two middle bands share one node name and differ by their index, which bandPath() adds.
    // The band number is used unchecked as the subscript, so it must stay within 0 to 3.
    const char* const kBands[] = { "BandL", "Band", "Band", "BandH" };

    class EQPageTest : public LinkedPageFixture {
    protected:
        // The EQ of `input` flat, on, without filters or one-knob.
        void flatten(int32_t input)
        {
            // Frequency and Q are left alone here, so tests that need them read the value first
            // and compare against that instead of a fixed number.
            const std::string eq = channelPath(ZephraChInfo::kInput, input) + "/PEQ:0";
            write(eq + "/On:0", KVariant(uint32_t(1)));
            write(eq + "/Bank:0/HPF:0/On:0", KVariant(uint32_t(0)));
            write(eq + "/Bank:0/OneKnob:0/On:0", KVariant(uint32_t(0)));
            for (int32_t band = 0; band < 4; ++band) {
                write(bandPath(input, band, "Type"), KVariant(uint32_t(0)));
                write(bandPath(input, band, "Gain"), KVariant(int32_t(0)));
            }
            // Without this the page would still show the old values when the test starts to press
            // on handles.
            deliver();
        }
        // Bands 0 to 3 become BandL:0, Band:0, Band:1 and BandH:0. For input 0, band 2 and "Gain"
        // the result ends in /PEQ:0/Bank:0/Band:1/Gain:0.
        static std::string bandPath(int32_t input, int32_t band, const char* name)
        {
            const std::string index = band == 2 ? "1" : "0";
            return channelPath(ZephraChInfo::kInput, input) + "/PEQ:0/Bank:0/" + kBands[band] + ":" + index + "/"
                + name + ":0";
        }
        // Selecting and flattening come before the page opens, so it starts on a known channel.
        // The checks inside are EXPECTs because ASSERT cannot be used in a function that returns a
        // value. The result can therefore be null, and callers assert on it before going on.
        View_SelChEQ* open(int32_t input)
        {
            select(ZephraChInfo::kInput, input);
            flatten(input);
            EXPECT_EQ(m_gui.registerViewHolder(&m_holder), 0);
            EXPECT_EQ(m_gui.open("View_SelChEQ"), 0);
            View_SelChEQ* page = m_holder.page();
            if (page != nullptr)
                QApplication::setActiveWindow(page->window());
            deliver();
            return page;
        }
        // The event goes straight to the graph, so the position is in the graph's coordinates, the
        // same ones the handles' geometry uses. sendEvent returns after the event has been
        // handled, so its effects can be read right away.
        void mouse(View_SelChEQ& page, QEvent::Type type, const QPoint& at)
        {
            QMouseEvent event(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(page.graph(), &event);
        }
        // Moves closer in time than the widgets' throttle are dropped.
        void move(View_SelChEQ& page, const QPoint& at)
        {
            // The wait comes before the event, so a move is also far enough in time from the press
            // that went before it.
            TestConsoleGUI::spin(40);
            mouse(page, QEvent::MouseMove, at);
        }
        // Press, wait for the pick, move by the steps, release.
        void drag(View_SelChEQ& page, const QPoint& from, std::initializer_list<QPoint> moves)
        {
            mouse(page, QEvent::MouseButtonPress, from);
            ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !page.isPressPending(); }));
            QPoint at = from;
            for (const QPoint& move : moves)
                this->move(page, at = from + move);
            mouse(page, QEvent::MouseButtonRelease, at);
        }
        // A press and release before the pick timer: picked at the release.
        void click(View_SelChEQ& page, const QPoint& at)
        {
            mouse(page, QEvent::MouseButtonPress, at);
            mouse(page, QEvent::MouseButtonRelease, at);
        }

        PageHolder<View_SelChEQ> m_holder { "View_SelChEQ" };
    };

    TEST_F(EQPageTest, APressPicksTheNearestHandleAndATieGoesToTheLaterOne)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        QString title;
        ASSERT_EQ(page->title(title), 0);
        EXPECT_EQ(title, QStringLiteral("EQ"));
        EXPECT_EQ(page->graph()->geometry(), QRect(0, 62, 640, 368));
        for (int32_t index = 0; index < View_SelChEQ::kHandleCount; ++index) {
            EXPECT_EQ(page->handle(index)->tag(), index + 3);
            EXPECT_EQ(page->handle(index)->size(), QSize(82, 88));
        }
        // L and LM overlap; the others out of the way.
        const auto place = [page] {
            // With a size of 82 by 88 the centres are at (141, 144) and (171, 144). Distance
            // counts as horizontal plus vertical: a press at (150, 140) is 9 + 4 = 13 from L and
            // 21 + 4 = 25 from LM. At (156, 144) both are 15 away. The last two rows lie inside
            // one handle alone.
            page->handle(View_SelChEQ::HandleL)->move(100, 100);
            page->handle(View_SelChEQ::HandleLM)->move(130, 100);
            // LP is missing from this list because an input does not show it.
            for (int32_t index : { View_SelChEQ::HandleHP, View_SelChEQ::HandleHM, View_SelChEQ::HandleH })
                page->handle(index)->move(300 + 60 * index, 0);
        };
        const struct {
            QPoint at;
            int32_t picked;
        } rows[] = {
            { { 150, 140 }, View_SelChEQ::HandleL }, // 13 against 25
            { { 156, 144 }, View_SelChEQ::HandleLM }, // 15 each: the later
            { { 205, 120 }, View_SelChEQ::HandleLM },
            { { 102, 102 }, View_SelChEQ::HandleL },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.picked);
            // A focused L or H goes back to its values.
            place();
            click(*page, row.at);
            EXPECT_EQ(page->focusedHandle(), page->handle(row.picked));
        }
        // Nothing picked in the foot: the next foot display (the editor's test skips the
        // analyser).
        ASSERT_EQ(page->foot(), View_SelChEQ::FootAnalyser);
        // The moved handles at y 0 end at y 87, so the presses at (600, 360) below stay clear of
        // them.
        place();
        // The foot starts at the analyser, and three presses go round through piano and none back
        // to it.
        for (int32_t foot : { View_SelChEQ::FootPiano, View_SelChEQ::FootNone, View_SelChEQ::FootAnalyser }) {
            click(*page, QPoint(600, 360));
            EXPECT_EQ(page->foot(), foot);
        }
    }

    TEST_F(EQPageTest, ADragStartsBeyondTenPixelsAndFiltersAndPassBandsWriteOnlyTheFrequency)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        const std::string frequency = bandPath(0, 0, "Frequency");
        const std::string gain = bandPath(0, 0, "Gain");
        // The frequency keeps whatever the channel had, so the checks below compare with this
        // start value.
        const int32_t before = read(frequency);
        const QPoint from = page->handle(View_SelChEQ::HandleL)->geometry().center();
        mouse(*page, QEvent::MouseButtonPress, from);
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return !page->isPressPending(); }));
        // 6 + 4 = 10 is the longest movement that still counts as a press. The next one, 0 + 11,
        // is past the limit and starts the drag.
        move(*page, from + QPoint(6, -4));
        EXPECT_EQ(read(frequency), before) << "10 px is no drag yet";
        move(*page, from + QPoint(0, -11));
        EXPECT_EQ(read(frequency), before) << "a vertical drag keeps the frequency";
        EXPECT_GT(read(gain), 0);
        // The offset is still counted from the press point: the finger has now gone right as well
        // as up, so the frequency has to follow.
        move(*page, from + QPoint(11, -11));
        EXPECT_GT(read(frequency), before);
        mouse(*page, QEvent::MouseButtonRelease, from + QPoint(7, -4));

        // HP, and the high band as its low-pass filter: the frequency only.
        write(channelPath(ZephraChInfo::kInput, 0) + "/PEQ:0/Bank:0/HPF:0/On:0", KVariant(uint32_t(1)));
        // Type 2 on band 3 is the low-pass filter, in which the handle loses its gain axis.
        write(bandPath(0, 3, "Type"), KVariant(uint32_t(2)));
        deliver();
        const std::string highPass = channelPath(ZephraChInfo::kInput, 0) + "/PEQ:0/Bank:0/HPF:0/Frequency:0";
        const struct {
            int32_t handle;
            std::string frequency;
        } rows[] = { { View_SelChEQ::HandleHP, highPass }, { View_SelChEQ::HandleH, bandPath(0, 3, "Frequency") } };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.handle);
            UIWidgets::PAButton* target = page->handle(row.handle);
            // The 0 dB line is at y 180. A handle 88 high centred on it covers 136 to 223, and
            // QRect::center() rounds (136 + 223) / 2 down to 179, hence the minus one.
            EXPECT_EQ(target->geometry().center().y(), 180 - 1) << "on the 0 dB line";
            const int32_t start = read(row.frequency);
            const int32_t highGain = read(bandPath(0, 3, "Gain"));
            // The drag goes left and up at once. The upward part would raise the gain of an
            // ordinary band, so an unchanged gain shows that the vertical share is ignored.
            drag(*page, target->geometry().center(), { QPoint(-30, -60) });
            EXPECT_LT(read(row.frequency), start);
            EXPECT_EQ(read(bandPath(0, 3, "Gain")), highGain);
            // The handle's place is checked again after delivery, when the page has had the chance
            // to lay it out from the new values.
            deliver();
            EXPECT_EQ(target->geometry().center().y(), 180 - 1);
        }
    }

    TEST_F(EQPageTest, AClickOnTheFocusedHandleTogglesFAndGADoubleClickResetsTheGain)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        UIWidgets::PAButton* low = page->handle(View_SelChEQ::HandleL);
        UIWidgets::PAButton* lowMid = page->handle(View_SelChEQ::HandleLM);
        // This shifts the widget and leaves the band's values as they are, so a later delivery may
        // put it back. That is why the move is repeated further down.
        lowMid->move(300, 100);
        click(*page, low->geometry().center());
        ASSERT_EQ(page->focusedHandle(), low);
        deliver();
        // The first click took the focus. The value is read after it, so the comparison covers the
        // second click alone and works whichever assignment the page started with.
        const int32_t assign = read(kKnobAssign);
        click(*page, low->geometry().center());
        deliver();
        EXPECT_EQ(read(kKnobAssign), assign == View_SelChEQ::AssignF ? View_SelChEQ::AssignG : View_SelChEQ::AssignF);
        const int32_t toggled = read(kKnobAssign);
        // Clear of the high-mid band, which shares its default frequency.
        lowMid->move(300, 100);
        click(*page, lowMid->geometry().center());
        deliver();
        EXPECT_EQ(page->focusedHandle(), lowMid);
        EXPECT_EQ(read(kKnobAssign), toggled) << "another handle only takes the focus";

        // Gains are stored in hundredths of a dB, so 900 is +9 dB.
        write(bandPath(0, 0, "Gain"), KVariant(int32_t(900)));
        QMouseEvent twice(QEvent::MouseButtonDblClick, QPoint(40, 40), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // The double click is sent to the handle itself and not to the graph, so (40, 40) is in
        // the handle's coordinates, near the middle of its 82 by 88.
        QApplication::sendEvent(low, &twice);
        EXPECT_EQ(read(bandPath(0, 0, "Gain")), 0);
    }

    TEST_F(EQPageTest, TwoFingersSpreadingFivePixelsStepTheQDownOnce)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        UIWidgets::PAButton* low = page->handle(View_SelChEQ::HandleL);
        page->handle(View_SelChEQ::HandleLM)->move(300, 100);
        click(*page, low->geometry().center());
        ASSERT_EQ(page->focusedHandle(), low);
        deliver();
        // Static, so that a repeated run in the same process reuses the device and does not
        // register another one.
        static QTouchDevice* device = QTest::createTouchDevice();
        // Builds an update with two moving fingers at the same height and hands it directly to the
        // page's touch handler. The point ids are the list size before each append, 0 and then 1,
        // so the fingers keep their identity from one call to the next.
        const auto touch = [&](qreal left, qreal right, qreal y) {
            QList<QTouchEvent::TouchPoint> points;
            for (qreal x : { left, right }) {
                QTouchEvent::TouchPoint point(int(points.size()));
                point.setState(Qt::TouchPointMoved);
                point.setPos(QPointF(x, y));
                points << point;
            }
            QTouchEvent event(QEvent::TouchUpdate, device, Qt::NoModifier, Qt::TouchPointMoved, points);
            bool consumed = true;
            page->touchGraph(*page->graph(), event, consumed);
        };
        const std::string q = bandPath(0, 0, "Q");
        const int32_t before = read(q);
        // The first call gives the starting distance of 100. The second moves both fingers down by
        // 60 and leaves the distance at 100, so nothing may change. The third widens it to 105,
        // the five pixels needed for a step.
        touch(100, 200, 100);
        touch(100, 200, 160);
        EXPECT_EQ(read(q), before) << "vertical movement alone";
        touch(100, 205, 160);
        EXPECT_LT(read(q), before);
    }

    TEST_F(EQPageTest, TheEncoderStepsByTheKnobAssignAndAHeldShiftResetsTheGain)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        UIWidgets::PAButton* low = page->handle(View_SelChEQ::HandleL);
        page->handle(View_SelChEQ::HandleLM)->move(300, 100);
        click(*page, low->geometry().center());
        ASSERT_EQ(page->focusedHandle(), low);
        // Written explicitly, because the assignment the page starts with is not fixed by the
        // fixture.
        write(kKnobAssign, KVariant(int32_t(View_SelChEQ::AssignG)));
        deliver();
        UIWidgets::PanelId encoder;
        encoder.set(UIWidgets::PanelId::kKindViews, 1, 8, 0, 0);
        // The same event serves both turns, so the difference between gain and frequency comes
        // from the knob assignment alone.
        UIWidgets::HUIEncoderEvent turn(encoder, 2, 0, 0);
        bool consumed = true;
        page->encoderHandle(*low, turn, consumed);
        EXPECT_GT(read(bandPath(0, 0, "Gain")), 0);
        write(kKnobAssign, KVariant(int32_t(View_SelChEQ::AssignF)));
        deliver();
        const int32_t frequency = read(bandPath(0, 0, "Frequency"));
        page->encoderHandle(*low, turn, consumed);
        EXPECT_GT(read(bandPath(0, 0, "Frequency")), frequency);

        // Shift held 500 ms: the gain goes back, the release toggles nothing.
        write(kKnobAssign, KVariant(int32_t(View_SelChEQ::AssignG)));
        deliver();
        // The gain raised by the first encoder turn is still there. The reset needs it, because at
        // 0 the wait below would succeed at once and prove nothing.
        ASSERT_GT(read(bandPath(0, 0, "Gain")), 0);
        const char* const led = "/ConsoleStatus/PanelLEDState:0/Shift:0";
        EXPECT_EQ(read(led), 1) << "the focused gain differs from its default";
        UIWidgets::PanelId shift;
        shift.set(UIWidgets::PanelId::kKindViews, 1, 7, 0, 0);
        UIWidgets::HUIButtonEvent press(shift, UIWidgets::GUIEventTypes::instance().buttonPress);
        UIWidgets::HUIButtonEvent release(shift, UIWidgets::GUIEventTypes::instance().buttonRelease);
        EXPECT_TRUE(page->panelButtonPressEvent(&press));
        // The hold is measured by a timer, which fires only while the event loop runs. The release
        // is sent after the gain has gone back, so it ends a completed hold.
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return read(bandPath(0, 0, "Gain")) == 0; }));
        EXPECT_TRUE(page->panelButtonReleaseEvent(&release));
        deliver();
        EXPECT_EQ(read(kKnobAssign), View_SelChEQ::AssignG);
        EXPECT_EQ(read(led), 0);
        // A tap toggles.
        EXPECT_TRUE(page->panelButtonPressEvent(&press));
        EXPECT_TRUE(page->panelButtonReleaseEvent(&release));
        deliver();
        EXPECT_EQ(read(kKnobAssign), View_SelChEQ::AssignF);
    }

    TEST_F(EQPageTest, TheChannelKindChoosesSwitchesAndHandles)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        // A widget that does not exist counts as not shown. isVisibleTo() asks about the state
        // relative to the page, so the answer does not depend on the window being on screen.
        const auto shown = [page](const char* name) {
            auto* widget = page->findChild<QWidget*>(QString::fromLatin1(name));
            return widget != nullptr && widget->isVisibleTo(page);
        };
        // The handle columns stand in the order of the handle indices, because they are copied
        // into an array and compared by index below. A new handle needs its column at the matching
        // place.
        const struct {
            int32_t kind;
            bool hpfOn, lpfOn, oneKnobOn, hp, lp, l, lm, hm, h;
        } rows[] = {
            { ZephraChInfo::kInput, true, false, true, true, false, true, true, true, true },
            { ZephraChInfo::kStereoInput, false, false, true, false, false, true, true, true, true },
            { ZephraChInfo::kFxReturn, false, false, true, false, false, true, true, true, true },
            { ZephraChInfo::kMix, false, false, true, false, false, true, true, true, true },
            { ZephraChInfo::kStereo, false, false, true, false, false, true, true, true, true },
            { ZephraChInfo::kMatrix, false, false, true, false, false, true, true, true, true },
            { ZephraChInfo::kFxBus, false, false, false, false, false, false, false, false, false },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.kind);
            // One page goes through the kinds without being reopened, so a row also fails if
            // something stays visible from the row before. The FX bus at the end must clear all of
            // it.
            select(row.kind, 0);
            EXPECT_EQ(shown("HPFOn"), row.hpfOn);
            EXPECT_EQ(shown("LPFOn"), row.lpfOn);
            EXPECT_EQ(shown("OneKnobOn"), row.oneKnobOn);
            const bool handles[] = { row.hp, row.lp, row.l, row.lm, row.hm, row.h };
            for (int32_t index = 0; index < View_SelChEQ::kHandleCount; ++index)
                EXPECT_EQ(page->handle(index)->isVisibleTo(page), handles[index]) << index;
        }
    }

    TEST_F(EQPageTest, TheCurveLiesOnTheZeroLineWhenFlatAndABellRisesAtItsFrequency)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        SelChEQGraph& curve = page->curve();
        const int32_t kind = ZephraChInfo::kInput;
        // The curve is computed here from a fresh snapshot, independent of when the page renders.
        ASSERT_GT(curve.computeCurves(SelChEQGraph::readSnapshot(*page), kind), 0u);
        // The loop takes in the two points that close the area too: with a flat EQ the whole
        // polygon collapses onto the 0 dB line at y 180.
        for (const QPointF& point : curve.areaPolygon(curve.bandCurve().sum()))
            EXPECT_EQ(point.y(), 180.0);

        // +15 dB at 1 kHz on the low-mid band.
        write(bandPath(0, 1, "Frequency"), KVariant(uint32_t(10000)));
        write(bandPath(0, 1, "Gain"), KVariant(int32_t(1500)));
        const size_t drawn = curve.computeCurves(SelChEQGraph::readSnapshot(*page), kind);
        const std::vector<double>& frequencies = curve.bandCurve().refinedGrid();
        const QPolygonF polygon = curve.areaPolygon(curve.bandCurve().sum());
        // The area has one closing point before the curve and one after it. Curve point n is
        // therefore polygon point n + 1.
        ASSERT_EQ(size_t(polygon.size()), drawn + 2);
        size_t at = 0;
        while (at < drawn && frequencies[at] < 1000.0)
            ++at;
        // 15 dB lift the curve by 180 - 76.5 = 103.5 pixels, which is 6.9 pixels per dB. The index
        // stays in range even if the search ran to the end: drawn + 1 is the last polygon point.
        EXPECT_NEAR(polygon[int(at) + 1].y(), 76.5, 0.5);
        for (const QPointF& point : polygon)
            EXPECT_FALSE(std::isnan(point.y()));
        // The page's own rendering of it.
        deliver();
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !page->isCurveDirty(); }));
    }

    TEST_F(EQPageTest, TheKindTablesOfferTypesModesAndMeterGroups)
    {
        using N = ZEPHRA::SelChEQTables::TypeName;
        namespace T = ZEPHRA::SelChEQPageTables;
        // Each row gives a channel kind as a number, the counts of types for the low, middle and
        // high bands, the count of one-knob modes and the meter group, with -1 for none. The two
        // middle bands share a count.
        const struct {
            int32_t kind;
            size_t low, lowMid, high;
            int modes;
            int32_t meterGroup;
        } rows[] = {
            { 0, 0, 0, 0, 0, -1 }, { 1, 0, 0, 0, 0, -1 }, { 2, 0, 0, 0, 0, -1 }, { 3, 2, 1, 3, 2, 0 },
            { 4, 2, 0, 3, 1, -1 }, { 5, 3, 1, 3, 1, 1 }, { 6, 3, 1, 3, 1, 2 }, { 7, 0, 0, 0, 0, -1 },
            { 8, 0, 0, 0, 0, -1 }, { 9, 3, 1, 3, 2, 3 }, { 10, 3, 1, 3, 2, -1 }, { 11, 0, 0, 0, 0, -1 },
            { 12, 3, 0, 3, 0, -1 }, { 13, 3, 1, 3, 2, 6 }, { 14, 3, 1, 3, 2, 4 }, { 15, 0, 0, 0, 0, -1 },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.kind);
            EXPECT_EQ(T::bandTypes(row.kind, View_SelChEQ::HandleL).size(), row.low);
            EXPECT_EQ(T::bandTypes(row.kind, View_SelChEQ::HandleLM).size(), row.lowMid);
            EXPECT_EQ(T::bandTypes(row.kind, View_SelChEQ::HandleHM).size(), row.lowMid);
            EXPECT_EQ(T::bandTypes(row.kind, View_SelChEQ::HandleH).size(), row.high);
            EXPECT_TRUE(T::bandTypes(row.kind, View_SelChEQ::HandleHP).empty());
            EXPECT_EQ(T::oneKnobModes(row.kind).size(), row.modes);
            EXPECT_EQ(T::meterGroup(row.kind), row.meterGroup);
        }
        // The same type number means different things by kind: 2 on the low band is a high-pass
        // for a mix and has no name for an input.
        EXPECT_EQ(T::typeName(ZephraChInfo::kMix, View_SelChEQ::HandleL, 2), N::HighPass);
        EXPECT_EQ(T::typeName(ZephraChInfo::kInput, View_SelChEQ::HandleL, 2), N::NoName);
        // A shelf has an icon for either end of the spectrum, so the handle decides between them.
        // The low-pass icon carries no such suffix.
        EXPECT_EQ(T::typeIcon(N::Shelf, View_SelChEQ::HandleL), QStringLiteral(":/EQ/EQ_icon_shelf_L"));
        EXPECT_EQ(T::typeIcon(N::Shelf, View_SelChEQ::HandleH), QStringLiteral(":/EQ/EQ_icon_shelf_H"));
        EXPECT_EQ(T::typeIcon(N::LowPass, View_SelChEQ::HandleH), QStringLiteral(":/EQ/EQ_icon_LPF"));
    }

    TEST_F(EQPageTest, OwnFilterSwitchFocusesItsHandleAndOneKnobModesAskOrWrite)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        const std::string eq = channelPath(ZephraChInfo::kInput, 0) + "/PEQ:0/Bank:0";
        UIWidgets::PAButton* low = page->handle(View_SelChEQ::HandleL);
        page->handle(View_SelChEQ::HandleLM)->move(300, 100);
        click(*page, low->geometry().center());
        ASSERT_EQ(page->focusedHandle(), low);
        // Switched on elsewhere: the focus stays.
        write(eq + "/HPF:0/On:0", KVariant(uint32_t(1)), 0);
        deliver();
        EXPECT_EQ(page->focusedHandle(), low);
        // The filter is switched off first so that the next write is a real change. The two writes
        // of 1 differ in their origin: with the page's own origin the focus moves to HP, with 0 it
        // stayed on L.
        write(eq + "/HPF:0/On:0", KVariant(uint32_t(0)), 0);
        write(eq + "/HPF:0/On:0", KVariant(uint32_t(1)), View_SelChEQ::kOrigin);
        deliver();
        EXPECT_EQ(page->focusedHandle(), page->handle(View_SelChEQ::HandleHP));

        // The second argument is the size of the text with its terminating zero: 9 + 1 for
        // "Intensity", 5 + 1 for "Vocal" further down.
        write(eq + "/OneKnob:0/Mode:0", KVariant("Intensity", 10));
        deliver();
        // Entry 1 is Vocal. Leaving Intensity for it opens a confirmation that carries the wanted
        // value and its address, and the mode itself stays. Entry 0, Intensity, is written below
        // without asking.
        page->selectedOneKnobPopup(1);
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return m_confirmOneKnob.view() != nullptr; }));
        const QVariantMap& properties = m_confirmOneKnob.view()->openProperties;
        EXPECT_EQ(properties.value("_Value").toString(), QStringLiteral("Vocal"));
        EXPECT_EQ(properties.value("_MmsAddress").toString().toStdString(), eq + "/OneKnob:0/Mode:0");
        EXPECT_EQ(page->oneKnobMode(), QStringLiteral("Intensity")) << "only asked";

        write(eq + "/OneKnob:0/Mode:0", KVariant("Vocal", 6));
        deliver();
        page->selectedOneKnobPopup(0);
        deliver();
        EXPECT_EQ(page->oneKnobMode(), QStringLiteral("Intensity"));

        // One-knob on: every handle but HP in Intensity is disabled, and Gain Flat sets the depth.
        write(eq + "/OneKnob:0/Depth:0", KVariant(uint32_t(50)));
        write(eq + "/OneKnob:0/On:0", KVariant(uint32_t(1)));
        deliver();
        // Read after one-knob is on, since that may itself set the band gains. Flat must then
        // leave this value alone and bring the depth from 50 to 0.
        const int32_t oneKnobGain = read(bandPath(0, 0, "Gain"));
        EXPECT_TRUE(page->handle(View_SelChEQ::HandleHP)->isEnabled());
        EXPECT_FALSE(low->isEnabled());
        page->menuFlat();
        EXPECT_EQ(read(eq + "/OneKnob:0/Depth:0"), 0);
        EXPECT_EQ(read(bandPath(0, 0, "Gain")), oneKnobGain);
        // A press on a disabled handle shakes the switch and tells why.
        drag(*page, low->geometry().center(), {});
        EXPECT_EQ(page->shakeAnimation().state(), QAbstractAnimation::Running);
        // With one-knob off, the same Flat command acts on the bands: 600 goes to 0.
        write(eq + "/OneKnob:0/On:0", KVariant(uint32_t(0)));
        write(bandPath(0, 0, "Gain"), KVariant(int32_t(600)));
        deliver();
        page->menuFlat();
        EXPECT_EQ(read(bandPath(0, 0, "Gain")), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return !m_warnings.keys().empty(); }));
        EXPECT_EQ(m_warnings.keys().front(), "WMID_ONEKNOB_ENABLED");
    }

    TEST_F(EQPageTest, CopyPasteAndCompareBetweenInputs)
    {
        View_SelChEQ* page = open(0);
        ASSERT_NE(page, nullptr);
        write(bandPath(0, 0, "Gain"), KVariant(int32_t(700)));
        page->menuCopy();
        select(ZephraChInfo::kInput, 5);
        // Input 5 starts with a gain of 0, so the 700 read after the paste can only come from the
        // copy.
        flatten(5);
        EXPECT_EQ(page->contextMenu().item(View_SelChEQ::MenuPaste)->enabled, 1);
        // Paste comes in as the notification a menu sends, which also checks that the command name
        // is mapped to the action. Copy and compare are called directly.
        page->eventNotify({ { "_NotificationType", "_MenuCommand" }, { "_CommandType", "_Paste" } });
        EXPECT_EQ(read(bandPath(5, 0, "Gain")), 700);
        write(bandPath(5, 0, "Gain"), KVariant(int32_t(-300)));
        // Compare swaps the current settings with the pasted ones: -300 gives way to 700, and a
        // second call brings -300 back.
        page->menuCompare();
        EXPECT_EQ(read(bandPath(5, 0, "Gain")), 700);
        page->menuCompare();
        EXPECT_EQ(read(bandPath(5, 0, "Gain")), -300);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return m_warnings.keys().size() >= 4; }));
        EXPECT_EQ(m_warnings.keys(),
            (std::vector<std::string> { "WMID_MENU_COPY", "WMID_MENU_PASTE", "WMID_MENU_COMPARE", "WMID_MENU_COMPARE" }));
    }

    TEST_F(EQPageTest, AGainDragOnOneSideOfAPairLandsOnTheOther)
    {
        // Both relations are written before the page opens, so it comes up with the pair in place.
        write(channelPath(ZephraChInfo::kInput, 2) + "/Signal:0/Relation:0", KVariant(uint32_t(128)));
        write(channelPath(ZephraChInfo::kInput, 3) + "/Signal:0/Relation:0", KVariant(uint32_t(1)));
        View_SelChEQ* page = open(2);
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(page->meter(1)->isVisibleTo(page));
        EXPECT_FALSE(page->meter(0)->isVisibleTo(page));
        // The drag goes right and up, so it changes frequency and gain together, and both must
        // match on channel 3.
        drag(*page, page->handle(View_SelChEQ::HandleL)->geometry().center(), { QPoint(20, -40) });
        const int32_t gain = read(bandPath(2, 0, "Gain"));
        EXPECT_GT(gain, 0);
        EXPECT_EQ(read(bandPath(3, 0, "Gain")), gain);
        EXPECT_EQ(read(bandPath(3, 0, "Frequency")), read(bandPath(2, 0, "Frequency")));
    }

    TEST_F(EQPageTest, AChannelLinkGroupWithTheEQKeyFollowsTheDrag)
    {
        View_SelChEQ* page = open(kEQGroupFirst);
        ASSERT_NE(page, nullptr);
        // The partner and the channel after it are set to a gain of 0 first, so any other value
        // later comes from the drag.
        flatten(kEQGroupSecond);
        flatten(kEQGroupSecond + 1);
        drag(*page, page->handle(View_SelChEQ::HandleL)->geometry().center(), { QPoint(0, -40) });
        const int32_t gain = read(bandPath(kEQGroupFirst, 0, "Gain"));
        EXPECT_GT(gain, 0);
        EXPECT_EQ(read(bandPath(kEQGroupSecond, 0, "Gain")), gain);
        // A channel outside the group stays.
        EXPECT_EQ(read(bandPath(kEQGroupSecond + 1, 0, "Gain")), 0);
    }

} // namespace
} // namespace ConsoleGUITest
