/*
 * Checks the front ends RecallSafe, FocusRecall, Isolate and GlobalPaste, which hand their
 * operations to an implementation object. A test asks the scoped bindings for the next mock, sets
 * its expectations and calls initialize, which obtains that mock and sets it up; later calls are
 * forwarded to it. Without an implementation the front ends answer with failure, false or a shared
 * empty filter. An implementation obtained by initialize is deleted with its front end, while one
 * passed to attach is borrowed. Reports of failed set-ups are read from the captured console.
 */
#include "MMSFunc/mmsf_AbstractFilter.h"
#include "MMSFunc/mmsf_FocusRecall.h"
#include "MMSFunc/mmsf_Result.h"
#include "MMSFunc/mmsf_GlobalPaste.h"
#include "MMSFunc/mmsf_Isolate.h"
#include "MMSFunc/mmsf_RecallSafe.h"
#include "klib/ConsoleCapture.h"
#include "support/FrontEndTestBindings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace MMSFUNC;
using FrontEndTest::MockSceneFilterImpl;
using FrontEndTest::ScopedFrontEndBindings;
using ::testing::_;
using ::testing::HasSubstr;
using ::testing::Return;
using ::testing::ReturnRef;

namespace {

// Any non-null collection and settings field: the test implementations only pass them on.
FieldCollection* const kCollection = reinterpret_cast<FieldCollection*>(0x1000);
MMS::IField* const kSettings = reinterpret_cast<MMS::IField*>(0x2000);

class RecallFilterTest : public ::testing::Test {
protected:
    // Expects the set-up of a new implementation: initialize with the front end's arguments,
    // then update(0).
    static void expectSetUp(MockSceneFilterImpl& impl, int32_t initializeResult = kResultOk,
        int32_t updateResult = kResultOk)
    {
        ::testing::InSequence order;
        // While the InSequence object lives, new expectations are ordered, so an update before
        // initialize fails the test. WillOnce also demands exactly one call.
        EXPECT_CALL(impl, initialize(kCollection, 0, kSettings)).WillOnce(Return(initializeResult));
        // A failed initialize ends the set-up, so update is expected only after success.
        if (initializeResult == kResultOk)
            EXPECT_CALL(impl, update(0)).WillOnce(Return(updateResult));
    }

    // Declared before the bindings and therefore destroyed after them, so the capture is still in
    // place while they are taken down.
    DBGC::ConsoleCapture m_console;
    ScopedFrontEndBindings m_bindings;
};

// Empty means all three at once: no data, size 0 and nothing selected.
bool isTheEmptyFilter(const AbstractFilter& filter)
{
    return filter.data() == nullptr && filter.size() == 0 && !filter.isAnySelected();
}

TEST_F(RecallFilterTest, WithoutImplementationFrontEndsAnswerFailureFalseAndTheEmptyFilter)
{
    RecallSafe recallSafe;
    FocusRecall focus;
    Isolate isolate;
    GlobalPaste paste;
    const uint8_t map[4] = {};
    for (int32_t kind : { 0, 1, 2, 3 }) {
        // filter returns a reference, so addresses are compared: the answer must be the shared
        // empty filter itself and not an equal copy.
        EXPECT_EQ(&recallSafe.filter(kind), &RecallSafe::emptyFilter()) << kind;
        EXPECT_EQ(&focus.filter(kind), &FocusRecall::emptyFilter()) << kind;
        EXPECT_EQ(&isolate.filter(kind), &Isolate::emptyFilter()) << kind;
        EXPECT_EQ(recallSafe.apply(kind), kResultFailed);
        // The map is valid and its size matches, so the failure can only be due to the missing
        // implementation.
        EXPECT_EQ(focus.setSelected(kind, map, 4), kResultFailed);
        EXPECT_FALSE(isolate.isSelected(kind));
    }
    EXPECT_TRUE(isTheEmptyFilter(RecallSafe::emptyFilter()));
    EXPECT_TRUE(isTheEmptyFilter(FocusRecall::emptyFilter()));
    EXPECT_TRUE(isTheEmptyFilter(Isolate::emptyFilter()));
    // Code that compares against an empty filter must use the one of the same front end class.
    EXPECT_NE(&RecallSafe::emptyFilter(), &FocusRecall::emptyFilter()) << "each front end has its own";
    EXPECT_FALSE(recallSafe.isActive());
    EXPECT_FALSE(focus.isActive());
    EXPECT_EQ(recallSafe.update(), kResultFailed);
    EXPECT_EQ(focus.update(), kResultFailed);
    EXPECT_EQ(focus.clear(), kResultFailed);
    EXPECT_EQ(isolate.update(0), kResultFailed);
    EXPECT_EQ(paste.update(0), kResultFailed);
    EXPECT_EQ(paste.paste("A.tz8s"), kResultFailed);
    // Using a front end too early fails silently; a report belongs to a failed initialize or
    // attach.
    EXPECT_EQ(m_console.text(), "") << "nothing to report before an initialize";
}

TEST_F(RecallFilterTest, InitializeWithoutAProductImplementationFailsAndReports)
{
    struct Row {
        const char* source;
        std::function<int32_t()> initialize;
    };
    RecallSafe recallSafe;
    FocusRecall focus;
    Isolate isolate;
    GlobalPaste paste;
    // The lambdas capture the front ends by reference, so several rows retry the same object after
    // a failure. Kinds 2 and -1 are tried as well as the usual 0 and 1.
    const Row rows[] = {
        { "lib/MMSFunc/mmsf_RecallSafe", [&] { return recallSafe.initialize(0, kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_RecallSafe", [&] { return recallSafe.initialize(1, kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_RecallSafe", [&] { return recallSafe.initialize(2, kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_FocusRecall", [&] { return focus.initialize(kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_Isolate", [&] { return isolate.initialize(0, kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_Isolate", [&] { return isolate.initialize(-1, kCollection, 0, kSettings); } },
        { "lib/MMSFunc/mmsf_GlobalPaste", [&] { return paste.initialize(kCollection, 0, 0); } },
    };
    for (const Row& row : rows) {
        // Cleared for each row, otherwise a report from an earlier row with the same source would
        // satisfy the check.
        m_console.clear();
        EXPECT_EQ(row.initialize(), kResultFailed) << row.source;
        // The match ends at the bracket, as in "K_DBGBRK lib/MMSFunc/mmsf_Isolate:[", so the text
        // that follows may change freely.
        EXPECT_THAT(m_console.text(), HasSubstr(std::string("K_DBGBRK ") + row.source + ":[")) << row.source;
    }
    // A failed initialize leaves nothing behind: filter still answers with the empty filter.
    EXPECT_EQ(&recallSafe.filter(0), &RecallSafe::emptyFilter()) << "still without implementation";
}

TEST_F(RecallFilterTest, KindChoosesTheImplementation)
{
    struct Row {
        const char* what;
        // Holds a pointer to a member function; std::function takes the object as its first
        // argument, hence the call with m_bindings below.
        std::function<MockSceneFilterImpl&(ScopedFrontEndBindings&)> expected;
        std::function<int32_t(RecallSafe&, Isolate&)> initialize;
        bool recallSafe;
    };
    // Kind 0 takes the front end's own implementation, kind 1 the library filter, which RecallSafe
    // and Isolate have in common.
    const Row rows[] = {
        { "recall safe", &ScopedFrontEndBindings::nextRecallSafe,
            [](RecallSafe& r, Isolate&) { return r.initialize(0, kCollection, 0, kSettings); }, true },
        { "recall safe, library", &ScopedFrontEndBindings::nextLibraryFilter,
            [](RecallSafe& r, Isolate&) { return r.initialize(1, kCollection, 0, kSettings); }, true },
        { "isolate", &ScopedFrontEndBindings::nextIsolate,
            [](RecallSafe&, Isolate& i) { return i.initialize(0, kCollection, 0, kSettings); }, false },
        { "isolate, library", &ScopedFrontEndBindings::nextLibraryFilter,
            [](RecallSafe&, Isolate& i) { return i.initialize(1, kCollection, 0, kSettings); }, false },
    };
    for (const Row& row : rows) {
        // New front ends for each row, because a second initialize on the same object is refused.
        // They go out of scope at the end of the pass, which meets the destroyed() expectation.
        RecallSafe recallSafe;
        Isolate isolate;
        MockSceneFilterImpl& impl = row.expected(m_bindings);
        expectSetUp(impl);
        // ReturnRef hands out this very object, so comparing addresses below proves that the front
        // end returns the implementation's filter without copying it.
        AbstractFilter own;
        EXPECT_CALL(impl, filter(1)).WillOnce(ReturnRef(own));
        EXPECT_CALL(impl, destroyed());
        ASSERT_EQ(row.initialize(recallSafe, isolate), kResultOk) << row.what;
        const AbstractFilter& answered = row.recallSafe ? recallSafe.filter(1) : isolate.filter(1);
        EXPECT_EQ(&answered, &own) << row.what;
    }
}

TEST_F(RecallFilterTest, FailedSetUpIsReportedAsFailure)
{
    struct Row {
        int32_t initializeResult;
        int32_t updateResult;
    };
    // In the first row the update result is unused, since set-up stops at the failed initialize.
    // In the second, initialize succeeds and the failed update alone makes the whole call fail.
    for (const Row& row : { Row { kResultFailed, kResultOk }, Row { kResultOk, kResultFailed } }) {
        FocusRecall focus;
        expectSetUp(m_bindings.nextFocusRecall(), row.initializeResult, row.updateResult);
        EXPECT_EQ(focus.initialize(kCollection, 0, kSettings), kResultFailed);
    }
}

TEST_F(RecallFilterTest, SecondInitializeKeepsTheFirstImplementation)
{
    RecallSafe recallSafe;
    MockSceneFilterImpl& first = m_bindings.nextRecallSafe();
    expectSetUp(first);
    ASSERT_EQ(recallSafe.initialize(0, kCollection, 0, kSettings), kResultOk);
    // Makes another implementation available, so the refusal below is due to the one already held
    // and not to a lack of a new one.
    m_bindings.nextRecallSafe();
    EXPECT_EQ(recallSafe.initialize(0, kCollection, 0, kSettings), kResultFailed);
    // attach obeys the same rule as initialize: it does not replace an implementation that is in
    // place.
    EXPECT_EQ(recallSafe.attach(&m_bindings.nextRecallSafe()), kResultFailed);
    // The answer must come from the first mock, which shows that the refused calls did not disturb
    // it.
    EXPECT_CALL(first, isActive()).WillOnce(Return(true));
    EXPECT_TRUE(recallSafe.isActive());

    Isolate isolate;
    MockSceneFilterImpl& firstIsolate = m_bindings.nextIsolate();
    expectSetUp(firstIsolate);
    ASSERT_EQ(isolate.initialize(0, kCollection, 0, kSettings), kResultOk);
    EXPECT_EQ(isolate.initialize(0, kCollection, 0, kSettings), kResultFailed);
}

TEST_F(RecallFilterTest, AttachedImplementationIsBorrowed)
{
    ::testing::NiceMock<MockSceneFilterImpl> borrowed;
    // attach receives no collection or settings, so the set-up call expected here is update(0)
    // alone.
    EXPECT_CALL(borrowed, update(0)).WillOnce(Return(kResultOk));
    {
        RecallSafe recallSafe;
        // Fails the test if the front end deletes the borrowed object when the inner block ends.
        // The mock lives on the stack, so such a delete would also be undefined behaviour.
        EXPECT_CALL(borrowed, destroyed()).Times(0);
        ASSERT_EQ(recallSafe.attach(&borrowed), kResultOk);
        EXPECT_CALL(borrowed, apply(2)).WillOnce(Return(kResultOk));
        EXPECT_EQ(recallSafe.apply(2), kResultOk);
    }
    ::testing::Mock::VerifyAndClearExpectations(&borrowed);
    // The ban on destruction has served its purpose and was cleared above. The mock now reaches
    // the end of its own life, where destroyed() may be called.
    EXPECT_CALL(borrowed, destroyed()).Times(::testing::AnyNumber());
}

TEST_F(RecallFilterTest, AttachOfNothingIsRefusedAndReported)
{
    RecallSafe recallSafe;
    // Unlike an operation without an implementation, which stays silent, attaching null also
    // writes a report.
    EXPECT_EQ(recallSafe.attach(nullptr), kResultFailed);
    EXPECT_THAT(m_console.text(), HasSubstr("K_DBGBRK lib/MMSFunc/mmsf_RecallSafe:["));
}

TEST_F(RecallFilterTest, OwnedImplementationsAreDeletedWithTheirFrontEnd)
{
    // Held by unique_ptr so that each front end can be destroyed at a chosen moment.
    auto recallSafe = std::make_unique<RecallSafe>();
    auto focus = std::make_unique<FocusRecall>();
    auto isolate = std::make_unique<Isolate>();
    // These references refer to objects that the front ends will own, so they must not be used
    // after the matching reset.
    MockSceneFilterImpl& recallSafeImpl = m_bindings.nextRecallSafe();
    MockSceneFilterImpl& focusImpl = m_bindings.nextFocusRecall();
    MockSceneFilterImpl& isolateImpl = m_bindings.nextIsolate();
    for (MockSceneFilterImpl* impl : { &recallSafeImpl, &focusImpl, &isolateImpl })
        expectSetUp(*impl);
    ASSERT_EQ(recallSafe->initialize(0, kCollection, 0, kSettings), kResultOk);
    ASSERT_EQ(focus->initialize(kCollection, 0, kSettings), kResultOk);
    ASSERT_EQ(isolate->initialize(0, kCollection, 0, kSettings), kResultOk);

    // Each expectation is set just before its reset, so an implementation deleted earlier would
    // not satisfy it.
    EXPECT_CALL(recallSafeImpl, destroyed());
    recallSafe.reset();
    EXPECT_CALL(focusImpl, destroyed());
    focus.reset();
    EXPECT_CALL(isolateImpl, destroyed());
    isolate.reset();
}

TEST_F(RecallFilterTest, OperationsForwardToTheImplementation)
{
    RecallSafe recallSafe;
    FocusRecall focus;
    Isolate isolate;
    MockSceneFilterImpl& recallSafeImpl = m_bindings.nextRecallSafe();
    MockSceneFilterImpl& focusImpl = m_bindings.nextFocusRecall();
    MockSceneFilterImpl& isolateImpl = m_bindings.nextIsolate();
    for (MockSceneFilterImpl* impl : { &recallSafeImpl, &focusImpl, &isolateImpl })
        expectSetUp(*impl);
    ASSERT_EQ(recallSafe.initialize(0, kCollection, 0, kSettings), kResultOk);
    ASSERT_EQ(focus.initialize(kCollection, 0, kSettings), kResultOk);
    ASSERT_EQ(isolate.initialize(0, kCollection, 0, kSettings), kResultOk);

    const uint8_t map[3] = { 1, 0, 1 };
    EXPECT_CALL(recallSafeImpl, apply(1)).WillOnce(Return(kResultOk));
    // RecallSafe::update has no argument and passes 0 on. Google Mock tries the newest expectation
    // first, so this call does not run into the set-up's update(0), which is already used up.
    EXPECT_CALL(recallSafeImpl, update(0)).WillOnce(Return(kResultOk));
    EXPECT_CALL(focusImpl, setSelected(2, map, 3)).WillOnce(Return(kResultOk));
    // A size of 0 still reaches the implementation, whose failure is returned; the front end does
    // not judge the map itself.
    EXPECT_CALL(focusImpl, setSelected(0, map, 0)).WillOnce(Return(kResultFailed));
    EXPECT_CALL(focusImpl, isActive()).WillOnce(Return(false));
    EXPECT_CALL(focusImpl, update(0)).WillOnce(Return(kResultFailed));
    EXPECT_CALL(focusImpl, clear()).WillOnce(Return(kResultOk));
    EXPECT_CALL(isolateImpl, isSelected(2)).WillOnce(Return(true));
    // Isolate::update passes its own argument through, here 5, in contrast to the fixed 0 of
    // RecallSafe and FocusRecall.
    EXPECT_CALL(isolateImpl, update(5)).WillOnce(Return(kResultOk));

    EXPECT_EQ(recallSafe.apply(1), kResultOk);
    EXPECT_EQ(recallSafe.update(), kResultOk);
    EXPECT_EQ(focus.setSelected(2, map, 3), kResultOk);
    EXPECT_EQ(focus.setSelected(0, map, 0), kResultFailed);
    EXPECT_FALSE(focus.isActive());
    EXPECT_EQ(focus.update(), kResultFailed);
    EXPECT_EQ(focus.clear(), kResultOk);
    EXPECT_TRUE(isolate.isSelected(2));
    EXPECT_EQ(isolate.update(5), kResultOk);
}

TEST_F(RecallFilterTest, GlobalPasteForwardsToItsImplementation)
{
    auto paste = std::make_unique<GlobalPaste>();
    auto& impl = m_bindings.nextGlobalPaste();
    // Set-up differs from the scene filters: there is no settings field, and no update(0) is
    // expected after initialize.
    EXPECT_CALL(impl, initialize(kCollection, 0, 0)).WillOnce(Return(kResultOk));
    ASSERT_EQ(paste->initialize(kCollection, 0, 0), kResultOk);
    // The second attempt is refused as with the other front ends, and the WillOnce above would
    // also catch a repeated call to the mock.
    EXPECT_EQ(paste->initialize(kCollection, 0, 0), kResultFailed);

    EXPECT_CALL(impl, update(3)).WillOnce(Return(kResultOk));
    // StrEq compares the characters; a bare const char* variable would be compared by address. The
    // failure returned here must reach the caller.
    EXPECT_CALL(impl, paste(::testing::StrEq("SceneA/5.tz8s"))).WillOnce(Return(kResultFailed));
    EXPECT_EQ(paste->update(3), kResultOk);
    EXPECT_EQ(paste->paste("SceneA/5.tz8s"), kResultFailed);
    EXPECT_CALL(impl, destroyed());
    paste.reset();
}

TEST_F(RecallFilterTest, GlobalPasteInitializeFailureIsAFailure)
{
    GlobalPaste paste;
    auto& impl = m_bindings.nextGlobalPaste();
    // The wildcards accept any arguments because only the result matters. The implementation
    // answers 0x80000003, and the front end must answer kResultFailed.
    EXPECT_CALL(impl, initialize(_, _, _)).WillOnce(Return(static_cast<int32_t>(0x80000003u)));
    EXPECT_EQ(paste.initialize(kCollection, 0, 0), kResultFailed);
}

} // namespace
