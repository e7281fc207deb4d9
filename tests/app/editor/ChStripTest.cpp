// The editor's channel strip, the strip unit and the strip views, on a controller whose model
// runs.
#include "EditorTestSupport.h"

#include "UI/GUISystem/gui_GUIEventTypes.h"
#include "UI/GUISystem/gui_HUIButtonEvent.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCoreServices/ZephraChStripCollection.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraContextMenu.h"
#include "editor/EditorSidePanels.h"
#include "editor/View_EditorChStrip.h"
#include "editor/View_EditorFaderBank.h"
#include "editor/View_EditorMasterStrip.h"
#include "editor/Widget_EditorBusKeys.h"
#include "editor/Widget_EditorChStrip.h"
#include "editor/Widget_EditorChStripMeter.h"
#include "editor/Widget_EditorChStripSlider.h"
#include "editor/Widget_EditorChStripUnit.h"
#include "editor/Widget_EditorLabelTextBox.h"
#include "editor/Widget_EditorProgressIndicator.h"
#include "editor/widget_EditorChNamePlate.h"
#include "editor/ZephraClientSyncThread.h"
#include "KMDP/kmdp_Datagram.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "klib/KVariant.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>

#include <cstring>
#include <iterator>
#include <memory>
#include <string>

using ZEPHRA::ChStripEntry;
using ZEPHRA::View_EditorChStrip;
using ZEPHRA::View_EditorMasterStrip;
using ZEPHRA::Widget_EditorChStrip;
using ZEPHRA::Widget_EditorChStripUnit;
using ZEPHRA::ZephraChInfo;
using ZEPHRA::Widget_EditorChStripMeter;
using ZEPHRA::Widget_Meter;

namespace EditorTest {
namespace {

    // These paths are shared model state that outlives a single strip. Target bus 0 makes a strip
    // show its own fader, a bus number from 1 up makes it show the send to that bus. The
    // ChStripTest fixture resets bus, channel and bank before a test; a test that writes the cue
    // has to leave it cleared itself.
    const char* const kTargetBus = "/ConsoleSetup/Common:0/SendsOnFader:0/TargetBus:0";
    const char* const kSelectedCh = "/ConsoleSetup/Common:0/SelectedCH:0";
    const char* const kSelectedBank = "/ConsoleSetup/FaderBank:0/SelectedBank:0";
    const char* const kActiveCue = "/Volatile/Cue:0/ActiveCategory:0";

    QString text(const char* latin1)
    {
        return QString::fromLatin1(latin1);
    }

    class ProgressIndicatorTest : public EditorFixture { };

    TEST_F(ProgressIndicatorTest, StartsOnceTurnsEvery125MsAndStartsAgainAtTheFirstImage)
    {
        ZEPHRA::Widget_EditorProgressIndicator indicator(nullptr);
        EXPECT_EQ(indicator.size(), QSize(44, 48));
        EXPECT_FALSE(indicator.isVisible());
        EXPECT_EQ(QLatin1String(indicator.background().source()), ZEPHRA::Widget_EditorProgressIndicator::imageOf(0));
        EXPECT_EQ(indicator.stop(), 0) << "stopping while stopped only hides";
        ASSERT_EQ(indicator.start(), 0);
        EXPECT_TRUE(indicator.isVisible());
        // The steps come from a timer, so the event loop has to run; spinUntil does that until the
        // third turn has been counted.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&indicator] { return indicator.step() == 3; }));
        // The smallest int32 is the failure result that the editor's widgets and panels give for a
        // refused call, here for starting an indicator that already runs.
        EXPECT_EQ(indicator.start(), static_cast<int32_t>(0x80000000u));
        EXPECT_GE(indicator.step(), 3u) << "a second start does not restart";
        // The step counts the turns made, so the picture on show belongs to the step before: at
        // step 3 it is imageOf(2). The current step is read again because another turn may have
        // passed since the wait ended.
        EXPECT_EQ(QLatin1String(indicator.background().source()),
            ZEPHRA::Widget_EditorProgressIndicator::imageOf(indicator.step() - 1));
        EXPECT_EQ(indicator.stop(), 0);
        EXPECT_FALSE(indicator.isRunning());
        ASSERT_EQ(indicator.start(), 0);
        // Starting after a stop counts from 0 again, whatever step the last run had reached.
        EXPECT_EQ(indicator.step(), 0u);
        EXPECT_EQ(ZEPHRA::Widget_EditorProgressIndicator::imageOf(11),
            QStringLiteral(":/Common/Confirmation/cfm_progress_circle12"));
    }

    class ChStripAliasTest : public EditorFixture { };

    // The resolver is static and works on strings, so it is tested without a running model. It
    // replaces a placeholder in a parameter path by the element that fits the channel's kind and
    // the target bus.
    TEST_F(ChStripAliasTest, EachKindAndTargetResolvesToItsSendOrItsFader)
    {
        const ZephraChInfo input4(ZephraChInfo::kInput, 3);
        const ZephraChInfo mix1(ZephraChInfo::kMix, 0);
        const ZephraChInfo stereoIn(ZephraChInfo::kStereoInput, 0);
        const ZephraChInfo fxReturn(ZephraChInfo::kFxReturn, 0);
        const ZephraChInfo monitor(ZephraChInfo::kMonitor, 0);
        const ZephraChInfo invalid;
        // The elements of the other kinds are taken from the channel itself, so the expected paths
        // follow its naming. The assertion below pins the one form that the table writes out by
        // hand.
        const QString inputAddress = QString::fromStdString(input4.getName(ZephraChInfo::kNameAddressWithoutRoot));
        const QString mixAddress = QString::fromStdString(mix1.getName(ZephraChInfo::kNameAddressWithoutRoot));
        const QString stInAddress = QString::fromStdString(stereoIn.getName(ZephraChInfo::kNameAddressWithoutRoot));
        const QString rtnAddress = QString::fromStdString(fxReturn.getName(ZephraChInfo::kNameAddressWithoutRoot));
        ASSERT_EQ(inputAddress, QStringLiteral("InputChannel:3"));
        const struct {
            ZephraChInfo channel;
            uint32_t target;
            QString expected;
        } rows[] = {
            { input4, 0, QStringLiteral("/Mixing/InputChannel:3/Fader:0/Level:0") },
            { input4, 3, QStringLiteral("/Mixing/InputChannel:3/ToMix:2/Level:0") },
            { input4, 10, QStringLiteral("/Mixing/InputChannel:3/ToStMix:2/Level:0") },
            { input4, 16, QStringLiteral("/Mixing/InputChannel:3/ToFX:1/Level:0") },
            { input4, 17, QStringLiteral("/Mixing/InputChannel:3/ToMatrix:0/Level:0") },
            { input4, 21, QStringLiteral("/Mixing/InputChannel:3/Fader:0/Level:0") },
            { mix1, 5, QStringLiteral("/Mixing/") + mixAddress + QStringLiteral("/Fader:0/Level:0") },
            { mix1, 17, QStringLiteral("/Mixing/") + mixAddress + QStringLiteral("/ToMatrix:0/Level:0") },
            { stereoIn, 10, QStringLiteral("/Mixing/") + stInAddress + QStringLiteral("/ToStMix:2/Level:0") },
            { fxReturn, 16, QStringLiteral("/Mixing/") + rtnAddress + QStringLiteral("/ToFX:1/Level:0") },
            { monitor, 3, QStringLiteral("/Setup/Monitor:0/Level:0/Level:0") },
            { invalid, 0, QStringLiteral("/Mixing/?" "?/Fader:0/Level:0") },
            { invalid, 3, QStringLiteral("/Mixing/?" "?//Level:0") },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug) + " target " + std::to_string(row.target));
            EXPECT_EQ(Widget_EditorChStrip::resolveAliases(QStringLiteral("#FADER/Level:0"), row.channel, row.target),
                row.expected);
        }
        // The same numbering, seen from the bus instead of the channel, with the first and last
        // target of each range. Targets 0 and 21 name no bus and leave the element empty, so the
        // path becomes "/Mixing//BusType:0".
        const struct {
            uint32_t target;
            const char* element;
        } buses[] = { { 0, "" }, { 1, "Mix:0" }, { 8, "Mix:7" }, { 9, "StMix:0" }, { 14, "StMix:10" },
            { 15, "FxBus:0" }, { 16, "FxBus:1" }, { 17, "Matrix:0" }, { 20, "Matrix:3" }, { 21, "" } };
        for (const auto& bus : buses) {
            EXPECT_EQ(Widget_EditorChStrip::resolveAliases(
                          QStringLiteral("/Mixing/#SEND_CH_ELM/BusType:0"), input4, bus.target),
                QStringLiteral("/Mixing/") + text(bus.element) + QStringLiteral("/BusType:0"))
                << bus.target;
        }
    }

    class ChStripTest : public ModelRunningFixture {
    protected:
        void SetUp() override
        {
            // The base fixture has to come first, because the writes below need the running model.
            // They give each test the same start: own faders, input 0 selected, bank 0.
            ModelRunningFixture::SetUp();
            write(kTargetBus, KVariant(0));
            write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
            write(kSelectedBank, KVariant(uint32_t(0)));
        }
        void TearDown() override
        {
            // The values are put back while the model still runs, so before the base fixture takes
            // it down.
            write(kTargetBus, KVariant(0));
            write(kSelectedBank, KVariant(uint32_t(0)));
            ModelRunningFixture::TearDown();
        }
        // The assertion ends this helper only, not the test that called it: a failed write is
        // reported and the test goes on. Results above 0 count as success too.
        void write(const char* path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(text(path), value), 0) << path;
        }
        int32_t integer(const char* path) const { return m_gui.getParameterValue(text(path)).getInteger(); }
        // The result is null when the opened view is not a ViewClass, so callers check it before
        // use.
        template <class ViewClass> ViewClass* openView(const char* name)
        {
            EXPECT_EQ(m_gui.doOpenView(text(name), QVariantMap()), 0) << name;
            return qobject_cast<ViewClass*>(m_gui.holder(text(name))->instance());
        }
        // A strip inside an open strip view, so that it binds to the model.
        std::unique_ptr<Widget_EditorChStrip> makeStrip(const ZephraChInfo& channel)
        {
            View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
            if (view == nullptr)
                return nullptr;
            // The strip has two owners, the view as its Qt parent and the returned pointer. That
            // works as long as the pointer lets go first, since a destroyed child takes itself off
            // its parent's list; the view must not be destroyed while the strip is still held.
            auto strip = std::make_unique<Widget_EditorChStrip>(view, channel.toId(), 0);
            strip->show();
            return strip;
        }
        static std::vector<ZephraChInfo> channelsOf(Widget_EditorChStripUnit& unit)
        {
            std::vector<ZephraChInfo> channels;
            for (Widget_EditorChStrip* strip : unit.strips())
                channels.push_back(strip->channel());
            return channels;
        }
        // The entries get consecutive letters as focus ids, counted from the channel and not from
        // the place in the list: input 0 has 'a', input 5 has 'f', also after two entries are
        // swapped.
        static std::vector<ChStripEntry> inputs(int first, int count)
        {
            std::vector<ChStripEntry> entries;
            for (int i = first; i < first + count; ++i)
                entries.push_back(
                    ChStripEntry { ZephraChInfo(ZephraChInfo::kInput, i), static_cast<uint8_t>('a' + i) });
            return entries;
        }
    };

    // The lit rows of a meter's bar as the fader draws it.
    int litRows(Widget_EditorChStripMeter& meter)
    {
        // The ground is fully transparent, so a pixel with any alpha must have been drawn by
        // paintBar.
        QImage image(meter.size(), QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        meter.paintBar(painter, image.rect());
        // The painter has to finish before the pixels are read.
        painter.end();
        int rows = 0;
        // The rows above kOverHeight are left out, so whatever is drawn there does not add to the
        // bar. A row counts once, however many of its pixels are lit.
        for (int y = Widget_EditorChStripMeter::kOverHeight; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    ++rows;
                    break;
                }
            }
        }
        return rows;
    }

    // A level datagram as the console sends it to 127.0.0.1: one block of one meter value.
    std::vector<uint8_t> levelDatagram(uint8_t point, uint16_t position, uint8_t value)
    {
        // The header is 20 bytes long. Its address bytes and "TZ8" are the same values that the
        // meter test hands to parseMeterDatagram beside the datagram, so a change here needs the
        // same change there.
        std::vector<uint8_t> datagram = { 'K', 'M', 'D', 'P', 127, 0, 0, 1, 0, 0, 0, 0, 'T', 'Z', '8', 0, 0, 0, 0, 0 };
        // The position is sent with its high byte first: position 300 is 0x012C and becomes 0x01,
        // 0x2C. The level itself is the last byte.
        const uint8_t block[] = { 0x00, point, 0, 0, static_cast<uint8_t>(position >> 8),
            static_cast<uint8_t>(position & 0xFF), 0, 1, value };
        datagram.insert(datagram.end(), std::begin(block), std::end(block));
        return datagram;
    }

    TEST_F(ChStripTest, TheStripMeterRisesWithTheLevelRampTheConsoleSends)
    {
        std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(ZephraChInfo(ZephraChInfo::kInput, 2));
        ASSERT_NE(strip, nullptr);
        Widget_EditorChStripMeter* meter = strip->fader()->meter(0);
        ASSERT_NE(meter, nullptr);
        ASSERT_TRUE(meter->isShown());
        const Widget_Meter::ZephraMeterAccessor& source = meter->accessor();
        // A negative block index would turn into a plausible byte in the cast below and feed some
        // other meter, so it is ruled out here.
        ASSERT_GE(source.blockIndex(), 0);
        ZEPHRA::ZephraClientSyncThread sync;
        const uint8_t console[8] = { 127, 0, 0, 1, 0, 0, 0, 0 };
        std::vector<int> heights;
        // The values rise from silence to full scale, and the bar is measured straight after each
        // datagram is parsed, without running the event loop. Every value has to light at least
        // one more row than the one before.
        for (uint8_t value : { 0, 70, 90, 110, 126 }) {
            const std::vector<uint8_t> datagram = levelDatagram(static_cast<uint8_t>(source.blockIndex()),
                static_cast<uint16_t>(source.position()), value);
            ASSERT_EQ(KMDP::parseMeterDatagram(datagram.data(), static_cast<uint32_t>(datagram.size()), console, "TZ8", &sync),
                0);
            heights.push_back(litRows(*meter));
        }
        EXPECT_EQ(heights.front(), 0) << "silence lights nothing";
        for (size_t step = 1; step < heights.size(); ++step)
            EXPECT_GT(heights[step], heights[step - 1]) << "step " << step;
        EXPECT_EQ(heights.back(), meter->height() - Widget_EditorChStripMeter::kOverHeight) << "126 is full scale";
        // The meter pool is a singleton, so the last level of 126 would otherwise still be there
        // for the tests that follow.
        ZEPHRA::ZephraMeterPool::getInstance().resetLevels();
    }

    TEST_F(ChStripTest, TheColumnFollowsTheHeight)
    {
        std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(ZephraChInfo(ZephraChInfo::kInput, 3));
        ASSERT_NE(strip, nullptr);
        // The fader alone takes up a change of height. At 292 the parts add up as 27 + 27 + 164 +
        // a gap of 2 + 27 + 45; at 300 the fader grows by 8 to 172, and cue key and name plate
        // move down by 8 with their sizes unchanged. The focus overlay covers the whole strip in
        // both cases.
        const struct {
            const char* name;
            QRect at292;
            QRect at300;
        } rows[] = { { "ChStripOn", QRect(0, 0, 50, 27), QRect(0, 0, 50, 27) },
            { "ChStripLabelFaderVal", QRect(0, 27, 50, 27), QRect(0, 27, 50, 27) },
            { "ChStripFader", QRect(0, 54, 50, 164), QRect(0, 54, 50, 172) },
            { "ChStripCue", QRect(0, 220, 50, 27), QRect(0, 228, 50, 27) },
            { "ChStripNamePlate", QRect(0, 247, 50, 45), QRect(0, 255, 50, 45) },
            { "ChStripFocus", QRect(0, 0, 50, 292), QRect(0, 0, 50, 300) } };
        EXPECT_EQ(strip->size(), QSize(50, 292));
        for (const auto& row : rows) {
            auto* child = strip->findChild<QWidget*>(text(row.name));
            ASSERT_NE(child, nullptr) << row.name;
            EXPECT_EQ(child->geometry(), row.at292) << row.name;
        }
        // The geometry is read directly after the resize, with no event loop in between, so the
        // strip has to lay itself out while it handles the resize.
        strip->resize(50, 300);
        for (const auto& row : rows)
            EXPECT_EQ(strip->findChild<QWidget*>(text(row.name))->geometry(), row.at300) << row.name;
    }

    TEST_F(ChStripTest, TheFaderFollowsTheSendsOnFaderTarget)
    {
        std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(ZephraChInfo(ZephraChInfo::kInput, 3));
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(strip->fader(), nullptr);
        // The fader keeps the path with its placeholder; what changes with the target bus is the
        // model data that the path resolves to.
        EXPECT_EQ(strip->fader()->parameterName(0), QStringLiteral("#FADER/Level:0"));
        EXPECT_NE(strip->fader()->modelData(0), nullptr);
        // The pointer stands for the channel's own level. Comparing pointers shows that the
        // binding moved to another parameter and later came back to the very same one, which
        // comparing values could not show.
        const ModelFramework::IModelData* ownFader = strip->fader()->modelData(0);
        write(kTargetBus, KVariant(3));
        strip->refresh();
        EXPECT_NE(strip->fader()->modelData(0), nullptr);
        EXPECT_NE(strip->fader()->modelData(0), ownFader) << "the send level of mix 3";
        write(kTargetBus, KVariant(0));
        strip->refresh();
        EXPECT_EQ(strip->fader()->modelData(0), ownFader);
    }

    TEST_F(ChStripTest, AFixedTargetBusLocksTheSendLevelOfInputSideStrips)
    {
        // Target 3 is the third mix, and mixes are numbered from 0 in the model, so its bus type
        // is the one of Mix:2.
        const auto busType = [this](const char* type) {
            write("/Mixing/Mix:2/BusType:0", KVariant(type, static_cast<uint32_t>(std::strlen(type))));
        };
        // The level is locked only when an input or FX return strip shows a send and the bus it
        // goes to is fixed. With target 0 the strip shows its own fader, and a mix strip does so
        // for target 3 as well, so both stay enabled although Mix:2 is fixed.
        const struct {
            ZephraChInfo channel;
            int32_t target;
            const char* busType;
            bool enabled;
        } rows[] = {
            { ZephraChInfo(ZephraChInfo::kInput, 0), 3, "FIXED", false },
            { ZephraChInfo(ZephraChInfo::kFxReturn, 0), 3, "FIXED", false },
            { ZephraChInfo(ZephraChInfo::kInput, 0), 3, "VARI", true },
            { ZephraChInfo(ZephraChInfo::kInput, 0), 0, "FIXED", true },
            { ZephraChInfo(ZephraChInfo::kMix, 0), 3, "FIXED", true },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug));
            SCOPED_TRACE(row.busType);
            busType(row.busType);
            // Bus type and target are written before the strip is built, so the strip has to pick
            // up the lock from the state it finds.
            write(kTargetBus, KVariant(row.target));
            std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(row.channel);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->fader()->isEnabled(), row.enabled);
            EXPECT_EQ(strip->findChild<QWidget*>(text("ChStripLabelFaderVal"))->isEnabled(), row.enabled);
        }
        // The fixture does not reset the bus type, so it is put back here.
        busType("VARI");
    }

    TEST_F(ChStripTest, BlankMonitorAndInvalidStripsDisableWhatTheyCannotOperate)
    {
        // The kind kNone with index -1 is a blank place: no plate, fader and cue key disabled. A
        // default-constructed channel is a different case: it counts as a channel, and its
        // controls stay enabled although its cue key finds no model data.
        const struct {
            ZephraChInfo channel;
            bool hasChannel;
            bool faderEnabled;
            bool cueEnabled;
            bool cueBound;
        } rows[] = {
            { ZephraChInfo(ZephraChInfo::kInput, 0), true, true, true, true },
            { ZephraChInfo(ZephraChInfo::kNone, -1), false, false, false, false },
            { ZephraChInfo(ZephraChInfo::kMonitor, 0), true, true, false, false },
            { ZephraChInfo(), true, true, true, false },
        };
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug));
            std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(row.channel);
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(strip->hasChannel(), row.hasChannel);
            EXPECT_EQ(strip->namePlate() != nullptr, row.hasChannel);
            EXPECT_EQ(strip->fader()->isEnabled(), row.faderEnabled);
            EXPECT_EQ(strip->cueKey()->isEnabled(), row.cueEnabled);
            // For the monitor, just the disabled state of the cue key is checked; whether the key
            // has model data is left open.
            if (row.cueBound) {
                EXPECT_NE(strip->cueKey()->modelData(0), nullptr);
            } else if (row.channel.getKind() != ZephraChInfo::kMonitor) {
                EXPECT_EQ(strip->cueKey()->modelData(0), nullptr);
            }
            EXPECT_FALSE(hasSentinelBlock(render(*strip)));
        }
    }

    TEST_F(ChStripTest, APlateReleaseSelectsTheChannelAndMovesTheFrame)
    {
        std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(ZephraChInfo(ZephraChInfo::kInput, 5));
        std::unique_ptr<Widget_EditorChStrip> monitor = makeStrip(ZephraChInfo(ZephraChInfo::kMonitor, 0));
        ASSERT_NE(strip, nullptr);
        ASSERT_NE(monitor, nullptr);
        // The fixture has selected input 0, so input 5 starts out unselected.
        EXPECT_FALSE(strip->isSelectedChannel());
        strip->setFocusId('f');
        // The plate's release handler is called directly, without a mouse event. It writes the
        // strip's channel id to the model, and the strip reads its selection back from there.
        strip->releaseEditorChNamePlate(strip->namePlate());
        EXPECT_EQ(static_cast<uint32_t>(integer(kSelectedCh)), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
        EXPECT_TRUE(strip->isSelectedChannel());
        // A release on the monitor's plate, like the null plate below, leaves the selection alone,
        // so input 5 has to stay selected after both.
        monitor->releaseEditorChNamePlate(monitor->namePlate());
        EXPECT_EQ(static_cast<uint32_t>(integer(kSelectedCh)), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
        strip->releaseEditorChNamePlate(nullptr);
        EXPECT_EQ(static_cast<uint32_t>(integer(kSelectedCh)), ZephraChInfo(ZephraChInfo::kInput, 5).toId());
    }

    // The selection frame is the strip focus picture over the whole strip, broken round the plate's
    // kind label; it follows the strip's height and the label of the channel's kind.
    TEST_F(ChStripTest, TheSelectionFrameIsTheFocusPictureRoundThePlatesKindLabel)
    {
        // The order of the rows matters. The second one has the same channel as the first, so the
        // strip is kept and only resized from 292 to 340, which shows that the frame follows a
        // height change. The other rows change the channel and get a new strip.
        const struct {
            ZephraChInfo channel;
            int height;
        } rows[] = { { ZephraChInfo(ZephraChInfo::kInput, 5), 292 }, { ZephraChInfo(ZephraChInfo::kInput, 5), 340 },
            { ZephraChInfo(ZephraChInfo::kMix, 1), 340 }, { ZephraChInfo(ZephraChInfo::kStereoInput, 0), 292 } };
        std::unique_ptr<Widget_EditorChStrip> strip;
        for (const auto& row : rows) {
            SCOPED_TRACE(row.channel.getName(ZephraChInfo::kNameDebug) + " " + std::to_string(row.height));
            if (strip == nullptr || !(strip->channel() == row.channel))
                strip = makeStrip(row.channel);
            ASSERT_NE(strip, nullptr);
            strip->resize(Widget_EditorChStrip::kWidth, row.height);
            write(kSelectedCh, KVariant(row.channel.toId()));
            ASSERT_TRUE(strip->isSelectedChannel());
            auto* overlay = strip->findChild<QWidget*>(QStringLiteral("ChStripFocus"));
            ASSERT_NE(overlay, nullptr);
            strip->refresh();
            ASSERT_TRUE(overlay->isVisibleTo(strip.get()));
            // Over an opaque ground, in premultiplied colours, as in the window.
            QImage framed(strip->size(), QImage::Format_ARGB32_Premultiplied);
            framed.fill(QColor(40, 90, 140));
            // The copy is taken before the overlay is drawn, so both pictures start from the same
            // ground and differ at most in the frame.
            QImage expected = framed.copy();
            // With empty render flags the overlay paints just its own content; the default flags
            // would also fill in a window background and hide the ground.
            overlay->render(&framed, QPoint(), QRegion(), QWidget::RenderFlags());
            {
                // The painter's own block ends it before the pixels are compared.
                QPainter painter(&expected);
                QRegion frame(strip->rect());
                // The label's rectangle is in the plate's coordinates, while the region is in the
                // strip's, so it is moved by the plate's position before it is cut out.
                frame -= strip->namePlate()->kindTextRect().translated(strip->namePlate()->pos());
                painter.setClipRegion(frame);
                UIWidgets::paintBackground(painter, strip->rect(), UIWidgets::BackgroundNinePatch,
                    QStringLiteral(":/Editor/ChStrip/chstrip_focus"));
            }
            ASSERT_EQ(framed.size(), expected.size());
            // The first pixel that differs ends the test, which keeps one wrong frame from
            // printing thousands of failures.
            for (int y = 0; y < framed.height(); ++y) {
                for (int x = 0; x < framed.width(); ++x)
                    ASSERT_EQ(framed.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
            }
        }
    }

    TEST_F(ChStripTest, FocusOnTheFaderBlinksUntilItLeaves)
    {
        std::unique_ptr<Widget_EditorChStrip> strip = makeStrip(ZephraChInfo(ZephraChInfo::kInput, 1));
        ASSERT_NE(strip, nullptr);
        EXPECT_EQ(strip->focusBlink().duration(), 2000);
        // A loop count of 0 makes a QTimeLine run until it is stopped, so the blinking ends with
        // the focus and not after a time.
        EXPECT_EQ(strip->focusBlink().loopCount(), 0);
        QFocusEvent in(QEvent::FocusIn);
        bool consumed = false;
        // The event is handed straight to the strip's handler for its children, so the test does
        // not depend on the window really having the focus.
        strip->childWidgetFocusEvent(*strip->fader(), in, consumed);
        EXPECT_TRUE(consumed);
        EXPECT_EQ(strip->focusBlink().state(), QTimeLine::Running);
        QFocusEvent out(QEvent::FocusOut);
        strip->childWidgetFocusEvent(*strip->fader(), out, consumed);
        EXPECT_EQ(strip->focusBlink().state(), QTimeLine::NotRunning);
    }

    TEST_F(ChStripTest, TheUnitLaysOutPagesOfEightWithTheGapAndShades)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        Widget_EditorChStripUnit shaded(view, true);
        shaded.resize(861, 302);
        shaded.show();
        ASSERT_EQ(shaded.setStrips(inputs(0, 24)), 0);
        // Strips stand 52 px apart, 50 for the strip and 2 between, with 8 px more after a full
        // page and a margin of 10 px on both sides when shaded. For 24 strips that is 10 + 24 * 52
        // + 2 * 8 + 10 = 1284. Strip 8 starts the second page at 10 + 8 * 52 + 8 = 434.
        EXPECT_EQ(shaded.contentBase()->width(), 1284);
        ASSERT_EQ(shaded.strips().size(), 24u);
        EXPECT_EQ(shaded.strips()[8]->x(), 434);
        EXPECT_EQ(shaded.strips()[8]->focusId(), 'a' + 8);
        EXPECT_TRUE(shaded.scrollBar()->isVisibleTo(&shaded));
        EXPECT_TRUE(shaded.isMeterTimerRunning());
        // Strips within 10 px of the 861-px view: the first two pages and one more strip.
        EXPECT_EQ(shaded.stripsInMeterRange().size(), 17u);

        Widget_EditorChStripUnit plain(view, false);
        plain.resize(300, 302);
        plain.show();
        ASSERT_EQ(plain.setStrips(inputs(0, 5)), 0);
        // Without shades there are no margins: five strips take 5 * 52 = 260 and the last starts
        // at 4 * 52 = 208. That fits into 300 px, so no scroll bar is needed.
        EXPECT_EQ(plain.contentBase()->width(), 260);
        EXPECT_EQ(plain.strips()[4]->x(), 208);
        EXPECT_FALSE(plain.scrollBar()->isVisibleTo(&plain));
        // An empty list is valid. It removes the strips and also stops the meter timer, which
        // would have nothing left to update.
        ASSERT_EQ(plain.setStrips({}), 0);
        EXPECT_TRUE(plain.strips().empty());
        EXPECT_FALSE(plain.isMeterTimerRunning());
    }

    TEST_F(ChStripTest, ASwapMovesBothStripsAndBuildsNone)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        Widget_EditorChStripUnit unit(view, true);
        unit.resize(861, 302);
        std::vector<ChStripEntry> entries = inputs(0, 8);
        ASSERT_EQ(unit.setStrips(entries), 0);
        // The widgets themselves are remembered, so the checks below can tell a moved strip from
        // one that was rebuilt or given another channel.
        const std::vector<Widget_EditorChStrip*> before = unit.strips();
        const size_t pooled = unit.pooledCount();
        std::swap(entries[2], entries[5]);
        ASSERT_EQ(unit.setStrips(entries), 0);
        EXPECT_EQ(unit.strips()[2], before[5]);
        EXPECT_EQ(unit.strips()[5], before[2]);
        // The moved strip takes the position of its new place, here 10 + 2 * 52 = 114, and the
        // focus id of the entry that now stands there, which is 'f' for input 5.
        EXPECT_EQ(unit.strips()[2]->x(), 10 + 2 * 52);
        EXPECT_EQ(unit.strips()[2]->focusId(), entries[2].focusId);
        for (size_t i : { 0u, 1u, 3u, 4u, 6u, 7u })
            EXPECT_EQ(unit.strips()[i], before[i]) << i;
        EXPECT_EQ(unit.pooledCount(), pooled) << "the blank strip used in between is back in the pool";
        // A strip on show must not be in the pool as well, or the pool could hand the same widget
        // out a second time.
        for (Widget_EditorChStrip* strip : unit.strips())
            EXPECT_FALSE(unit.isPooled(strip));
    }

    TEST_F(ChStripTest, SelectingAChannelOnPageTwoScrollsThereAtOnce)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        Widget_EditorChStripUnit unit(view, true);
        unit.resize(500, 302);
        unit.show();
        ASSERT_EQ(unit.setStrips(inputs(0, 24)), 0);
        EXPECT_EQ(unit.scrollArea().offsetValue(), 0);
        // Index 10 lies on the second page, and the unit scrolls to the start of that page and not
        // to the strip: one page is 8 * 52 + 8 = 424 px wide. The offset is read without running
        // the event loop, so an animated scroll would fail here.
        write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kInput, 10).toId()));
        unit.scrollToSelectedChannel();
        EXPECT_EQ(unit.scrollArea().offsetValue(), 424);
        // Mix 0 is not among the 24 inputs of the unit, so there is nothing to scroll to.
        write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kMix, 0).toId()));
        unit.scrollToSelectedChannel();
        EXPECT_EQ(unit.scrollArea().offsetValue(), 424) << "a channel not shown leaves the offset";
    }

    TEST_F(ChStripTest, AShortDragEndsWhereItWasLeftAndFreesTheRow)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        Widget_EditorChStripUnit unit(view, true);
        unit.resize(500, 302);
        unit.show();
        ASSERT_EQ(unit.setStrips(inputs(0, 24)), 0);
        QWidget* area = &unit.scrollArea();
        // The events go straight to the scroll area. As in Qt's own release events, the list of
        // buttons still held is empty on release, while the button that caused the event is the
        // left one.
        const auto send = [area](QEvent::Type type, int x) {
            QMouseEvent event(type, QPointF(x, 100), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(area, &event);
        };
        int released = 0;
        QObject::connect(&unit.scrollArea(), &UIWidgets::PAScrollArea::released, [&released] { ++released; });
        send(QEvent::MouseButtonPress, 400);
        send(QEvent::MouseMove, 300);
        // The offset is noted after the single move. The release comes 150 px further on, so the
        // comparison below also shows that the release position does not count as a drag.
        const int left = unit.scrollArea().offsetValue();
        ASSERT_GT(left, 0);
        send(QEvent::MouseButtonRelease, 150);
        // The wait gives a snap animation the time to move the row, if one had been started.
        spin(300);
        EXPECT_EQ(unit.scrollArea().offsetValue(), left) << "one drag point never snaps";
        EXPECT_EQ(released, 1);
        EXPECT_FALSE(unit.scrollArea().isPressed());
    }

    TEST_F(ChStripTest, MasterModeBuildsIndexThreeAnewAndNeverPoolsIt)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        Widget_EditorChStripUnit unit(view, false);
        // The mode has to be set before the strips, because the flag is given to the strip when it
        // is built for index 3.
        unit.setMasterMode(1);
        unit.resize(260, 302);
        std::vector<ChStripEntry> entries = inputs(0, 4);
        ASSERT_EQ(unit.setStrips(entries), 0);
        ASSERT_EQ(unit.strips().size(), 4u);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(unit.strips()[i]->masterFlag(), i == 3 ? 1 : 0) << i;
        const size_t pooled = unit.pooledCount();
        // Going from four strips to two takes out indexes 2 and 3. An ordinary strip can be used
        // again at any place and goes to the pool; the master strip is built for its place and is
        // deleted, so the pool grows by one and not by two.
        ASSERT_EQ(unit.setStrips(inputs(0, 2)), 0);
        EXPECT_EQ(unit.pooledCount(), pooled + 1) << "index 2 parked, the master strip deleted";
    }

    TEST_F(ChStripTest, TheStripViewShowsAllButTheLastEightAndTheGroupUnitForBankSeven)
    {
        View_EditorChStrip* view = openView<View_EditorChStrip>("View_EditorChStrip");
        ASSERT_NE(view, nullptr);
        auto* collection = dynamic_cast<ZEPHRA::ZephraChStripCollection*>(m_gui.chStripCollection());
        ASSERT_NE(collection, nullptr);
        const uint32_t inputCount = collection->getStripCount(0);
        // The counts are unsigned, so without more than eight strips the subtraction below would
        // wrap round or leave nothing to look at.
        ASSERT_GT(inputCount, 8u);
        EXPECT_EQ(view->stripUnit().strips().size(), inputCount - 8);
        EXPECT_FALSE(view->groupUnit().isVisible());
        EXPECT_EQ(view->stripUnit().width(), view->width());

        // Bank 99 does not exist. The view then shows a single blank strip with the first focus id
        // instead of staying empty or keeping the old bank.
        view->onFaderBankChanged(99);
        ASSERT_EQ(view->stripUnit().strips().size(), 1u);
        EXPECT_EQ(view->stripUnit().strips()[0]->channel().getKind(), ZephraChInfo::kNone);
        EXPECT_EQ(view->stripUnit().strips()[0]->focusId(), 'a');

        const uint32_t groupCount = collection->getStripCount(7);
        view->onFaderBankChanged(7);
        // How many strips bank 7 has depends on the collection, so the group checks run only from
        // 16 strips up. With 24, for example, the main unit shows indexes 0 to 7, the group unit 8
        // to 15, and the last eight are shown by neither.
        if (groupCount >= 16) {
            EXPECT_TRUE(view->groupUnit().isVisible());
            // The group unit stands at the right edge and is 416 px wide, which is eight strips of
            // 52 px without margins or a page gap.
            EXPECT_EQ(view->groupUnit().geometry(), QRect(view->width() - 416, 0, 416, view->height()));
            ASSERT_EQ(view->groupUnit().strips().size(), 8u);
            EXPECT_EQ(view->groupUnit().strips()[0]->focusId(),
                static_cast<uint8_t>(
                    ZEPHRA::ZephraChStripCollection::makeStripFocusId(static_cast<int32_t>(groupCount - 16))));
            EXPECT_EQ(view->stripUnit().strips().size(), groupCount - 16);
        }
        // Going back to an input bank has to hide the group unit and give the strip unit the full
        // width again.
        view->onFaderBankChanged(0);
        EXPECT_FALSE(view->groupUnit().isVisible());
        EXPECT_EQ(view->stripUnit().width(), view->width());
        EXPECT_FALSE(hasSentinelBlock(render(*view)));
    }

    TEST_F(ChStripTest, TheMasterStripShowsTheLastFourRealChannelsAndClearClearsTheCue)
    {
        // The cache collects missing pictures from everything drawn before, so the list is emptied
        // first and the check at the end speaks for this view alone.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        auto* master = openView<View_EditorMasterStrip>("View_EditorMasterStrip");
        ASSERT_NE(master, nullptr);
        auto* collection = dynamic_cast<ZEPHRA::ZephraChStripCollection*>(m_gui.chStripCollection());
        const uint32_t n = collection->getStripCount(0);
        std::vector<ZephraChInfo> expected;
        // The expected channels are worked out from the collection: from the last strip backwards
        // through the last eight, blanks are skipped and up to four channels are kept. The loop
        // counts from 1, so the index is i - 1, and inserting at the front restores the order of
        // the bank.
        for (uint32_t i = n; i > n - 8 && expected.size() < 4; --i) {
            const ZephraChInfo channel = collection->getBankStripChInfo(0, i - 1);
            if (channel.getKind() != ZephraChInfo::kNone)
                expected.insert(expected.begin(), channel);
        }
        // With fewer than four channels the blanks go to the end, so the real ones stay on the
        // left.
        while (expected.size() < 4)
            expected.push_back(ZephraChInfo(ZephraChInfo::kNone, -1));
        EXPECT_EQ(channelsOf(master->stripUnit()), expected);
        EXPECT_EQ(master->stripUnit().geometry(), QRect(53, 0, 260, 302)) << "kept 260 wide, clipped by the view";
        EXPECT_EQ(master->stripUnit().strips()[3]->masterFlag(), 1);
        auto* over = master->findChild<QWidget*>(QStringLiteral("LabelOver"));
        ASSERT_NE(over, nullptr);
        EXPECT_EQ(over->geometry(), QRect(2, 65, 48, 10));

        // The marks of the scale must use the same calculation as the meter, or the bar would not
        // stop at the mark for its level.
        EXPECT_EQ(View_EditorMasterStrip::markOffset(131, 60), ZEPHRA::meterScaleOffset(131, 60));
        write(kActiveCue, KVariant(2));
        auto* clear = master->findChild<UIWidgets::PAButton*>(QStringLiteral("CLEAR"));
        ASSERT_NE(clear, nullptr);
        // The handler is called directly with the button; the cue category in the model has to go
        // from 2 back to 0.
        master->releasedCueClearButton(clear);
        EXPECT_EQ(integer(kActiveCue), 0);
        EXPECT_FALSE(hasSentinelBlock(render(*master)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }

    TEST_F(ChStripTest, TheBankKeysLightForTheirGroupAndGoBackToItsFirstBank)
    {
        auto* panel = openView<ZEPHRA::View_EditorFaderBank>("View_EditorFaderBank");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->geometry(), QRect(4, 480, 114, 170));
        auto* input = panel->findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Input"));
        auto* output = panel->findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Output"));
        auto* custom = panel->findChild<UIWidgets::PAButton*>(QStringLiteral("Button_Custom"));
        ASSERT_TRUE(input != nullptr && output != nullptr && custom != nullptr);
        EXPECT_EQ(input->geometry(), QRect(9, 47, 96, 36));
        // Banks 0 to 2 belong to the input key, 3 to the output key, 4 and 5 to the custom key.
        // Banks 6 and 7 belong to none of the three, so all keys are dark there.
        const struct {
            uint32_t bank;
            bool input;
            bool output;
            bool custom;
        } lit[] = { { 0, true, false, false }, { 1, true, false, false }, { 2, true, false, false },
            { 3, false, true, false }, { 4, false, false, true }, { 5, false, false, true }, { 6, false, false, false },
            { 7, false, false, false } };
        for (const auto& row : lit) {
            SCOPED_TRACE(row.bank);
            write(kSelectedBank, KVariant(row.bank));
            // The state is read straight after the write, so the keys have to follow the bank
            // without a turn of the event loop.
            EXPECT_EQ(input->state() > 0, row.input);
            EXPECT_EQ(output->state() > 0, row.output);
            EXPECT_EQ(custom->state() > 0, row.custom);
        }
        // A key leads to the first bank of its group, 0, 3 or 4, wherever the console is. Pressing
        // the key of the group already shown goes back to its start, from 2 to 0 or from 5 to 4,
        // and does not step on to the next bank.
        const struct {
            uint32_t from;
            UIWidgets::PAButton* key;
            int32_t to;
        } clicks[] = { { 2, input, 0 }, { 5, custom, 4 }, { 7, output, 3 }, { 6, input, 0 }, { 0, custom, 4 } };
        for (const auto& click : clicks) {
            SCOPED_TRACE(click.key->objectName().toStdString() + " from " + std::to_string(click.from));
            write(kSelectedBank, KVariant(click.from));
            QTest::mouseClick(click.key, Qt::LeftButton, Qt::NoModifier, QPoint(40, 18));
            EXPECT_EQ(integer(kSelectedBank), click.to);
        }
        EXPECT_FALSE(hasSentinelBlock(render(*panel)));
    }

    // Records the panel-key events that reach the GUI system.
    class PanelKeyRecorder : public QObject {
    public:
        struct Key {
            int32_t panelId;
            bool press;
        };
        std::vector<Key> keys;

    protected:
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The event types are read from an object at run time, so they are compared instead of
            // being used as case labels. The comparison also has to come before the cast, which is
            // right for these two types only.
            const UIWidgets::GUIEventTypes& types = UIWidgets::GUIEventTypes::instance();
            if (event->type() == types.buttonPress || event->type() == types.buttonRelease)
                keys.push_back(Key {
                    static_cast<UIWidgets::HUIEvent*>(event)->panelId().value(), event->type() == types.buttonPress });
            // Returning false lets the event travel on, so the GUI system handles the keys as it
            // would without the recorder.
            return false;
        }
    };

    TEST_F(ChStripTest, TheSidePanelsSendTheConsoleKeysAndFollowTheirNotifications)
    {
        PanelKeyRecorder recorder;
        m_gui.installEventFilter(&recorder);
        auto* fxEdit = openView<ZEPHRA::View_EditorFxEdit>("View_EditorFxEdit");
        auto* libraryHome = openView<ZEPHRA::View_EditorLibraryHome>("View_EditorLibraryHome");
        auto* mute = openView<ZEPHRA::View_EditorMute>("View_EditorMute");
        auto* chNames = openView<ZEPHRA::View_EditorChNames>("View_EditorChNames");
        ASSERT_TRUE(fxEdit != nullptr && libraryHome != nullptr && mute != nullptr && chNames != nullptr);
        EXPECT_EQ(fxEdit->geometry(), QRect(4, 664, 114, 114));
        EXPECT_EQ(libraryHome->geometry(), QRect(4, 4, 114, 146));
        EXPECT_EQ(mute->geometry(), QRect(926, 4, 190, 112));
        EXPECT_EQ(chNames->geometry(), QRect(4, 160, 114, 68));
        EXPECT_EQ(mute->findChildren<ZEPHRA::Widget_EditorMuteButton*>().size(), 6);

        const QList<ZEPHRA::Widget_EditorFxButton*> fxKeys = fxEdit->findChildren<ZEPHRA::Widget_EditorFxButton*>();
        ASSERT_EQ(fxKeys.size(), 2);
        // The FX key sends its press and release within the click, so both are there without
        // running the event loop. The records are cleared afterwards, so the next checks start
        // counting from zero.
        QTest::mouseClick(fxKeys[1], Qt::LeftButton, Qt::NoModifier, QPoint(40, 18));
        ASSERT_EQ(recorder.keys.size(), 2u) << "press and release, sent at once";
        EXPECT_EQ(recorder.keys[0].panelId, 0x201);
        EXPECT_TRUE(recorder.keys[0].press);
        EXPECT_FALSE(recorder.keys[1].press);
        recorder.keys.clear();

        auto* home = libraryHome->findChild<UIWidgets::PAButton*>(QStringLiteral("HomeButton"));
        auto* library = libraryHome->findChild<UIWidgets::PAButton*>(QStringLiteral("LibraryButton"));
        ASSERT_TRUE(home != nullptr && library != nullptr);
        QTest::mouseClick(home, Qt::LeftButton, Qt::NoModifier, QPoint(57, 40));
        QTest::mouseClick(library, Qt::LeftButton, Qt::NoModifier, QPoint(57, 40));
        // Home and library keys arrive later than the click, so the event loop has to run until
        // both are there. The two records are both presses, one for each key.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&recorder] { return recorder.keys.size() >= 2; }));
        ASSERT_EQ(recorder.keys.size(), 2u);
        EXPECT_EQ(recorder.keys[0].panelId, 0x40000);
        EXPECT_EQ(recorder.keys[1].panelId, 0x50000);
        EXPECT_TRUE(recorder.keys[0].press && recorder.keys[1].press);
        // The recorder comes off before the LED and FX checks, so what they trigger is no longer
        // recorded.
        m_gui.removeEventFilter(&recorder);

        ASSERT_EQ(m_gui.setLibraryLED(false), 0);
        // The LED state reaches the panel as a posted notice, so it takes effect only when the
        // event loop runs. The key is asked relative to its panel, which leaves out whether the
        // windows above are enabled.
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return !library->isEnabledTo(libraryHome); }))
            << "posted";
        ASSERT_EQ(m_gui.setLibraryLED(true), 0);
        EXPECT_TRUE(ConsoleGUITest::TestConsoleGUI::spinUntil([&] { return library->isEnabledTo(libraryHome); }));
        // A value that is not understood is accepted without an error and leaves the key as it
        // was, here enabled.
        EXPECT_EQ(libraryHome->eventNotify({ { QStringLiteral("_LibraryLED"), QStringLiteral("dim") } }), 0);
        EXPECT_TRUE(library->isEnabledTo(libraryHome));

        EXPECT_EQ(m_gui.forwardFxEdit(1, true), 0);
        EXPECT_EQ(fxKeys[1]->state(), 1);
        // There are two FX keys, so index 2 is just past the end and is refused.
        EXPECT_EQ(fxEdit->setFxButtonState(2, true), static_cast<int32_t>(0x80000000u));
        for (QWidget* panel : std::initializer_list<QWidget*> { fxEdit, libraryHome, mute, chNames })
            EXPECT_FALSE(hasSentinelBlock(render(*panel))) << panel->objectName().toStdString();
    }

    TEST_F(ChStripTest, TheMenuPanelMirrorsTheTopViewsMenuUntilItCloses)
    {
        write(kSelectedCh, KVariant(ZephraChInfo(ZephraChInfo::kInput, 0).toId()));
        auto* overview = openView<ZEPHRA::ZephraView>("View_Overview");
        ASSERT_NE(overview, nullptr);
        // The menu belongs to the overview, and the panel only mirrors it, so the overview has to
        // be open before the panel is told which view is on top.
        ZEPHRA::ZephraContextMenu& items = overview->contextMenu();
        ASSERT_GT(items.count(), 0);
        auto* menu = openView<ZEPHRA::View_EditorMenu>("View_EditorMenu");
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->geometry(), QRect(926, 126, 190, 344));
        EXPECT_EQ(menu->key(6)->geometry(), QRect(95, 70, 95, 68));
        ASSERT_EQ(menu->eventNotify({ { QStringLiteral("_CurrentView"), QStringLiteral("View_Overview") } }), 0);
        int firstShown = -1;
        for (int i = 0; i < ZEPHRA::View_EditorMenu::kKeys; ++i) {
            SCOPED_TRACE(i);
            // An item can be missing for two reasons: the menu has fewer entries than the panel
            // has keys, or the slot in between is empty. In both cases the key has to be hidden.
            ZEPHRA::ZephraContextMenuItem* item = i < items.count() ? items.item(i) : nullptr;
            EXPECT_EQ(menu->key(i)->isVisibleTo(menu), item != nullptr);
            if (item == nullptr)
                continue;
            EXPECT_EQ(menu->key(i)->text(), item->text);
            EXPECT_EQ(menu->key(i)->isEnabledTo(menu), item->enabled != 0);
            // An enabled item is picked, because its key is operated below.
            if (firstShown < 0 && item->enabled != 0)
                firstShown = i;
        }
        ASSERT_GE(firstShown, 0);
        EXPECT_FALSE(hasSentinelBlock(render(*menu)));

        int invoked = 0;
        // The counter hangs on the item and not on the key, so it shows that a released key passes
        // its command on to the menu of the other view.
        QObject::connect(items.item(firstShown), &ZEPHRA::ZephraContextMenuItem::invoke, [&invoked] { ++invoked; });
        emit menu->key(firstShown)->released(menu->key(firstShown));
        EXPECT_EQ(invoked, 1);
        EXPECT_EQ(menu->eventClose(), 0);
        // The key still exists after the close, but its release must no longer reach the item, so
        // the count stays at one.
        emit menu->key(firstShown)->released(menu->key(firstShown));
        EXPECT_EQ(invoked, 1) << "closing disconnects every key";

        // A view without a menu hides the keys, so no hidden command stays on them.
        EXPECT_EQ(menu->bindMenu(QStringLiteral("View_Overview")), 0);
        EXPECT_EQ(menu->bindMenu(QStringLiteral("View_NoSuchView")), static_cast<int32_t>(0x80000000u));
        EXPECT_TRUE(menu->key(firstShown)->isVisibleTo(menu)) << "an unknown view keeps the binding";
        // The view has to be open here: one that exists but has no menu clears the keys, whereas
        // an unknown name keeps the binding. Both give the same failure result, so only the keys
        // tell the two cases apart.
        ASSERT_NE(openView<ZEPHRA::View_EditorFaderBank>("View_EditorFaderBank"), nullptr);
        EXPECT_EQ(menu->bindMenu(QStringLiteral("View_EditorFaderBank")), static_cast<int32_t>(0x80000000u));
        for (int i = 0; i < ZEPHRA::View_EditorMenu::kKeys; ++i)
            EXPECT_FALSE(menu->key(i)->isVisibleTo(menu)) << i;
        EXPECT_EQ(menu->refreshItems(), 8);
    }

    TEST_F(ChStripTest, TheMenuPanelSkipsEmptySlotsAndKeepsEveryLineOfAText)
    {
        auto* overview = openView<ZEPHRA::ZephraView>("View_Overview");
        ASSERT_NE(overview, nullptr);
        ZEPHRA::ZephraContextMenu& items = overview->contextMenu();
        // One of the console's own icons, so that no picture goes missing.
        QByteArray icon;
        // The search passes over empty slots and items without an icon and ends at the first icon
        // found. The icon is copied before the menu is cleared, since its item does not have to
        // survive that.
        for (int i = 0; i < items.count() && icon.isEmpty(); ++i)
            icon = items.item(i) != nullptr ? items.item(i)->icon.toUtf8() : QByteArray();
        ASSERT_FALSE(icon.isEmpty());
        using Record = ZEPHRA::ZephraContextMenuRecord;
        // The records hold bare pointers into the icon's buffer, so the byte array has to stay
        // alive and unchanged while they are used. The End record closes the list, as no length is
        // passed on.
        const Record records[] = {
            { Record::Item, "CH Copy\nwith Sends", 1, 1, icon.constData(), nullptr },
            { Record::Empty, nullptr, 0, 0, nullptr, nullptr },
            { Record::Item, "One\nTwo\nThree", 1, 1, icon.constData(), nullptr },
            { Record::End, nullptr, 0, 0, nullptr, nullptr },
        };
        items.clear();
        ASSERT_EQ(items.addItems(overview, records), 0);
        auto* menu = openView<ZEPHRA::View_EditorMenu>("View_EditorMenu");
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->eventNotify({ { QStringLiteral("_CurrentView"), QStringLiteral("View_Overview") } }), 0);
        // The empty record keeps its slot: the second item stays on key 2 and does not move up to
        // key 1, and the keys behind the last record are hidden.
        for (int i = 0; i < ZEPHRA::View_EditorMenu::kKeys; ++i)
            EXPECT_EQ(menu->key(i)->isVisibleTo(menu), i == 0 || i == 2) << i;
        EXPECT_EQ(menu->key(0)->text(), QStringLiteral("CH Copy\nwith Sends"));
        EXPECT_EQ(menu->key(2)->text(), QStringLiteral("One\nTwo\nThree"));
        // The list is emptied right before drawing, so a path found in it afterwards was asked for
        // while this panel was painted.
        UIWidgets::ResourceCache::instance().clearMissingPaths();
        EXPECT_FALSE(hasSentinelBlock(render(*menu)));
        EXPECT_TRUE(UIWidgets::ResourceCache::instance().missingPaths().isEmpty())
            << UIWidgets::ResourceCache::instance().missingPaths().join(QLatin1Char(' ')).toStdString();
    }

} // namespace
} // namespace EditorTest
