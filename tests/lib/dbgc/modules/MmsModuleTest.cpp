/*
 * Checks the mms command, which selects a field's facade and reads, writes, lists, exports and
 * imports its parameters by path. A helper splits a line into words, runs the module and returns
 * the result code with the printed text. The module remembers the selected facade between calls,
 * so the order of lines within a test matters, and TearDown releases it. Written values are mostly
 * read back straight from the model, which keeps the check of "set" independent of "get".
 */
#include "dbgc/modules/dbgc_ModuleMMS.h"
#include "dbgc/modules/dbgc_ModuleTable.h"

#include "ShippedModel.h"
#include "TmsTestSupport.h"
#include "devctrl/IFacade.h"
#include "klib/KVariant.h"
#include "support/MemoryLowIO.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int32_t kFailure = static_cast<int32_t>(0x80000000);
// Field numbers used to register the model and to fetch its facades. They agree with the order
// printed by "facade -a", where Mixing comes first and Setup fourth.
constexpr int32_t kMixing = 0;
constexpr int32_t kSetup = 3;
constexpr int32_t kSecurity = 5;

class Owner : public DBGC::IDebugConsoleCallback {
public:
    int32_t requestService(DBGC::DebugConsole*) override { return 0; }
};

// The shipped Mixing, Setup and Security fields registered with the broker; the module is called
// directly (no 80-character line) and its dbgc_printf output captured.
class MmsModuleTest : public TmsTest::TmsFixture {
protected:
    void SetUp() override
    {
        TmsFixture::SetUp();
        ASSERT_TRUE(m_model.ready());
    }
    // The module holds its facade outside the fixture. It is released here, while m_model still
    // exists, since members are destroyed after TearDown.
    void TearDown() override { DBGC::mmsReleaseFacade(); }

    struct Case {
        const char* line;
        int32_t result;
        const char* text;
    };
    struct Answer {
        int32_t result;
        std::string text;
    };

    // Runs one command line without the leading "/mms". Words are split at white space, so an
    // argument cannot contain a space. The console text is cleared just before the call, so the
    // answer holds the output of this line alone.
    Answer mms(const std::string& line)
    {
        std::istringstream words(line);
        std::vector<std::string> texts;
        for (std::string word; words >> word;)
            texts.push_back(word);
        // The spare element keeps the array from being empty when the line has no words; it is not
        // counted in the call.
        std::vector<DBGC::StringElement> argv(texts.size() + 1);
        for (size_t i = 0; i < texts.size(); ++i)
            argv[i].set(texts[i].c_str());
        m_Console.clear();
        const int32_t result = DBGC::mmsModule(m_console, static_cast<int32_t>(texts.size()), argv.data());
        return { result, m_Console.text() };
    }

    // Runs the rows in order against the same model and module, so what one row sets or selects is
    // still there for the next. The array length N is deduced from the argument.
    template <size_t N> void expectAnswers(const Case (&cases)[N])
    {
        for (const Case& c : cases) {
            const Answer answer = mms(c.line);
            EXPECT_EQ(answer.result, c.result) << c.line;
            EXPECT_EQ(answer.text, c.text) << c.line;
        }
    }

    // Reads a fader level through the model's own facade, bypassing the command. The indexes match
    // the typed form, so readLevel(3) reads what the command line calls ":3,0,0".
    int32_t readLevel(uint32_t channel)
    {
        KVariant value;
        uint8_t status = 0;
        const uint32_t indexes[] = { channel, 0, 0 };
        const char path[] = "InputChannel/Fader/Level";
        // sizeof path includes the terminating zero of the string.
        EXPECT_GE(
            m_model.facade(kMixing)->getValueByPath(&value, &status, nullptr, path, sizeof path, indexes, 3, 0), 0);
        return value.toInt();
    }

    ComctrlTest::ShippedModel m_model { "", 0x7100, { kMixing, kSetup, kSecurity } };
    // Not initialized in this fixture, as the module just needs a console to be passed. The last
    // test sets up its own to go through the command table.
    DBGC::DebugConsole m_console;
};

TEST_F(MmsModuleTest, FacadeSelectionFollowsTheFieldTable)
{
    EXPECT_EQ(mms("facade").text, "current facade is not selected.\n");
    EXPECT_EQ(mms("facade -s Mixing").text, "Facade: Mixing\n");
    EXPECT_EQ(mms("facade").text, "Mixing\n");
    // Unknown name while one is held: nothing changes, nothing printed.
    const Answer nope = mms("facade -s Nope");
    EXPECT_EQ(nope.result, 0);
    EXPECT_EQ(nope.text, "");
    EXPECT_EQ(mms("facade").text, "Mixing\n");
    EXPECT_EQ(mms("facade -s Setup").text, "Facade: Setup\n");

    const Answer list = mms("facade -a");
    EXPECT_EQ(list.text.find("Mixing\nProcessing\nFX\nSetup\n"), 0u);
    EXPECT_NE(list.text.find("ConsoleStatus\nFading\n"), std::string::npos);
}

TEST_F(MmsModuleTest, ANameOutsideTheTableOpensAsTheBrokerKnowsItButIsHeldWithoutName)
{
    // Makes sure that no facade is held, unlike the test above, where an unknown name met a
    // selected one.
    DBGC::mmsReleaseFacade();
    EXPECT_EQ(mms("facade -s Nope").text, "");
    EXPECT_EQ(mms("facade -s Engine00/Mixing").text, ""); // not registered here
    EXPECT_EQ(mms("facade -s Security").text, "Facade: Security\n");
}

TEST_F(MmsModuleTest, GetWithoutSelectionUsesATemporaryMixingFacade)
{
    // Nothing is selected here, so both set and get work on Mixing. That facade is not kept, which
    // is why the bare "facade" at the end still reports none.
    ASSERT_EQ(mms("set -ad InputChannel/Fader/Level:3,0,0 1000").result, 0);
    EXPECT_EQ(readLevel(3), 1000);
    const Answer got = mms("get InputChannel/Fader/Level:3,0,0");
    EXPECT_EQ(got.result, 0);
    EXPECT_EQ(got.text, "1000\n");
    EXPECT_EQ(mms("facade").text, "current facade is not selected.\n");
}

TEST_F(MmsModuleTest, SetTakesTheLastValueAndReportsFailures)
{
    // Letters given together take their arguments in turn, so "-ad path 5" means "-a path -d 5".
    // In the first row the later 700 replaces 5, and in the second -u 2 replaces -d 1. The failing
    // rows change nothing, so the level read at the end is 2.
    const Case cases[] = {
        { "set -ad InputChannel/Fader/Level:2,0,0 5 -d 700", 0, "" },
        { "set -a InputChannel/Fader/Level:2,0,0 -d 1 -u 2", 0, "" },
        { "set -ad Nothing/There:0 1", kFailure, "failed to set parameter.\n" },
        { "set -a InputChannel/Fader/Level:2,0,0", kFailure, "failed to set parameter.\n" },
        // Six indexes pass a count of 0: too few for the path.
        { "set -ad InputChannel/Fader/Level:2,0,0,0,0,0 9", kFailure, "failed to set parameter.\n" },
    };
    expectAnswers(cases);
    EXPECT_EQ(readLevel(2), 2);
}

TEST_F(MmsModuleTest, GetPrintsByTypeAndRefusesBadAddressesAndPasswords)
{
    // The level of an untouched channel is -32768, the same value that setDefault restores.
    const Case cases[] = {
        { "get InputChannel/Fader/Level:1,0,0", 0, "-32768\n" },
        { "get InputChannel/Fader/Level:1,0,0,0,0,0", kFailure, "failed to get parameter.\n" },
        { "get Nothing:0", kFailure, "failed to get parameter.\n" },
        { "get", kFailure, "failed to get parameter.\n" },
    };
    expectAnswers(cases);

    ASSERT_EQ(mms("facade -s Security").text, "Facade: Security\n");
    // -p writes a text, where -d and -u above write numbers.
    ASSERT_EQ(mms("set -ap UserAccount/TZ8/Account/UserName:0,0,0,0 admin").result, 0);
    EXPECT_EQ(mms("get UserAccount/TZ8/Account/UserName:0,0,0,0").text, "admin\n");
    ASSERT_EQ(mms("set -ap UserAccount/TZ8/Account/Password:0,0,0,0 secret").result, 0);
    // Both spellings get the same answer as an unknown path, although the user name of the same
    // account could be read just before.
    for (const char* line :
        { "get UserAccount/TZ8/Account/Password:0,0,0,0", "get UserAccount/TZ8/Account/password:0,0,0,0" }) {
        const Answer answer = mms(line);
        EXPECT_EQ(answer.result, kFailure) << line;
        EXPECT_EQ(answer.text, "failed to get parameter.\n") << line;
    }
}

TEST_F(MmsModuleTest, PrmListsNamesOrLeavesBelowTheStart)
{
    // Unlike get and set, prm does not fall back to Mixing when nothing is selected; it prints
    // nothing.
    EXPECT_EQ(mms("prm").text, ""); // no facade selected
    mms("facade -s Mixing");
    const std::string top = mms("prm").text;
    EXPECT_EQ(top.find("InputChannel\n"), 0u) << top;

    // With -r and a start path, leaves are printed relative to the start and keep their leading
    // slash: "InputChannel/Fader/Level" becomes "/Fader/Level". Without a start, the full path is
    // printed with no slash in front, and without -r just the names one level down appear.
    const std::string below = mms("prm -ar InputChannel").text;
    EXPECT_NE(below.find("/Fader/Level\n"), std::string::npos) << below;
    std::istringstream lines(below);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(line.substr(0, 1), "/") << line;

    const std::string all = mms("prm -r").text;
    EXPECT_NE(all.find("InputChannel/Fader/Level\n"), std::string::npos);
    EXPECT_EQ(mms("prm -a InputChannel/Fader").text, "Level\nOn\n");
    const Answer missing = mms("prm -a Nothing");
    EXPECT_LT(missing.result, 0);
    EXPECT_EQ(missing.text, "");
    // A start path beyond 120 characters lists nothing.
    EXPECT_EQ(mms("prm -a " + std::string(121, 'x')).text, "");
}

TEST_F(MmsModuleTest, ExportThenImportPutsANodeBack)
{
    // Exports the value 250, overwrites it with -100 and expects the import to bring 250 back. The
    // Fader node takes two indexes, "4,0", whereas its Level leaf takes three.
    mms("set -ad InputChannel/Fader/Level:4,0,0 250");
    EXPECT_EQ(mms("export -a InputChannel/Fader:4,0").text, "InputChannel/Fader export success.\n");
    mms("set -ad InputChannel/Fader/Level:4,0,0 -100");
    ASSERT_EQ(readLevel(4), -100);
    EXPECT_EQ(mms("import -a InputChannel/Fader:4,0").text, "InputChannel/Fader import success.\n");
    EXPECT_EQ(readLevel(4), 250);

    // The path is repeated in the message without its indexes, so "Nothing:1" is reported as
    // "Nothing".
    const Answer bad = mms("export -a Nothing:1");
    EXPECT_EQ(bad.result, kFailure);
    EXPECT_EQ(bad.text, "Nothing export failure.\n");
}

TEST_F(MmsModuleTest, SetDefaultResetsTheField)
{
    mms("set -ad InputChannel/Fader/Level:5,0,0 300");
    ASSERT_EQ(readLevel(5), 300);
    // No facade is selected, yet the Mixing level goes back to its default.
    EXPECT_EQ(mms("setDefault").result, 0);
    EXPECT_EQ(readLevel(5), -32768);
}

TEST_F(MmsModuleTest, CommandWordsHelpAndArgumentLimits)
{
    // An unknown word gives 0 and no text, so the result alone does not prove that a command ran.
    const Answer unknown = mms("xyz");
    EXPECT_EQ(unknown.result, 0);
    EXPECT_EQ(unknown.text, "");
    EXPECT_EQ(mms("Get InputChannel/Fader/Level:0,0,0").text, ""); // exact case
    EXPECT_EQ(mms("init").result, 0);

    const std::string help = mms("set ?").text;
    EXPECT_EQ(help.find("<set help>---------\n\n"), 0u);
    EXPECT_NE(help.find("set -FRad pck_cards slot2 PlugIn/LR/Parameter/Value:0,0,0,0 1\n\n"), std::string::npos);
    // The closing line is 19 characters long: 17 dashes between two line breaks.
    EXPECT_EQ(help.substr(help.size() - 19), "\n-----------------\n");
    EXPECT_EQ(mms("export ?").text, "<export help>---------\n\n\n-----------------\n");

    const std::string list = mms("?").text;
    EXPECT_EQ(list.find("\n<mms help>------\n\n"), 0u);
    EXPECT_NE(list.find("init\t"), std::string::npos);
    EXPECT_NE(list.find("\n\t\n"), std::string::npos); // the empty row
    EXPECT_NE(
        mms("t").text.find("set -Fad mixing InputChannel/PEQ/Bank/Band/Gain:18,0,1,0,0 256\n\n"), std::string::npos);

    // A seventeenth argument is reported and dropped with the rest: the value never arrives.
    std::string line = "set -a InputChannel/Fader/Level:6,0,0";
    // The line starts with 3 words, the six "-R x" pairs add 12 and "-d" makes 16, so "77" is the
    // seventeenth.
    for (int i = 0; i < 6; ++i)
        line += " -R x";
    line += " -d";
    line += " 77";
    // With its value dropped, the set has nothing to write and fails, just like the row without a
    // value in the test of set above.
    const Answer seventeen = mms(line);
    EXPECT_NE(seventeen.text.find("K_DBGBRK"), std::string::npos);
    EXPECT_EQ(seventeen.result, kFailure);
}

// Goes the whole way from typed keys through the console and its module table to the mms module.
// The carriage return submits the line. The answer is looked for in m_Console and not in the
// channel, because the module prints with dbgc_printf.
TEST_F(MmsModuleTest, TheConsoleTableRunsMms)
{
    Owner owner;
    DbgcTest::MemoryLowIO channel;
    DBGC::DebugConsole console;
    ASSERT_EQ(console.initialize(&owner, &channel, DBGC::consoleModules(), DBGC::kConsoleModuleCount), 0);
    // Cleared once for both commands, so the text piles up and is searched instead of compared
    // whole.
    m_Console.clear();
    channel.type("/mms facade -s Mixing\r");
    EXPECT_NE(m_Console.text().find("Facade: Mixing\n"), std::string::npos);
    channel.type("/mms get InputChannel/Fader/Level:0,0,0\r");
    EXPECT_NE(m_Console.text().find("-32768\n"), std::string::npos);
    console.finalize();
}

} // namespace
