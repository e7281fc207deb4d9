/*
 * Runs the EQ, compressor and send thumbnails on the models built from the shipped definition,
 * without a fake model. The GUI is attached to a recording system thread and told of state 1,
 * which makes it build its models; after that the host widget can receive the model and expression
 * collections, and the thumbnails are created under it. A written value reaches the screen through
 * onFacadeDataChanged() and a later paint, so picture tests spin the event loop. The send tests
 * mostly skip that path and have the geometry computed directly.
 */
#include "ConsoleGUITestSupport.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "ZephraGUI/Common/widget_ModuleThumbAUX.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"

#include <QImage>

#include <algorithm>
#include <cstring>
#include <string>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::ZephraChInfo;

    // Used both for the address that the host fills in and for setThumbChInfo(), so the two agree
    // on the channel.
    const ZephraChInfo kChannel(ZephraChInfo::kInput, 0);

    // Binds "#SEL_CH" to the first input channel, as its channel bar does.
    class ChannelHost : public UIWidgets::PAWidget {
    public:
        bool evaluateParameterAddress(UIWidgets::PAWidget&, QString& parameter) override
        {
            parameter.replace(
                QLatin1String("#SEL_CH"), QString::fromStdString(kChannel.getName(ZephraChInfo::kNameAddress)));
            return true;
        }
    };

    class ShippedModelTest : public ConsoleGUIFixture {
    protected:
        // Renders into a new black image on each call, so two results can be compared by their
        // pixels. It needs m_thumb to be set; the send tests keep their widget in m_aux and render
        // it on their own.
        QImage picture()
        {
            QImage image(m_thumb->size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            m_thumb->render(&image);
            return image;
        }

        // The system thread and its log outlive the GUI system, which logs into it to the end.
        RecordingThread m_system;
        TMS::ThreadLogger m_logger;
        TestConsoleGUI m_gui;
        // Declared after the GUI, so the host and its thumbnails are destroyed while the models
        // they are bound to still exist.
        ChannelHost m_host;
        ZEPHRA::Widget_ModuleThumbEQ* m_thumb = nullptr;
    };

    TEST_F(ShippedModelTest, AGainWriteChangesTheEQPicture)
    {
        // Attached to the system thread, the GUI builds its models when the console's are ready.
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
        ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
        // Shows that the state change has already built the models. The collections are handed to
        // the host after this point, not before.
        ASSERT_NE(m_gui.modelCore(0), nullptr);
        m_host.resize(200, 100);
        m_host.setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
        m_thumb = new ZEPHRA::Widget_ModuleThumbEQ(&m_host);
        m_thumb->setThumbChInfo(kChannel);
        m_host.show();
        const char* path = "/Mixing/InputChannel:0/PEQ:0/Bank:0/Band:0/Gain:0";
        // Ties the literal path to the channel's address. If the naming changed, the test would
        // stop here and not write to a band that the thumbnail does not show.
        ASSERT_EQ(QString::fromStdString(kChannel.getName(ZephraChInfo::kNameAddress)) + "/PEQ:0/Bank:0/Band:0/Gain:0",
            QString::fromLatin1(path));
        ModelFramework::IModelData* gain = nullptr;
        // The length is passed without the terminating zero. The data object comes back with a
        // reference that the test gives up with release() at the end.
        ASSERT_EQ(m_gui.modelCoreCollection().getModelDataByPath(&gain, path, uint32_t(std::strlen(path))), 0);
        ASSERT_NE(gain, nullptr);
        // Lets the work of the start-up finish, so a late first update is not taken for the effect
        // of the gain.
        TestConsoleGUI::spin(40);
        const QImage before = picture();

        int32_t error = 0;
        // The maximum gain bends the curve as far as the parameter allows. Results of zero and
        // above count as success.
        ASSERT_GE(gain->setValue(gain->getMaximum(&error), 0), 0);
        // The wake-up of the GUI tick: the models pass their changes on.
        ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return picture() != before; }));
        // The default is restored while the test still holds its reference, so this has to come
        // before release().
        gain->setValue(gain->getDefault(&error), 0);
        gain->release();
    }

    // The turn reaches the compressor threshold of the shipped fields. It cannot move it yet: the
    // shipped definition gives the thresholds no step, and a plain expression steps by the step.
    TEST_F(ShippedModelTest, AnEncoderTurnOnAFocusedCompressorThumbnailIsAimedAtItsThreshold)
    {
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
        ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
        m_host.resize(200, 100);
        m_host.setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
        auto* comp = new ZEPHRA::Widget_ModuleThumbComp(&m_host, ZEPHRA::ThumbChannelBar, 0);
        comp->setThumbChInfo(kChannel);
        m_host.show();
        m_host.activateWindow();
        // The value field is found by its object name. Its binding is checked first, because the
        // accepted turn further down does not tell by itself which parameter it was aimed at.
        auto* threshold = comp->findChild<UIWidgets::PAWidget*>(QStringLiteral("TextThreshold"));
        ASSERT_NE(threshold, nullptr);
        ASSERT_NE(threshold->modelData(0), nullptr);
        int32_t error = 0;
        EXPECT_STREQ(
            threshold->modelData(0)->getPath(&error), "/Mixing/InputChannel:0/Comp:0/Bank:0/Compressor:0/Threshold:0");

        comp->takeFocus();
        // The focus arrives through the event loop. The turn is sent after that, as the case under
        // test is a thumbnail that has the focus.
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return comp->hasThumbFocus(); }));
        UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
        // The event is handed over directly, not posted, so the return value tells at once whether
        // the thumbnail took it. The threshold itself is not compared.
        EXPECT_TRUE(comp->panelEncoderEvent(&turn));
    }

    // The send thumbnail reads the shipped fields through its generic rows.
    class AUXThumbTest : public ShippedModelTest {
    protected:
        // Brings the models up before the thumbnail is created, but leaves the channel open: each
        // test chooses it with setThumbChInfo().
        void SetUp() override
        {
            ShippedModelTest::SetUp();
            ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
            ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
            m_host.resize(200, 200);
            m_host.setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
            m_aux = new ZEPHRA::Widget_ModuleThumbAUX(&m_host);
        }
        // Sets every path noted by write() back to its default while the GUI still exists. A path
        // that was written several times is simply reset several times, and one that can no longer
        // be found is skipped.
        void TearDown() override
        {
            for (const auto& written : m_written) {
                ModelFramework::IModelData* data = nullptr;
                if (m_gui.modelCoreCollection().getModelDataByPath(&data, written.c_str(), uint32_t(written.size()))
                    == 0) {
                    int32_t error = 0;
                    data->setValue(data->getDefault(&error), 0);
                    data->release();
                }
            }
        }
        // A failed assertion here leaves this helper but not the calling test, which goes on with
        // the old value. The path is noted after a successful write, so TearDown() resets just
        // what was changed.
        void write(const std::string& path, const KVariant& value)
        {
            ASSERT_GE(m_gui.setParameterValue(QString::fromStdString(path), value), 0) << path;
            m_written.push_back(path);
        }
        // Searches by bus kind and number. When nothing matches, the failure is recorded and the
        // first item is returned, so the caller still gets a valid reference; this relies on the
        // list not being empty.
        ZEPHRA::AUXSendItem& item(int32_t kind, int32_t number)
        {
            for (const auto& candidate : m_aux->items())
                if (candidate->busKind == kind && candidate->busNumber == number)
                    return *candidate;
            ADD_FAILURE() << "no item";
            return *m_aux->items().front();
        }
        // Computes the item from the present model values at once, without a tick or a paint. The
        // geometry is returned as a copy, so an earlier result stays unchanged when the same bus
        // is computed again.
        ZEPHRA::AUXSendGeometry computed(int32_t kind, int32_t number)
        {
            ZEPHRA::AUXSendItem& send = item(kind, number);
            m_aux->computeSendItem(send);
            return send.geometry;
        }

        ZEPHRA::Widget_ModuleThumbAUX* m_aux = nullptr;
        std::vector<std::string> m_written;
    };

    const std::string kInput3 = "/Mixing/InputChannel:3";

    TEST_F(AUXThumbTest, PreAndPostBarsFollowLevelsFaderAndAssignedDCAs)
    {
        const ZephraChInfo input(ZephraChInfo::kInput, 3);
        m_aux->setThumbChInfo(input);
        ASSERT_TRUE(m_aux->namesBound());
        EXPECT_EQ(m_aux->size(), QSize(97, 126));
        // There is one item for each mix and each matrix bus of the mixer type, so the count is
        // not written as a fixed number.
        EXPECT_EQ(m_aux->items().size(), size_t(ZephraChInfo::getMixChCount() + ZephraChInfo::getMatrixChCount()));
        EXPECT_EQ(item(ZephraChInfo::kMix, 1).bar, QRect(30, 14, 53, 4));
        // The generic rows convert through the level law of their parameters.
        EXPECT_NE(m_aux->expression(0), nullptr);
        EXPECT_NE(m_aux->expression(ZEPHRA::Widget_ModuleThumbAUX::kChannelFaderRow), nullptr);
        EXPECT_EQ(item(ZephraChInfo::kMatrix, 1).dot, QRect(24, 83, 3, 3));
        // Pre at the nominal level: the bar is the marker, yellow, with the dot.
        write(kInput3 + "/ToMix:1/Pre:0", KVariant(uint8_t(1)));
        write(kInput3 + "/ToMix:1/Level:0", KVariant(int16_t(0)));
        write(kInput3 + "/ToMix:1/On:0", KVariant(uint8_t(1)));
        const ZEPHRA::AUXSendGeometry pre = computed(ZephraChInfo::kMix, 1);
        EXPECT_TRUE(pre.preDot);
        EXPECT_TRUE(pre.markerAtNominal);
        EXPECT_TRUE(pre.on);
        EXPECT_GT(pre.marker, 0);
        // Before the fader, the bar depends on the send level alone and therefore ends at the
        // marker.
        EXPECT_EQ(pre.barLength, pre.marker);

        // Post: send + fader + the DCAs assigned exactly 1 (where the mixer type has DCAs), raised
        // to the fader minimum and capped at +10 dB.
        const bool dcasCount = ZephraChInfo::getDCAChCount() > 4;
        // Levels count 100 to the dB. The first row gives -1000 - 500 + 300 = -1200 with DCAs; the
        // second has assign 2, so the DCA is left out and -1500 remains. The third reaches 1100
        // and is capped at 1000, or stays at 800 without DCAs. 600 + 400 meets the cap exactly,
        // and 1000 + 500 exceeds it. The last row sums to -65536 and is raised to -32768.
        const struct {
            int16_t send;
            int16_t fader;
            int16_t dca;
            uint8_t assign;
        } rows[] = { { -1000, -500, 300, 1 }, { -1000, -500, 300, 2 }, { 500, 300, 300, 1 }, { 400, 300, 0, 0 },
            { 600, 400, 0, 0 }, { 1000, 500, 0, 0 }, { -32768, -32768, 0, 0 } };
        write(kInput3 + "/ToMix:2/Pre:0", KVariant(uint8_t(0)));
        for (const auto& row : rows) {
            SCOPED_TRACE(std::to_string(row.send) + " " + std::to_string(row.fader));
            write(kInput3 + "/ToMix:2/Level:0", KVariant(row.send));
            write(kInput3 + "/Fader:0/Level:0", KVariant(row.fader));
            write(kInput3 + "/DCAGroup:4/Assign:0", KVariant(row.assign));
            write("/Mixing/DCA:4/Fader:0/Level:0", KVariant(row.dca));
            const ZEPHRA::AUXSendGeometry post = computed(ZephraChInfo::kMix, 2);
            EXPECT_FALSE(post.preDot);
            EXPECT_FALSE(post.on);
            // 53 is the full width of the bar, which a capped total may not exceed either.
            EXPECT_LE(post.barLength, 53);
            // The same total straight into the fader's own bar.
            int32_t total = row.send + row.fader + (dcasCount && row.assign == 1 ? row.dca : 0);
            // The sum is held in 32 bits, since -65536 does not fit into the 16 bits of a level.
            // After the limits it does, so the cast below loses nothing.
            total = std::min(std::max(total, -32768), 1000);
            // Now the send adds 0 and the DCA is unassigned, so the fader alone carries the total.
            // The same bus has to give the same length again, which checks the addition without
            // repeating the level law in the test.
            write(kInput3 + "/ToMix:2/Level:0", KVariant(int16_t(0)));
            write(kInput3 + "/DCAGroup:4/Assign:0", KVariant(uint8_t(0)));
            write(kInput3 + "/Fader:0/Level:0", KVariant(static_cast<int16_t>(total)));
            EXPECT_EQ(post.barLength, computed(ZephraChInfo::kMix, 2).barLength);
        }
        // The loop left the send at 0 and the DCA unassigned, so the fader at its minimum is what
        // empties the bar.
        write(kInput3 + "/Fader:0/Level:0", KVariant(int16_t(-32768)));
        EXPECT_EQ(computed(ZephraChInfo::kMix, 2).barLength, 0);
    }

    TEST_F(AUXThumbTest, AFixedMixBusSendsAtNominal)
    {
        m_aux->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
        // The length 6 covers the five letters and the terminating zero.
        write("/Mixing/Mix:3/BusType:0", KVariant("FIXED", 6));
        write(kInput3 + "/ToMix:3/Level:0", KVariant(int16_t(-2000)));
        write(kInput3 + "/ToMix:3/Pre:0", KVariant(uint8_t(1)));
        write(kInput3 + "/Fader:0/Level:0", KVariant(int16_t(-600)));
        const ZEPHRA::AUXSendGeometry fixed = computed(ZephraChInfo::kMix, 3);
        EXPECT_TRUE(fixed.markerAtNominal);
        // The send is set to pre, yet no dot is expected: on a fixed bus the pre setting does not
        // count.
        EXPECT_FALSE(fixed.preDot);
        // The marker stays at the send level; the bar takes nominal (0 dB) + the fader.
        write(kInput3 + "/ToMix:4/Level:0", KVariant(int16_t(-2000)));
        // Mix 4 serves as the yardstick and is not set to fixed. With the same send level of -2000
        // its marker has to stand in the same place.
        EXPECT_EQ(fixed.marker, computed(ZephraChInfo::kMix, 4).marker);
        write(kInput3 + "/ToMix:4/Level:0", KVariant(int16_t(0)));
        // With its send at 0, mix 4 follows the same input fader: 0 - 600 = -600, the total that
        // the fixed bus is expected to show.
        EXPECT_EQ(fixed.barLength, computed(ZephraChInfo::kMix, 4).barLength);
        // -600 lies above the send level of -2000, so the bar reaches past the marker.
        EXPECT_GT(fixed.barLength, fixed.marker);
    }

    TEST_F(AUXThumbTest, AMixIsCompactAndAnotherKindIsReadFromItsOwnCollection)
    {
        // The mix and the input send to the same matrix with opposite levels, 0 and -32768. The
        // marker therefore reveals which of the two collections was read.
        write("/Mixing/Mix:1/ToMatrix:1/Level:0", KVariant(int16_t(0)));
        write("/Mixing/Mix:1/ToMatrix:1/Pre:0", KVariant(uint8_t(1)));
        write(kInput3 + "/ToMatrix:1/Level:0", KVariant(int16_t(-32768)));
        m_aux->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
        EXPECT_EQ(m_aux->boundCollection(), QStringLiteral("/Mixing/InputChannel"));
        EXPECT_EQ(computed(ZephraChInfo::kMatrix, 1).marker, 0);

        m_aux->setThumbChInfo(ZephraChInfo(ZephraChInfo::kMix, 1));
        EXPECT_EQ(m_aux->boundCollection(), QStringLiteral("/Mixing/Mix"));
        EXPECT_EQ(m_aux->size(), QSize(97, 63));
        // The compact form is half of the full height, 126 / 2 = 63. The background and the bars
        // move up by that amount, so a matrix bar from row 82 lands in row 19.
        EXPECT_EQ(m_aux->backgroundOffset(), -63);
        EXPECT_EQ(item(ZephraChInfo::kMatrix, 1).bar, QRect(30, 82 - 63, 53, 4));
        // A mix has sends to the matrix buses here, so the items for mix buses are hidden but stay
        // in the list.
        for (const auto& send : m_aux->items())
            EXPECT_EQ(send->visible, send->busKind == ZephraChInfo::kMatrix);
        EXPECT_TRUE(computed(ZephraChInfo::kMatrix, 1).markerAtNominal);
        EXPECT_GT(computed(ZephraChInfo::kMatrix, 1).marker, 0);

        // Back on an input: every bar shows again and reads the input's sends; the layout stays.
        m_aux->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 3));
        EXPECT_EQ(m_aux->boundCollection(), QStringLiteral("/Mixing/InputChannel"));
        EXPECT_EQ(computed(ZephraChInfo::kMatrix, 1).marker, 0);
        EXPECT_EQ(m_aux->size(), QSize(97, 63));
        for (const auto& send : m_aux->items())
            EXPECT_TRUE(send->visible);
    }

    TEST_F(AUXThumbTest, ASendChangeRepaintsTheBars)
    {
        m_aux->setThumbChInfo(ZephraChInfo(ZephraChInfo::kInput, 0));
        m_host.show();
        // Lets the first paints settle, so the comparison below reacts to the writes and not to
        // the start-up.
        TestConsoleGUI::spin(40);
        const auto picture = [this] {
            QImage image(m_aux->size(), QImage::Format_ARGB32);
            image.fill(Qt::black);
            m_aux->render(&image);
            return image;
        };
        const QImage before = picture();
        write("/Mixing/InputChannel:0/ToMix:0/On:0", KVariant(uint8_t(1)));
        write("/Mixing/InputChannel:0/ToMix:0/Pre:0", KVariant(uint8_t(1)));
        write("/Mixing/InputChannel:0/ToMix:0/Level:0", KVariant(int16_t(0)));
        // The three writes alone do not repaint the bars; this call passes them on to the
        // thumbnail, and the repaint follows in the event loop.
        ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return picture() != before; }));
        // The yellow marker of the first mix bar at the nominal level.
        const ZEPHRA::AUXSendGeometry first = computed(ZephraChInfo::kMix, 0);
        // Bars start at column 30 and the marker is an offset into the bar, so the sum is its
        // column in the picture.
        EXPECT_EQ(picture().pixelColor(30 + first.marker, 7), QColor(Qt::yellow));
        // A dot is three pixels wide and starts at column 24, as the matrix dot in the first send
        // test shows, so column 25 is its middle.
        EXPECT_EQ(picture().pixelColor(25, 8), QColor(QStringLiteral("#92D800")));
    }

} // namespace
} // namespace ConsoleGUITest
