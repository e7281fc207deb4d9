/*
 * Pins down the INI text format and the file object built on it. The parser tests feed text into
 * an IniEntries container keyed by section and key, the writer test turns such a container back
 * into text, and the file tests run the whole path of setup, setValue, save and load on disk. An
 * IniFile needs setup before it can load or save, and its entries live in memory until save writes
 * them out.
 */
#include "FileCacheFixture.h"

#include "FileCache/fcache_IniFile.h"
#include "FileCache/fcache_IniParser.h"
#include "FileCache/fcache_IniWriter.h"

namespace {

using FILECACHE::IniEntries;
using FILECACHE::IniFile;
using FILECACHE::IniParser;

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);

struct ParseRow {
    const char* name;
    std::string text;
    int32_t result;
    IniEntries entries;
};

class IniParseTest : public testing::TestWithParam<ParseRow> { };

// The last argument of feed marks the final piece, so a closing pair without a newline, such as
// k=v in SectionNameIsTrimmed, is still stored. The entries are compared after a failure too,
// because pairs read before the error must stay.
TEST_P(IniParseTest, ReadsPairsUntilTheFirstError)
{
    const ParseRow& row = GetParam();
    IniEntries entries;
    IniParser parser(entries);
    EXPECT_EQ(parser.feed(row.text.data(), row.text.size(), true), row.result);
    EXPECT_EQ(entries, row.entries);
}

// The first = or : on a line splits key from value, and later ones belong to the value. A ; or #
// starts a comment, which also closes an unfinished section name: "[ c ;x" opens section c. Text
// after a closing bracket, a pair before any section and a bracket inside a key stop the parse
// with kFailed.
INSTANTIATE_TEST_SUITE_P(Texts, IniParseTest,
    testing::Values(ParseRow { "SectionsAndPairs", "[Path]\nSystem = /data\n[Model]\nName=TZ8\n", 0,
                        { { { "Path", "System" }, "/data" }, { { "Model", "Name" }, "TZ8" } } },
        ParseRow { "ColonAndFurtherSeparatorsBelongToTheValue", "[s]\nurl: http://host:80=x\n", 0,
            { { { "s", "url" }, "http://host:80=x" } } },
        ParseRow { "CommentsEndValues", "[s] ; section comment\na = 1 ; note\nb = 2 # note\n# c = 3\n", 0,
            { { { "s", "a" }, "1" }, { { "s", "b" }, "2" } } },
        ParseRow { "EmptyValueStoresNothing", "[s]\na =\nb = \t \n", 0, {} },
        ParseRow { "SectionNameIsTrimmed", "[  spaced name \t]\nk=v", 0, { { { "spaced name", "k" }, "v" } } },
        ParseRow { "SectionLineCutShortIsTrimmedToo", "[ open \nk=v\n[ c ;x\nj=w\n", 0,
            { { { "open", "k" }, "v" }, { { "c", "j" }, "w" } } },
        ParseRow { "TextAfterTheBracketFails", "[s]\na=1\n[t] x\nb=2\n", kFailed, { { { "s", "a" }, "1" } } },
        ParseRow { "KeyBeforeAnySectionFails", "a=1\n[s]\nb=2\n", kFailed, {} },
        ParseRow { "KeyLineWithoutSeparatorStoresNothing", "[s]\njust a key\nk=v\n", 0, { { { "s", "k" }, "v" } } },
        ParseRow { "BracketInsideAKeyFails", "[s]\nk=v\nke]y=v\n", kFailed, { { { "s", "k" }, "v" } } },
        ParseRow {
            "CarriageReturnsEndLines", "[s]\r\na=1\r\nb=2", 0, { { { "s", "a" }, "1" }, { { "s", "b" }, "2" } } },
        ParseRow { "ByteOrderMarkIsSkipped", "\xEF\xBB\xBF[s]\na=1\n", 0, { { { "s", "a" }, "1" } } },
        ParseRow { "BlankLinesBeforeTheFirstSection", "  \n\t\n[s]\n  a=1\n", 0, { { { "s", "a" }, "1" } } },
        ParseRow { "LaterPairReplacesEarlier", "[s]\na=1\na=2\n", 0, { { { "s", "a" }, "2" } } },
        ParseRow { "CaseMatters", "[S]\nA=1\n[s]\na=2\n", 0, { { { "S", "A" }, "1" }, { { "s", "a" }, "2" } } }),
    [](const testing::TestParamInfo<ParseRow>& info) { return std::string(info.param.name); });

// Cuts the text at each position after the mark, down to a last piece that is just the newline, so
// a cut inside the section name, key, separator or value must not change the result.
TEST(IniParserTest, StateIsKeptAcrossPieces)
{
    const std::string text = "\xEF\xBB\xBF[section]\nkey = a longer value\n";
    // The byte order mark comes whole in the first piece (the file reader's pieces are 256 bytes).
    for (size_t split = 3; split < text.size(); ++split) {
        IniEntries entries;
        IniParser parser(entries);
        ASSERT_EQ(parser.feed(text.data(), split, false), 0) << split;
        ASSERT_EQ(parser.feed(text.data() + split, text.size() - split, true), 0) << split;
        EXPECT_EQ(entries, (IniEntries { { { "section", "key" }, "a longer value" } })) << split;
    }
}

TEST(IniWriterTest, SectionsAreSortedWithOneBlankLineBetween)
{
    // Listed out of order, b before a and y before x, so the expected text shows sorting by
    // section and then by key.
    const IniEntries entries { { { "b", "z" }, "1" }, { { "a", "y" }, "2" }, { { "a", "x" }, "3" } };
    EXPECT_EQ(FILECACHE::formatIniText(entries), "[a]\nx = 3\ny = 2\n\n[b]\nz = 1\n");
    EXPECT_EQ(FILECACHE::formatIniText({}), "");
}

class IniFileTest : public FileCacheFixture { };

TEST_F(IniFileTest, SetupCreatesAMissingFileThatLoadsEmpty)
{
    IniFile ini;
    // setup makes the conf folder as well as the file. A null section then takes the fallback, and
    // a null fallback becomes an empty string.
    ASSERT_EQ(ini.setup(path("conf").c_str(), IniFile::kFile, "SystemSetting.ini"), 0);
    EXPECT_TRUE(exists("conf/SystemSetting.ini"));
    ASSERT_EQ(ini.load(), 0);
    EXPECT_TRUE(ini.entries().empty());
    EXPECT_EQ(ini.getValue("Path", "System", "fallback"), "fallback");
    EXPECT_EQ(ini.getValue(nullptr, "System", "fallback"), "fallback");
    EXPECT_EQ(ini.getValue("Path", "", nullptr), "");
}

TEST_F(IniFileTest, SavedValuesLoadBackSortedWithOrWithoutBom)
{
    // The second pass saves over the first pass's file, so replacing existing content is covered
    // as well.
    for (const bool bom : { false, true }) {
        IniFile ini;
        ASSERT_EQ(ini.setup(root().c_str(), IniFile::kFile, "settings.ini"), 0);
        ASSERT_EQ(ini.setValue("Model", "Name", "TZ8"), 0);
        ASSERT_EQ(ini.setValue("Path", "System", "C:/data"), 0);
        ASSERT_EQ(ini.setValue("Model", "Count", "2"), 0);
        // Refused calls must leave the entries alone: the expected text below holds just the three
        // accepted pairs.
        EXPECT_EQ(ini.setValue("", "k", "v"), kFailed);
        EXPECT_EQ(ini.setValue("s", nullptr, "v"), kFailed);
        EXPECT_EQ(ini.setValue("s", "k", nullptr), kFailed);
        ASSERT_EQ(ini.save(bom), 0);
        const std::string expected
            = std::string(bom ? "\xEF\xBB\xBF" : "") + "[Model]\nCount = 2\nName = TZ8\n\n[Path]\nSystem = C:/data\n";
        EXPECT_EQ(readFile("settings.ini"), expected);

        IniFile reread;
        ASSERT_EQ(reread.setup(root().c_str(), IniFile::kFile, "settings.ini"), 0);
        ASSERT_EQ(reread.load(), 0);
        EXPECT_EQ(reread.entries(), ini.entries());
        EXPECT_EQ(reread.getValue("Path", "System", ""), "C:/data");
    }
    // Any helper file left behind by save would show up in this listing.
    EXPECT_EQ(listNames(""), std::vector<std::string> { "settings.ini" });
}

TEST_F(IniFileTest, AnEmptyValueRemovesThePair)
{
    IniFile ini;
    ASSERT_EQ(ini.setup(root().c_str(), IniFile::kFile, "a.ini"), 0);
    ASSERT_EQ(ini.setValue("s", "k", "v"), 0);
    // An empty value erases the pair instead of storing it, in line with the parser, which drops
    // pairs without a value.
    ASSERT_EQ(ini.setValue("s", "k", ""), 0);
    EXPECT_EQ(ini.getValue("s", "k", "default"), "default");
}

TEST_F(IniFileTest, ASyntaxErrorKeepsWhatWasReadBefore)
{
    std::string text = "[big]\n";
    // The good part is 6 + 10 * 15 + 90 * 17 = 1686 bytes, so the error comes only after several
    // 256-byte pieces have been parsed and their pairs kept.
    for (int i = 0; i < 100; ++i)
        text += "key" + std::to_string(i) + " = value " + std::to_string(i) + "\n";
    text += "[broken] here\nafter = x\n";
    writeFile("big.ini", text);
    IniFile ini;
    ASSERT_EQ(ini.setup(root().c_str(), IniFile::kFile, "big.ini"), 0);
    EXPECT_EQ(ini.load(), kFailed);
    EXPECT_EQ(ini.entries().size(), 100u);
    EXPECT_EQ(ini.getValue("big", "key99", ""), "value 99");
    EXPECT_EQ(ini.getValue("broken", "after", "none"), "none");
}

TEST_F(IniFileTest, SavingIntoAReadOnlyFileFailsAndKeepsIt)
{
    writeFile("locked.ini", "[s]\na = 1\n");
    IniFile ini;
    ASSERT_EQ(ini.setup(root().c_str(), IniFile::kFile, "locked.ini"), 0);
    ASSERT_EQ(ini.load(), 0);
    ASSERT_EQ(ini.setAttributes(true, false, false), 0);
    // Changing the value in memory still works on a read-only file; the refusal comes from save,
    // which must leave the old text in place.
    ASSERT_EQ(ini.setValue("s", "a", "2"), 0);
    EXPECT_EQ(ini.save(false), kFailed);
    EXPECT_EQ(readFile("locked.ini"), "[s]\na = 1\n");
}

TEST_F(IniFileTest, AModificationReloadsTheFile)
{
    writeFile("w.ini", "[s]\na = 1\n");
    IniFile ini;
    ASSERT_EQ(ini.setup(root().c_str(), IniFile::kFile, "w.ini"), 0);
    ASSERT_EQ(ini.load(), 0);
    ASSERT_EQ(ini.setValue("s", "unsaved", "x"), 0);
    writeFile("w.ini", "[s]\na = 2\n");
    // The reload replaces the entries instead of merging them, so a value set but not saved is
    // lost.
    ASSERT_EQ(ini.onModified(), 0);
    EXPECT_EQ(ini.getValue("s", "a", ""), "2");
    EXPECT_EQ(ini.getValue("s", "unsaved", "gone"), "gone");
}

} // namespace
