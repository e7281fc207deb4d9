/*
 * Drives one end of the model synchronisation protocol against a scripted peer. The fixture builds
 * a small model from an XML definition, puts a facade and the synchroniser on top of it, and
 * attaches a port that records outgoing frames. A test hands in frames the peer would send, then
 * checks the recorded command codes, the synchroniser's state and the model's contents. Expected
 * digests and blocks are computed from the model through the facade, so they do not depend on
 * anything the synchroniser keeps between runs.
 */
#include "comctrl/Core/comctrl_ConsoleNetworkProtocol.h"
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "devctrl/ReadwriteFacade.h"
#include "devctrl/devctrl_MMSMutex.h"
#include "klib/ConsoleCapture.h"
#include "klib/KVariant.h"
#include "klib/Md5.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using namespace ComControl;

constexpr int32_t kFailure = static_cast<int32_t>(0x80000003u); // process: closes the connection

// One byte A and four Ch elements with two 16-bit levels each. The tests lean on the defaults 5
// and 7: they write them to return the model to its built state and expect 7 where a write must
// have been ignored.
const char kDefinition[] = "<function name=\"Main\" collections=\"2\" parameters=\"2\" stringsize=\"32\"><collections>"
                           "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default>"
                           "</parameter>"
                           "<collection name=\"Ch\" arraysize=\"4\">"
                           "<parameter name=\"Level\" type=\"uint16_t\" arraysize=\"2\"><minimum>0</minimum>"
                           "<maximum>1000</maximum><default>7</default></parameter>"
                           "</collection></collections></function>";

// The same names over a data image of a few kilobytes: a 7-byte element puts its values at every
// position relative to the boundaries the kept images are compared in.
const char kWideDefinition[] = "<function name=\"Main\" collections=\"2\" parameters=\"4\" stringsize=\"32\"><collections>"
                               "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default>"
                               "</parameter>"
                               "<collection name=\"Ch\" arraysize=\"300\">"
                               "<parameter name=\"Level\" type=\"uint16_t\"><minimum>0</minimum>"
                               "<maximum>1000</maximum><default>7</default></parameter>"
                               "<parameter name=\"Gain\" type=\"uint32_t\"><maximum>4000000000</maximum>"
                               "<default>11</default></parameter>"
                               "<parameter name=\"Mode\" type=\"uint8_t\"><maximum>3</maximum><default>1</default>"
                               "</parameter>"
                               "</collection></collections></function>";

// Keeps every frame the synchroniser produces.
class RecordingPort : public IPort {
public:
    int32_t resize(uint32_t) override { return 0; }
    // Pulls output by calling process without input until kProcessMore is no longer set. The limit
    // of 64 rounds keeps a component that never drops the flag from hanging the test. A negative
    // result ends the loop but still returns 0, so such a failure shows only as frames absent from
    // sent.
    int32_t writeRequest(const char*) override
    {
        for (int i = 0; i < 64; ++i) {
            // Has to hold the largest frame: the wide model's root alone is 1 + 300 * 7 = 2101
            // bytes, before the frame's own fields.
            uint8_t buffer[4096];
            uint32_t length = 0;
            uint8_t flags = 0;
            if (component->process(buffer, sizeof buffer, &length, nullptr, 0, &flags) < 0)
                return 0;
            // A round may yield no frame and still ask for another, so the length and the flag are
            // looked at separately.
            if (length > 0)
                sent.emplace_back(buffer, buffer + length);
            if ((flags & kProcessMore) == 0)
                return 0;
        }
        return 0;
    }
    // Decodes the command of each recorded frame in sending order. A frame that cannot be decoded
    // leaves its code at 0 and is still listed, so positions here match positions in sent.
    std::vector<uint32_t> codes() const
    {
        std::vector<uint32_t> all;
        for (const auto& frame : sent) {
            uint32_t code = 0;
            cnpGetCommand(frame.data(), static_cast<uint32_t>(frame.size()), kCnpVersion, &code, nullptr);
            all.push_back(code);
        }
        return all;
    }
    // Not owned; must be set before the first writeRequest, which dereferences it without a check.
    UnitComponent* component = nullptr;
    std::vector<std::vector<uint8_t>> sent;
};

class SynchronizerTest : public ::testing::Test {
protected:
    // Virtual so that a derived fixture can choose another model. SetUp runs after construction
    // has finished, so the call there reaches the override.
    virtual const char* definition() const { return kDefinition; }

    // The order matters: the field must have its definition before the facade subscribes to it and
    // the synchroniser binds to it, and the port needs its component pointer before it is
    // attached.
    void SetUp() override
    {
        // The size passed on includes the terminating zero, as do the two lengths of 5 given for
        // "Main".
        const uint32_t size = static_cast<uint32_t>(std::strlen(definition()) + 1);
        ASSERT_EQ(
            mmsBuildFieldFromXmlText(&m_field, "Main", 5, "Main", 5, definition(), size, kMmsDefinitionModeActivate), 0);
        m_facade.subscribe(0, 1, 0);
        m_port.component = &m_sync;
        m_sync.setName("MMAI");
        m_sync.bindUnit(false, nullptr);
        ASSERT_EQ(m_sync.bindModelSynchronizer("Main", &m_facade, nullptr, 0, 240), 0);
        m_sync.attachPort(&m_port);
    }

    // Hands the frame to the synchroniser; its reply, when one fits, is recorded like a sent one.
    int32_t receive(const std::vector<uint8_t>& frame, uint8_t* flagsOut = nullptr)
    {
        uint8_t buffer[4096];
        uint32_t length = 0;
        uint8_t flags = 0;
        static const uint8_t kNothing = 0; // a packet of length 0 still has a payload position
        const int32_t result = m_sync.process(buffer, sizeof buffer, &length, frame.empty() ? &kNothing : frame.data(),
            static_cast<uint32_t>(frame.size()), &flags);
        // The direct reply is recorded before writeRequest fetches the frames that follow it, so
        // sent keeps the order in which the peer would see them.
        if (length > 0)
            m_port.sent.emplace_back(buffer, buffer + length);
        if ((flags & kProcessMore) != 0)
            m_port.writeRequest("MMAI");
        if (flagsOut != nullptr)
            *flagsOut = flags;
        return result;
    }

    static std::vector<uint8_t> empty(uint32_t code)
    {
        uint8_t buffer[16];
        uint32_t size = 0;
        cnpBuildEmpty(buffer, sizeof buffer, &size, code);
        return std::vector<uint8_t>(buffer, buffer + size);
    }

    // With senderIsSink true the peer takes the receiving role, which makes the synchroniser under
    // test the source; it then answers with its digest.
    static std::vector<uint8_t> open(const char* name, bool senderIsSink)
    {
        uint8_t buffer[64];
        uint32_t size = 0;
        cnpBuildOpen(buffer, sizeof buffer, &size, name, senderIsSink);
        return std::vector<uint8_t>(buffer, buffer + size);
    }

    // The root as the peer must receive it while the model stands as it is: big-endian, whole.
    std::vector<uint8_t> wireImage()
    {
        // Works in two passes: ask for the size, write into a buffer of that size, then trim to
        // the count really written, so that digests and comparisons cover no unused tail.
        uint32_t size = 0;
        EXPECT_GE(m_facade.getNodeImageSize(&size, "Main", nullptr, 0, 1), 0);
        std::vector<uint8_t> image(size);
        uint32_t written = 0;
        EXPECT_GE(m_facade.writeNodeImage(image.data(), &written, size, "Main", nullptr, nullptr, 0, 1, 0, 2, 0, nullptr),
            0);
        image.resize(written);
        return image;
    }

    static std::array<uint8_t, kCnpDigestSize> md5Of(const std::vector<uint8_t>& bytes)
    {
        std::array<uint8_t, kCnpDigestSize> digest {};
        Md5Context context;
        md5Init(&context);
        md5Update(&context, bytes.data(), static_cast<uint32_t>(bytes.size()));
        md5Final(digest.data(), &context);
        return digest;
    }

    // Written through the synchroniser's own facade unless another writer is named.
    void setValue(const char* path, const uint32_t* indexes, uint32_t value, DeviceControl::IFacade* writer = nullptr)
    {
        const uint32_t length = static_cast<uint32_t>(std::strlen(path) + 1);
        // The depth follows from the slash: "A" gives 1 and "Ch/Level" gives 2. A path with two
        // slashes would also give 2, so deeper models need a real count here.
        const uint32_t depth = std::strchr(path, '/') != nullptr ? 2 : 1;
        ASSERT_GE((writer != nullptr ? writer : &m_facade)
                      ->setValueByPath(KVariant(value), nullptr, path, length, indexes, depth, 0, 0, 0, 0, nullptr),
            0);
    }

    // Local change flags from setting the scene up are not part of what a test looks at.
    void drainChanges()
    {
        uint32_t ids[8] = {};
        uint32_t indexes[8] = {};
        uint32_t depth = 0;
        // Ordinary and import changes are fetched by separate calls, so both are read until they
        // return a negative result. Leaving either one unread could let setup writes show up later
        // as changes to send.
        while (m_facade.nextChange(ids, indexes, &depth, 8, "Main", nullptr, nullptr, 0, 1) >= 0) { }
        while (m_facade.nextImportChange(ids, indexes, &depth, 8, "Main", nullptr, nullptr, 0, 1) >= 0) { }
    }

    // The digest sent and the whole root answered, for the model as it stands.
    std::array<uint8_t, kCnpDigestSize> expectSentAsItStands()
    {
        // Taken before the synchronisation starts, so the frames are compared with the model as it
        // was when the exchange began.
        const std::vector<uint8_t> expected = wireImage();
        const SourceOutput sent = synchroniseAsSource();
        EXPECT_EQ(sent.digest, md5Of(expected));
        EXPECT_EQ(sent.block, expected);
        return sent.digest;
    }

    // A synchronisation as the source towards a peer whose root differs: the digest this end
    // sends and the whole root it answers the peer's digest with.
    struct SourceOutput {
        std::array<uint8_t, kCnpDigestSize> digest {};
        std::vector<uint8_t> block;
    };
    // Plays the peer in two steps. Its Open makes this end send a digest and TransferDone; a root
    // digest that does not match then makes this end answer with the whole root as a SetBlock
    // frame. The id from the received digest frame is put into the peer's answer.
    SourceOutput synchroniseAsSource()
    {
        SourceOutput output;
        // Attaching again starts a fresh exchange, which lets a test call this repeatedly although
        // the previous exchange was never acknowledged to its end.
        m_sync.attachPort(&m_port);
        m_port.sent.clear();
        EXPECT_EQ(receive(open("Main", true)), 0);
        EXPECT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpRootDigest, kCnpTransferDone }));
        const char* root = nullptr;
        uint8_t id[kCnpDigestSize] = {};
        // This reference is valid only until the next receive, which appends to sent and may
        // reallocate it. The id and digest are therefore copied into local arrays before that.
        const std::vector<uint8_t>& digestFrame = m_port.sent.front();
        EXPECT_EQ(cnpParseRootDigest(
                      digestFrame.data(), static_cast<uint32_t>(digestFrame.size()), &root, id, output.digest.data()),
            0);
        uint8_t buffer[128];
        uint32_t size = 0;
        // Stands for the digest of a peer whose root differs, which is what makes this end send
        // the block.
        const uint8_t none[kCnpDigestSize] = {};
        EXPECT_EQ(cnpBuildRootDigest(buffer, sizeof buffer, &size, "Main", id, none), 0);
        EXPECT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);
        EXPECT_EQ(m_port.codes().back(), kCnpSetBlock);
        CnpSetFrame fields;
        const std::vector<uint8_t>& blockFrame = m_port.sent.back();
        // On a parse failure the block stays empty, so the caller's comparison with the expected
        // image fails instead of reading an unset pointer.
        if (cnpParseSetBlock(blockFrame.data(), static_cast<uint32_t>(blockFrame.size()), &fields) >= 0
            && fields.block != nullptr)
            output.block.assign(fields.block, fields.block + fields.blockSize);
        return output;
    }

    // Declaration order is construction order: the field takes the lock's address and the facade
    // takes the field's, so each must come after what it points to.
    DeviceControl::MMSMutex m_lock;
    MMS::Field m_field { nullptr, &m_lock };
    DeviceControl::ReadwriteFacade m_facade { &m_field, 0x20001, nullptr, "Sync", 4 };
    MmsSynchronizer m_sync;
    RecordingPort m_port;
};

// Each end sends TransferDone and waits for the other's acknowledgement. Here the peer's
// TransferDone arrives while this end's own is still unacknowledged, so the state has to stay busy
// until the acknowledgement follows.
TEST_F(SynchronizerTest, BothTransferDonesBeforeEitherAcknowledgementEndSynchronized)
{
    ASSERT_EQ(m_sync.startModelSync(false), 0);
    EXPECT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpOpen, kCnpRootDigest, kCnpTransferDone }));
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kBusy);
    ASSERT_EQ(receive(empty(kCnpTransferDone)), 0);
    EXPECT_EQ(m_port.codes().back(), kCnpTransferDoneAck);
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kBusy);
    ASSERT_EQ(receive(empty(kCnpTransferDoneAck)), 0);
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kSynchronized);
    // Starting again once synchronised is refused with a negative result.
    EXPECT_EQ(m_sync.startModelSync(false), static_cast<int32_t>(0x80000000u));
}

TEST_F(SynchronizerTest, OpenOfAnotherChannelIsIgnoredAndAMatchingOneAnswersWithDigests)
{
    // A foreign channel name is not an error: the result is 0, the state stays idle and nothing is
    // sent.
    ASSERT_EQ(receive(open("Other", true)), 0);
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kIdle);
    EXPECT_TRUE(m_port.sent.empty());
    ASSERT_EQ(receive(open("Main", true)), 0);
    EXPECT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpRootDigest, kCnpTransferDone }));
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kBusy);
}

// The same bad frame has two outcomes. While a transfer runs as the source it is dropped with
// result 0; in Idle it returns kFailure.
TEST_F(SynchronizerTest, BadFramesDropInTransferAndCloseElsewhere)
{
    struct Case {
        const char* name;
        bool toSource;
        std::vector<uint8_t> frame;
        int32_t result;
    };
    std::vector<uint8_t> badVersion = empty(kCnpClose);
    badVersion[0] = 0x10;
    const Case cases[] = {
        { "empty payload in Idle", false, {}, kFailure },
        { "empty payload in Source", true, {}, 0 },
        { "bad version in Idle", false, badVersion, kFailure },
        { "bad version in Source", true, badVersion, 0 },
        { "Open with role 0x7F", false, [] {
              std::vector<uint8_t> frame = open("Main", false);
              // The role is the last byte of an Open frame, so overwriting it leaves the rest of
              // the frame well formed.
              frame.back() = 0x7F;
              return frame;
          }(),
            kFailure },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the synchroniser back into Idle, since the preceding case may have left it in a
        // transfer or failed.
        m_sync.attachPort(&m_port);
        if (c.toSource) {
            ASSERT_EQ(receive(open("Main", true)), 0);
        }
        DBGC::ConsoleCapture console;
        EXPECT_EQ(receive(c.frame), c.result);
    }
}

// A comparison sends just the digest, without Open or TransferDone, and stops at kCompared.
// Accepting it sends TransferDone, and here the peer's acknowledgement alone completes the
// synchronisation, with no TransferDone from the peer.
TEST_F(SynchronizerTest, CompareModeReportsEqualityAndAcceptGoesSynchronized)
{
    ASSERT_EQ(m_sync.compareModel(), 0);
    ASSERT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpRootDigest }));
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kComparing);
    uint8_t buffer[128];
    uint32_t size = 0;
    ASSERT_EQ(cnpBuildRootDigestAnswer(buffer, sizeof buffer, &size, 0, "Main", false, false), 0);
    ASSERT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kCompared);
    EXPECT_TRUE(m_sync.isModelEqual());
    ASSERT_EQ(m_sync.acceptModelComparison(), 0);
    EXPECT_EQ(m_port.codes().back(), kCnpTransferDone);
    ASSERT_EQ(receive(empty(kCnpTransferDoneAck)), 0);
    EXPECT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kSynchronized);
}

// Digest and whole root are kept between synchronisations: each must still follow the model.
TEST_F(SynchronizerTest, DigestAndWholeRootFollowEveryChangeOfTheModel)
{
    struct Step {
        const char* name;
        const char* path; // null: the model stays as it is
        uint32_t indexes[2];
        uint32_t value;
    };
    // The steps build on one another in a single model. "unchanged" checks that a repeated run
    // gives the same output, and "A back" that returning to 5 after 9 does not leave the digest of
    // 9 behind.
    const Step steps[] = {
        { "as built", nullptr, {}, 0 },
        { "unchanged", nullptr, {}, 0 },
        { "A changed", "A", { 0 }, 9 },
        { "A back", "A", { 0 }, 5 },
        { "a level changed", "Ch/Level", { 3, 1 }, 999 },
    };
    std::vector<std::array<uint8_t, kCnpDigestSize>> digests;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.path != nullptr)
            setValue(step.path, step.indexes, step.value);
        digests.push_back(expectSentAsItStands());
    }
    EXPECT_EQ(digests[1], digests[0]);
    EXPECT_NE(digests[2], digests[1]);
    // The digest depends on the contents alone, not on how many writes led to them, so it returns
    // to its first value.
    EXPECT_EQ(digests[3], digests[0]);
    EXPECT_NE(digests[4], digests[3]);
}

class WideRootSynchronizerTest : public SynchronizerTest {
protected:
    const char* definition() const override { return kWideDefinition; }
};

// Only the parts of the data that changed are converted again: values straddling a boundary of
// those parts, many parts at once and one part alone must all reach the digest and the block.
TEST_F(WideRootSynchronizerTest, DigestAndWholeRootFollowChangesAnywhereInTheData)
{
    const auto asBuilt = expectSentAsItStands();
    // Both values stay within their maxima: Gain ends at 70299, Level at 299. Starting at 70000
    // puts Gain above 65535, so more than its two low bytes are in use.
    for (uint32_t element = 0; element < 300; ++element) {
        const uint32_t indexes[2] = { element, 0 };
        setValue("Ch/Gain", indexes, 70000 + element);
        setValue("Ch/Level", indexes, element);
    }
    {
        SCOPED_TRACE("every element changed");
        EXPECT_NE(expectSentAsItStands(), asBuilt);
    }
    // Changes one element per synchronisation, so each run has a single small change to pick up.
    // Element 0 gets 0x01020304, whose four bytes all differ, so a byte left stale or put in the
    // wrong order shows in the image.
    for (uint32_t element = 0; element < 300; ++element) {
        SCOPED_TRACE(element);
        const uint32_t indexes[2] = { element, 0 };
        setValue("Ch/Gain", indexes, 0x01020304u + element);
        expectSentAsItStands();
    }
    // Writes the defaults 11 and 7 again; A and Mode were never touched, so the whole image must
    // equal the one first sent.
    for (uint32_t element = 0; element < 300; ++element) {
        const uint32_t indexes[2] = { element, 0 };
        setValue("Ch/Gain", indexes, 11);
        setValue("Ch/Level", indexes, 7);
    }
    SCOPED_TRACE("all back");
    EXPECT_EQ(expectSentAsItStands(), asBuilt);
}

// The frame claims depth 2. The path "Ch" names just one level, so its value must be dropped
// without an error and the level keeps 7; "Ch/Level" names both, and 321 is stored.
TEST_F(SynchronizerTest, AValueByNamesThatResolvesShortIsIgnored)
{
    ASSERT_EQ(receive(empty(kCnpTransferDone)), 0); // the peer accepted a comparison
    ASSERT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kSynchronized);
    struct Case {
        const char* path;
        uint32_t depth;
        // The value expected at Ch/Level, element 1, level 1, after the frame. The ignored case
        // has to come first, because the second one leaves 321 behind.
        uint32_t written;
    };
    const Case cases[] = { { "Ch", 2, 7 }, { "Ch/Level", 2, 321 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CnpSetFrame fields;
        fields.channelName = "Main";
        fields.rootName = "Main";
        fields.depth = c.depth;
        fields.pathNames = c.path;
        fields.indexes[0] = 1;
        fields.indexes[1] = 1;
        fields.origin = 0xA1;
        uint8_t buffer[256];
        uint32_t size = 0;
        ASSERT_EQ(cnpBuildSetValue(buffer, sizeof buffer, &size, fields, KVariant(uint32_t { 321 })), 0);
        ASSERT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);
        KVariant value;
        uint8_t writer = 0;
        const uint32_t indexes[2] = { 1, 1 };
        // The 9 is the length of "Ch/Level" with its terminating zero.
        ASSERT_GE(m_facade.getValueByPath(&value, &writer, nullptr, "Ch/Level", 9, indexes, 2, 0), 0);
        EXPECT_EQ(static_cast<uint32_t>(value.getInteger()), c.written);
    }
}

// Whether the peer's root differs (it sends the whole root) or its digest says equal.
class ReceivedValuesTest : public SynchronizerTest, public ::testing::WithParamInterface<bool> {
protected:
    // A second writer on the same field with its own id and name, for changes made on this side by
    // someone other than the synchroniser.
    DeviceControl::ReadwriteFacade m_local { &m_field, 0x20002, nullptr, "Local", 5 };
};

// What the peer wrote during the synchronisation or after it is its own already, and so is a value
// changed here before its root arrived: only a change made here afterwards goes back.
TEST_P(ReceivedValuesTest, AreNotSentBackButALaterLocalChangeIs)
{
    const bool rootDiffers = GetParam();
    const uint32_t first[2] = { 0, 0 };
    const uint32_t level[2] = { 3, 1 };
    // Gives the model the peer's contents for a moment to capture its image: A is 9 and, if the
    // roots are to differ, one level is 999. The model is then put back to 5 and 7.
    setValue("A", first, 9);
    if (rootDiffers)
        setValue("Ch/Level", level, 999);
    const std::vector<uint8_t> peerImage = wireImage();
    setValue("Ch/Level", level, 7);
    setValue("A", first, 5);
    drainChanges();
    // Writes the value the peer holds as well. With equal roots the model now matches peerImage
    // entirely; otherwise the level, 7 here and 999 there, is the one difference.
    setValue("A", first, 9, &m_local); // a local write while the synchronisation is prepared

    m_port.sent.clear();
    ASSERT_EQ(m_sync.startModelSync(true), 0);
    ASSERT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpOpen, kCnpRootDigest, kCnpTransferDone }));
    const char* root = nullptr;
    uint8_t id[kCnpDigestSize] = {};
    uint8_t digest[kCnpDigestSize] = {};
    const std::vector<uint8_t>& digestFrame = m_port.sent[1];
    ASSERT_EQ(cnpParseRootDigest(digestFrame.data(), static_cast<uint32_t>(digestFrame.size()), &root, id, digest), 0);
    uint8_t buffer[4096];
    uint32_t size = 0;
    // The temporary digest array lives until the end of this full expression, long enough for the
    // frame to be built from it.
    ASSERT_EQ(cnpBuildRootDigest(buffer, sizeof buffer, &size, "Main", id, md5Of(peerImage).data()), 0);
    ASSERT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);
    // With equal digests the peer has no root to send, so the exchange goes straight on to
    // TransferDone.
    if (rootDiffers) {
        CnpSetFrame block;
        block.channelName = "Main";
        block.rootName = "Main";
        block.origin = MmsSynchronizer::kOriginBlock;
        block.block = peerImage.data();
        block.blockSize = static_cast<uint32_t>(peerImage.size());
        ASSERT_EQ(cnpBuildSetBlock(buffer, sizeof buffer, &size, block), 0);
        ASSERT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);
    }
    ASSERT_EQ(receive(empty(kCnpTransferDone)), 0);
    ASSERT_EQ(receive(empty(kCnpTransferDoneAck)), 0);
    ASSERT_EQ(m_sync.getModelSyncState(), MmsSynchronizer::kSynchronized);
    // Both variants must end with the same contents, whether the root came as a block or already
    // matched.
    ASSERT_EQ(wireImage(), peerImage);

    // A single value arriving after the synchronisation is complete, at an element the earlier
    // steps did not write.
    CnpSetFrame live;
    live.channelName = "Main";
    live.rootName = "Main";
    live.depth = 2;
    live.pathNames = "Ch/Level";
    live.indexes[0] = 2;
    live.origin = MmsSynchronizer::kOriginOther;
    ASSERT_EQ(cnpBuildSetValue(buffer, sizeof buffer, &size, live, KVariant(uint32_t { 444 })), 0);
    ASSERT_EQ(receive(std::vector<uint8_t>(buffer, buffer + size)), 0);

    // Drops the frames of the handshake, so whatever is recorded next comes from sendModelChanges.
    // Nothing may come: not the block, not the live 444, and not the local write of 9 that
    // preceded the exchange.
    m_port.sent.clear();
    ASSERT_EQ(m_sync.sendModelChanges(), 0);
    EXPECT_TRUE(m_port.sent.empty()) << "received values went back to the peer";

    // 10 differs from the 9 both ends hold, so exactly one SetValue must go out.
    setValue("A", first, 10, &m_local);
    m_port.sent.clear();
    ASSERT_EQ(m_sync.sendModelChanges(), 0);
    ASSERT_EQ(m_port.codes(), (std::vector<uint32_t> { kCnpSetValue }));
    CnpSetFrame sent;
    KVariant value;
    ASSERT_EQ(cnpParseSetValue(m_port.sent[0].data(), static_cast<uint32_t>(m_port.sent[0].size()), &sent, &value), 0);
    EXPECT_EQ(value.getInteger(), 10);
}

// Runs the test once with false and once with true, and names the two runs Equal and Differs.
INSTANTIATE_TEST_SUITE_P(PeerRoot, ReceivedValuesTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Differs" : "Equal"; });

} // namespace
