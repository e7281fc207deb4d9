/*
 * Types "/recplay" commands into the console and checks the answers, first against a recorder host
 * without a link and then with a fake link that keeps the frames it is given. Without a link a
 * request answers with its own failure line and the refusal; with one, a successful request prints
 * nothing and its payload is checked instead. The command manager belongs to the process's host
 * and not to the fixture, so link and busy state are reset after every test.
 */
#include "dbgc/modules/dbgc_ModuleTable.h"

#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "RecPlayTestLink.h"
#include "TmsTestSupport.h"
#include "klib/VersionWord.h"
#include "support/MemoryLowIO.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Holds the module part as well, so whole answers can be compared and not just searched.
const std::string kRefused = "Error: Module=recplay, ResultCode=-2147483648(0x80000000)\n";

class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override { return 0; }
};

// The process's recorder host as the editor has it (no link) on the console's own table; a test
// may give the host a recording link.
class RecPlayModuleTest : public TmsTest::TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        ASSERT_EQ(m_console.initialize(&m_owner, &m_channel, DBGC::consoleModules(), DBGC::kConsoleModuleCount), 0);
    }
    void TearDown() override
    {
        // The manager was given the address of m_link, which dies with the fixture, so the link is
        // taken away first. The busy state would otherwise carry over into the next test.
        manager().setLink(nullptr);
        manager().clearBusy();
        m_console.finalize();
    }

    RecPlay::RecPlayCommandManager& manager()
    {
        // The facade is a temporary that is gone when this returns. The reference stays usable
        // because the host belongs to the process.
        return ZEPHRA::ZephraRecPlayFacade().getHost()->host().commandManager();
    }
    void attachLink()
    {
        manager().setLink(&m_link);
        manager().setGates(2, 0, 1);
    }
    std::string run(const std::string& line) { return m_channel.answer("/recplay " + line); }

    Owner m_owner;
    DbgcTest::MemoryLowIO m_channel;
    DBGC::DebugConsole m_console;
    RecPlayTest::FakeLink m_link;
};

TEST_F(RecPlayModuleTest, WithoutALinkRequestsFailWithTheirLine)
{
    struct Case {
        const char* line;
        std::string answer;
    };
    // The text before the refusal shows how far a command got. A request that was tried names
    // itself and its argument, and 70000, too large for 16 bits, must appear uncut. An unknown
    // mode word such as "fast" ends before any request, so only the refusal is left. Command words
    // depend on case, so "PLAY" is unknown, and so is "dbg_get" with one argument too many.
    const Case cases[] = {
        { "play", "[dbg] requestPlay failed\n" + kRefused },
        { "pause", "[dbg] requestPause failed\n" + kRefused },
        { "pos 5", "[dbg] requestSetPlayPosition 5 failed\n" + kRefused },
        { "pos 70000", "[dbg] requestSetPlayPosition 70000 failed\n" + kRefused },
        { "cd music", "[dbg] requestChangeCurrentDirectory music failed\n" + kRefused },
        { "set_mode diag", "[dbg] requestChangeMode failed\n" + kRefused },
        { "set_mode fast", kRefused },
        { "rename a", kRefused }, // too few arguments: nothing
        { "PLAY", "[dbg] unknown command\n" + kRefused },
        { "dbg_get overrun extra", "[dbg] unknown command\n" + kRefused },
        { "dbg_get sideways", "[dbg] invalid parameter\n" + kRefused },
        { "dbg_get overrun", "[dbg] requestDebugGetOverrunStats failed\n" + kRefused },
        { "dbg_measure start xx", "[dbg] invalid debug command\n" + kRefused },
        { "dbg_measure later", kRefused },
        { "flush", kRefused },
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.line), c.answer) << c.line;
}

TEST_F(RecPlayModuleTest, DataReadsAnswerFromTheRecorderState)
{
    const std::string versions = run("version");
    char boot[16];
    char program[16];
    uint32_t bootWord = 0;
    uint32_t programWord = 0;
    // The expected text is built from the recorder's own version words, so the test does not
    // depend on particular values.
    ASSERT_EQ(
        ZEPHRA::ZephraRecPlayFacade().getHost()->getRecPlayData()->getFirmwareVersion(&bootWord, &programWord), 0);
    formatVersionWord(boot, sizeof boot, bootWord);
    formatVersionWord(program, sizeof program, programWord);
    EXPECT_EQ(versions, "\nBoot : " + std::string(boot) + "\nProg : " + program + "\n");
    // The answer starts with the flag's value and also contains the refusal, so both are looked
    // for.
    EXPECT_EQ(run("get_failure_flag").find("[dbg] getFailureFlag 0x"), 0u);
    EXPECT_NE(run("get_failure_flag").find(kRefused), std::string::npos);
    EXPECT_EQ(run("dbg_measure show").find("[dbg] measure result ["), 0u);
}

TEST_F(RecPlayModuleTest, PlaySendsNameAndFlagOverTheLink)
{
    attachLink();
    EXPECT_EQ(run("play"), "");
    // Without arguments the flag, the last byte, is 1; "play song 0" below turns it into 0 and
    // puts the name into the payload.
    EXPECT_EQ(RecPlayTest::lastPayload(m_link, 0x30), (RecPlayTest::Bytes { 0, 1 }));
    // Cleared by hand between requests, so that the next one does not find the manager still busy
    // with the last.
    manager().clearBusy();
    EXPECT_EQ(run("play song 0"), "");
    const RecPlayTest::Bytes payload = RecPlayTest::lastPayload(m_link, 0x30);
    // Has to stop the test here, because back() on an empty vector is undefined.
    ASSERT_FALSE(payload.empty());
    EXPECT_EQ(payload.back(), 0);
    EXPECT_NE(std::string(payload.begin(), payload.end()).find("song"), std::string::npos);

    manager().clearBusy();
    // The number of frames before the unknown mode word; an unchanged number afterwards proves
    // that nothing was sent for it.
    const size_t frames = m_link.frames.size();
    run("set_mode fast");
    EXPECT_EQ(m_link.frames.size(), frames) << "no call for another mode word";
    EXPECT_EQ(run("set_mode diag"), "");
    EXPECT_EQ(RecPlayTest::lastPayload(m_link, 0x50), (RecPlayTest::Bytes { 0xFF }));
}

TEST_F(RecPlayModuleTest, HelpIsVerbatim)
{
    const std::string help = run("help");
    // Checks the start, a passage from the middle and the end of the text, then that "?" gives
    // exactly the same answer as "help".
    EXPECT_EQ(help.find("format xxx          : \nset_volume_name xxx : \n"), 0u);
    EXPECT_NE(help.find("userflag xxx flag   : xxx = short_name, flag=uint32_t\nget_pcm_info xxx"), std::string::npos);
    EXPECT_NE(help.find("flush|fflush        : fflush() stdout,stderr\nhelp | ?            : This help\n\n"),
        std::string::npos);
    EXPECT_EQ(run("?"), help);
}

} // namespace
