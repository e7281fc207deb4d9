/*
 * Checks that the shared collection and the GUI table agree on which expression an id stands for.
 * The collection comes from a getter that must hand out one instance for the whole process,
 * whichever thread asks first, and it holds ids 0 to 43; the table runs on to 45. Tests that add
 * entries fill a local collection, so the shared one stays as built.
 */
#include "expression/SharedExpressions.h"
#include "expression/DelayTimeExpression.h"
#include "expression/ExpressionCollection.h"
#include "expression/ExpressionResult.h"
#include "expression/LevelExpression.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

using namespace Expression;

TEST(SharedExpressions, CollectionHoldsIdsUpTo43AndIsBuiltOnce)
{
    ExpressionCollection* first = getExpressionCollection();
    ExpressionCollection* second = getExpressionCollection();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(getSharedExpressionCollection(), first);
    EXPECT_EQ(first->getCount(), 44u);
    for (int32_t id = 0; id <= 43; ++id)
        EXPECT_NE(first->findExpression(id), nullptr) << "id " << id;
    EXPECT_EQ(first->findExpression(44), nullptr);
    EXPECT_EQ(first->findExpression(255), nullptr);
}

TEST(SharedExpressions, CollectionIsBuiltOnceAcrossThreads)
{
    // The slots exist before the threads start and each thread writes its own, so no lock is
    // needed, but the vector must not grow while they run. The joins have to come before the slots
    // are read.
    std::vector<ExpressionCollection*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&seen, i] { seen[i] = getExpressionCollection(); });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(std::set<ExpressionCollection*>(seen.begin(), seen.end()).size(), 1u);
    EXPECT_EQ(seen[0]->getCount(), 44u);
}

TEST(SharedExpressions, GuiTableHoldsIdsUpTo45)
{
    uint32_t count = 0;
    const ExpressionIdEntry* table = getGuiExpressionTable(count);
    ASSERT_EQ(count, 46u);
    ExpressionCollection collection;
    EXPECT_EQ(addExpressionTable(collection, table, count), kResultOk);
    EXPECT_EQ(collection.getCount(), 46u);
    for (int32_t id = 0; id <= 45; ++id)
        EXPECT_NE(collection.findExpression(id), nullptr) << "id " << id;
    // Adding the table again finds every id taken.
    EXPECT_EQ(addExpressionTable(collection, table, count), kResultFailed);
}

TEST(SharedExpressions, BothCollectionsMapIdsToTheSameExpressions)
{
    uint32_t count = 0;
    const ExpressionIdEntry* table = getGuiExpressionTable(count);
    // Stops at 44 entries because the collection has no id 44 or 45; this relies on those two
    // standing last in the table.
    for (uint32_t i = 0; i < 44; ++i)
        EXPECT_EQ(getExpressionCollection()->findExpression(table[i].id), table[i].expression) << "id " << table[i].id;
}

TEST(SharedExpressions, SharedInstancesAndKinds)
{
    ExpressionCollection* shared = getExpressionCollection();
    for (int32_t id : { 24, 28, 35 })
        EXPECT_EQ(shared->findExpression(id), shared->findExpression(11)) << "frequency id " << id;
    EXPECT_EQ(shared->findExpression(29), shared->findExpression(25));
    EXPECT_EQ(shared->findExpression(38), shared->findExpression(17));
    // dynamic_cast of a null pointer gives null, so a missing id fails here as well as an
    // expression of another kind.
    EXPECT_NE(dynamic_cast<LevelExpression*>(shared->findExpression(27)), nullptr);
    EXPECT_NE(dynamic_cast<DelayTimeExpression*>(shared->findExpression(6)), nullptr);
}

TEST(SharedExpressions, AddingSkipsEntriesWithoutExpression)
{
    const ExpressionIdEntry table[] = { { 3, nullptr }, { 255, nullptr } };
    ExpressionCollection collection;
    EXPECT_EQ(addExpressionTable(collection, table, 2), kResultOk);
    EXPECT_EQ(collection.getCount(), 0u);
}

} // namespace
