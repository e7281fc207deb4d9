/*
 * Parks mock front-end implementations until product code asks for them through the product
 * bindings. A next method stores a new mock in the static slot of one creator and returns a
 * reference; the creator then moves the mock out, which hands over ownership. The slots are shared
 * by all ScopedFrontEndBindings objects, and the destructor empties them after restoring the
 * earlier bindings.
 */
#include "FrontEndTestBindings.h"

namespace FrontEndTest {

namespace {

// One slot per creator, told apart by a tag.
template <typename Tag, typename Interface>
struct Slot {
    // The static belongs to one Tag and Interface pair. Four slots share ISceneFilterImpl, so
    // without the tags they would be one slot.
    static std::unique_ptr<Interface>& pending()
    {
        static std::unique_ptr<Interface> implementation;
        return implementation;
    }
    // Moving out leaves the slot null, so a second call returns null until put fills it again.
    static std::unique_ptr<Interface> take() { return std::move(pending()); }

    template <typename Mock>
    static Mock& put()
    {
        auto mock = std::make_unique<::testing::NiceMock<Mock>>();
        // Taken before the move below, which leaves mock null. The reference dangles once the
        // owner deletes the mock.
        Mock& reference = *mock;
        // Called from the destructor, after the nice wrapper is gone.
        EXPECT_CALL(reference, destroyed()).Times(::testing::AnyNumber());
        // A mock still waiting in the slot is destroyed by this assignment.
        pending() = std::move(mock);
        return reference;
    }
};

using RecallSafeSlot = Slot<struct RecallSafeTag, MMSFUNC::ISceneFilterImpl>;
using FocusRecallSlot = Slot<struct FocusRecallTag, MMSFUNC::ISceneFilterImpl>;
using IsolateSlot = Slot<struct IsolateTag, MMSFUNC::ISceneFilterImpl>;
using LibraryFilterSlot = Slot<struct LibraryFilterTag, MMSFUNC::ISceneFilterImpl>;
using GlobalPasteSlot = Slot<struct GlobalPasteTag, MMSFUNC::IGlobalPasteImpl>;
using UserLevelSlot = Slot<struct UserLevelTag, MMSFUNC::IUserLevelImpl>;
using UserLevelFilterSlot = Slot<struct UserLevelFilterTag, MMSFUNC::IUserLevelFilterImpl>;

void dropPending()
{
    // Each returned pointer is dropped at once, which deletes a mock that was never fetched.
    RecallSafeSlot::take();
    FocusRecallSlot::take();
    IsolateSlot::take();
    LibraryFilterSlot::take();
    GlobalPasteSlot::take();
    UserLevelSlot::take();
    UserLevelFilterSlot::take();
}

} // namespace

ScopedFrontEndBindings::ScopedFrontEndBindings()
    : m_previous(MMSFUNC::productBindings())
{
    // Works on a copy, so bindings not replaced below keep their previous values.
    MMSFUNC::ProductBindings bindings = m_previous;
    bindings.createRecallSafeImpl = &RecallSafeSlot::take;
    bindings.createFocusRecallImpl = &FocusRecallSlot::take;
    bindings.createIsolateImpl = &IsolateSlot::take;
    bindings.createLibraryFilterImpl = &LibraryFilterSlot::take;
    bindings.createGlobalPasteImpl = &GlobalPasteSlot::take;
    bindings.createUserLevelImpl = &UserLevelSlot::take;
    bindings.createUserLevelFilterImpl = &UserLevelFilterSlot::take;
    MMSFUNC::setProductBindings(bindings);
}

ScopedFrontEndBindings::~ScopedFrontEndBindings()
{
    MMSFUNC::setProductBindings(m_previous);
    dropPending();
}

MockSceneFilterImpl& ScopedFrontEndBindings::nextRecallSafe()
{
    return RecallSafeSlot::put<MockSceneFilterImpl>();
}

MockSceneFilterImpl& ScopedFrontEndBindings::nextFocusRecall()
{
    return FocusRecallSlot::put<MockSceneFilterImpl>();
}

MockSceneFilterImpl& ScopedFrontEndBindings::nextIsolate()
{
    return IsolateSlot::put<MockSceneFilterImpl>();
}

MockSceneFilterImpl& ScopedFrontEndBindings::nextLibraryFilter()
{
    return LibraryFilterSlot::put<MockSceneFilterImpl>();
}

MockGlobalPasteImpl& ScopedFrontEndBindings::nextGlobalPaste()
{
    return GlobalPasteSlot::put<MockGlobalPasteImpl>();
}

MockUserLevelImpl& ScopedFrontEndBindings::nextUserLevel()
{
    return UserLevelSlot::put<MockUserLevelImpl>();
}

MockUserLevelFilterImpl& ScopedFrontEndBindings::nextUserLevelFilter()
{
    return UserLevelFilterSlot::put<MockUserLevelFilterImpl>();
}

} // namespace FrontEndTest
