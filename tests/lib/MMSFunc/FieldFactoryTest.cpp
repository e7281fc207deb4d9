/*
 * Tests the factory that makes temporary fields, either from an XML definition or as copies of a
 * live field. The first createField asks a resolver for the directory and builds a template; later
 * fields come from that template until the last one is released. The factory counts the fields it
 * has handed out, and releaseField depends on that count. The fixture writes a definition into a
 * fresh temporary directory for each test and shares it with the resolver through two globals.
 */
#include "MMSFunc/mmsf_FieldFactory.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"
#include "mms/IField.h"
#include "support/TestFieldCollection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

using MMSFUNC::FieldFactory;
using MMSFUNC::MMSAddress;
using MMSFuncTest::TestFieldCollection;

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

// Globals because the resolver is a plain function passed by pointer and can't carry state of its
// own. SetUp resets both for each test.
std::string g_definitionDirectory;
int g_definitionReads = 0;

// Each template build asks for the directory once: the count is the number of definition reads.
std::string countingResolver(const char*)
{
    ++g_definitionReads;
    return g_definitionDirectory;
}

class FieldFactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/mmsf_factoryXXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        g_definitionDirectory = pattern;
        g_definitionReads = 0;
        ASSERT_TRUE(TestFieldCollection::writeDefinitionFile(g_definitionDirectory, MMSFuncTest::kSceneInfoField));
    }

    void TearDown() override
    {
        // The file goes first, since a directory can only be removed when it is empty.
        std::remove(definitionPath().c_str());
        std::remove(g_definitionDirectory.c_str());
    }

    static std::string definitionPath()
    {
        return g_definitionDirectory + "/" + TestFieldCollection::definitionFileName(MMSFuncTest::kSceneInfoField);
    }

    static std::string titleOf(MMS::IField* field, const char* root)
    {
        const MMSAddress title(field, root, "Info/Title");
        const KVariant value = title.value();
        // The marker keeps a title that can't be read apart from one that is empty.
        return value.isValid() ? value.getString() : "<unreadable>";
    }

    static int32_t setTitle(MMS::IField* field, const char* root, const char* text)
    {
        MMSAddress title(field, root, "Info/Title");
        title.setUserLevelExempt();
        return title.setStringValue(text, 0);
    }

    // Built before SetUp runs, when the directory isn't set yet. This works because the factory
    // calls the resolver on the first createField, not in its constructor.
    FieldFactory m_factory { "SceneInfo", "mms_SceneInfo.xml", &countingResolver };
};

TEST_F(FieldFactoryTest, TemplateIsReadOncePerBurstOfUse)
{
    MMS::IField* first = m_factory.createField("Scene", nullptr, 0);
    MMS::IField* second = m_factory.createField("Other", nullptr, 1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The second field came from the template already in memory.
    EXPECT_EQ(g_definitionReads, 1);
    EXPECT_EQ(titleOf(first, "Scene"), "");
    EXPECT_EQ(titleOf(second, "Other"), "");

    // Releasing sets the caller's pointer to null. The count goes from 2 to 1 here, so the
    // template stays until the second release.
    EXPECT_EQ(m_factory.releaseField(&first), 0);
    EXPECT_EQ(first, nullptr);
    EXPECT_EQ(m_factory.releaseField(&second), 0);
    EXPECT_EQ(m_factory.loadImage(nullptr), kFailed);

    // The template went with the last field: the definition is read again.
    MMS::IField* third = m_factory.createField("Scene");
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(g_definitionReads, 2);
    EXPECT_EQ(m_factory.releaseField(&third), 0);
}

TEST_F(FieldFactoryTest, ReleaseWithNothingHandedOutFails)
{
    MMS::IField* none = nullptr;
    EXPECT_EQ(m_factory.releaseField(&none), kFailed);
    EXPECT_EQ(m_factory.releaseField(nullptr), kFailed);

    MMS::IField* field = m_factory.createField("Scene");
    ASSERT_NE(field, nullptr);
    // releaseField clears just the pointer it is given, so this copy keeps the old address after
    // the field is gone.
    MMS::IField* alias = field;
    EXPECT_EQ(m_factory.releaseField(&field), 0);
    EXPECT_EQ(m_factory.releaseField(&alias), kFailed); // reported: the count is already 0
}

TEST_F(FieldFactoryTest, LoadImageRestoresTheDefinitionValues)
{
    MMS::IField* field = m_factory.createField("Scene");
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(setTitle(field, "Scene", "Loaded"), 0);
    ASSERT_EQ(titleOf(field, "Scene"), "Loaded");
    // Copies the template's values over the field, which undoes the title set above.
    EXPECT_EQ(m_factory.loadImage(field), 0);
    EXPECT_EQ(titleOf(field, "Scene"), "");
    EXPECT_EQ(m_factory.releaseField(&field), 0);
}

TEST_F(FieldFactoryTest, MissingOrInvalidDefinitionGivesNoField)
{
    // The directory resolves as usual; it is the file name that matches nothing.
    FieldFactory missing("SceneInfo", "mms_Nothing.xml", &countingResolver);
    EXPECT_EQ(missing.createField("Scene"), nullptr);

    // Overwrites the good definition with XML that stops inside a tag, so the file opens but can't
    // be parsed.
    FILE* file = std::fopen(definitionPath().c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fputs("<function name=\"SceneInfo\"><collections><parameter", file);
    std::fclose(file);
    EXPECT_EQ(m_factory.createField("Scene"), nullptr);
    MMS::IField* none = nullptr;
    // The failed createField did not raise the count, so there is nothing to release.
    EXPECT_EQ(m_factory.releaseField(&none), kFailed);
}

TEST_F(FieldFactoryTest, FieldsOutliveTheirFactory)
{
    MMS::IField* orphan = nullptr;
    {
        FieldFactory shortLived("SceneInfo", "mms_SceneInfo.xml", &countingResolver);
        orphan = shortLived.createField("Scene");
        ASSERT_NE(orphan, nullptr);
    } // reported: a field is still handed out
    EXPECT_EQ(setTitle(orphan, "Scene", "Still here"), 0);
    EXPECT_EQ(titleOf(orphan, "Scene"), "Still here");
    // A factory built around an existing field accepts its release without a createField before
    // it. This is how a field whose own factory is gone gets released.
    FieldFactory wrapper(orphan);
    EXPECT_EQ(wrapper.releaseField(&orphan), 0);
}

std::string shippedDefinitions(const char*)
{
    // The directory comes from the build as a macro, so these tests read the real definitions and
    // not the fixture's file.
    return TZ8_DESCRIPTOR_DIR;
}

class ShippedInformationFieldTest : public ::testing::TestWithParam<const char*> { };

// The information fields the storage code makes temporary fields of.
TEST_P(ShippedInformationFieldTest, BuildsFromTheShippedDefinition)
{
    const std::string name = GetParam();
    // The file name follows from the function name: SceneInfo gives mms_SceneInfo.xml.
    const std::string file = "mms_" + name + ".xml";
    FieldFactory factory(GetParam(), file.c_str(), &shippedDefinitions);
    MMS::IField* field = factory.createField("Root");
    ASSERT_NE(field, nullptr);
    MMSAddress productName(field, "Root", "Info/ProductName");
    // Two names in the path, Info and ProductName, give depth 2.
    EXPECT_EQ(productName.depth(), 2u);
    EXPECT_EQ(productName.type(), 0x201u);
    EXPECT_EQ(factory.releaseField(&field), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Definitions, ShippedInformationFieldTest, ::testing::Values("SceneInfo", "PresetInfo", "ProjectInfo"));

TEST(FieldFactoryWrapping, CopiesTheLiveValuesOfTheMoment)
{
    TestFieldCollection fields;
    ASSERT_TRUE(fields.isBuilt());
    MMS::IField* live = fields.facade(MMSFuncTest::kSceneInfoField);
    ASSERT_EQ(MMSAddress(live, nullptr, "Info/Title").setStringValue("Before", 0), 0);

    FieldFactory wrapping(live);
    MMS::IField* copy = wrapping.createField("Copy");
    ASSERT_NE(copy, nullptr);
    // Changes the live field after the copy was made; the copy must keep the value it had at
    // createField.
    ASSERT_EQ(MMSAddress(live, nullptr, "Info/Title").setStringValue("After", 0), 0);
    EXPECT_STREQ(MMSAddress(copy, "Copy", "Info/Title").value().getString(), "Before");
    EXPECT_STREQ(MMSAddress(live, nullptr, "Info/Title").value().getString(), "After");

    EXPECT_EQ(wrapping.loadImage(copy), 0); // the live field is the template
    EXPECT_STREQ(MMSAddress(copy, "Copy", "Info/Title").value().getString(), "After");

    // Releases the copy alone: the wrapped field stays usable and keeps its value.
    EXPECT_EQ(wrapping.releaseField(&copy), 0);
    EXPECT_EQ(copy, nullptr);
    EXPECT_STREQ(MMSAddress(live, nullptr, "Info/Title").value().getString(), "After");
}

TEST(FieldFactoryWrapping, NothingToWrapGivesNoField)
{
    // The cast selects the constructor that wraps a field.
    FieldFactory nothing(static_cast<MMS::IField*>(nullptr));
    EXPECT_EQ(nothing.createField("Copy"), nullptr);
}

} // namespace
