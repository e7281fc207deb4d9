/*
 * Exercises what expressions do besides converting: handing out interfaces by name, holding model
 * items, passing item changes on to listeners, and ending their own life. Changes start with
 * `tell` on a fake item, go through the expression that observes it, and arrive at recording
 * listeners, whose hook can alter the listener list in the middle of a pass. The fakes also count
 * given-back references and list their observers, which is how ownership is checked. An expression
 * made with `createOnHeap` goes once it has been released and its last listener has left,
 * whichever comes last; one made in any other way here outlives both.
 */
#include "FakeModelItem.h"
#include "klib/KVariant.h"
#include "uiexpressions/DanteClockMuteEnumExpression.h"
#include "uiexpressions/DanteClockSyncEnumExpression.h"
#include "uiexpressions/DefaultExpression.h"
#include "uiexpressions/EnumExpressions.h"
#include "uiexpressions/IExpressionListener.h"
#include "uiexpressions/IExpressionOwner.h"
#include "uiexpressions/SharedExpressions.h"
#include "uiexpressions/UIExpressionResult.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace UIExpressions;

// Keeps the reasons in order of arrival, then runs an optional hook from inside the notification.
// Recording comes first so that a call still counts when the hook removes this very listener.
class RecordingListener : public IExpressionListener {
public:
    std::vector<int32_t> reasons;
    std::function<void(IUnknownExpression*)> onCall;

    void onExpressionChanged(IUnknownExpression* expression, int32_t reason) override
    {
        reasons.push_back(reason);
        if (onCall)
            onCall(expression);
    }
};

// Logs which expressions report their end. The pointers serve for counting and comparing only,
// since the object behind them is on its way out.
class RecordingOwner : public IExpressionOwner {
public:
    std::vector<IUnknownExpression*> destroyed;
    void onExpressionDestroyed(IUnknownExpression* expression) override { destroyed.push_back(expression); }
};

// ---- interfaces by name -------------------------------------------------------------------

const char* const kInterfaceNames[] = { "IUnknownExpression", "IDependModelExpression", "IParameterExpression_v0",
    "IPositionExpression_v0", "IDegreeExpression_v0", "IIncDecExpression_v0", "ITextExpression_v0",
    "IIndicatorExpression_v0", "ITextValueExpression_v0" };

// Asks for each known name in both ways, and both must give the same pointer. `found` starts as
// null, so a refused name also requires `getInterface` to answer null. Any result other than
// success or "not supported" fails the test.
std::set<std::string> offeredBy(IUnknownExpression& expression)
{
    std::set<std::string> offered;
    for (const char* name : kInterfaceNames) {
        IExpression* found = nullptr;
        const int32_t result = expression.queryInterface(name, &found);
        EXPECT_TRUE(result == kResultOk || result == kResultNotSupported) << name;
        EXPECT_EQ(found, expression.getInterface(name)) << name;
        if (result == kResultOk)
            offered.insert(name);
    }
    return offered;
}

// Whole sets are compared, so an interface offered in excess fails just as a missing one does. The
// default expression has the indicator and text value interfaces but no positions; the
// enumerations have positions but neither of those two.
TEST(ExpressionInterfaces, EachClassOffersItsOwnSet)
{
    const std::set<std::string> common = { "IUnknownExpression", "IDependModelExpression" };
    std::set<std::string> plain = common;
    plain.insert({ "IParameterExpression_v0", "IDegreeExpression_v0", "IIncDecExpression_v0", "ITextExpression_v0",
        "IIndicatorExpression_v0", "ITextValueExpression_v0" });
    std::set<std::string> enumeration = common;
    enumeration.insert({ "IParameterExpression_v0", "IPositionExpression_v0", "IDegreeExpression_v0",
        "ITextExpression_v0", "IIncDecExpression_v0" });

    EXPECT_EQ(offeredBy(sharedDefaultExpression()), plain);
    IUnknownExpression* enumerations[] = { &sharedOnOffEnumExpression(), &sharedLinkSpeedEnumExpression(),
        &sharedFaultStatusEnumExpression(), &sharedDanteClockSyncEnumExpression(),
        &sharedDanteClockMuteEnumExpression(), &sharedExtensionCountEnumExpression(), &sharedWCDIOSyncEnumExpression(),
        &sharedWCMasterSyncEnumExpression() };
    for (IUnknownExpression* expression : enumerations)
        EXPECT_EQ(offeredBy(*expression), enumeration);
}

TEST(ExpressionInterfaces, QueryAnswersByName)
{
    IExpression* found = nullptr;
    // The codes are written as numbers here, which pins their values as well as their names. The
    // cast is needed because the literal is unsigned, while results are signed and failures
    // negative.
    EXPECT_EQ(
        sharedDefaultExpression().queryInterface("IPositionExpression_v0", &found), static_cast<int32_t>(0x80000007));
    EXPECT_EQ(found, nullptr);
    // A null name gets a different code from an unknown one.
    EXPECT_EQ(sharedDefaultExpression().queryInterface(nullptr, &found), static_cast<int32_t>(0x80000002));
    // Names are compared with regard to case.
    EXPECT_EQ(sharedDefaultExpression().queryInterface("itextexpression_v0", &found), kResultNotSupported);

    // The sub-object handed out works as that interface.
    ITextExpression_v0* text = interfaceOf<ITextExpression_v0>(sharedDanteClockSyncEnumExpression());
    ASSERT_NE(text, nullptr);
    // 20 bytes is the size this enumeration asks for. "Invalid" alone needs 8, but a buffer of 8
    // would be refused.
    char buffer[20];
    ASSERT_EQ(text->valueToText(buffer, sizeof buffer, KVariant(255), 0), kResultOk);
    EXPECT_STREQ(buffer, "Invalid");
    EXPECT_EQ(interfaceOf<IIndicatorExpression_v0>(sharedOnOffEnumExpression()), nullptr);
}

TEST(SharedExpressions, NineDistinctInstancesAndTheConstantValues)
{
    // A set of addresses drops duplicates, so two accessors returning the same object would bring
    // the size below nine.
    const std::set<const void*> instances = { &sharedDefaultExpression(), &sharedOnOffEnumExpression(),
        &sharedLinkSpeedEnumExpression(), &sharedFaultStatusEnumExpression(), &sharedDanteClockSyncEnumExpression(),
        &sharedDanteClockMuteEnumExpression(), &sharedExtensionCountEnumExpression(), &sharedWCDIOSyncEnumExpression(),
        &sharedWCMasterSyncEnumExpression() };
    EXPECT_EQ(instances.size(), 9u);
    // Starts at 99 so that the 0 expected below must have been written by the call.
    uint32_t count = 99;
    ASSERT_EQ(sharedDefaultExpression().getModelItemCount(count), kResultOk);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(sharedDefaultExpression().release(), kResultOk) << "never destroys a shared instance";
    // The instance is shared by the whole program, so this also relies on no other test leaving a
    // listener on it.
    EXPECT_EQ(sharedDefaultExpression().listenerCount(), 0u);

    const DiagnosticItemValues& values = diagnosticItemValues();
    const std::vector<std::pair<const KVariant*, int32_t>> integers
        = { { &values.zero, 0 }, { &values.minusOne, -1 }, { &values.three, 3 }, { &values.value2500, 2500 },
              { &values.minus6000, -6000 }, { &values.value96000, 96000 } };
    for (const auto& [value, expected] : integers) {
        // The type is checked as well, because `getInteger` alone would not show how the constant
        // is stored.
        EXPECT_EQ(value->getType(), KVariant::TypeInt32);
        EXPECT_EQ(value->getInteger(), expected);
    }
    const std::vector<std::pair<const KVariant*, const char*>> texts = { { &values.emptyText, "" },
        { &values.textZero, "0" }, { &values.textNormal, "normal" }, { &values.textKorvan, "Korvan" },
        { &values.textTZ8, "TZ8" }, { &values.textFirstDate, "19580101T000000" } };
    for (const auto& [value, expected] : texts)
        EXPECT_STREQ(value->getString(), expected);
}

// ---- model items ----------------------------------------------------------------------------

TEST(ExpressionModelItems, FirstItemMustBeAValue)
{
    struct Row {
        int32_t type;
        int32_t result;
    };
    // Only the type of the first item decides. The second keeps the fake's default type in every
    // row.
    const Row rows[] = { { UIComponents::IModelData::kTypeCollection, kResultBadArgument },
        { UIComponents::IModelData::kTypeNone, kResultBadArgument },
        { UIComponents::IModelData::kTypeReadOnly, kResultOk },
        { UIComponents::IModelData::kTypeParameter, kResultOk } };
    for (const Row& row : rows) {
        FakeModelItem first(row.type);
        FakeModelItem second;
        {
            // The inner scope ends the expression before the items, so that what its destructor
            // gives back can be counted afterwards.
            OnOffEnumExpression expression;
            UIComponents::IModelData* items[] = { &first, &second };
            // Passing the list hands over one reference for each item, whether or not the list is
            // accepted. The caller must not release them again after a refusal.
            EXPECT_EQ(expression.setModelItems(items, 2), row.result) << row.type;
            uint32_t count = 99;
            expression.getModelItemCount(count);
            // Failures are the negative result codes.
            if (row.result < 0) {
                EXPECT_EQ(count, 0u) << "a refused list is given back";
                EXPECT_EQ(first.releases, 1);
                // The second item is given back too, although only the first caused the refusal.
                EXPECT_EQ(second.releases, 1);
                EXPECT_TRUE(first.observers.empty());
            } else {
                EXPECT_EQ(count, 2u);
                // The expression registers with the first item once. The second is held but, as
                // checked below, not observed at the end either.
                EXPECT_EQ(first.observers.size(), 1u);
                EXPECT_EQ(first.releases, 0);
            }
        }
        // For a refused list the count was already 1 before the destructor ran, so this also shows
        // that no second release follows.
        EXPECT_EQ(first.releases, 1) << "each reference given back exactly once";
        EXPECT_TRUE(second.observers.empty());
    }
    OnOffEnumExpression empty;
    EXPECT_EQ(empty.setModelItems(nullptr, 0), kResultBadArgument);
}

TEST(ExpressionModelItems, ReplacingTheListGivesBackTheOldItems)
{
    FakeModelItem first;
    FakeModelItem second;
    FakeModelItem third;
    DefaultExpression expression;
    // A null entry after the first is accepted and keeps its place, so the indexes of later items
    // do not shift.
    UIComponents::IModelData* before[] = { &first, nullptr, &second };
    ASSERT_EQ(expression.setModelItems(before, 3), kResultOk);

    UIComponents::IModelData* listed[3] = {};
    // The array must have room for the whole list: with three entries held, 2 is refused, not
    // filled in part.
    EXPECT_EQ(expression.getModelItems(listed, 2), kResultBadArgument);
    EXPECT_EQ(expression.getModelItems(listed, 0), kResultBadArgument);
    ASSERT_EQ(expression.getModelItems(listed, 3), kResultOk);
    EXPECT_EQ(listed[0], &first);
    EXPECT_EQ(listed[1], nullptr);

    // The new list releases both old items and moves the observation from the first of them to
    // `third`.
    UIComponents::IModelData* after[] = { &third };
    ASSERT_EQ(expression.setModelItems(after, 1), kResultOk);
    EXPECT_EQ(first.releases, 1);
    EXPECT_EQ(second.releases, 1);
    EXPECT_TRUE(first.observers.empty());
    EXPECT_EQ(third.observers.size(), 1u);
    // Cleared so that the next count comes from the refused call alone.
    third.releases = 0;
    EXPECT_EQ(expression.setModelItems(nullptr, 0), kResultBadArgument) << "an empty list is refused";
    // Refusing the new list does not bring the old one back: the item held until then is released
    // all the same.
    EXPECT_EQ(third.releases, 1);
}

// Each attribute gets a number of its own, so that mixing two of them up shows. The parameter
// kinds do not follow the order of the assignments: kind 2 is the minimum, 33, and kind 4 the
// nominal value, 22.
TEST(ExpressionModelItems, EnumerationParametersReadTheItemAttributes)
{
    FakeModelItem item;
    item.attributes[UIComponents::IModelData::AttributeDefault] = KVariant(int32_t { 11 });
    item.attributes[UIComponents::IModelData::AttributeNominal] = KVariant(int32_t { 22 });
    item.attributes[UIComponents::IModelData::AttributeMinimum] = KVariant(int32_t { 33 });
    item.attributes[UIComponents::IModelData::AttributeMaximum] = KVariant(int32_t { 44 });
    FaultStatusEnumExpression expression;
    UIComponents::IModelData* items[] = { &item };
    ASSERT_EQ(expression.setModelItems(items, 1), kResultOk);
    const int32_t expected[] = { 0, 11, 33, 44, 22 }; // value, default, minimum, maximum, nominal
    for (uint32_t kind = 0; kind <= 4; ++kind) {
        // -1 is not among the expected numbers, so a call that succeeds without writing is
        // noticed.
        int32_t value = -1;
        ASSERT_EQ(expression.getParameter(value, kind), kResultOk) << kind;
        EXPECT_EQ(value, expected[kind]) << kind;
    }
    // Kind 0 writes the item's own value, the other kind used here an attribute. 55 is accepted
    // for the nominal value although the enumeration has no such item.
    EXPECT_EQ(expression.setParameter(3, 0), kResultOk);
    EXPECT_EQ(item.value.getInteger(), 3);
    EXPECT_EQ(expression.setParameter(55, 4), kResultOk);
    EXPECT_EQ(item.attributes[UIComponents::IModelData::AttributeNominal].getInteger(), 55);
    int32_t value = 0;
    // Kinds end at 4.
    EXPECT_EQ(expression.getParameter(value, 5), kResultNotSupported);
}

// ---- listeners and notifications ------------------------------------------------------------

TEST(ExpressionListeners, ItemChangesReachTheListeners)
{
    FakeModelItem first;
    FakeModelItem second;
    OnOffEnumExpression expression;
    RecordingListener listener;
    EXPECT_EQ(expression.addListener(&listener), kResultOk);
    // Adding a listener twice succeeds but keeps one entry, so a single removal is enough further
    // down.
    EXPECT_EQ(expression.addListener(&listener), kResultOk);
    EXPECT_EQ(expression.listenerCount(), 1u);

    UIComponents::IModelData* items[] = { &first, &second };
    ASSERT_EQ(expression.setModelItems(items, 2), kResultOk);
    EXPECT_EQ(listener.reasons, (std::vector<int32_t> { 1 })) << "a new list is a change";

    // These three changes add only two reasons, 1 and 3. Change codes are therefore translated or
    // dropped on the way, not passed on as they come.
    first.tell(1);
    first.tell(16);
    first.tell(2);
    second.tell(1);
    EXPECT_EQ(listener.reasons, (std::vector<int32_t> { 1, 1, 3 })) << "only the first item counts";
    FakeModelItem stranger;
    EXPECT_EQ(expression.onModelDataChanged(&stranger, 1), kResultBadArgument);
    // Being in the list is not enough: only a change that comes from the first item is accepted.
    EXPECT_EQ(expression.onModelDataChanged(&second, 1), kResultBadArgument);

    // The second removal finds nothing and says so, unlike the second adding.
    EXPECT_EQ(expression.removeListener(&listener), kResultOk);
    EXPECT_EQ(expression.removeListener(&listener), kResultBadArgument);
    first.tell(1);
    EXPECT_EQ(listener.reasons.size(), 3u);
}

// Both hooks do the same to each other because the test does not depend on the calling order. If
// `first` is called, `second` is out before its turn and `late` is in, which leaves two listeners.
// The expression must therefore cope with its list changing while it walks over it.
TEST(ExpressionListeners, ListenersAddedOrRemovedDuringAPass)
{
    FakeModelItem item;
    DefaultExpression expression;
    UIComponents::IModelData* items[] = { &item };
    ASSERT_EQ(expression.setModelItems(items, 1), kResultOk);
    RecordingListener late;
    RecordingListener first;
    RecordingListener second;
    // Whichever of the two is called first takes the other out and brings a late one in.
    first.onCall = [&](IUnknownExpression* changed) {
        changed->removeListener(&second);
        changed->addListener(&late);
    };
    second.onCall = [&](IUnknownExpression* changed) {
        changed->removeListener(&first);
        changed->addListener(&late);
    };
    expression.addListener(&first);
    expression.addListener(&second);
    item.tell(1);
    EXPECT_EQ(first.reasons.size() + second.reasons.size(), 1u) << "a listener removed in the pass is not called";
    EXPECT_TRUE(late.reasons.empty()) << "one added in the pass waits for the next";
    EXPECT_EQ(expression.listenerCount(), 2u);
    // In the second pass the surviving hook repeats its calls: the removal finds nothing, the
    // adding changes nothing, and `late` is now called once.
    item.tell(1);
    EXPECT_EQ(late.reasons.size(), 1u);
}

// Release comes first here and the last listener leaves later, from within its own notification.
// The expression must not be destroyed until the pass has finished, since the code that walks the
// listeners still belongs to it.
TEST(ExpressionLifetime, HeapExpressionGoesWithItsLastListener)
{
    FakeModelItem item;
    RecordingOwner owner;
    auto* expression = AbstractExpression::createOnHeap<DanteClockMuteEnumExpression>(&owner);
    ASSERT_NE(expression, nullptr);
    UIComponents::IModelData* items[] = { &item };
    ASSERT_EQ(expression->setModelItems(items, 1), kResultOk);

    RecordingListener listener;
    listener.onCall = [&](IUnknownExpression* changed) { changed->removeListener(&listener); };
    expression->addListener(&listener);
    // Success means the release was noted, not that the object is gone.
    EXPECT_EQ(expression->release(), kResultOk);
    EXPECT_TRUE(owner.destroyed.empty()) << "still listened to";

    item.tell(1); // the listener leaves inside the pass; the expression goes after it
    // Stops the test when nothing was destroyed, because `front` on an empty vector is undefined.
    // From here on the pointer may be compared but no longer used.
    ASSERT_EQ(owner.destroyed.size(), 1u);
    EXPECT_EQ(owner.destroyed.front(), static_cast<IUnknownExpression*>(expression));
    // The listener joined after the list was set, so it saw the item's change but not the new
    // list.
    EXPECT_EQ(listener.reasons, (std::vector<int32_t> { 1 }));
    // Destruction gives back the item and ends the observation, so the item cannot notify a dead
    // object later.
    EXPECT_EQ(item.releases, 1);
    EXPECT_TRUE(item.observers.empty());
}

// The opposite order: the last listener leaves before anyone has released the expression, which
// must keep it alive. The release that follows then destroys it at once.
TEST(ExpressionLifetime, HeapExpressionReleasedWithoutListeners)
{
    RecordingOwner owner;
    auto* expression = AbstractExpression::createOnHeap<DefaultExpression>(&owner, DefaultExpression::Settings());
    ASSERT_NE(expression, nullptr);
    RecordingListener listener;
    expression->addListener(&listener);
    expression->removeListener(&listener);
    EXPECT_TRUE(owner.destroyed.empty());
    EXPECT_EQ(expression->release(), kResultOk);
    EXPECT_EQ(owner.destroyed.size(), 1u);
}

TEST(ExpressionLifetime, ExpressionNotMadeOnTheHeapNeverDestroysItself)
{
    // Made like the shared instances: the last listener leaving must not free it.
    FakeModelItem item;
    // Lives on the stack, so destroying itself would free memory that never came from the heap.
    WCMasterSyncEnumExpression expression;
    UIComponents::IModelData* items[] = { &item };
    ASSERT_EQ(expression.setModelItems(items, 1), kResultOk);
    RecordingListener listener;
    listener.onCall = [&](IUnknownExpression* changed) { changed->removeListener(&listener); };
    expression.addListener(&listener);
    item.tell(1);
    EXPECT_EQ(expression.release(), kResultOk);
    // After the release and the listener's departure the item still notifies the expression, which
    // must be alive to receive it.
    item.tell(1);
    // The listener took itself out during the first change, so the second one did not reach it.
    EXPECT_EQ(listener.reasons.size(), 1u);
    char buffer[16];
    // Conversions still work after the release. The 16 bytes cover the 15 this enumeration asks
    // for, which is more than "Locked" itself needs.
    EXPECT_EQ(expression.valueToText(buffer, sizeof buffer, KVariant(2), 0), kResultOk);
    EXPECT_STREQ(buffer, "Locked");
}

} // namespace
