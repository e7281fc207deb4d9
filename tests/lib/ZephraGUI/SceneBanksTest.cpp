/*
 * Stores one scene in each of the two scene banks and asks the shared facade for names that exist,
 * lie in the wrong bank, differ in case or are malformed.
 */
#include "ZephraGUI/ZephraSceneFacade.h"

#include "ZephraCoreServices/ZephraSceneList.h"
#include "ZephraCoreServices/ZephraSceneListFacade.h"
#include "lib/ZephraGUI/Service/ScratchBanks.h"

#include <gtest/gtest.h>

using ZEPHRA::ZephraSceneFacade;
using ZEPHRA::ZephraSceneListFacade;

namespace {

// Both scene banks (and the library banks) in a scratch folder.
using SceneBanksTest = ListCachesTest::ScratchBanksTest;

TEST_F(SceneBanksTest, TheFirstLetterPicksTheBankAndTheNameMustMatchExactly)
{
    const ZephraSceneListFacade banks;
    // With different numbers in the two banks, a lookup that ignored the letter would find A07 or
    // B05.
    ASSERT_EQ(banks.getSceneList(0)->store("A05", "Title", "Comment", "Owner", 0, 0), 0);
    ASSERT_EQ(banks.getSceneList(1)->store("B07", "Title", "Comment", "Owner", 0, 0), 0);

    const ZephraSceneFacade& facade = ZephraSceneFacade::instance();
    const struct {
        const char* name;
        bool exists;
    } rows[] = { { "A05", true }, { "B07", true }, { "A07", false }, { "B05", false }, { "a05", false },
        { "b07", false }, { "A5", false }, { "C05", false }, { "", false } };
    for (const auto& row : rows)
        EXPECT_EQ(facade.sceneExists(QString::fromLatin1(row.name)), row.exists) << row.name;
}

} // namespace
