/*
 * Checks the read-write and read-only facades directly on a field, without a broker. A facade
 * speaks to the field under its subscriber key, and the field keeps change flags for each key,
 * which the tests drain or query after a write. When a facade has an interceptor, the request goes
 * there first and reaches the field only if the interceptor declines. The cases also cover what a
 * facade's destructor gives back, and isolated copies that share nothing with the field they came
 * from. Every case starts with a new field in which A holds 5.
 */
#include "TestFields.h"

#include "devctrl/IFacadeInterceptor.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/KVariant.h"
#include "klib/KVariantArray.h"
#include "mms/Field.h"
#include "os/os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using DeviceControl::IFacade;
using DeviceControl::IFacadeInterceptor;
using DeviceControl::ReadonlyFacade;
using DeviceControl::ReadwriteFacade;
using namespace DevctrlTest;

namespace {

constexpr int32_t kWrongState = static_cast<int32_t>(0x80000004u);
constexpr int32_t kRefused = static_cast<int32_t>(0x8000000Au);
constexpr int32_t kNothingFound = static_cast<int32_t>(0x80000007u);
// The field's own answer to a key in use. The broker's openFacade reports the same clash as
// 0x80000008.
constexpr int32_t kKeyTaken = static_cast<int32_t>(0x80000009u);
// In decimal this is 65553, the form in which it appears in the recorded interceptor calls.
constexpr uint32_t kFirstKey = 0x10011;
constexpr uint32_t kSecondKey = 0x10012;
// Values for the notifyOrigin argument: 1 flags the change for the writing key too, 0 leaves that
// key out.
constexpr uint8_t kNotifyWriter = 1;
constexpr uint8_t kSkipWriter = 0;

class FacadeTest : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(osInitialize(), OS_OK); }
    static void TearDownTestSuite() { EXPECT_EQ(osFinalize(), OS_OK); }

    void SetUp() override
    {
        m_lock = std::make_unique<DeviceControl::MMSMutex>();
        m_field = buildField(kMainDefinition, "Main", m_lock.get(), &m_wakes);
        ASSERT_NE(m_field, nullptr);
    }

    // Writes A through the facade and passes on its result: 0x100 when the field took the new
    // value, otherwise the refusal code or the interceptor's answer.
    int32_t setA(IFacade& facade, uint32_t value, uint8_t notifyOrigin)
    {
        return facade.setValue(KVariant(value), "Main", kIdsA, kZeroIndexes, 1, 0, notifyOrigin, 0, 0, nullptr);
    }

    // Reads the field directly under key 0, past any facade or interceptor, so it shows what is
    // really stored and leaves the facades' change flags alone.
    uint32_t fieldA()
    {
        KVariant value;
        EXPECT_EQ(m_field->getValue(&value, nullptr, "Main", kIdsA, kZeroIndexes, 1, 0, 0), 0);
        return static_cast<uint32_t>(value.getInteger());
    }

    // Each change is written as depth:ids/indexes. For example \"2:2,0/3,1\" is depth 2, ids 2 and
    // 0, indexes 3 and 1.
    static std::vector<std::string> drain(IFacade& facade) { return drainChanges(facade, "Main"); }

    WakeRecorder m_wakes;
    std::unique_ptr<DeviceControl::MMSMutex> m_lock;
    std::unique_ptr<MMS::Field> m_field;
};

TEST_F(FacadeTest, TwoFacadesSeeOnlyTheirOwnChangeLists)
{
    // Two keys on one field: a write through either facade is seen by both change lists.
    ReadwriteFacade first(m_field.get(), kFirstKey, nullptr, nullptr, 0);
    ReadwriteFacade second(m_field.get(), kSecondKey, nullptr, nullptr, 0);
    ASSERT_EQ(first.subscribe(0, 1, 0), 0);
    ASSERT_EQ(second.subscribe(0, 1, 0), 0);
    EXPECT_TRUE(first.isSubscribed());

    EXPECT_EQ(setA(first, 40, kSkipWriter), 0x100);
    EXPECT_EQ(drain(first), std::vector<std::string>()) << "the writer's own key is left out";
    EXPECT_EQ(drain(second), std::vector<std::string> { "1:0/0" });
    // The write woke the other subscriber once, besides setting its flag.
    EXPECT_EQ(m_wakes.wakeCount(kSecondKey), 1);

    const uint32_t level[] = { 3, 1 };
    EXPECT_EQ(
        second.setValue(KVariant(uint32_t(9)), "Main", kIdsLevel, level, 2, 0, kNotifyWriter, 0, 0, nullptr), 0x100);
    EXPECT_EQ(drain(first), std::vector<std::string> { "2:2,0/3,1" });
    EXPECT_EQ(drain(second), std::vector<std::string> { "2:2,0/3,1" }) << "notifyOrigin 1 tells the writer too";
    EXPECT_EQ(drain(second), std::vector<std::string>()) << "the drain cleared the flags";
}

TEST_F(FacadeTest, ReadOnlyFacadeRefusesEveryWriteAndStillReads)
{
    ReadonlyFacade facade(m_field.get(), kFirstKey, nullptr, nullptr, 0);
    ASSERT_EQ(facade.subscribe(0, 1, 0), 0);
    // The contents do not matter, since a read-only facade refuses before it looks at the image.
    uint8_t image[128] = {};
    KVariantArray values(KVariant::TypeUInt32, 4, 1);
    const uint32_t indexes[] = { 0, 0 };
    // Every way of writing, wrapped as a call, so that one loop can expect the same refusal and
    // name the failing entry by its index.
    const std::vector<std::function<int32_t()>> writes = {
        [&] { return setA(facade, 1, kNotifyWriter); },
        [&] { return facade.setValueByPath(KVariant(uint32_t(1)), "Main", "A", 1, indexes, 1, 0, 1, 0, 0, nullptr); },
        [&] { return facade.setValues(values, "Main", kIdsA, indexes, indexes, 1, 0, 0, 1, 0, 0, nullptr); },
        [&] { return facade.setValuesByPath(values, "Main", "A", 1, indexes, indexes, 1, 0, 0, 1, 0, 0, nullptr); },
        [&] { return facade.resetToDefaults("Main", 0, 1); },
        [&] { return facade.mergeRootImage(image, sizeof image, nullptr, 0, "Main", nullptr, nullptr, 0, 0, 1, 0, 0); },
        [&] {
            return facade.mergeRootImageByPath(
                image, sizeof image, nullptr, 0, "Main", nullptr, 0, nullptr, 0, 0, 1, 0, 0);
        },
        [&] {
            return facade.mergeRootImageInPlace(
                image, sizeof image, nullptr, 0, "Main", nullptr, nullptr, 0, 0, 1, 0, 0);
        },
        [&] {
            return facade.mergeRootImageInPlaceByPath(
                image, sizeof image, nullptr, 0, "Main", nullptr, 0, nullptr, 0, 0, 1, 0, 0);
        },
        [&] { return facade.mergeFieldImage(image, sizeof image, nullptr, 0, 0, 1, 0, 0); },
        [&] { return facade.mergeFieldImageInPlace(image, sizeof image, nullptr, 0, 0, 1, 0, 0); },
    };
    for (size_t i = 0; i < writes.size(); ++i)
        EXPECT_EQ(writes[i](), kRefused) << "write " << i;
    // Still the starting value, so none of the refused calls got through to the field.
    EXPECT_EQ(fieldA(), 5u);

    // Written at the field under another key, so the facade's own key gets a change flag that its
    // read can clear.
    ASSERT_EQ(
        m_field->setValue(KVariant(uint32_t(12)), "Main", kIdsA, kZeroIndexes, 1, 0, 1, 0, 0, kSecondKey, nullptr),
        0x100);
    KVariant value;
    // The last argument, 1, asks the read to clear the flag. The result may be positive, so only
    // negative values count as failure.
    EXPECT_GE(facade.getValue(&value, nullptr, "Main", kIdsA, kZeroIndexes, 1, 1), 0);
    EXPECT_EQ(value.getInteger(), 12);
    // Starts at 1, so the 0 expected below must have been written by the call.
    uint8_t changed = 1;
    EXPECT_EQ(facade.isChanged(&changed, "Main", kIdsA, kZeroIndexes, 1, 0), 0);
    EXPECT_EQ(changed, 0) << "the read cleared the facade's own flag";
}

TEST_F(FacadeTest, WithoutFieldEveryOperationAnswersWrongStateAndReadOnlyStubsRefuseFirst)
{
    ReadwriteFacade writable(nullptr, kFirstKey, nullptr, nullptr, 0);
    ReadonlyFacade readable(nullptr, kFirstKey, nullptr, nullptr, 0);
    uint8_t state = 0;
    EXPECT_EQ(writable.getState(&state), kWrongState);
    EXPECT_EQ(writable.subscribe(0, 1, 0), kWrongState);
    // The writable facade gets as far as the missing field. The read-only one refuses without
    // looking for it, hence the different codes for the same write.
    EXPECT_EQ(setA(writable, 1, 1), kWrongState);
    EXPECT_EQ(setA(readable, 1, 1), kRefused);
    // With a field present, deleting a null copy succeeds; here the missing field is noticed
    // first.
    EXPECT_EQ(readable.deleteIsolatedCopy(nullptr), kWrongState);
}

TEST_F(FacadeTest, DestructionEndsOnlyTheFacadesOwnSubscription)
{
    {
        // The inner block ends the facade's life before the check. Its destructor has to
        // unsubscribe, or the key would still be taken.
        ReadwriteFacade facade(m_field.get(), kFirstKey, nullptr, nullptr, 0);
        ASSERT_EQ(facade.subscribe(0, 1, 0), 0);
    }
    EXPECT_EQ(m_field->subscribe(0, kFirstKey, 1, 0), 0) << "the key was given back";

    // This subscription is made on the field itself, under the key the next facade uses. That
    // facade's destructor must go by whether it subscribed, not by whether its key is in use.
    ASSERT_EQ(m_field->subscribe(0, kSecondKey, 1, 0), 0);
    {
        ReadwriteFacade neverSubscribed(m_field.get(), kSecondKey, nullptr, nullptr, 0);
    }
    EXPECT_EQ(m_field->subscribe(0, kSecondKey, 1, 0), kKeyTaken) << "a facade that never subscribed leaves it";

    ReadwriteFacade facade(m_field.get(), kFirstKey, nullptr, nullptr, 0);
    // Unsubscribing without a subscription counts as success.
    EXPECT_EQ(facade.unsubscribe(), 0);
    EXPECT_FALSE(facade.isSubscribed());
}

TEST_F(FacadeTest, ClientNameIsTheGivenPrefixUpTo23Characters)
{
    const std::string longName(24, 'x');
    // The name is the first 8 characters of the path. The temporary facade lives until the
    // comparison is over, so the returned pointer stays valid.
    EXPECT_STREQ(ReadonlyFacade(m_field.get(), 1, nullptr, "Engine00/Mixing", 8).getClientName(), "Engine00");
    // A prefix of 24 characters gives an empty name, not one cut to 23. A null prefix also gives
    // an empty name, whatever its length.
    EXPECT_STREQ(ReadonlyFacade(m_field.get(), 1, nullptr, longName.c_str(), 24).getClientName(), "");
    EXPECT_STREQ(
        ReadonlyFacade(m_field.get(), 1, nullptr, longName.c_str(), 23).getClientName(), std::string(23, 'x').c_str());
    EXPECT_STREQ(ReadonlyFacade(m_field.get(), 1, nullptr, nullptr, 5).getClientName(), "");
}

// Records what it was asked and answers as told.
class RecordingInterceptor : public IFacadeInterceptor {
public:
    // Records only the arguments the tests compare: client, root, ids, key and value.
    int32_t interceptSetValue(const KVariant& value, const char* clientName, const char* imageRootName, const char*,
        const uint32_t* ids, const uint32_t*, uint32_t depth, uint8_t, uint8_t, uint8_t, uint8_t, uint32_t originKey,
        MMS::ISetChecker*) override
    {
        calls.push_back("set " + std::string(clientName) + " " + imageRootName + " " + describe(ids, depth) + " key "
            + std::to_string(originKey) + " value " + std::to_string(value.getInteger()));
        return answer;
    }
    int32_t interceptGetValue(KVariant* value, uint8_t*, const char*, const char*, const char*, const uint32_t* ids,
        const uint32_t*, uint32_t depth, uint8_t, uint32_t key) override
    {
        calls.push_back("get " + describe(ids, depth) + " key " + std::to_string(key));
        // When declining, the value is left alone, because the field is going to fill it in.
        if (answer != IFacadeInterceptor::kDeclined)
            *value = int32_t(77);
        return answer;
    }
    int32_t interceptGetMinimum(
        KVariant* value, const char*, const char*, const char*, const uint32_t* ids, uint32_t depth) override
    {
        calls.push_back("min " + describe(ids, depth));
        if (answer != IFacadeInterceptor::kDeclined)
            *value = int32_t(-1);
        return answer;
    }
    int32_t interceptGetMaximum(
        KVariant* value, const char*, const char*, const char*, const uint32_t* ids, uint32_t depth) override
    {
        calls.push_back("max " + describe(ids, depth));
        if (answer != IFacadeInterceptor::kDeclined)
            *value = int32_t(1);
        return answer;
    }

    // Writes ids 2 and 0 at depth 2 as \"[2,0]\"; depth 0 gives \"[]\".
    static std::string describe(const uint32_t* ids, uint32_t depth)
    {
        std::string text = "[";
        for (uint32_t i = 0; i < depth; ++i)
            text += std::to_string(ids[i]) + (i + 1 < depth ? "," : "");
        return text + "]";
    }

    // Declines until a test sets another answer. Any other value is returned to the facade's
    // caller as the result.
    int32_t answer = IFacadeInterceptor::kDeclined;
    std::vector<std::string> calls;
};

TEST_F(FacadeTest, DecliningInterceptorSeesResolvedIdsAndTheFieldDoesTheWork)
{
    RecordingInterceptor interceptor;
    ReadwriteFacade facade(m_field.get(), kFirstKey, &interceptor, "Engine00", 8);
    const uint32_t indexes[] = { 2, 1 };
    // The path is turned into ids before the interceptor is asked, so it sees [2,0] for
    // \"Ch/Level\".
    EXPECT_EQ(
        facade.setValueByPath(KVariant(uint32_t(300)), "Main", "Ch/Level", 8, indexes, 2, 0, 1, 0, 0, nullptr), 0x100);
    EXPECT_EQ(facade.setValueByPath(KVariant(uint32_t(1)), "Main", "Ch/Nothing", 10, indexes, 2, 0, 1, 0, 0, nullptr),
        static_cast<int32_t>(0x80000006u))
        << "a path that does not resolve goes to the field as given";
    // One call for two writes: the path that did not resolve never reached the interceptor.
    EXPECT_EQ(interceptor.calls, std::vector<std::string> { "set Engine00 Main [2,0] key 65553 value 300" });

    KVariant value;
    EXPECT_EQ(facade.getValueByPath(&value, nullptr, "Main", "Ch/Level", 8, indexes, 2, 0), 0);
    EXPECT_EQ(value.getInteger(), 300);
    EXPECT_EQ(facade.getMaximumByPath(&value, "Main", "Ch/Level", 8), 0);
    // The limit comes from the field, as the interceptor declined this request too.
    EXPECT_EQ(value.getInteger(), 1000);
    EXPECT_EQ(interceptor.calls.back(), "max [2,0]");
}

TEST_F(FacadeTest, AnsweringInterceptorReplacesTheField)
{
    RecordingInterceptor interceptor;
    interceptor.answer = 0;
    // No client name is given, so the facade passes an empty one; that is why the recorded text
    // has two spaces after \"set\".
    ReadwriteFacade facade(m_field.get(), kFirstKey, &interceptor, nullptr, 0);
    // The result is the interceptor's 0, not the field's 0x100.
    EXPECT_EQ(setA(facade, 50, kNotifyWriter), 0);
    EXPECT_EQ(fieldA(), 5u) << "the interceptor answered the write";
    KVariant value;
    EXPECT_EQ(facade.getValue(&value, nullptr, "Main", kIdsA, kZeroIndexes, 1, 0), 0);
    EXPECT_EQ(value.getInteger(), 77);
    EXPECT_EQ(facade.getMinimum(&value, "Main", kIdsA, 1), 0);
    EXPECT_EQ(value.getInteger(), -1);
    EXPECT_EQ(interceptor.calls,
        (std::vector<std::string> { "set  Main [0] key 65553 value 50", "get [0] key 65553", "min [0]" }));
}

TEST_F(FacadeTest, IsolatedCopyHoldsTheValuesAndTheKeyButLivesApart)
{
    ReadwriteFacade facade(m_field.get(), kFirstKey, nullptr, nullptr, 0);
    ASSERT_EQ(setA(facade, 33, kNotifyWriter), 0x100);
    EXPECT_EQ(facade.createIsolatedCopy(nullptr), static_cast<int32_t>(0x80000002u));

    MMS::IField* copy = nullptr;
    ASSERT_EQ(facade.createIsolatedCopy(&copy), 0);
    ASSERT_NE(copy, nullptr);
    // Without a mutex the copy takes no part in the original's locking.
    EXPECT_EQ(copy->getMutex(), nullptr);
    KVariant value;
    EXPECT_EQ(copy->getValue(&value, nullptr, "Main", kIdsA, kZeroIndexes, 1, 0, 0), 0);
    EXPECT_EQ(value.getInteger(), 33);
    const uint32_t level[] = { 1, 1 };
    EXPECT_EQ(copy->getValue(&value, nullptr, "Main", kIdsLevel, level, 2, 0, 0), 0);
    // Nothing in this test wrote that element, so the 7 was carried over from the original field.
    EXPECT_EQ(value.getInteger(), 7);
    // The facade has not subscribed in this test; the key was entered in the copy when the copy
    // was made.
    EXPECT_EQ(copy->subscribe(0, kFirstKey, 1, 0), kKeyTaken) << "the copy carries the facade's subscription";

    EXPECT_EQ(copy->setValue(KVariant(uint32_t(90)), "Main", kIdsA, kZeroIndexes, 1, 0, 1, 0, 0, 0, nullptr), 0x100);
    EXPECT_EQ(fieldA(), 33u) << "the copy's values are its own";
    // This ends the copy's life, so it must not be used afterwards.
    EXPECT_EQ(facade.deleteIsolatedCopy(copy), 0);
    EXPECT_EQ(facade.deleteIsolatedCopy(nullptr), 0);
}

TEST_F(FacadeTest, KeyAndTextFlagsAreFilledIn)
{
    ReadwriteFacade facade(m_field.get(), kFirstKey, nullptr, nullptr, 0);
    // The subscription makes the key known to the field, which the import summary below relies on.
    ASSERT_EQ(facade.subscribe(0, 1, 0), 0);
    char text[64] = {};
    EXPECT_EQ(facade.getPathText(text, sizeof text, "Main", kIdsLevel, 2), 0);
    EXPECT_STREQ(text, "Ch/Level") << "without the root name";

    // Only the result code is checked, not the summary itself.
    uint8_t summary = 0xFF;
    EXPECT_EQ(facade.getImportSummary(&summary, "Main"), 0) << "the facade's own key is known to the field";
    EXPECT_EQ(facade.advanceChangeReadMap(), 0);
    uint32_t ids[5] = {};
    uint32_t indexes[5] = {};
    uint32_t depth = 0;
    // Nothing was written since subscribing, so the search ends with kNothingFound. The 5 is the
    // room in both arrays.
    EXPECT_EQ(facade.nextChange(ids, indexes, &depth, 5, "Main", nullptr, nullptr, 0, 1), kNothingFound);
}

} // namespace
