/*
 * Checks the vocabularies of assignable functions for the user defined keys, knobs and foot
 * switch, and the helpers that turn stored assignments into display text. A choice is addressed by
 * a function index, a parameter 1 index and a parameter 2 index, and has a stored key that can
 * differ from its shown name. Fixed choices are available at once, but lists made from the mixer's
 * channels stay empty until buildLists or buildKnobLists has run. Those lists are shared by the
 * vocabularies and the free functions, so a case builds what it needs under a chosen mixer type
 * and TearDown frees them again.
 */
#include "CommonTestSupport.h"

#include "ZephraGUI/Common/util_userDefinedFootSwitch.h"
#include "ZephraGUI/Common/util_userDefinedKey.h"
#include "ZephraGUI/Common/util_userDefinedKnob.h"
#include "ZephraGUI/Common/util_userDefinedLists.h"

#include "ZephraCore/ZephraChInfo.h"

#include <vector>

using ZEPHRA::Util_userDefinedCore;
using ZEPHRA::Util_userDefinedFootSwitch;
using ZEPHRA::Util_userDefinedKey;
using ZEPHRA::Util_userDefinedKnob;
using ZEPHRA::ZephraChInfo;

namespace {

// The expected channel lists, such as 16 CH, 6 MIX and 2 MATRIX, hold for this mixer type; another
// type would need other expectations.
constexpr int32_t kTZ8 = 6;

// Key functions by index.
enum KeyFunction : int32_t {
    // These indexes suit the keys only. The foot switch numbers the same functions differently:
    // page change is 11 here and 14 there, scene 13 here and 16 there, so foot switch and knob
    // rows use plain numbers.
    ChOn = 2,
    Effect = 5,
    Eq = 6,
    Monitor = 8,
    MuteMaster = 9,
    Oscillator = 10,
    PageChange = 11,
    Scene = 13,
    SendsOnFader = 14,
    DawRemote = 16,
};

// Channels are stored as the packed id written in decimal, not as their label, so expected
// parameter 2 values go through this.
QString idText(int32_t kind, int32_t number)
{
    return QString::number(ZephraChInfo(kind, number).toId());
}

// A missing builder gives a marker entry, which keeps it apart from a builder that returns an
// empty list; the cases rely on that difference. Parameter 1 builders must be given the function
// index, while the parameter 2 builders used here work with the default 0.
QStringList names(ZEPHRA::NameListBuilder builder, int32_t index = 0)
{
    return builder == nullptr ? QStringList { QStringLiteral("<no builder>") } : builder(index);
}

// Both ends are included: 1 to 8 gives eight entries, and a first number above the last gives
// none.
QStringList numbered(const QString& pattern, int first, int last)
{
    QStringList list;
    for (int n = first; n <= last; ++n)
        list << pattern.arg(n);
    return list;
}

// Every case leaves the run-time lists freed, as before the keys setup view exists.
class UserDefinedTest : public CommonFixture {
protected:
    // Also runs after cases that built nothing, which is fine because freeing may be repeated.
    void TearDown() override { ZEPHRA::freeItemLists(); }

    // The three vocabularies are held through their common core type, so one table can mix rows
    // for different controls.
    const Util_userDefinedCore& m_keys = Util_userDefinedKey::instance();
    const Util_userDefinedCore& m_knobs = Util_userDefinedKnob::instance();
    const Util_userDefinedCore& m_footSwitch = Util_userDefinedFootSwitch::instance();
};

TEST_F(UserDefinedTest, EachControlKindHasItsFunctions)
{
    struct Row {
        const Util_userDefinedCore* vocabulary;
        int count;
        const char* last;
    };
    for (const Row& row : { Row { &m_keys, 17, "DAW Remote" }, Row { &m_knobs, 7, "RTA Offset" },
             Row { &m_footSwitch, 18, "Tap Tempo" } }) {
        const QStringList functions = row.vocabulary->functionNames();
        ASSERT_EQ(functions.size(), row.count);
        EXPECT_EQ(functions.first(), QStringLiteral("No Assign"));
        EXPECT_EQ(functions.last(), QString::fromLatin1(row.last));
        // Index 0 is the unassigned state: it has a name to show but an empty stored key.
        EXPECT_EQ(row.vocabulary->functionKey(0), QString());
        EXPECT_TRUE(row.vocabulary->isValidFunction(row.count - 1));
        EXPECT_FALSE(row.vocabulary->isValidFunction(row.count));
        EXPECT_FALSE(row.vocabulary->isValidFunction(-1));
        // One past the end is answered with a null builder and an empty key, so callers have to
        // test the builder before calling it.
        EXPECT_EQ(row.vocabulary->parameter1NameBuilder(row.count), nullptr);
        EXPECT_EQ(row.vocabulary->functionKey(row.count), QString());
    }
    // The valid range belongs to each vocabulary: 17 is one past the last key function but is the
    // foot switch's last, "Tap Tempo".
    EXPECT_FALSE(m_keys.isValidFunction(17));
    EXPECT_TRUE(m_footSwitch.isValidFunction(17));
    // The stored key and the shown name are separate texts and can differ in more than case, so
    // neither can stand in for the other.
    EXPECT_EQ(m_keys.functionKey(MuteMaster), QStringLiteral("MUTE MASTER"));
    EXPECT_EQ(m_keys.functionNames().at(MuteMaster), QStringLiteral("Mute Group Control"));
}

TEST_F(UserDefinedTest, ParameterChoicesAndStoredTexts)
{
    struct Row {
        const Util_userDefinedCore* vocabulary;
        int32_t f;
        int32_t i;
        int32_t j;
        const char* value;
    };
    // Scene choices run through bank A and then bank B, a hundred each: index 100 is "B00", 199 is
    // "B99" and 200 is out of range. An index outside the choices gives an empty text, and so does
    // a parameter 1 without stored texts, so an empty result alone does not tell the two apart.
    const std::vector<Row> rows = {
        { &m_keys, Eq, 0, 1, "Low" },
        { &m_keys, Eq, 0, 4, "High" },
        { &m_keys, Eq, 0, 5, "" },
        { &m_keys, Scene, 6, 0, "A00" },
        { &m_keys, Scene, 6, 100, "B00" },
        { &m_keys, Scene, 6, 199, "B99" },
        { &m_keys, Scene, 6, 200, "" },
        { &m_keys, Scene, 0, 0, "" }, // "none"
        { &m_keys, Scene, 7, 0, "" },
        { &m_keys, Effect, 0, 1, "FX 2" },
        { &m_keys, DawRemote, 0, 6, "Loop" },
        { &m_keys, 12, 0, 6, "Rec & Start" },
        { &m_keys, Monitor, 1, 2, "USB 17/18" },
        { &m_keys, ChOn, 0, 0, "" }, // channel lists are built later
        { &m_keys, Eq, 0, -1, "" },
        { &m_footSwitch, 1, 0, 1, "Group b" },
        { &m_footSwitch, 16, 6, 100, "B00" },
        { &m_knobs, 5, 10, 0, "" },
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.vocabulary->parameter2Value(row.f, row.i, row.j), QString::fromUtf8(row.value))
            << row.f << "/" << row.i << "/" << row.j;

    // The stored key of the second entry is "BOOKMARK SEL", while the list below shows it as
    // "Bookmark with \"SEL\"".
    EXPECT_EQ(m_keys.parameter1Key(PageChange, 1), QStringLiteral("BOOKMARK SEL"));
    EXPECT_EQ(names(m_keys.parameter1NameBuilder(PageChange), PageChange),
        (QStringList { "Bookmark", "Bookmark with \"SEL\"", "Menu", "Close Popup" }));
    EXPECT_EQ(names(m_footSwitch.parameter1NameBuilder(14), 14),
        (QStringList { "Bookmark", "Bookmark with \"SEL\"", "Menu" }));
    // The foot switch lacks the keys' fourth entry, "Close Popup", so index 3 is already out of
    // range.
    EXPECT_FALSE(m_footSwitch.isValidParameter1(14, 3));
    EXPECT_EQ(names(m_footSwitch.parameter1NameBuilder(12), 12),
        (QStringList {
            "MUTE 1 (INPUT)", "MUTE 2 (FX)", "MUTE GROUP 3", "MUTE GROUP 4", "MUTE GROUP 5", "MUTE GROUP 6" }));
    // The first two mute groups are stored under names of their own, such as "INPUT", and later
    // ones by number: index 5 is "GROUP 6".
    EXPECT_EQ(m_footSwitch.parameter1Key(12, 0), QStringLiteral("INPUT"));
    EXPECT_EQ(m_keys.parameter1Key(MuteMaster, 5), QStringLiteral("GROUP 6"));
    EXPECT_EQ(names(m_knobs.parameter1NameBuilder(5), 5).at(11), QStringLiteral("Pan/BAL"));
    EXPECT_EQ(m_knobs.parameter1Key(5, 12), QStringLiteral("AUTOMIXER WEIGHT"));
    // A parameter-1 builder answers for the index it is given.
    EXPECT_EQ(names(m_keys.parameter1NameBuilder(Eq), 40), QStringList());
    // The function and parameter 1 are bound when this builder is fetched, so the default index is
    // enough.
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(Eq, 0)).size(), 5);
}

TEST_F(UserDefinedTest, ChoiceCountsFollowTheNamedChoices)
{
    struct Row {
        const Util_userDefinedCore* vocabulary;
        int32_t f;
        int32_t i;
        int32_t j;
        bool valid;
    };
    // Function 0 accepts exactly one parameter 2 index, 0, so an unassigned control counts as
    // valid. CH ON and Sends On Fader have no choices before the lists are built. Monitor is a
    // special case: its source texts can already be read by index, yet its count is still zero, so
    // validity must not be inferred from a readable text.
    const std::vector<Row> rows = {
        { &m_keys, Effect, 0, 1, true }, { &m_keys, Effect, 0, 2, false }, // named FX 1 and FX 2 only
        { &m_keys, Eq, 0, 4, true }, { &m_keys, Eq, 0, 5, false }, { &m_keys, Eq, 1, 0, false },
        { &m_keys, Eq, 0, -1, false }, { &m_keys, Scene, 6, 199, true }, { &m_keys, 0, 0, 0, true },
        { &m_keys, 0, 0, 1, false }, { &m_keys, ChOn, 0, 0, false }, { &m_keys, SendsOnFader, 0, 0, false },
        { &m_keys, Monitor, 1, 0, false }, // counted when the lists are built
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.vocabulary->isValidParameter2(row.f, row.i, row.j), row.valid)
            << row.f << "/" << row.i << "/" << row.j;
    EXPECT_FALSE(m_keys.isValidParameter1(SendsOnFader, 0));
    EXPECT_EQ(names(m_keys.parameter1NameBuilder(SendsOnFader), SendsOnFader), QStringList());
    // Sends On Fader has no parameter 2 builder until its buses exist, whereas CH ON below has one
    // that returns an empty list.
    EXPECT_EQ(m_keys.parameter2NameBuilder(SendsOnFader, 0), nullptr);
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(ChOn, 0)), QStringList());
}

TEST_F(UserDefinedTest, OnlyKeysAndFootSwitchHaveBookmarksWithSel)
{
    struct Row {
        const Util_userDefinedCore* vocabulary;
        const char* function;
        const char* parameter1;
        bool withSel;
    };
    // Three things must agree: the vocabulary, the function key and the parameter 1 key. The knobs
    // fail with the same texts, and the comparison is case-sensitive.
    const std::vector<Row> rows = {
        { &m_keys, "PAGE CHANGE", "BOOKMARK SEL", true },
        { &m_footSwitch, "PAGE CHANGE", "BOOKMARK SEL", true },
        { &m_knobs, "PAGE CHANGE", "BOOKMARK SEL", false },
        { &m_keys, "PAGE CHANGE", "BOOKMARK", false },
        { &m_keys, "page change", "BOOKMARK SEL", false },
    };
    for (const Row& row : rows)
        EXPECT_EQ(
            row.vocabulary->isBookmarkWithSel(QString::fromLatin1(row.function), QString::fromLatin1(row.parameter1)),
            row.withSel);
}

TEST_F(UserDefinedTest, ChannelLabels)
{
    MixerTypeScope mixer(kTZ8);
    struct Row {
        int32_t kind;
        int32_t number;
        const char* label;
        const char* pairLabel;
    };
    // In the two-sided kinds an even number is the left side and an odd one the right, so number 2
    // of kind 6 is "FX RTN 2L", its pair number being 2 / 2 + 1 = 2. The pair label drops the
    // side. MATRIX has no sides here: number 1 is simply "MATRIX 2" in both columns.
    const std::vector<Row> rows = {
        { 3, 0, "CH 1", "CH 1" },
        { 3, 15, "CH 16", "CH 16" },
        { 5, 0, "ST IN L", "ST IN" },
        { 5, 1, "ST IN R", "ST IN" },
        { 6, 1, "FX RTN 1R", "FX RTN 1" },
        { 6, 2, "FX RTN 2L", "FX RTN 2" },
        { 9, 5, "MIX 6", "MIX 6" },
        { 13, 0, "STEREO L", "STEREO" },
        { 13, 1, "STEREO R", "STEREO" },
        { 14, 1, "MATRIX 2", "MATRIX 2" },
        { 15, 0, "FX BUS 1", "FX BUS 1" },
    };
    for (const Row& row : rows) {
        const ZephraChInfo channel(row.kind, row.number);
        EXPECT_EQ(ZEPHRA::channelLabel(channel), QString::fromLatin1(row.label)) << row.kind << "/" << row.number;
        EXPECT_EQ(ZEPHRA::channelPairLabel(channel), QString::fromLatin1(row.pairLabel))
            << row.kind << "/" << row.number;
    }
}

TEST_F(UserDefinedTest, TheRunTimeListsFollowTheConsolesChannels)
{
    MixerTypeScope mixer(kTZ8);
    ASSERT_EQ(ZEPHRA::buildLists(), 0);
    const QStringList ends = { "MIX 1", "MIX 2", "MIX 3", "MIX 4", "MIX 5", "MIX 6" };
    // Each side is an entry of its own: 16 CH, 8 inputs and FX buses, 6 MIX and 4 outputs make 34.
    const QStringList single = numbered(QStringLiteral("CH %1"), 1, 16)
        + QStringList { "ST IN L", "ST IN R", "FX RTN 1L", "FX RTN 1R", "FX RTN 2L", "FX RTN 2R", "FX BUS 1",
              "FX BUS 2" }
        + ends + QStringList { "STEREO L", "STEREO R", "MATRIX 1", "MATRIX 2" };
    // ST IN, the two FX returns and STEREO shrink to one entry each, so the count falls by four to
    // 30.
    const QStringList paired = numbered(QStringLiteral("CH %1"), 1, 16)
        + QStringList { "ST IN", "FX RTN 1", "FX RTN 2", "FX BUS 1", "FX BUS 2" } + ends
        + QStringList { "STEREO", "MATRIX 1", "MATRIX 2" };
    // Checks the expected lists themselves, so that a slip in building them is not taken for a
    // fault in the builders.
    ASSERT_EQ(single.size(), 34);
    ASSERT_EQ(paired.size(), 30);
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(3, 2)), single);
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(ChOn, 0)), paired);
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(4, 0)), paired);
    EXPECT_EQ(names(m_knobs.parameter2NameBuilder(2, 0)), paired);
    EXPECT_EQ(names(m_footSwitch.parameter2NameBuilder(4, 2)), single);
    // This foot switch choice offers the first eight channels and not the full list.
    EXPECT_EQ(names(m_footSwitch.parameter2NameBuilder(1, 1)), numbered(QStringLiteral("CH %1"), 1, 8));
    // Same 34 channels as the single list, but outputs come first and the FX buses follow the
    // matrices. Indexes therefore cannot be carried over from one list to the other.
    const QStringList oscillator = ends
        + QStringList { "STEREO L", "STEREO R", "MATRIX 1", "MATRIX 2", "FX BUS 1", "FX BUS 2" }
        + numbered(QStringLiteral("CH %1"), 1, 16)
        + QStringList { "ST IN L", "ST IN R", "FX RTN 1L", "FX RTN 1R", "FX RTN 2L", "FX RTN 2R" };
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(Oscillator, 1)), oscillator);
    // Keys are the packed channel ids; the ST IN choice of the paired list is its left side.
    EXPECT_EQ(m_keys.parameter2Value(ChOn, 0, 16), idText(5, 0));
    // Positions 16 to 18 of the paired list are ST IN, FX RTN 1 and FX RTN 2, so 18 is the second
    // return, stored by its left side, number 2.
    EXPECT_EQ(m_keys.parameter2Value(ChOn, 0, 18), idText(6, 2));

    // Sends on fader: the buses as parameter 1, each with its two modes.
    EXPECT_EQ(names(m_keys.parameter1NameBuilder(SendsOnFader), SendsOnFader),
        QStringList({ "FX BUS 1", "FX BUS 2" }) + ends + QStringList({ "MATRIX 1", "MATRIX 2" }));
    // The two FX buses come first, so index 2 is the first MIX bus.
    EXPECT_EQ(m_keys.parameter1Key(SendsOnFader, 2), idText(9, 0));
    // The buses number 2 + 6 + 2 = 10, so 9 is the last valid parameter 1 index and 10, tried
    // below, is one past it.
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(SendsOnFader, 9)), (QStringList { "Normal", "With Cue" }));
    EXPECT_EQ(m_keys.parameter2Value(SendsOnFader, 9, 1), QStringLiteral("With Cue"));
    EXPECT_FALSE(m_keys.isValidParameter2(SendsOnFader, 10, 0));
    // The monitor sources are counted now.
    EXPECT_TRUE(m_keys.isValidParameter2(Monitor, 1, 10));
    // Eleven sources are counted under this mixer type, 0 to 10.
    EXPECT_FALSE(m_keys.isValidParameter2(Monitor, 1, 11));

    // A separate step from buildLists, which has already filled the knobs' channel list checked
    // above; the cases that need both run buildLists first.
    ASSERT_EQ(ZEPHRA::buildKnobLists(), 0);
    EXPECT_EQ(names(m_knobs.parameter2NameBuilder(5, 10)), QStringList({ "FX 1", "FX 2" }) + ends);
    // Index 1, shown as "FX 2", is stored as the left side of the second FX return.
    EXPECT_EQ(m_knobs.parameter2Value(5, 10, 1), idText(6, 2));
    EXPECT_TRUE(m_knobs.isValidParameter1(1, 3));

    // Building again replaces the lists.
    ASSERT_EQ(ZEPHRA::buildLists(), 0);
    // Still the same 34 names: a rebuild that added to the old lists would double them.
    EXPECT_EQ(names(m_keys.parameter2NameBuilder(3, 2)), single);
}

TEST_F(UserDefinedTest, FreeingEmptiesTheRecordsAndMayRepeat)
{
    MixerTypeScope mixer(kTZ8);
    ASSERT_EQ(ZEPHRA::buildLists(), 0);
    ASSERT_EQ(ZEPHRA::buildKnobLists(), 0);
    // The second round frees lists that are already empty and must leave the same state.
    for (int round = 0; round < 2; ++round) {
        ZEPHRA::freeItemLists();
        EXPECT_EQ(m_keys.parameter2Value(ChOn, 0, 0), QString());
        EXPECT_FALSE(m_keys.isValidParameter2(ChOn, 0, 0));
        EXPECT_EQ(names(m_footSwitch.parameter2NameBuilder(1, 1)), QStringList());
        EXPECT_FALSE(m_keys.isValidParameter1(SendsOnFader, 0));
        // The builder itself is gone again, as before the first build, so a builder must be
        // fetched anew after freeing.
        EXPECT_EQ(m_keys.parameter2NameBuilder(SendsOnFader, 0), nullptr);
        EXPECT_EQ(names(m_knobs.parameter2NameBuilder(5, 10)), QStringList());
        // An id that was in the list a moment ago is now reported as not found.
        EXPECT_EQ(ZEPHRA::parameter2Index(ChOn, 0, idText(3, 0)), -1);
    }
}

TEST_F(UserDefinedTest, StoredAssignmentsAreNamed)
{
    MixerTypeScope mixer(kTZ8);
    ASSERT_EQ(ZEPHRA::buildLists(), 0);
    struct Row {
        const char* function;
        const char* parameter1;
        QString parameter2;
        const char* bookmark;
        bool known;
        const char* functionName;
        const char* parameter1Name;
        const char* parameter2Name;
    };
    // Placed in the output strings before each call, so the table can tell a name left untouched
    // from one set to empty.
    const QString unset = QStringLiteral("(unset)");
    // Resolving stops at the first unknown part and leaves the later names untouched: "CUE" with
    // "INC" sets the function name only. CH ON refuses the right side of ST IN, because its list
    // holds left sides. For a bookmark the shown title is the text before the colon, and "NoColon"
    // therefore gives an empty one. With "BOOKMARK SEL", parameter 2 holds a channel id; text that
    // is not a number shows as "-", and a channel appears without its inner space, as in "STIN R".
    const std::vector<Row> rows = {
        { "", "", "", "", true, "No Assign", "", "" },
        { "EQ", "BAND SELECT", "Low", "", true, "EQ", "Band Select", "Low" },
        { "CH ON", "SPECIFIC CH", idText(3, 2), "", true, "CH ON", "Specific CH", "CH 3" },
        { "CH ON", "SPECIFIC CH", idText(5, 1), "", false, "CH ON", "Specific CH", "(unset)" },
        { "SCENE", "D RECALL STORE", "B00", "", true, "Scene", "Direct Recall/Store", "B00" },
        { "SENDS ON FADER", "", "With Cue", "", false, "Sends On Fader", "(unset)", "(unset)" },
        { "MONITOR", "SOURCE SELECT", "MIX 2", "", true, "Monitor", "Source Select", "MIX 2" },
        { "MONITOR", "SOURCE SELECT", "low", "", false, "Monitor", "Source Select", "(unset)" },
        { "CUE", "INC", "", "", false, "CUE", "(unset)", "(unset)" },
        { "FADE", "", "", "", false, "(unset)", "(unset)", "(unset)" },
        { "PAGE CHANGE", "BOOKMARK SEL", "", "Main:View_Overview&Page=2", true, "Page Change", "Bookmark w/-", "Main" },
        { "PAGE CHANGE", "BOOKMARK SEL", "12ab", "NoColon", true, "Page Change", "Bookmark w/-", "" },
        { "PAGE CHANGE", "BOOKMARK SEL", idText(5, 1), "Mix:View_Mix", true, "Page Change", "Bookmark w/STIN R",
            "Mix" },
        { "PAGE CHANGE", "BOOKMARK SEL", QString::number(0x44000000u), "", true, "Page Change", "Bookmark w/-", "" },
        { "PAGE CHANGE", "BOOKMARK", "", "Home:View_Home", true, "Page Change", "Bookmark", "Home" },
        { "PAGE CHANGE", "MENU", "", "", true, "Page Change", "Menu", "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(
            testing::Message() << row.function << " / " << row.parameter1 << " / " << qPrintable(row.parameter2));
        QString functionName = unset;
        QString parameter1Name = unset;
        QString parameter2Name = unset;
        // The return value covers the whole assignment, so it can be false although some names
        // were filled in; callers must not read false as nothing written.
        EXPECT_EQ(ZEPHRA::describeAssignment(QString::fromLatin1(row.function), QString::fromLatin1(row.parameter1),
                      row.parameter2, QString::fromLatin1(row.bookmark), functionName, parameter1Name, parameter2Name),
            row.known);
        EXPECT_EQ(functionName, QString::fromUtf8(row.functionName));
        EXPECT_EQ(parameter1Name, QString::fromUtf8(row.parameter1Name));
        EXPECT_EQ(parameter2Name, QString::fromUtf8(row.parameter2Name));
    }
}

TEST_F(UserDefinedTest, BookmarkTitlesAreCutOnCharacterBoundaries)
{
    struct Row {
        QString title;
        QString shown;
    };
    const QString twoByte = QString(11, QChar(0x00C4)); // 22 bytes
    const QString threeByte = QString(7, QChar(0x20AC)); // 21 bytes
    // The limit is 20 bytes of UTF-8, and a character that would cross it is dropped whole. Ten of
    // the two-byte characters fill it exactly. Six of the three-byte ones take 18 bytes, as a
    // seventh would need 21. After the one-byte "A", nine two-byte characters make 19 and a tenth
    // would make 21. Twenty ASCII characters fit and stay unchanged.
    const std::vector<Row> rows = {
        { twoByte, twoByte.left(10) },
        { threeByte, threeByte.left(6) },
        { QStringLiteral("A") + twoByte, QStringLiteral("A") + twoByte.left(9) },
        { QStringLiteral("Twenty characters ok"), QStringLiteral("Twenty characters ok") },
    };
    for (const Row& row : rows) {
        QString parameter1Name;
        QString parameter2Name;
        // With false as the first argument no channel is involved, and the parameter 1 name is
        // expected to stay empty.
        EXPECT_TRUE(ZEPHRA::describeBookmark(
            false, QString(), row.title + QStringLiteral(":View_Home"), parameter1Name, parameter2Name));
        EXPECT_EQ(parameter2Name, row.shown);
        EXPECT_LE(parameter2Name.toUtf8().size(), 20);
        EXPECT_EQ(parameter1Name, QString());
    }
}

TEST_F(UserDefinedTest, KeyLookups)
{
    MixerTypeScope mixer(kTZ8);
    ASSERT_EQ(ZEPHRA::buildLists(), 0);
    struct Row {
        int32_t f;
        int32_t i;
        QString value;
        int32_t index;
        const char* displayName;
    };
    // Lookups compare the stored text exactly, including case, and take the channel's id rather
    // than its label, so "ch 1" is not found. STEREO is at 27 because 16 CH, 5 paired inputs and
    // FX buses and 6 MIX precede it. An unknown function, parameter 1 or value gives -1 together
    // with an empty display name.
    const std::vector<Row> rows = {
        { ChOn, 0, idText(3, 0), 0, "CH 1" },
        { ChOn, 0, idText(13, 0), 27, "STEREO" },
        { ChOn, 0, QStringLiteral("ch 1"), -1, "" },
        { Scene, 6, QStringLiteral("A05"), 5, "A05" },
        { Scene, 6, QStringLiteral("a05"), -1, "" },
        { Eq, 0, QStringLiteral("High"), 4, "High" },
        { Monitor, 1, QStringLiteral("ST IN"), -1, "" }, // not normalised here
        { SendsOnFader, 1, QStringLiteral("Normal"), 0, "Normal" },
        { 17, 0, QString(), -1, "" },
        { -1, 0, QString(), -1, "" },
        { Eq, 1, QStringLiteral("Low"), -1, "" },
    };
    for (const Row& row : rows) {
        EXPECT_EQ(ZEPHRA::parameter2Index(row.f, row.i, row.value), row.index) << row.f << "/" << row.i;
        EXPECT_EQ(ZEPHRA::parameter2DisplayName(row.f, row.i, row.value), QString::fromLatin1(row.displayName));
    }
    EXPECT_EQ(ZEPHRA::functionDisplayName(16), QStringLiteral("DAW Remote"));
    // These free functions use the key numbering: 17 has no name here although it is valid for the
    // foot switch.
    EXPECT_EQ(ZEPHRA::functionDisplayName(17), QString());
    // Only a bare "ST IN" stored as a monitor source is rewritten; another parameter 1 or an
    // already numbered source passes through unchanged. The lookups above do not do this
    // themselves, so a caller holding such a text has to normalise it first.
    EXPECT_EQ(ZEPHRA::normaliseMonitorSource("MONITOR", "SOURCE SELECT", "ST IN"), QStringLiteral("ST IN 1"));
    EXPECT_EQ(ZEPHRA::normaliseMonitorSource("MONITOR", "OUTPUT", "ST IN"), QStringLiteral("ST IN"));
    EXPECT_EQ(ZEPHRA::normaliseMonitorSource("MONITOR", "SOURCE SELECT", "ST IN 2"), QStringLiteral("ST IN 2"));
}

} // namespace
