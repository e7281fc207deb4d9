#include "StorageDialogFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Common/view_ConfirmFaderCalibration.h"
#include "ZephraGUI/Common/view_ConfirmResetAllPortTrim.h"
#include "ZephraGUI/Common/view_ConfirmWordClock.h"

#include <string>

namespace {

using WordClockTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmWordClock>;

TEST_F(WordClockTest, OkWritesTheSourceAsText)
{
    ASSERT_EQ(open(parameters({ { "_Message", "Change Word Clock Source?" }, { "_WordClock", "Internal 96kHz" } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Change Word Clock Source?"));
    EXPECT_TRUE(button("OKButton")->isVisible());
    press("OKButton");
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress source(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, "Setup", "WordClock/Source");
    KVariant value;
    ASSERT_GE(source.getValue(value), 0);
    EXPECT_EQ(std::string(value.getString()), "Internal 96kHz");
    EXPECT_EQ(m_guiSystem.count("LayerConfirmation", "View_Test", false), 1u);
}

using FaderCalibrationTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmFaderCalibration>;

TEST_F(FaderCalibrationTest, OnlyAConfirmedStartWritesTheCalibrationStep)
{
    FakeModelData& progress = m_model.addParameter("/Volatile/FaderCalib:0/Progress:0");
    const struct {
        const char* type;
        const char* message;
        bool question;
        const char* button;
        bool writes;
    } cases[] = {
        { "CalibStart", "Are you sure?", true, "OKButton", true },
        { "CalibStart", "Are you sure?", true, "CancelButton", false },
        { "CalibError", "Found faders requiring adjustment.\nPlease calibrate the faders again.", false, "CloseButton",
            false },
        { "Other", "Message.....", false, "CloseButton", false },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.type) + " " + row.button);
        progress.writes.clear();
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(parameters({ { "_ConfirmType", row.type } })), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(button("OKButton")->isVisible(), row.question);
        press(row.button);
        ASSERT_EQ(progress.writes.size(), row.writes ? 1u : 0u);
        if (row.writes) {
            EXPECT_EQ(progress.writes.front().first.getInteger(), 91);
        }
        EXPECT_EQ(m_guiSystem.count("LayerDiagUpper", "View_Test", false), 1u);
    }
}

using PortTrimTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmResetAllPortTrim>;

TEST_F(PortTrimTest, EveryBoundPortGoesBackToItsDefault)
{
    std::vector<FakeModelData*> ports;
    for (const char* path :
        { "/Calibration/PortTrim:0/InputPort:0/Trim:0", "/Calibration/PortTrim:0/InputPort:1/Trim:0",
            "/Calibration/PortTrim:0/OmniOut:0/Trim:0", "/Calibration/PortTrim:0/OmniOut:0/Phase:0",
            "/Calibration/PortTrim:0/OmniOut:1/Trim:0", "/Calibration/PortTrim:0/OmniOut:1/Phase:0" }) {
        FakeModelData& port = m_model.addParameter(path);
        port.defaultValue = KVariant(static_cast<int32_t>(7));
        port.value = KVariant(static_cast<int32_t>(40));
        ports.push_back(&port);
    }
    const struct {
        const char* type;
        uint32_t count;
        const char* message;
        // Ports (in the order above) back at 7.
        std::vector<bool> reset;
    } cases[] = {
        // Port 2 does not exist: the rest of the pattern is left alone.
        { "Input", 5, "Rest All Input Port Trim?", { true, true, false, false, false, false } },
        { "Output", 1, "Rest All Output Port Trim?", { false, false, true, true, false, false } },
        { "Output", 2, "Rest All Output Port Trim?", { false, false, true, true, true, true } },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.type) + " " + std::to_string(row.count));
        for (FakeModelData* port : ports)
            port->value = KVariant(static_cast<int32_t>(40));
        ASSERT_EQ(open(parameters({ { "_PortType", row.type }, { "_PortNum", row.count } })), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        press("OKButton");
        for (size_t i = 0; i < ports.size(); ++i)
            EXPECT_EQ(ports[i]->value.getInteger(), row.reset[i] ? 7 : 40) << "port " << i;
    }
    // Without a count, or of another type, it is only a Close.
    for (const QVariantMap& properties :
        { parameters({ { "_PortType", "Input" } }), parameters({ { "_PortType", "Both" }, { "_PortNum", 2u } }) }) {
        ASSERT_EQ(open(properties), 0);
        EXPECT_EQ(m_view->portType(), 0);
        EXPECT_TRUE(button("CloseButton")->isVisible());
    }
}

} // namespace
