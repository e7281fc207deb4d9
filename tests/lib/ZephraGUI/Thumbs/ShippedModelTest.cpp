#include "ConsoleGUITestSupport.h"

#include "ModelFramework/IModelData.h"
#include "ModelFramework/ModelCoreCollection.h"
#include "UI/GUISystem/gui_HUIEncoderEvent.h"
#include "ZephraGUI/Common/widget_ModuleThumbComp.h"
#include "ZephraGUI/Common/widget_ModuleThumbEQ.h"

#include <QImage>

#include <cstring>

namespace ConsoleGUITest {
namespace {

    using ZEPHRA::ZephraChInfo;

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
        ChannelHost m_host;
        ZEPHRA::Widget_ModuleThumbEQ* m_thumb = nullptr;
    };

    TEST_F(ShippedModelTest, AGainWriteChangesTheEQPicture)
    {
        // Attached to the system thread, the GUI builds its models when the console's are ready.
        ASSERT_EQ(m_gui.attachSystemThread(&m_system, &m_logger), 0);
        ASSERT_EQ(m_gui.onChangeMMSState(1), 0);
        ASSERT_NE(m_gui.modelCore(0), nullptr);
        m_host.resize(200, 100);
        m_host.setModelCollection(m_gui.modelCollection(), m_gui.expressionCollection());
        m_thumb = new ZEPHRA::Widget_ModuleThumbEQ(&m_host);
        m_thumb->setThumbChInfo(kChannel);
        m_host.show();
        const char* path = "/Mixing/InputChannel:0/PEQ:0/Bank:0/Band:0/Gain:0";
        ASSERT_EQ(QString::fromStdString(kChannel.getName(ZephraChInfo::kNameAddress)) + "/PEQ:0/Bank:0/Band:0/Gain:0",
            QString::fromLatin1(path));
        ModelFramework::IModelData* gain = nullptr;
        ASSERT_EQ(m_gui.modelCoreCollection().getModelDataByPath(&gain, path, uint32_t(std::strlen(path))), 0);
        ASSERT_NE(gain, nullptr);
        TestConsoleGUI::spin(40);
        const QImage before = picture();

        int32_t error = 0;
        ASSERT_GE(gain->setValue(gain->getMaximum(&error), 0), 0);
        // The wake-up of the GUI tick: the models pass their changes on.
        ASSERT_EQ(m_gui.onFacadeDataChanged(), 0);
        EXPECT_TRUE(TestConsoleGUI::spinUntil([&] { return picture() != before; }, 2000));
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
        auto* threshold = comp->findChild<UIWidgets::PAWidget*>(QStringLiteral("TextThreshold"));
        ASSERT_NE(threshold, nullptr);
        ASSERT_NE(threshold->modelData(0), nullptr);
        int32_t error = 0;
        EXPECT_STREQ(threshold->modelData(0)->getPath(&error), "/Mixing/InputChannel:0/Comp:0/Bank:0/Compressor:0/Threshold:0");

        comp->takeFocus();
        ASSERT_TRUE(TestConsoleGUI::spinUntil([&] { return comp->hasThumbFocus(); }));
        UIWidgets::HUIEncoderEvent turn(UIWidgets::PanelId(0x80000), 1, 0, 0);
        EXPECT_TRUE(comp->panelEncoderEvent(&turn));
    }

} // namespace
} // namespace ConsoleGUITest
