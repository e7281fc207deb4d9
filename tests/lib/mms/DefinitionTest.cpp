/*
 * Turns XML definitions into field trees and checks the outcome through the field's own getters.
 * Small helpers compose the XML, which goes in as text or as a file in a temporary folder, mostly
 * into a fresh Field. A bad function element or broken syntax fails the build, while a bad node or
 * child value is left out and the build goes on. What the reader logs is caught by a store that
 * has to be attached before the build starts. The last tests cover who opens and closes the
 * configuration, and how the closing result is mapped.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "klib/DataLogger.h"
#include "klib/KVariant.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"
#include "mms/MmsResult.h"
#include "mms/ParameterType.h"

namespace {

using MMS::Field;

constexpr uint8_t kActivate = kMmsDefinitionModeActivate;

// Both name lengths count the terminating NUL, so "TestField" is passed as 10, but the text length
// does not.
int32_t buildText(MMS::IField* field, const std::string& text, uint8_t mode = kActivate, const char* root = "Test")
{
    return mmsBuildFieldFromXmlText(field, "TestField", 10, root, static_cast<uint32_t>(std::strlen(root)) + 1,
                                    text.c_str(), static_cast<uint32_t>(text.size()), mode);
}

// A definition whose root collection is "Test", with body inside "collections".
std::string definition(const std::string& body, const std::string& functionAttributes = "")
{
    // The attributes are pasted right behind the closing quote, so a caller has to start them with
    // a space.
    return "<function name=\"Test\"" + functionAttributes + "><collections>" + body + "</collections></function>";
}

// Children and attributes go in unescaped, and attributes need their own leading space. An empty
// type still writes type="", which is not the same as leaving the attribute out.
std::string parameter(const std::string& name, const std::string& type, const std::string& children = "",
                      const std::string& attributes = "")
{
    return "<parameter name=\"" + name + "\" type=\"" + type + "\"" + attributes + ">" + children + "</parameter>";
}

// Path lengths leave out the terminating NUL, unlike the root name lengths passed to the builders.
uint32_t pathLength(const char* path)
{
    return static_cast<uint32_t>(std::strlen(path));
}

// Takes any failure of the query as "not there", so a false result does not tell an unknown path
// from another error.
bool exists(Field& field, const char* path)
{
    uint32_t size = 0;
    return field.getArraySizeByPath(&size, nullptr, path, pathLength(path)) == 0;
}

// Writes text into a fresh temporary folder of its own and removes the folder again.
class TemporaryDefinition
{
public:
    TemporaryDefinition(const std::string& fileName, const std::string& text)
        : m_directory(uniqueDirectory()), m_fileName(fileName)
    {
        std::filesystem::create_directories(m_directory);
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // build() opens it. Binary mode keeps the file exactly as long as the text, which the
        // piece boundary sizes depend on.
        std::ofstream(m_directory / fileName, std::ios::binary) << text;
    }
    ~TemporaryDefinition()
    {
        // With an error code, remove_all reports file system errors here instead of throwing, and
        // an exception leaving a destructor would end the test program.
        std::error_code ignored;
        std::filesystem::remove_all(m_directory, ignored);
    }

    // Passes the file name length without its NUL, while the fixture test passes 13 for the 12
    // characters of "mms_Test.xml"; the reader has to open the file either way.
    int32_t build(MMS::IField* field, uint8_t mode = kActivate) const
    {
        const std::string directory = m_directory.string();
        return mmsBuildFieldFromXmlFile(field, "TestField", 10, "Test", 5, directory.c_str(),
                                        static_cast<uint32_t>(directory.size()), m_fileName.c_str(),
                                        static_cast<uint32_t>(m_fileName.size()), mode);
    }

    // The file behind this path exists only as long as the object does.
    std::string path() const { return (m_directory / m_fileName).string(); }

private:
    // The process id keeps test programs running side by side apart, and the counter keeps objects
    // within one process apart, so two files of the same name can exist at once.
    static std::filesystem::path uniqueDirectory()
    {
        static std::atomic<uint32_t> counter{0};
        return std::filesystem::path(testing::TempDir()) /
               ("mms_definition_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
    }

    std::filesystem::path m_directory;
    std::string m_fileName;
};

// Keeps the "[W]" lines the reader logs.
class WarningStore : public DBGC::ILogStore
{
public:
    // Keeps the lines of one tag ("[W]" warnings, "[E]" errors).
    explicit WarningStore(const char* tag = "[W]") : m_tag(tag) { DBGC::DataLogger::getInstance().attachStore(this); }
    // Runs before the members are destroyed, so the logger lets go of the store while its mutex
    // and list still exist. The call names no store, so keep just one of these alive at a time.
    ~WarningStore() override { DBGC::DataLogger::getInstance().detachStore(); }

    // Compares the first three characters with the tag, which therefore has to be three characters
    // long. Lines with another tag are dropped but still answered with 0.
    int32_t append(uint32_t, uint32_t, const char*, int32_t, const char* message) override
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        if (std::strncmp(message, m_tag, 3) == 0)
            m_warnings.emplace_back(message);
        return 0;
    }

    // Returns a copy made under the lock, so the caller can look through it while further lines
    // arrive.
    std::vector<std::string> warnings() const
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_warnings;
    }

private:
    // Holds the pointer and not the text, so the tag must outlive the store, as a string literal
    // does.
    const char* m_tag;
    // Mutable because the const warnings() has to lock it as well.
    mutable std::mutex m_mutex;
    std::vector<std::string> m_warnings;
};

// The expected values mirror mms_Test.xml in the test data folder, so the two have to change
// together.
TEST(DefinitionFixtureTest, BuildsNestedPathsWithTypesAndAttributes)
{
    Field field(nullptr, nullptr);
    const char* directory = MMS_TEST_DATA_DIR;
    ASSERT_EQ(mmsBuildFieldFromXmlFile(&field, "Fixture", 8, "Test", 5, directory, pathLength(directory),
                                       "mms_Test.xml", 13, kActivate),
              0);

    uint8_t state = 0;
    ASSERT_EQ(field.getState(&state), 0);
    // The field state that an activating build ends in, as in ModesBracketTheBuild.
    EXPECT_EQ(state, 2);
    char rootName[24] = {};
    ASSERT_EQ(field.getRootName(rootName, 0), 0);
    EXPECT_STREQ(rootName, "Test");
    // The root is called "Test" by the caller, while the image carries the field name given to the
    // build.
    char imageName[24] = {};
    ASSERT_EQ(field.getImageRootName(imageName, "Test"), 0);
    EXPECT_STREQ(imageName, "Fixture");
    char version[12] = {};
    ASSERT_EQ(field.getImageVersion(version, "Test"), 0);
    EXPECT_STREQ(version, "01.02.03 a");
    uint32_t collections = 0;
    uint32_t parameters = 0;
    ASSERT_EQ(field.getNodeCounts(&collections, &parameters, "Test"), 0);
    EXPECT_EQ(collections, 4u);
    EXPECT_EQ(parameters, 8u);

    // This path starts with a slash and names the root collection; shorter paths further down
    // leave both out.
    const char* value = "/Test/Group/Sub/Value";
    const uint32_t length = pathLength(value);
    uint32_t type = 0;
    ASSERT_EQ(field.getTypeByPath(&type, nullptr, value, length), 0);
    EXPECT_EQ(type, MMS::kTypeUInt16);
    uint32_t arraySize = 0;
    ASSERT_EQ(field.getArraySizeByPath(&arraySize, nullptr, value, length), 0);
    EXPECT_EQ(arraySize, 3u);
    KVariant attribute;
    ASSERT_EQ(field.getDefaultByPath(&attribute, nullptr, value, length), 0);
    EXPECT_EQ(attribute.getInteger(), 250);
    ASSERT_EQ(field.getMinimumByPath(&attribute, nullptr, value, length), 0);
    EXPECT_EQ(attribute.getInteger(), 0);
    ASSERT_EQ(field.getMaximumByPath(&attribute, nullptr, value, length), 0);
    EXPECT_EQ(attribute.getInteger(), 1000);
    ASSERT_EQ(field.getStepByPath(&attribute, nullptr, value, length), 0);
    EXPECT_EQ(attribute.getInteger(), 10);
    ASSERT_EQ(field.getNominalByPath(&attribute, nullptr, value, length), 0);
    EXPECT_EQ(attribute.getInteger(), 500);
    char unit[24] = {};
    ASSERT_EQ(field.getUnitByPath(unit, nullptr, value, length), 0);
    EXPECT_STREQ(unit, "ms");
    int32_t scaling = 0;
    int32_t kind = 0;
    ASSERT_EQ(field.getScalingByPath(&scaling, nullptr, value, length), 0);
    ASSERT_EQ(field.getKindByPath(&kind, nullptr, value, length), 0);
    EXPECT_EQ(scaling, 10);
    EXPECT_EQ(kind, 2);
    // The layout wrote the default into every element.
    const uint32_t lastElement[] = {3, 1, 2};
    KVariant stored;
    ASSERT_EQ(field.getValueByPath(&stored, nullptr, nullptr, value, length, lastElement, 3, 0, 0), 0);
    EXPECT_EQ(stored.getInteger(), 250);

    const char* gain = "/Test/Group/Sub/Gain";
    ASSERT_EQ(field.getTypeByPath(&type, nullptr, gain, pathLength(gain)), 0);
    EXPECT_EQ(type, MMS::kTypeFloat);
    ASSERT_EQ(field.getDefaultByPath(&attribute, nullptr, gain, pathLength(gain)), 0);
    EXPECT_FLOAT_EQ(attribute.toFloat(), 0.5f);
    ASSERT_EQ(field.getStepByPath(&attribute, nullptr, gain, pathLength(gain)), 0);
    EXPECT_FLOAT_EQ(attribute.toFloat(), 0.5f);

    const char* label = "/Test/Group/Label";
    ASSERT_EQ(field.getDefaultByPath(&attribute, nullptr, label, pathLength(label)), 0);
    EXPECT_STREQ(attribute.getString(), "abc");
    // Without a leading slash the path starts below the root collection, so this is a parameter
    // directly under "Test".
    const char* level = "Level";
    ASSERT_EQ(field.getDefaultByPath(&attribute, nullptr, level, pathLength(level)), 0);
    EXPECT_EQ(attribute.getInteger(), -20);
}

// The last full piece is not final: the empty read after it ends the document.
class PieceBoundaryTest : public testing::TestWithParam<uint32_t>
{
protected:
    // A definition of exactly size bytes whose last parameter comes after every boundary.
    static std::string definitionOfSize(uint32_t size)
    {
        const std::string head = "<function name=\"Test\"><collections><!--";
        const std::string tail = "--><parameter name=\"Last\" type=\"uint8_t\"/></collections></function>\n";
        // The filler is an XML comment, so the size changes without changing the nodes. Head and
        // tail take 107 bytes, so size 255 leaves 148 filler characters; a size below 107 would
        // wrap the unsigned subtraction.
        return head + std::string(size - head.size() - tail.size(), 'x') + tail;
    }
};

TEST_P(PieceBoundaryTest, FileIsReadToTheEnd)
{
    const std::string text = definitionOfSize(GetParam());
    // Checks the helper itself: if the text had another length, the cases would silently miss the
    // boundaries.
    ASSERT_EQ(text.size(), GetParam());
    const TemporaryDefinition file("mms_Test.xml", text);
    Field field(nullptr, nullptr);
    EXPECT_EQ(file.build(&field), 0);
    // "Last" stands at the very end, so it is missing if reading stops at an earlier piece.
    EXPECT_TRUE(exists(field, "Last"));
}

TEST_P(PieceBoundaryTest, TextIsReadToTheEnd)
{
    Field field(nullptr, nullptr);
    EXPECT_EQ(buildText(&field, definitionOfSize(GetParam())), 0);
    EXPECT_TRUE(exists(field, "Last"));
}

// 256, 512 and 768 are multiples of 256, so the document ends together with a piece; 255 and 257
// lie one byte to either side of the first boundary.
INSTANTIATE_TEST_SUITE_P(Sizes, PieceBoundaryTest, testing::Values(255u, 256u, 257u, 512u, 768u));

// Each refused call spoils one argument and keeps the others valid, so one check can't stand in
// for another. The field is shared: the last call builds the root "Test" and would fail as a
// duplicate if a refused call had left that root behind.
TEST(DefinitionResultTest, MissingArgumentsAreRefused)
{
    Field field(nullptr, nullptr);
    const char* text = "<function name=\"Test\"/>";
    const uint32_t size = pathLength(text);
    EXPECT_EQ(mmsBuildFieldFromXmlText(nullptr, "F", 2, "Test", 5, text, size, kActivate), kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, "F", 2, nullptr, 5, text, size, kActivate), kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, "F", 2, "Test", 0, text, size, kActivate), kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, "F", 2, "Test", 5, nullptr, size, kActivate),
              kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, "F", 2, "Test", 5, text, 0, kActivate), kMmsDefinitionMissingArgument);
    // A mode value that is not known gets the same code as a missing argument.
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, "F", 2, "Test", 5, text, size, 1), kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlFile(&field, "F", 2, "Test", 5, nullptr, 4, "f.xml", 6, kActivate),
              kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlFile(&field, "F", 2, "Test", 5, "/tmp", 0, "f.xml", 6, kActivate),
              kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlFile(&field, "F", 2, "Test", 5, "/tmp", 4, nullptr, 6, kActivate),
              kMmsDefinitionMissingArgument);
    EXPECT_EQ(mmsBuildFieldFromXmlFile(&field, "F", 2, "Test", 5, "/tmp", 4, "f.xml", 0, kActivate),
              kMmsDefinitionMissingArgument);
    // The field name is not checked.
    EXPECT_EQ(mmsBuildFieldFromXmlText(&field, nullptr, 0, "Test", 5, text, size, kActivate), 0);
}

TEST(DefinitionResultTest, MissingFileCannotBeOpened)
{
    Field field(nullptr, nullptr);
    const std::string directory = testing::TempDir();
    EXPECT_EQ(mmsBuildFieldFromXmlFile(&field, "F", 2, "Test", 5, directory.c_str(),
                                       static_cast<uint32_t>(directory.size()), "mms_Missing.xml", 16, kActivate),
              kMmsDefinitionCannotOpen);
}

TEST(DefinitionResultTest, SyntaxErrorKeepsTheRootCreatedSoFar)
{
    Field field(nullptr, nullptr);
    // The text ends inside an open parameter. The root was created when the function element was
    // read, so it is still there after the error.
    EXPECT_EQ(buildText(&field, "<function name=\"Test\"><collections><parameter name=\"P\" type=\"uint8_t\">"),
              kMmsDefinitionReadFailed);
    uint32_t roots = 0;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 1u);
    uint8_t state = 0;
    ASSERT_EQ(field.getRootState(nullptr, &state), 0);
    EXPECT_EQ(state, 3);  // the finish step ran
}

TEST(DefinitionResultTest, TextEndsAtItsFirstNul)
{
    Field field(nullptr, nullptr);
    std::string text = definition(parameter("P", "uint8_t"));
    text.push_back('\0');
    // This tail would be a syntax error, and the size passed includes it, so a result of 0 shows
    // that reading stopped at the NUL.
    text += "<this is not xml";
    EXPECT_EQ(buildText(&field, text), 0);
    EXPECT_TRUE(exists(field, "P"));
}

TEST(DefinitionResultTest, OtherDocumentElementBuildsNothing)
{
    Field field(nullptr, nullptr);
    // The text is well-formed, so a foreign document element is no error; it just creates no root.
    EXPECT_EQ(buildText(&field, "<model name=\"Test\"><collections>" + parameter("P", "uint8_t") +
                                    "</collections></model>"),
              0);
    // Starts at 1 so that the 0 expected below has to come from the call.
    uint32_t roots = 1;
    ASSERT_EQ(field.getRootCount(&roots), 0);
    EXPECT_EQ(roots, 0u);
}

// A root's sizes are allocated as written, so counts from outside are bounded before that.
TEST(DefinitionResultTest, CountsAboveTheirLimitsAreRefusedBeforeAnythingIsAllocated)
{
    struct Row {
        const char* attribute;
        const char* value;
        uint32_t limit;
    };
    const Row rows[] = {
        { "collections", "65537", kMmsDefinitionMaxCollections },
        { "parameters", "262145", kMmsDefinitionMaxParameters },
        { "stringsize", "16777217", kMmsDefinitionMaxStringSize },
        { "stringsize", "2147483648", kMmsDefinitionMaxStringSize },
    };
    for (const Row& row : rows) {
        Field field(nullptr, nullptr);
        uint8_t before = 0;
        ASSERT_EQ(field.getState(&before), 0);
        // Made anew for each row, so the lines counted below belong to this build alone; it
        // detaches when the iteration ends.
        WarningStore errors("[E]");
        const std::string attributes = std::string(" ") + row.attribute + "=\"" + row.value + "\"";
        EXPECT_EQ(buildText(&field, definition(parameter("P", "uint8_t"), attributes)), kMmsDefinitionReadFailed)
            << row.attribute << " " << row.value;
        uint8_t after = 0;
        uint32_t roots = 1;
        ASSERT_EQ(field.getState(&after), 0);
        ASSERT_EQ(field.getRootCount(&roots), 0);
        // The same state as before and no root show that the refusal came before the field was
        // opened for configuration.
        EXPECT_EQ(after, before);
        EXPECT_EQ(roots, 0u);
        const std::vector<std::string> lines = errors.warnings();
        // Has to stop the test on a mismatch, because lines[0] is read below.
        ASSERT_EQ(lines.size(), 1u) << row.attribute;
        const std::string expected
            = std::string(row.attribute) + " " + row.value + " is above the limit " + std::to_string(row.limit);
        EXPECT_NE(lines[0].find(expected), std::string::npos) << lines[0];
    }
}

TEST(DefinitionResultTest, DuplicateRootStopsTheBuild)
{
    Field field(nullptr, nullptr);
    const std::string text = definition(parameter("P", "uint8_t"));
    ASSERT_EQ(buildText(&field, text), 0);
    // The first build already made a root called "Test", and a second one of that name is refused
    // instead of replacing it.
    EXPECT_EQ(buildText(&field, text), kMmsDefinitionReadFailed);
}

// One name attribute and the root collection name it should lead to.
struct FunctionNameCase
{
    const char* attribute;
    const char* rootCollection;  // null: refused
};

class FunctionNameTest : public testing::TestWithParam<FunctionNameCase>
{
};

TEST_P(FunctionNameTest, NameIsCheckedAndTrimmed)
{
    Field field(nullptr, nullptr);
    const std::string text =
        "<function name=\"" + std::string(GetParam().attribute) + "\"><collections>" + parameter("P", "uint8_t") +
        "</collections></function>";
    const int32_t result = buildText(&field, text);
    char name[24] = {};
    const uint32_t ids[] = {0};
    // A refused name fails the whole build and leaves no root, unlike a bad collection or
    // parameter name, which costs just that node.
    if (GetParam().rootCollection == nullptr) {
        EXPECT_EQ(result, kMmsDefinitionReadFailed);
        uint32_t roots = 1;
        ASSERT_EQ(field.getRootCount(&roots), 0);
        EXPECT_EQ(roots, 0u);
        return;
    }
    ASSERT_EQ(result, 0);
    // Zero ids address the root collection itself. Its name comes from the XML attribute and not
    // from the root name "Test" that buildText passes, so the trimmed case reads "Trim" here.
    ASSERT_EQ(field.getName(name, nullptr, ids, 0), 0);
    EXPECT_STREQ(name, GetParam().rootCollection);
}

// Blanks around a name are cut off, but a blank inside, a slash or nothing but blanks is refused.
// The last two rows mark the length limit: 23 letters pass and 24 do not.
INSTANTIATE_TEST_SUITE_P(Names, FunctionNameTest,
                         testing::Values(FunctionNameCase{"Test", "Test"}, FunctionNameCase{" \tTrim \t", "Trim"},
                                         FunctionNameCase{"Bad Name", nullptr}, FunctionNameCase{"A/B", nullptr},
                                         FunctionNameCase{"   ", nullptr},
                                         FunctionNameCase{"ABCDEFGHIJKLMNOPQRSTUVW", "ABCDEFGHIJKLMNOPQRSTUVW"},
                                         FunctionNameCase{"ABCDEFGHIJKLMNOPQRSTUVWX", nullptr}));

TEST(DefinitionNodeTest, BadCollectionAndParameterNamesAreSkipped)
{
    Field field(nullptr, nullptr);
    // The refused collection takes its valid parameter with it. The others fail on a slash in the
    // name, on "Float", since type names are case-sensitive, and on an empty type.
    const std::string body = "<collection name=\"Bad Name\">" + parameter("Inner", "uint8_t") + "</collection>" +
                             parameter("A/B", "uint8_t") + parameter("Unknown", "Float") + parameter("NoType", "") +
                             parameter("Kept", "uint8_t");
    EXPECT_EQ(buildText(&field, definition(body)), 0);
    EXPECT_TRUE(exists(field, "Kept"));
    // Looks for it directly under the root collection, where it would turn up if the content of a
    // skipped collection were read into the parent.
    EXPECT_FALSE(exists(field, "Inner"));
    EXPECT_FALSE(exists(field, "Unknown"));
    EXPECT_FALSE(exists(field, "NoType"));
    uint32_t parameters = 0;
    ASSERT_EQ(field.getParameterCount(&parameters, nullptr), 0);
    // The count also rules out a refused parameter kept under some other name.
    EXPECT_EQ(parameters, 1u);
}

// An arraysize text and the size that both a collection and a parameter should read from it.
struct ArraySizeCase
{
    const char* attribute;  // null: no attribute
    uint32_t arraySize;
};

class ArraySizeTest : public testing::TestWithParam<ArraySizeCase>
{
};

TEST_P(ArraySizeTest, CollectionsAndParametersReadTheirArraySize)
{
    const std::string attribute =
        GetParam().attribute != nullptr ? " arraysize=\"" + std::string(GetParam().attribute) + "\"" : "";
    Field field(nullptr, nullptr);
    // The same attribute goes on the collection and on the parameter inside it, so both readers
    // are held to the same table.
    ASSERT_EQ(buildText(&field, definition("<collection name=\"C\"" + attribute + ">" +
                                           parameter("P", "uint8_t", "", attribute) + "</collection>")),
              0);
    uint32_t size = 0;
    ASSERT_EQ(field.getArraySizeByPath(&size, nullptr, "C", 1), 0);
    EXPECT_EQ(size, GetParam().arraySize);
    ASSERT_EQ(field.getArraySizeByPath(&size, nullptr, "C/P", 3), 0);
    EXPECT_EQ(size, GetParam().arraySize);
}

// A missing attribute, zero, a negative number and a text that is no number fall back to 1. Blanks
// around the number are ignored, and hexadecimal is read, so "0x10" gives 16.
INSTANTIATE_TEST_SUITE_P(Texts, ArraySizeTest,
                         testing::Values(ArraySizeCase{nullptr, 1}, ArraySizeCase{"0", 1}, ArraySizeCase{"-3", 1},
                                         ArraySizeCase{"x", 1}, ArraySizeCase{"", 1}, ArraySizeCase{"5", 5},
                                         ArraySizeCase{" 7 ", 7}, ArraySizeCase{"0x10", 16}));

struct VersionCase
{
    const char* attribute;
    const char* version;
};

class VersionTest : public testing::TestWithParam<VersionCase>
{
};

TEST_P(VersionTest, OnlyTheTwoDigitFormsAreKept)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(buildText(&field, definition(parameter("P", "uint8_t"),
                                           " version=\"" + std::string(GetParam().attribute) + "\"")),
              0);
    // Starts with a visible character, so an expected empty version has to be written by the call
    // and is not left over from the initialisation.
    char version[12] = {'?'};
    ASSERT_EQ(field.getImageVersion(version, nullptr), 0);
    EXPECT_STREQ(version, GetParam().version);
}

// The accepted form is three two-digit numbers with dots, optionally followed by a blank and one
// letter. A wrong number part empties the version, as does a letter without the blank. After a
// good number part, "ab" is cut to "a" and the digit "1" is dropped.
INSTANTIATE_TEST_SUITE_P(Texts, VersionTest,
                         testing::Values(VersionCase{"01.02.03", "01.02.03"}, VersionCase{"01.02.03 a", "01.02.03 a"},
                                         VersionCase{"  01.02.03 Z", "01.02.03 Z"}, VersionCase{"1.2.3", ""},
                                         VersionCase{"01.02.03a", ""}, VersionCase{"01.02.3", ""},
                                         VersionCase{"01.02.03 ab", "01.02.03 a"},
                                         VersionCase{"01.02.03 1", "01.02.03"}, VersionCase{"01-02-03", ""},
                                         VersionCase{"", ""}));

// For a string the maximum is a number, while the default and the nominal value are texts.
TEST(DefinitionNodeTest, StringKeepsMaximumAndDefaultAndIgnoresMinimumAndStep)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(buildText(&field, definition(parameter("S", "string",
                                                     "<minimum>2</minimum><maximum>16</maximum><default>abc</default>"
                                                     "<step>1</step><nominal> n </nominal>"),
                                           " stringsize=\"64\"")),
              0);
    KVariant value;
    ASSERT_EQ(field.getMaximumByPath(&value, nullptr, "S", 1), 0);
    EXPECT_EQ(value.getInteger(), 16);
    ASSERT_EQ(field.getDefaultByPath(&value, nullptr, "S", 1), 0);
    EXPECT_STREQ(value.getString(), "abc");
    ASSERT_EQ(field.getNominalByPath(&value, nullptr, "S", 1), 0);
    EXPECT_STREQ(value.getString(), " n ");  // texts stand as written
    // A string has no minimum or step, so asking is a bad argument; a number whose child was
    // refused answers "absent" instead.
    EXPECT_EQ(field.getMinimumByPath(&value, nullptr, "S", 1), MMS::kResultBadArgument);
    EXPECT_EQ(field.getStepByPath(&value, nullptr, "S", 1), MMS::kResultBadArgument);
}

// The values index the names table in element(), so the order has to be the same in both places.
enum class Attribute { Minimum, Maximum, Default, Step, Nominal };

// One child element of a parameter "P": its type, the child and its text, and what should be kept.
// For refused rows the value is not looked at.
struct ValueCase
{
    const char* type;
    Attribute attribute;
    const char* text;
    bool accepted;
    float value;  // compared as a float for every type
};

class ChildValueTest : public testing::TestWithParam<ValueCase>
{
protected:
    static const char* element(Attribute attribute)
    {
        static const char* const names[] = {"minimum", "maximum", "default", "step", "nominal"};
        return names[static_cast<int>(attribute)];
    }

    // Calls the getter that belongs to the child element, so one test body can serve all five.
    static int32_t query(Field& field, Attribute attribute, KVariant* value)
    {
        switch (attribute) {
        case Attribute::Minimum:
            return field.getMinimumByPath(value, nullptr, "P", 1);
        case Attribute::Maximum:
            return field.getMaximumByPath(value, nullptr, "P", 1);
        case Attribute::Default:
            return field.getDefaultByPath(value, nullptr, "P", 1);
        case Attribute::Step:
            return field.getStepByPath(value, nullptr, "P", 1);
        case Attribute::Nominal:
            return field.getNominalByPath(value, nullptr, "P", 1);
        }
        // Reached only for a value outside the enumeration; without it the function could end
        // without returning a result.
        return MMS::kResultFailed;
    }
};

TEST_P(ChildValueTest, NumbersOfTheParametersKindAreKept)
{
    const ValueCase& row = GetParam();
    const std::string child =
        std::string("<") + element(row.attribute) + ">" + row.text + "</" + element(row.attribute) + ">";
    Field field(nullptr, nullptr);
    // The build has to succeed for refused rows as well, since a bad child value costs the
    // attribute and not the parameter.
    ASSERT_EQ(buildText(&field, definition(parameter("P", row.type, child))), 0);
    KVariant value;
    const int32_t result = query(field, row.attribute, &value);
    if (!row.accepted) {
        // Absent and not zero: a refused text leaves the attribute unset.
        EXPECT_EQ(result, MMS::kResultAbsent);
        return;
    }
    ASSERT_EQ(result, 0);
    EXPECT_FLOAT_EQ(value.toFloat(), row.value);
}

// Float parameters ("float" and "double") take integers and decimals for all five children;
// every type refuses a negative step.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChildValueTest,
    testing::Values(ValueCase{"int8_t", Attribute::Minimum, "-5", true, -5.0f},
                    ValueCase{"int16_t", Attribute::Default, " 12\n", true, 12.0f},
                    ValueCase{"int16_t", Attribute::Default, "1.5", false, 0.0f},
                    ValueCase{"int8_t", Attribute::Step, "-2", false, 0.0f},
                    ValueCase{"uint8_t", Attribute::Minimum, "-5", false, 0.0f},
                    ValueCase{"uint8_t", Attribute::Default, "x", false, 0.0f},
                    ValueCase{"uint16_t", Attribute::Maximum, "0x20", true, 32.0f},
                    ValueCase{"uint32_t", Attribute::Nominal, "7", true, 7.0f},
                    ValueCase{"bit", Attribute::Default, "1", true, 1.0f},
                    ValueCase{"float", Attribute::Default, "1.5", true, 1.5f},
                    ValueCase{"double", Attribute::Minimum, "-3", true, -3.0f},
                    ValueCase{"float", Attribute::Maximum, "2.5e1", true, 25.0f},
                    ValueCase{"double", Attribute::Step, "0.25", true, 0.25f},
                    ValueCase{"float", Attribute::Step, "-0.5", false, 0.0f},
                    ValueCase{"float", Attribute::Nominal, "-1.25", true, -1.25f}));

TEST(DefinitionNodeTest, FirstOfARepeatedChildCounts)
{
    Field field(nullptr, nullptr);
    // Has to exist before the build, because it receives just the lines logged while it is
    // attached.
    WarningStore store;
    ASSERT_EQ(buildText(&field, definition(parameter("P", "int8_t", "<minimum>-4</minimum><minimum>-9</minimum>"))),
              0);
    KVariant minimum;
    ASSERT_EQ(field.getMinimumByPath(&minimum, nullptr, "P", 1), 0);
    // -9 would be a valid minimum for int8_t, so it is dropped for being the second one; the first
    // stays and the repeat is logged.
    EXPECT_EQ(minimum.getInteger(), -4);
    ASSERT_EQ(store.warnings().size(), 1u);
    EXPECT_NE(store.warnings()[0].find("repeated minimum"), std::string::npos);
}

TEST(DefinitionNodeTest, UnitScalingAndKind)
{
    Field field(nullptr, nullptr);
    ASSERT_EQ(buildText(&field, definition(parameter("P", "uint8_t",
                                                     "<unit>abcdefghijklmnopqrstuvwxyz</unit><scaling>3</scaling>"
                                                     "<kind>-1</kind>"),
                                           " stringsize=\"64\"")),
              0);
    // Longer than the 24 bytes a cut unit needs, so a unit that was not cut would show up in the
    // comparison instead of overrunning the array at once.
    char unit[32] = {};
    ASSERT_EQ(field.getUnitByPath(unit, nullptr, "P", 1), 0);
    EXPECT_STREQ(unit, "abcdefghijklmnopqrstuvw");  // cut to 23 characters
    int32_t scaling = 0;
    // Starts at -5 so that the 0 expected below has to come from the call.
    int32_t kind = -5;
    ASSERT_EQ(field.getScalingByPath(&scaling, nullptr, "P", 1), 0);
    ASSERT_EQ(field.getKindByPath(&kind, nullptr, "P", 1), 0);
    EXPECT_EQ(scaling, 3);
    EXPECT_EQ(kind, 0);  // a negative kind is refused: the default stays

    // A second definition can join the running field because its root has another name. It then
    // has to be queried by that name; "Q" has no scaling element and so shows the default of 1.
    ASSERT_EQ(buildText(&field, definition(parameter("Q", "uint8_t")), kActivate, "Other"), 0);
    ASSERT_EQ(field.getScalingByPath(&scaling, "Other", "Q", 1), 0);
    EXPECT_EQ(scaling, 1);
}

TEST(DefinitionNodeTest, RefusedValuesAreLoggedAndTheBuildGoesOn)
{
    Field field(nullptr, nullptr);
    WarningStore store;
    // Two separate reasons for a warning: -1 does not fit an unsigned type, and "minimun" is not a
    // known child element. "Q" follows them to show that reading continues.
    ASSERT_EQ(buildText(&field, definition(parameter("P", "uint8_t", "<maximum>-1</maximum><minimun>1</minimun>") +
                                           parameter("Q", "uint8_t"))),
              0);
    EXPECT_TRUE(exists(field, "Q"));
    const std::vector<std::string> warnings = store.warnings();
    // Stops the test on a mismatch, since the two lines are then read by position, in the order of
    // the XML.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("maximum '-1' of parameter 'P' refused"), std::string::npos);
    EXPECT_NE(warnings[1].find("'minimun'"), std::string::npos);
}

// Two collection places (the root collection and "A") and three parameter places.
TEST(DefinitionNodeTest, ArenaCountsBoundTheNodes)
{
    Field field(nullptr, nullptr);
    const std::string body = "<collection name=\"A\">" + parameter("P1", "uint8_t") + parameter("P2", "uint8_t") +
                             "</collection><collection name=\"B\">" + parameter("InB", "uint8_t") +
                             "</collection>" + parameter("P3", "uint8_t") + parameter("P4", "uint8_t");
    // The root collection and "A" use up both collection places, so "B" is skipped together with
    // "InB". P1, P2 and P3 take the three parameter places and P4 finds none. That P3 still fits
    // shows that the skipped "InB" used no place.
    ASSERT_EQ(buildText(&field, definition(body, " collections=\"2\" parameters=\"3\"")), 0);
    EXPECT_TRUE(exists(field, "A/P1"));
    EXPECT_TRUE(exists(field, "A/P2"));
    EXPECT_TRUE(exists(field, "P3"));
    EXPECT_FALSE(exists(field, "B"));
    // Looked up under the root collection, to show that the content of "B" did not slip into its
    // parent.
    EXPECT_FALSE(exists(field, "InB"));
    EXPECT_FALSE(exists(field, "P4"));
}

TEST(DefinitionNodeTest, FifthNestedCollectionIsSkippedWithItsContent)
{
    Field field(nullptr, nullptr);
    // Four levels fit below the root collection; "L5" would be the fifth.
    const std::string body = "<collection name=\"L1\"><collection name=\"L2\"><collection name=\"L3\">"
                             "<collection name=\"L4\">" +
                             parameter("Deep", "uint8_t") + "<collection name=\"L5\">" + parameter("Lost", "uint8_t") +
                             "</collection>" + parameter("After", "uint8_t") +
                             "</collection></collection></collection></collection>" + parameter("Top", "uint8_t");
    ASSERT_EQ(buildText(&field, definition(body)), 0);
    EXPECT_TRUE(exists(field, "L1/L2/L3/L4/Deep"));
    // "After" comes behind the skipped "L5", so it is found here only if the reader is back in
    // "L4" once the skipped element closes.
    EXPECT_TRUE(exists(field, "L1/L2/L3/L4/After"));
    EXPECT_FALSE(exists(field, "L1/L2/L3/L4/L5"));
    // Closing the four kept levels has to lead back to the root collection, where "Top" belongs.
    EXPECT_TRUE(exists(field, "Top"));
}

TEST(DefinitionNodeTest, ExternalEntitiesAreNeverRead)
{
    // The file really exists and can be read for the whole test, so its missing text can't be put
    // down to a wrong path.
    const TemporaryDefinition secret("secret.txt", "SECRET");
    const std::string text = "<?xml version=\"1.0\"?><!DOCTYPE function [<!ENTITY ext SYSTEM \"" + secret.path() +
                             "\">]>" +
                             definition(parameter("S", "string", "<maximum>32</maximum><default>a&ext;b</default>"),
                                        " stringsize=\"64\"");
    Field field(nullptr, nullptr);
    ASSERT_EQ(buildText(&field, text), 0);
    KVariant value;
    ASSERT_EQ(field.getDefaultByPath(&value, nullptr, "S", 1), 0);
    // The reference yields nothing and the characters around it join up. With the file read in,
    // the default would be "aSECRETb", which is well within the maximum of 32.
    EXPECT_STREQ(value.getString(), "ab");
}

TEST(DefinitionModeTest, ModesBracketTheBuild)
{
    const std::string text = definition(parameter("P", "uint8_t", "<default>7</default>"));
    struct Row
    {
        uint8_t mode;
        uint8_t fieldState;
        uint8_t rootState;
    };
    // In caller mode the build leaves both the field and the root in state 1. Prepare mode takes
    // the root to 2 but leaves the field at 1, and activate mode moves them on to 3 and 2.
    for (const Row& row : {Row{kMmsDefinitionModeCaller, 1, 1}, Row{kMmsDefinitionModePrepare, 1, 2},
                           Row{kMmsDefinitionModeActivate, 2, 3}}) {
        SCOPED_TRACE(row.mode);
        Field field(nullptr, nullptr);
        // In this mode the build does not open the configuration itself, so the caller has to do
        // so first; the other two modes start from a field at rest.
        if (row.mode == kMmsDefinitionModeCaller) {
            ASSERT_EQ(field.beginConfigure(), 0);
        }
        ASSERT_EQ(buildText(&field, text, row.mode), 0);
        uint8_t state = 0;
        ASSERT_EQ(field.getState(&state), 0);
        EXPECT_EQ(state, row.fieldState);
        ASSERT_EQ(field.getRootState(nullptr, &state), 0);
        EXPECT_EQ(state, row.rootState);
    }
}

TEST(DefinitionModeTest, CallerModeOnARunningFieldFails)
{
    Field field(nullptr, nullptr);
    // Nobody called beginConfigure, so the field takes no new root and the failure comes out as a
    // failed read.
    EXPECT_EQ(buildText(&field, definition(parameter("P", "uint8_t")), kMmsDefinitionModeCaller),
              kMmsDefinitionReadFailed);
}

// A field whose endConfigure answers a given code.
class EndConfigureField : public Field
{
public:
    explicit EndConfigureField(int32_t answer) : Field(nullptr, nullptr), m_answer(answer) {}
    // Does not call the base class, so the field is not really closed; the test looks at nothing
    // but the code the build returns.
    int32_t endConfigure(uint8_t) override { return m_answer; }

private:
    int32_t m_answer;
};

TEST(DefinitionModeTest, FinishResultsAreMapped)
{
    struct Row
    {
        // Unsigned, because most of these codes have the top bit set and would not fit int32_t in
        // a braced initialiser.
        uint32_t answer;
        int32_t result;
    };
    // 0x100 has the top bit clear and counts as success. Of the codes with the top bit set,
    // 0x80000005 also counts as success, 0x80000002 and 0x80000103 have results of their own, and
    // the remaining two share the general field failure.
    for (const Row& row : {Row{0x100, 0}, Row{0x80000005, 0}, Row{0x80000002, kMmsDefinitionMissingArgument},
                           Row{0x80000103, kMmsDefinitionNoMemory}, Row{0x80000004, kMmsDefinitionFieldFailed},
                           Row{0x80000006, kMmsDefinitionFieldFailed}}) {
        SCOPED_TRACE(row.answer);
        EndConfigureField field(static_cast<int32_t>(row.answer));
        // The definition is valid and the mode is activate, so the build gets as far as
        // endConfigure and its answer alone decides the result.
        EXPECT_EQ(buildText(&field, definition(parameter("P", "uint8_t"))), row.result);
    }
}

} // namespace
