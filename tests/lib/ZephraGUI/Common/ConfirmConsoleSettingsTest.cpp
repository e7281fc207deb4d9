/*
 * Opens confirmation dialogs with a map of parameters, presses a button and checks what was
 * written, which messages were posted and, for some dialogs, that the view was closed. The
 * parameters choose the question and decide whether OK and Cancel or a lone Close is offered; a
 * dialog that lacks a number it needs refuses to open. Results are read from the fake model for
 * calibration and port trims, and through MMS addresses for the word clock and the fader banks.
 * The initialize dialog differs in that OK starts a wait, which ends with a matching reply or a
 * time-out.
 */
#include "StorageDialogFixture.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Common/view_ConfirmCustomFaderBank.h"
#include "ZephraGUI/Common/view_ConfirmFaderCalibration.h"
#include "ZephraGUI/Common/view_ConfirmInitializeMemory.h"
#include "ZephraGUI/Common/view_ConfirmResetAllPortTrim.h"
#include "ZephraGUI/Common/view_ConfirmWordClock.h"

#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"

#include <string>
#include <tuple>

namespace {

using ZEPHRA::ZephraChInfo;

using WordClockTest = DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmWordClock>;

TEST_F(WordClockTest, OkWritesTheSourceAsText)
{
    ASSERT_EQ(open(parameters({ { "_Message", "Change Word Clock Source?" }, { "_WordClock", "Internal 96kHz" } })), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Change Word Clock Source?"));
    EXPECT_TRUE(button("OKButton")->isVisible());
    press("OKButton");
    // The result is read back through an address built here, independently of the dialog, rather
    // than from the fake model.
    const MMSFUNC::FieldCollectionForPZ fields;
    const MMSFUNC::MMSAddress source(&fields, MMSFUNC::FieldCollectionForPZ::kSetupRow, "Setup", "WordClock/Source");
    KVariant value;
    // The calls on an address count any result of zero or more as success, so the check is not for
    // 0 alone.
    ASSERT_GE(source.getValue(value), 0);
    EXPECT_EQ(std::string(value.getString()), "Internal 96kHz");
    // This dialog is closed on LayerConfirmation, while the calibration and initialize dialogs
    // below are closed on LayerDiagUpper.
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
        // One model and one recorder serve the whole table, so both are emptied to count this
        // row's writes and closings alone.
        progress.writes.clear();
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(parameters({ { "_ConfirmType", row.type } })), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_EQ(button("OKButton")->isVisible(), row.question);
        press(row.button);
        // Cancel and Close end in one closing just as OK does, so the list of writes is what tells
        // a confirmed start from the rest.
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
    // Pointers to the parameters are kept while more are added, so addParameter must leave the
    // earlier ones where they are.
    std::vector<FakeModelData*> ports;
    for (const char* path :
        { "/Calibration/PortTrim:0/InputPort:0/Trim:0", "/Calibration/PortTrim:0/InputPort:1/Trim:0",
            "/Calibration/PortTrim:0/OmniOut:0/Trim:0", "/Calibration/PortTrim:0/OmniOut:0/Phase:0",
            "/Calibration/PortTrim:0/OmniOut:1/Trim:0", "/Calibration/PortTrim:0/OmniOut:1/Phase:0" }) {
        FakeModelData& port = m_model.addParameter(path);
        // Default and value differ, so a port that was reset can be told from one left alone.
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
        // For outputs, trim and phase of a port go together: a count of 1 resets entries 2 and 3
        // and leaves port 1 at 40, a count of 2 resets entries 2 to 5. Input with a count of 5
        // finds two ports and must not spill over into the outputs.
        for (size_t i = 0; i < ports.size(); ++i)
            EXPECT_EQ(ports[i]->value.getInteger(), row.reset[i] ? 7 : 40) << "port " << i;
    }
    // Without a count, or of another type, it is only a Close.
    for (const QVariantMap& properties :
        { parameters({ { "_PortType", "Input" } }), parameters({ { "_PortType", "Both" }, { "_PortNum", 2u } }) }) {
        ASSERT_EQ(open(properties), 0);
        // Both maps open without an error, but with port type 0 there is nothing to reset.
        EXPECT_EQ(m_view->portType(), 0);
        EXPECT_TRUE(button("CloseButton")->isVisible());
    }
}

class InitializeMemoryTest : public DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmInitializeMemory> {
protected:
    // Hands the dialog an event by name. The result is 0 when it is the reply the dialog waits for
    // and 8 when it is not its own.
    int32_t reply(const char* event) { return m_view->eventNotify(parameters({ { "_View_Event", event } })); }
    // The title label's text holds the path of the icon, so the icon can be checked as a string.
    QString iconName() const { return m_view->findChild<UIWidgets::PALabel*>(QStringLiteral("TitleLabel"))->text(); }
    void startWaiting(const char* type)
    {
        // A failed assertion returns from this helper alone; the calling test goes on.
        ASSERT_EQ(open(parameters({ { "_InitMemoryType", type } })), 0);
        press("OKButton");
        ASSERT_TRUE(m_view->waitTimer().isActive());
        ASSERT_EQ(m_view->waitTimer().interval(), 500);
    }
};

TEST_F(InitializeMemoryTest, AsksForItsTargetAndWaitsForItsOwnReply)
{
    const struct {
        const char* type;
        const char* message;
        const char* reply;
        const char* otherReply;
    } cases[] = {
        { "AllMemory", "Initialize All Memories?", "InitializeAllMemories", "InitializeCurrentMemories" },
        { "CurrentMemory", "Initialize Current Memories?", "InitializeCurrentMemories", "InitializeDante" },
        // No "Dante" thread here: the request counts as sent.
        { "Dante", "Initialize Dante Module?\nIt may take up to 1 minute.", "InitializeDante",
            "InitializeAllMemories" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.type);
        m_guiSystem.closings.clear();
        ASSERT_EQ(open(parameters({ { "_InitMemoryType", row.type } })), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_TRUE(button("OKButton")->isVisible());
        press("OKButton");
        EXPECT_EQ(m_view->message(), QStringLiteral("Initializing."));
        EXPECT_FALSE(button("CancelButton")->isEnabled());
        // OK does not close this dialog: it stays up, with Cancel disabled, until the wait is
        // over.
        EXPECT_EQ(m_guiSystem.count("LayerDiagUpper", "View_Test", false), 0u);
        // A reply meant for another target must leave the timer running, or the dialog would
        // report as done what it had not asked for.
        EXPECT_EQ(reply(row.otherReply), 8);
        EXPECT_TRUE(m_view->waitTimer().isActive());
        EXPECT_EQ(reply(row.reply), 0);
        EXPECT_EQ(m_view->message(), QStringLiteral("Initializing Done."));
        EXPECT_FALSE(m_view->waitTimer().isActive());
        ASSERT_TRUE(button("CloseButton")->isVisible());
        EXPECT_TRUE(button("CloseButton")->isEnabled());
        press("CloseButton");
        EXPECT_EQ(m_guiSystem.count("LayerDiagUpper", "View_Test", false), 1u);
    }
    // Another type: Close only, no reply is its own.
    ASSERT_EQ(open(parameters({ { "_InitMemoryType", "allmemory" }, { "_Message", "Nothing to do." } })), 0);
    // The type is compared with its case, so allmemory is unknown, and the given _Message is shown
    // instead of a question.
    EXPECT_EQ(m_view->message(), QStringLiteral("Nothing to do."));
    EXPECT_TRUE(button("CloseButton")->isVisible());
    EXPECT_EQ(reply("InitializeAllMemories"), 8);
}

TEST_F(InitializeMemoryTest, TheDotsCountUntilTheTimeOutAndALateReplyStillEndsDone)
{
    // The ticks are made by calling waitingInitialize directly, so the test need not wait for the
    // timer. After n ticks the text has n mod 3 + 1 dots: two after tick 1, one after tick 3,
    // three after tick 239 and one after tick 240.
    startWaiting("AllMemory");
    const struct {
        int ticks;
        const char* message;
    } dots[] = { { 1, "Initializing.." }, { 1, "Initializing..." }, { 1, "Initializing." }, { 236, "Initializing..." },
        { 1, "Initializing." } };
    for (const auto& row : dots) {
        for (int i = 0; i < row.ticks; ++i)
            m_view->waitingInitialize();
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
    }
    // 240 ticks are still within the limit and the next one ends the wait. At 500 ms a tick that
    // is about two minutes.
    EXPECT_FALSE(m_view->isDone());
    m_view->waitingInitialize();
    EXPECT_TRUE(m_view->isDone());
    EXPECT_FALSE(m_view->waitTimer().isActive());
    EXPECT_EQ(
        m_view->message(), QStringLiteral("Failed to finish the process!\nPlease restart the Console and try again."));
    EXPECT_EQ(iconName(), QStringLiteral(":/Common/Confirmation/cfm_icon_error"));
    EXPECT_TRUE(button("CloseButton")->isVisible());
    // After the time-out Close is shown but can't be pressed; the late reply below still counts as
    // the dialog's own and enables it.
    EXPECT_FALSE(button("CloseButton")->isEnabled());

    EXPECT_EQ(reply("InitializeAllMemories"), 0);
    EXPECT_EQ(m_view->message(), QStringLiteral("Initializing Done."));
    EXPECT_TRUE(button("CloseButton")->isEnabled());
}

class CustomFaderBankTest : public DialogsTest::StorageDialogTest<ZEPHRA::View_ConfirmCustomFaderBank> {
protected:
    // The strips of a custom bank in the shipped model.
    static constexpr int32_t kStrips = 8;
    // Index 1 of the address is the bank and index 2 the strip. The checks are EXPECT because
    // ASSERT works only in functions that return void.
    static MMSFUNC::MMSAddress strip(int32_t bank, int32_t index)
    {
        // The address is given a pointer to the collection. A local collection would be gone once
        // the address is returned, so this one is static.
        static const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress address(
            &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, nullptr, "FaderBank/CustomBank/ChStrip/Source");
        EXPECT_GE(address.setIndex(1, bank), 0);
        EXPECT_GE(address.setIndex(2, index), 0);
        return address;
    }
    static MMSFUNC::MMSAddress master(int32_t bank)
    {
        static const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress address(
            &fields, MMSFUNC::FieldCollectionForPZ::kConsoleSetupRow, "ConsoleSetup", "FaderBank/MasterStrip/Source");
        EXPECT_GE(address.setIndex(1, bank), 0);
        return address;
    }
    // The id comes back as a signed integer and is cast to match the ids the tests hold as
    // uint32_t.
    static uint32_t read(const MMSFUNC::MMSAddress& address)
    {
        KVariant value;
        EXPECT_GE(address.getValue(value), 0);
        return static_cast<uint32_t>(value.getInteger());
    }
    // Both custom banks and the four master strips hold channel 1.
    void fill()
    {
        // 2 x 8 strips and 4 masters get the same id, so a change to any one of them shows.
        for (int32_t bank = 0; bank < 2; ++bank) {
            for (int32_t index = 0; index < kStrips; ++index)
                ASSERT_GE(strip(bank, index).setValue(KVariant(m_channel), 0), 0);
        }
        for (int32_t bank = 0; bank < 4; ++bank)
            ASSERT_GE(master(bank).setValue(KVariant(m_channel), 0), 0);
    }
    const uint32_t m_channel = ZephraChInfo(ZephraChInfo::kInput, 0).toId();
};

TEST_F(CustomFaderBankTest, OpensOnlyWithItsNumbersAndNamesTheBank)
{
    const struct {
        QVariantMap properties;
        // Null: refused.
        const char* message;
    } cases[] = {
        { parameters({ { "_ConfirmMode", 1u }, { "_FaderTop", 3u }, { "_FaderEnd", 3u }, { "_BankNo", 1u } }),
            "Change Assignment to Rollout?\nFader 4" },
        { parameters({ { "_ConfirmMode", 1u }, { "_FaderTop", 3u }, { "_FaderEnd", 7u }, { "_BankNo", 1u } }),
            "Change Assignment to Rollout?\nFader 4 ~ Fader 8" },
        { parameters({ { "_ConfirmMode", 1u }, { "_FaderTop", 7u }, { "_FaderEnd", 3u }, { "_BankNo", 1u } }),
            nullptr },
        { parameters({ { "_ConfirmMode", 1u }, { "_FaderTop", 3u }, { "_BankNo", 1u } }), nullptr },
        { parameters({ { "_ConfirmMode", 2u }, { "_BankNo", 0u } }), "Clear Mixer Main?" },
        { parameters({ { "_ConfirmMode", 2u }, { "_BankNo", 3u } }), "Clear Remote Main?" },
        { parameters({ { "_ConfirmMode", 2u }, { "_BankNo", 2u } }), "Clear Custom Fader Bank?" },
        { parameters({ { "_ConfirmMode", 2u } }), nullptr },
        { parameters({ { "_ConfirmMode", 3u }, { "_BankNo", 0u } }), "Reset Mixer Main to Default?" },
        { parameters({ { "_ConfirmMode", 3u }, { "_BankNo", 3u } }), "Reset Remote Main to Default?" },
        { parameters({ { "_ConfirmMode", 3u }, { "_BankNo", "one" } }), nullptr },
        { parameters({ { "_ConfirmMode", 3u }, { "_BankNo", 1u } }), "Reset Custom Fader to Default?" },
        { parameters({ { "_ConfirmMode", 9u } }), "" },
        { parameters({ { "_BankNo", 1u } }), nullptr },
    };
    // Faders count from 0 but are named from 1: top 3 and end 7 give Fader 4 ~ Fader 8, equal ends
    // give a single name, and a top above the end is refused. A bank number given as text is
    // refused too, while the unknown mode 9 opens with an empty message.
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message != nullptr ? row.message : "refused");
        if (row.message == nullptr) {
            EXPECT_EQ(open(row.properties), DialogsTest::kRefused);
            // A refused view has no message to compare.
            continue;
        }
        ASSERT_EQ(open(row.properties), 0);
        EXPECT_EQ(m_view->message(), QString::fromLatin1(row.message));
        EXPECT_TRUE(button("OKButton")->isVisible());
    }
}

TEST_F(CustomFaderBankTest, RolloutClearAndDefaultTouchOnlyTheirBank)
{
    const uint32_t rollout = ZephraChInfo(ZephraChInfo::kRollOut, -1).toId();
    const uint32_t none = ZephraChInfo(ZephraChInfo::kNone, -1).toId();
    fill();
    // The first tab is custom bank 0.
    ASSERT_EQ(
        open(parameters({ { "_ConfirmMode", 1u }, { "_FaderTop", 3u }, { "_FaderEnd", 7u }, { "_BankNo", 1u } })), 0);
    press("OKButton");
    // _BankNo 1 means custom bank 0, and the range includes both ends, so strips 3 to 7 change,
    // five of the eight. Custom bank 1 must keep channel 1.
    for (int32_t index = 0; index < kStrips; ++index) {
        EXPECT_EQ(read(strip(0, index)), index >= 3 && index <= 7 ? rollout : m_channel) << index;
        EXPECT_EQ(read(strip(1, index)), m_channel) << index;
    }
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 1);

    const struct {
        uint32_t bank;
        bool strips;
    } clears[] = { { 0, false }, { 3, false }, { 2, true } };
    // Bank 2 clears its master strip and the strips of custom bank 2 - 1 = 1; for banks 0 and 3
    // the master strip alone is cleared. fill puts channel 1 back first, so a row can't pass on
    // what an earlier one cleared.
    for (const auto& row : clears) {
        SCOPED_TRACE(row.bank);
        fill();
        ASSERT_EQ(open(parameters({ { "_ConfirmMode", 2u }, { "_BankNo", row.bank } })), 0);
        press("OKButton");
        for (int32_t bank = 0; bank < 4; ++bank)
            EXPECT_EQ(read(master(bank)), bank == static_cast<int32_t>(row.bank) ? none : m_channel) << bank;
        for (int32_t index = 0; index < kStrips; ++index) {
            EXPECT_EQ(read(strip(0, index)), m_channel);
            EXPECT_EQ(read(strip(1, index)), row.strips ? none : m_channel);
        }
    }
    // The counts run on through the whole test: three clears by now, and the one done message of
    // the rollout becomes two after the reset below.
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_CLEAR"), 3);

    fill();
    ASSERT_EQ(open(parameters({ { "_ConfirmMode", 3u }, { "_BankNo", 1u } })), 0);
    press("OKButton");
    // The default is asked of the address itself, so the test does not depend on a fixed channel
    // number.
    EXPECT_EQ(read(strip(0, 0)), static_cast<uint32_t>(strip(0, 0).defaultValue().getInteger()));
    // If the default were channel 1, fill alone would satisfy the line above and the reset would
    // be unproven.
    EXPECT_NE(read(strip(0, 0)), m_channel);
    EXPECT_EQ(read(master(1)), static_cast<uint32_t>(master(1).defaultValue().getInteger()));
    EXPECT_EQ(read(strip(1, 0)), m_channel);
    EXPECT_EQ(m_warnings.count("WMID_MENU_GENERIC_DONE"), 2);
}

TEST_F(CustomFaderBankTest, ABankNumberOutsideItsRangeWritesNothingAndSaysSo)
{
    const uint32_t rollout = ZephraChInfo(ZephraChInfo::kRollOut, -1).toId();
    const struct {
        uint32_t mode;
        uint32_t bank;
        // -1: nothing may change.
        int32_t customBank;
        bool done;
    } cases[] = {
        { 1, 2, 1, true },
        { 1, 0, -1, false }, // would have been the wildcard of every bank
        { 1, 3, -1, false },
        { 1, 0xFFFFFFFFu, -1, false },
        { 2, 4, -1, false },
        { 2, 0xFFFFFFFFu, -1, false }, // every master strip
        { 3, 0x80000000u, -1, false },
    };
    // Counts of the done, clear and failed messages, in the order the positions below rely on.
    const auto posted = [&] {
        return std::make_tuple(m_warnings.count("WMID_MENU_GENERIC_DONE"), m_warnings.count("WMID_MENU_GENERIC_CLEAR"),
            m_warnings.count("WMID_OPERATION_FAILED"));
    };
    // In mode 1, bank 2 is custom bank 1, the last one, and bank 3 would be custom bank 2, which
    // is out of range. Read as a signed index, 0xFFFFFFFF is -1 and 0x80000000 is the lowest
    // int32_t.
    for (const auto& row : cases) {
        SCOPED_TRACE(std::to_string(row.mode) + " bank " + std::to_string(row.bank));
        fill();
        const auto before = posted();
        // The dialog opens even with a bank number out of range; the number is turned down when OK
        // is pressed.
        ASSERT_EQ(open(parameters({ { "_ConfirmMode", row.mode }, { "_FaderTop", 2u }, { "_FaderEnd", 4u },
                      { "_BankNo", row.bank } })),
            0);
        press("OKButton");
        for (int32_t bank = 0; bank < 2; ++bank) {
            for (int32_t index = 0; index < kStrips; ++index) {
                // customBank is -1 where nothing may change. No bank in the loop equals that, so
                // channel 1 is then expected in all strips.
                const bool rolled = bank == row.customBank && index >= 2 && index <= 4;
                EXPECT_EQ(read(strip(bank, index)), rolled ? rollout : m_channel) << bank << " " << index;
            }
        }
        // The masters keep channel 1 in every row, the accepted rollout included, since that one
        // writes to strips alone.
        for (int32_t bank = 0; bank < 4; ++bank)
            EXPECT_EQ(read(master(bank)), m_channel) << bank;
        const auto after = posted();
        // The recorder keeps counting from row to row, so differences are compared. A press posts
        // one message, done or failed, and no clear message even in mode 2, where the clearing was
        // turned down.
        EXPECT_EQ(std::get<0>(after) - std::get<0>(before), row.done ? 1 : 0);
        EXPECT_EQ(std::get<1>(after), std::get<1>(before));
        EXPECT_EQ(std::get<2>(after) - std::get<2>(before), row.done ? 0 : 1);
    }
}

} // namespace
