/*
 * Exercises messages and the ring that queues them. A message has to be prepared with a kind
 * before it accepts parameters; until then, and after a refused prepare, it reports fixed defaults
 * and an empty map. The ring needs a lock and storage from create() before put() and take() work.
 * Messages come out in the order they went in, and the result of take() tells whether more are
 * waiting.
 */
#include "TmsTestSupport.h"

#include "TMS/AbstractMessage.h"
#include "TMS/SystemMessage.h"
#include "TMS/TMSMutex.h"
#include "TMS/TMSResult.h"
#include "TMS/ThreadMessageStream.h"
#include "klib/HeapTable.h"

#include <cstring>
#include <string>

using namespace TMS;
using namespace TmsTest;

namespace {

constexpr int32_t kNotPrepared = static_cast<int32_t>(0x80000000);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000002);

using MessageTest = TmsFixture;

TEST_F(MessageTest, UnpreparedMessageRejectsSettersAndReportsNothing)
{
    AbstractMessage message;
    const uint8_t byte = 1;
    EXPECT_EQ(message.setIntParameter("Value", 1), kNotPrepared);
    EXPECT_EQ(message.setUIntParameter("Value", 1u), kNotPrepared);
    EXPECT_EQ(message.setStringParameter("Value", "text"), kNotPrepared);
    EXPECT_EQ(message.setBinaryParameter("Value", &byte, 1), kNotPrepared);
    // The addresses are compared: an unprepared message hands out the shared empty map.
    EXPECT_EQ(&message.getParameters(), &AbstractMessage::emptyParameters());
    EXPECT_TRUE(message.getParameters().empty());
    EXPECT_STREQ(message.getSender(), "Dummy");
    EXPECT_EQ(message.getKind(), 0u);
    EXPECT_EQ(message.getId(), 0);
}

TEST_F(MessageTest, PreparedOutsideAnyThreadCarriesNullThreadAsSender)
{
    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 42), 0);
    // The sender is filled in by prepare(). The test runs outside any TMS thread, so the null
    // thread's name is used, whereas a message that was not prepared says Dummy.
    EXPECT_STREQ(message.getSender(), "NullThread");
    EXPECT_EQ(message.getKind(), 2u);
    EXPECT_EQ(message.getId(), 42);
}

TEST_F(MessageTest, PrepareWithKindAboveTwoResetsTheMessage)
{
    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 7), 0);
    ASSERT_EQ(message.setIntParameter("A", 1), 0);
    // A refused prepare does not leave the earlier contents in place: kind, id, sender and
    // parameters all go back to the unprepared state, and the setter fails again.
    EXPECT_EQ(message.prepare(3, 9), kNotPrepared);
    EXPECT_STREQ(message.getSender(), "Dummy");
    EXPECT_EQ(message.getKind(), 0u);
    EXPECT_EQ(message.getId(), 0);
    EXPECT_TRUE(message.getParameters().empty());
    EXPECT_EQ(message.setIntParameter("A", 1), kNotPrepared);
}

TEST_F(MessageTest, SettersCheckNameAndBlock)
{
    AbstractMessage message;
    // Prepared first, so that the results below come from the argument checks and not from the
    // state of the message.
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 0), 0);
    const uint8_t byte = 1;
    EXPECT_EQ(message.setIntParameter(nullptr, 1), kBadArgument);
    EXPECT_EQ(message.setUIntParameter(nullptr, 1u), kBadArgument);
    EXPECT_EQ(message.setStringParameter(nullptr, "x"), kBadArgument);
    EXPECT_EQ(message.setBinaryParameter(nullptr, &byte, 1), kBadArgument);
    EXPECT_EQ(message.setBinaryParameter("Block", nullptr, 1), kBadArgument);
    EXPECT_EQ(message.setBinaryParameter("Block", &byte, 0), kBadArgument);
    EXPECT_TRUE(message.getParameters().empty());
}

TEST_F(MessageTest, ParametersAreStoredTypedAndOverwrittenByName)
{
    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 0), 0);
    const uint8_t block[] = { 1, 2, 3 };
    ASSERT_EQ(message.setStringParameter("CommandName", "Backup"), 0);
    ASSERT_EQ(message.setIntParameter("Signed", -5), 0);
    ASSERT_EQ(message.setUIntParameter("Unsigned", 5u), 0);
    ASSERT_EQ(message.setBinaryParameter("Block", block, sizeof block), 0);
    // A null text is no error: it is stored as an empty string, so the name counts as an entry.
    ASSERT_EQ(message.setStringParameter("Empty", nullptr), 0);
    // The name is in use, so the value is replaced: six calls leave five entries.
    ASSERT_EQ(message.setIntParameter("Signed", 12), 0);

    EXPECT_EQ(message.getParameters().size(), 5u);
    EXPECT_STREQ(message.getParameter("CommandName").getString(), "Backup");
    EXPECT_EQ(message.getParameter("Signed").getType(), KVariant::TypeInt32);
    EXPECT_EQ(message.getParameter("Signed").getInteger(), 12);
    EXPECT_EQ(message.getParameter("Unsigned").getType(), KVariant::TypeUInt32);
    EXPECT_EQ(message.getParameter("Block").getBinarySize(), 3u);
    EXPECT_STREQ(message.getParameter("Empty").getString(), "");
    // Reading an unknown or null name gives an empty value and no failure, so the type is what
    // tells a missing parameter from a stored empty text.
    EXPECT_EQ(message.getParameter("Missing").getType(), KVariant::TypeEmpty);
    EXPECT_EQ(message.getParameter(nullptr).getType(), KVariant::TypeEmpty);
}

TEST_F(MessageTest, TextsKeepWhatTheValueKeeps)
{
    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 0), 0);
    // 1023 characters are kept whole. With one more the value becomes the text ERROR:, while the
    // setter still returns 0, so its result does not reveal the loss.
    const std::string longest(1023, 'a');
    const std::string tooLong(1024, 'a');
    ASSERT_EQ(message.setStringParameter("Longest", longest.c_str()), 0);
    ASSERT_EQ(message.setStringParameter("TooLong", tooLong.c_str()), 0);
    EXPECT_EQ(message.getParameter("Longest").getString(), longest);
    EXPECT_STREQ(message.getParameter("TooLong").getString(), "ERROR:");
}

TEST_F(MessageTest, CopiesAreDeepAndKeepTheSender)
{
    AbstractMessage original;
    ASSERT_EQ(original.prepare(AbstractMessage::KIND_USER, 3), 0);
    ASSERT_EQ(original.setStringParameter("Text", "one"), 0);
    AbstractMessage copy(original);
    // Changing the copy must not show in the original, as it would if both shared one map.
    ASSERT_EQ(copy.setStringParameter("Text", "two"), 0);
    EXPECT_STREQ(original.getParameter("Text").getString(), "one");
    EXPECT_STREQ(copy.getParameter("Text").getString(), "two");
    EXPECT_STREQ(copy.getSender(), "NullThread");
    EXPECT_EQ(copy.getId(), 3);

    AbstractMessage assigned;
    assigned = original;
    EXPECT_STREQ(assigned.getParameter("Text").getString(), "one");
    EXPECT_EQ(assigned.getKind(), 2u);
}

TEST_F(MessageTest, SystemMessagesCarryTheRequest)
{
    ParameterMap parameters;
    parameters["Mode"] = KVariant(int32_t(1));
    // Requests 0 to 3 are known and become the id of a message of kind 1; its sender stays Dummy
    // even though it accepts parameters.
    for (uint32_t request = 0; request <= 3; ++request) {
        SystemMessage message(request, parameters);
        EXPECT_EQ(message.getKind(), 1u);
        EXPECT_EQ(message.getId(), static_cast<int32_t>(request));
        EXPECT_STREQ(message.getSender(), "Dummy");
        EXPECT_EQ(message.getParameter("Mode").getInteger(), 1);
    }
    // One past the last known request: the message stays unprepared and the parameters passed in
    // are dropped.
    SystemMessage unknown(4, parameters);
    EXPECT_EQ(unknown.getKind(), 0u);
    EXPECT_TRUE(unknown.getParameters().empty());
}

TEST_F(MessageTest, UnknownReceiverIsTheNullThreadWhichAcceptsEverything)
{
    AbstractMessage message;
    ASSERT_EQ(message.prepare(AbstractMessage::KIND_USER, 1), 0);
    // A result of 0 does not prove delivery: an unknown name leads to the null thread, and the
    // waiting variant returns 0 for it as well.
    EXPECT_EQ(message.sendTo("NoSuchThread"), 0);
    EXPECT_EQ(message.sendWithWaitingTo("NoSuchThread"), 0);
    EXPECT_EQ(message.sendWithWaiting(nullptr), kBadArgument);
}

// ---- The ring ---------------------------------------------------------------------------

class MessageStreamTest : public TmsFixture {
protected:
    // Id and parameter carry the same number, so a taken message shows whether both came through
    // the ring together.
    static AbstractMessage numbered(int32_t id)
    {
        AbstractMessage message;
        message.prepare(AbstractMessage::KIND_USER, id);
        message.setIntParameter("Number", id);
        return message;
    }

    // Declared before the stream, which is given its address: members are destroyed in reverse
    // order, so the lock outlives the stream.
    TMSMutex m_Lock { "TMSThreadMsg" };
    ThreadMessageStream m_Stream;
};

TEST_F(MessageStreamTest, RingOfFiveTakesFourMoreAndRefusesTheSixth)
{
    ASSERT_EQ(m_Stream.create(&m_Lock, KLIB::kProcessHeapId, 5), 0);
    for (int32_t id = 1; id <= 5; ++id)
        EXPECT_EQ(m_Stream.put(numbered(id)), 0) << id;
    EXPECT_EQ(m_Stream.put(numbered(6)), TMS_E_FULL);

    // Each result describes the ring after the take: with five stored, four takes leave something
    // behind and the fifth, which empties it, gives 0. A further take gives TMS_E_EMPTY.
    const int32_t expectedResults[] = { TMS_MORE_WAITING, TMS_MORE_WAITING, TMS_MORE_WAITING, TMS_MORE_WAITING, 0 };
    for (int32_t id = 1; id <= 5; ++id) {
        AbstractMessage taken;
        EXPECT_EQ(m_Stream.take(taken), expectedResults[id - 1]);
        EXPECT_EQ(taken.getId(), id);
        EXPECT_EQ(taken.getParameter("Number").getInteger(), id);
    }
    AbstractMessage none;
    EXPECT_EQ(m_Stream.take(none), TMS_E_EMPTY);
}

TEST_F(MessageStreamTest, RingOfOneTakesTheNextAfterTheFirstWasTaken)
{
    ASSERT_EQ(m_Stream.create(&m_Lock, KLIB::kProcessHeapId, 1), 0);
    EXPECT_EQ(m_Stream.put(numbered(1)), 0);
    EXPECT_EQ(m_Stream.put(numbered(2)), TMS_E_FULL);
    AbstractMessage taken;
    EXPECT_EQ(m_Stream.take(taken), 0);
    // The take has freed the single slot, so the ring must count as empty here although it counted
    // as full one step earlier.
    EXPECT_EQ(m_Stream.put(numbered(3)), 0);
    EXPECT_EQ(m_Stream.take(taken), 0);
    EXPECT_EQ(taken.getId(), 3);
}

TEST_F(MessageStreamTest, ClearEmptiesTheRingAndItWrapsAfterwards)
{
    ASSERT_EQ(m_Stream.create(&m_Lock, KLIB::kProcessHeapId, 2), 0);
    ASSERT_EQ(m_Stream.put(numbered(1)), 0);
    ASSERT_EQ(m_Stream.clear(), 0);
    AbstractMessage taken;
    EXPECT_EQ(m_Stream.take(taken), TMS_E_EMPTY);
    // Six messages through two slots force the ring past its end several times, and each must
    // still come back as it was put.
    for (int32_t id = 10; id < 16; ++id) {
        ASSERT_EQ(m_Stream.put(numbered(id)), 0);
        ASSERT_EQ(m_Stream.take(taken), 0);
        EXPECT_EQ(taken.getId(), id);
    }
}

TEST_F(MessageStreamTest, RingWithoutStorageOrLockRefuses)
{
    AbstractMessage taken;
    // A missing lock is told apart from missing storage: no lock is attached here, but after the
    // create with capacity 0 it is in place and the same put gives TMS_E_FAILED.
    EXPECT_EQ(m_Stream.put(numbered(1)), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(m_Stream.create(nullptr, KLIB::kProcessHeapId, 1), TMS_E_NOT_AVAILABLE);
    EXPECT_EQ(m_Stream.create(&m_Lock, KLIB::kProcessHeapId, 0), TMS_E_FAILED);
    EXPECT_EQ(m_Stream.put(numbered(1)), TMS_E_FAILED);
    EXPECT_EQ(m_Stream.take(taken), TMS_E_FAILED);
    EXPECT_EQ(m_Stream.create(&m_Lock, 7, 1), TMS_E_FAILED) << "heap 7 does not exist";
}

} // namespace
