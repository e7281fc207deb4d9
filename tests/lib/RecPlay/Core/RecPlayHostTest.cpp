/*
 * Tests the path of a request from the host through the command manager to the link, and the way
 * back from a reply to stored state and callbacks. The manager sends one request at a time and
 * stays busy until the answer arrives; record requests made meanwhile are parked and sent later. A
 * fake link keeps the frames, so tests can compare their bytes. Tests that send several requests
 * must clear the busy state or deliver a reply in between. The last two tests use the exclusive
 * proxy instead of a plain host.
 */
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "RecPlayTestLink.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <thread>

using namespace RecPlay;
using RecPlayTest::Bytes;
using RecPlayTest::FakeLink;

namespace {

constexpr int32_t kFail = kRecPlayFailure;

// Keeps the notification types in order of arrival, so a test can check both how many came and
// which.
class CountingCallback : public IRecPlayCallback
{
public:
    int32_t notifyRecPlay(int32_t type) override
    {
        types.push_back(type);
        return 0;
    }
    std::vector<int32_t> types;
};

// Requests take these by address, so they live at file scope and outlast the lambdas that use
// them.
const DateTimeBlock kDate{2024, 5, 6, 7, 8, 9, 0};
const RecordFormatBlock kFormat{2, {}, 48000, 24, {}, 0, {}};
const RecordTags kTags{"a", "t"};

// Every request of the host, by name.
std::vector<std::pair<const char*, std::function<int32_t(IRecPlayHost&)>>> allRequests()
{
    // The lambdas take the interface, which lets the same list run against a plain host and
    // against the exclusive proxy.
    return {
        {"volume", [](IRecPlayHost& h) { return h.requestSetUsbStrageVolumeName("V"); }},
        {"format", [](IRecPlayHost& h) { return h.requestFormatUsbStrage("V"); }},
        {"rename", [](IRecPlayHost& h) { return h.requestRenameFile("a", "b"); }},
        {"delete", [](IRecPlayHost& h) { return h.requestDeleteFile("a"); }},
        {"mkdir", [](IRecPlayHost& h) { return h.requestMakeDirectory("d", &kDate); }},
        {"rmdir", [](IRecPlayHost& h) { return h.requestDeleteDirectory("d"); }},
        {"renamedir", [](IRecPlayHost& h) { return h.requestRenameDirectory("d", "e"); }},
        {"cd", [](IRecPlayHost& h) { return h.requestChangeCurrentDirectory(".."); }},
        {"play", [](IRecPlayHost& h) { return h.requestPlay(nullptr, 1); }},
        {"pause", [](IRecPlayHost& h) { return h.requestPause(); }},
        {"stop", [](IRecPlayHost& h) { return h.requestStop(0); }},
        {"position", [](IRecPlayHost& h) { return h.requestSetPlayPosition(3); }},
        {"recpcm0", [](IRecPlayHost& h) { return h.requestRecPcm(); }},
        {"recpcm", [](IRecPlayHost& h) { return h.requestRecPcm("r", &kFormat, &kTags, &kDate); }},
        {"recmp30", [](IRecPlayHost& h) { return h.requestRecMp3(); }},
        {"list", [](IRecPlayHost& h) { return h.requestGetFileList(); }},
        {"firmware", [](IRecPlayHost& h) { return h.requestFirmwareUpdate(1, 2); }},
        {"mode", [](IRecPlayHost& h) { return h.requestChangeMode(2); }},
        {"ios", [](IRecPlayHost& h) { return h.requestSendToiOS(reinterpret_cast<const uint8_t*>("x"), 1); }},
        {"vbus", [](IRecPlayHost& h) { return h.requestSetVBUS(1); }},
        {"overrun", [](IRecPlayHost& h) { return h.requestDebugGetOverrunStats(); }},
        {"underrun", [](IRecPlayHost& h) { return h.requestDebugGetUnderrunStats(); }},
        {"start", [](IRecPlayHost& h) { return h.requestDebugStartMeasure(0); }},
        {"stopmeasure", [](IRecPlayHost& h) { return h.requestDebugStopMeasure(1); }},
    };
}

TEST(RecPlayManager, HoldsFortyFiveCommands)
{
    RecPlayCommandHolder holder;
    EXPECT_EQ(holder.size(), RecPlayCommandHolder::kCommandCount);
    // These ids are decimal: 33 is 0x21 and not the play position request 0x33, which does exist.
    for (const uint8_t id : {24, 33, 35, 23, 208})
        EXPECT_EQ(holder.find(id), nullptr) << int(id);
    // Both ids report the storage connection, but each has its own command object.
    EXPECT_NE(holder.find(0x81), holder.find(0x05)) << "a second object for the message";
    EXPECT_NE(holder.find(0xB0), nullptr);
}

TEST(RecPlayManager, WithoutLinkEveryRequestFailsAndNothingIsBusy)
{
    RecPlayHost host;
    CountingCallback callback;
    ASSERT_EQ(host.addCallback(&callback), 0);
    // The list includes record requests. Without a link they must fail outright and not be parked,
    // or the pending list checked below would fill up.
    for (const auto& [what, request] : allRequests())
        EXPECT_EQ(request(host), kFail) << what;
    EXPECT_FALSE(host.commandManager().isBusy());
    EXPECT_TRUE(host.commandManager().pendingCommands().empty());
    EXPECT_TRUE(callback.types.empty());
}

TEST(RecPlayManager, FakeLinkSendsFramesAndStaysBusyUntilTheAnswer)
{
    RecPlayHost host;
    FakeLink link;
    RecPlayCommandManager& manager = host.commandManager();
    manager.setLink(&link);
    manager.setGates(2, 0, 1);
    ASSERT_EQ(host.requestSetUsbStrageVolumeName("USB"), 0);
    EXPECT_TRUE(manager.isBusy());
    // The volume name has a fixed width of 11 bytes, so "USB" is followed by eight zeros.
    EXPECT_EQ(RecPlayTest::lastPayload(link, 0x01), (Bytes{'U', 'S', 'B', 0, 0, 0, 0, 0, 0, 0, 0}));
    // The refused request must not reach the link, hence the frame count of 1 afterwards.
    EXPECT_EQ(host.requestGetFileList(), kFail) << "busy";
    EXPECT_EQ(link.frames.size(), 1u);
    manager.clearBusy();

    // Payloads are listed as they are before escaping, with numbers high byte first. A null play
    // name becomes length 0, followed by the flag 1.
    const struct {
        const char* what;
        std::function<int32_t()> request;
        uint8_t id;
        Bytes payload;
    } requests[] = {
        {"stop has no payload", [&] { return host.requestStop(1); }, 0x32, {}},
        {"play with null name", [&] { return host.requestPlay(nullptr, 1); }, 0x30, {0, 1}},
        {"escaped position", [&] { return host.requestSetPlayPosition(0xC0DB); }, 0x33, {0xC0, 0xDB}},
        {"overrun", [&] { return host.requestDebugGetOverrunStats(); }, 0x7F, {16, 0}},
        {"underrun", [&] { return host.requestDebugGetUnderrunStats(); }, 0x7F, {17, 0}},
        {"start measure", [&] { return host.requestDebugStartMeasure(0); }, 0x7F, {32, 1, 0}},
        {"stop measure", [&] { return host.requestDebugStopMeasure(1); }, 0x7F, {33, 1, 1}},
        {"mode 4", [&] { return host.requestChangeMode(4); }, 0x50, {0xFF}},
        {"firmware", [&] { return host.requestFirmwareUpdate(1, 0x01020304); }, 0x41, {1, 1, 2, 3, 4}},
        {"storage info", [&] { return host.requestGetStorageInfo(); }, 0x04, {}},
        {"pcm info", [&] { return host.requestGetPcmMetaData("s"); }, 0x20, {1, 's'}},
    };
    for (const auto& r : requests) {
        // Stands in for the reply that would otherwise end the request before.
        manager.clearBusy();
        ASSERT_EQ(r.request(), 0) << r.what;
        EXPECT_EQ(RecPlayTest::lastPayload(link, r.id), r.payload) << r.what;
    }
    // Index 3 is the position request, after the volume name, stop and play. In the frame 0xC0
    // becomes DB DC and 0xDB becomes DB DE, because 0xC0 itself opens a frame. The length field
    // still says 2, so it counts the bytes before escaping.
    const Bytes& escaped = link.frames[3];
    EXPECT_EQ(escaped, (Bytes{0xC0, 0x52, 0x50, 1, 1, 0x33, 0, 0, 2, 0xDB, 0xDC, 0xDB, 0xDE, 0xC1}));

    manager.clearBusy();
    // The command holder has no objects for these ids, so the manager cannot send them.
    for (const uint8_t id : {24, 33, 35})
        EXPECT_EQ(manager.send(id, {}), kFail) << int(id);
    // When the link refuses a frame no answer will come, so the manager must not stay busy.
    link.answer = -1;
    EXPECT_EQ(host.requestPause(), kFail);
    EXPECT_FALSE(manager.isBusy());
    // The link accepts frames again, which leaves the link state as the reason for the next
    // failure.
    link.answer = 0;
    manager.setLinkState(2);
    EXPECT_EQ(host.requestPause(), kFail);
}

TEST(RecPlayManager, GatesGuardPlayAndRecording)
{
    RecPlayHost host;
    FakeLink link;
    RecPlayCommandManager& manager = host.commandManager();
    manager.setLink(&link);
    // In these rows play needs the first gate at 2 and the third at 1, whatever the second says.
    // Recording also needs the second gate at 0, so 2, 1, 1 allows play but not recording.
    const struct {
        uint32_t a, b, c;
        bool play, record;
    } gates[] = {{0, 0, 0, false, false}, {2, 0, 0, false, false}, {2, 0, 1, true, true}, {2, 1, 1, true, false},
                 {1, 0, 1, false, false}};
    for (const auto& g : gates) {
        manager.setGates(g.a, g.b, g.c);
        manager.clearBusy();
        EXPECT_EQ(host.requestPlay("x", 1) == 0, g.play) << g.a << g.b << g.c;
        // The play request may have left the manager busy, and a record request parked in that
        // state would return 0 as well without being sent.
        manager.clearBusy();
        EXPECT_EQ(host.requestRecMp3() == 0, g.record) << g.a << g.b << g.c;
    }
}

TEST(RecPlayManager, AParkedRecordRequestSendsItsTagsAfterTheCallersAreGone)
{
    RecPlayHost host;
    FakeLink link;
    RecPlayCommandManager& manager = host.commandManager();
    manager.setLink(&link);
    manager.setGates(2, 0, 1);
    // Makes the manager busy, so that the record request below is parked instead of sent.
    ASSERT_EQ(host.requestGetFileList(), 0);
    // Forty characters are too long for the usual in-place string storage, while the title is
    // short enough for it. A plain byte copy of the tags would fail in different ways for the two.
    const std::string artist(40, 'A');
    const std::string title = "Take";
    {
        // Texts on the heap and in the object itself, both gone before the request is sent.
        const RecordTags tags{artist, title};
        ASSERT_EQ(host.requestRecPcm("take", &kFormat, &tags, &kDate), 0);
    }
    ASSERT_EQ(manager.pendingCommands().size(), 1u);

    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    host.attachData(&data, false);
    int32_t code = 0;
    // The empty reply ends the file list, which frees the manager and makes it send the parked
    // request.
    ASSERT_EQ(RecPlayTest::receive(host, 0x10, 0, {}, code), 0);
    const Bytes payload = RecPlayTest::lastPayload(link, 0x34);
    // On the wire the title comes before the artist, the reverse of their order in RecordTags.
    // Each text follows its length and an encoding byte of 0.
    Bytes tagBytes{uint8_t(title.size()), 0};
    tagBytes.insert(tagBytes.end(), title.begin(), title.end());
    tagBytes.insert(tagBytes.end(), {uint8_t(artist.size()), 0});
    tagBytes.insert(tagBytes.end(), artist.begin(), artist.end());
    EXPECT_NE(std::search(payload.begin(), payload.end(), tagBytes.begin(), tagBytes.end()), payload.end());
    // The data object is declared after the host and is destroyed first, so the host must let go
    // of it here.
    host.attachData(nullptr, false);
}

TEST(RecPlayManager, RecordRequestsWhileBusyAreParkedOncePerId)
{
    RecPlayHost host;
    FakeLink link;
    RecPlayCommandManager& manager = host.commandManager();
    manager.setLink(&link);
    manager.setGates(2, 0, 1);
    ASSERT_EQ(host.requestGetFileList(), 0);
    ASSERT_EQ(host.requestRecPcm("take", &kFormat, &kTags, &kDate), 0);
    // This form uses the same command id as the request parked above, even though its arguments
    // differ.
    EXPECT_EQ(host.requestRecPcm(), kFail) << "one per id";
    EXPECT_EQ(host.requestRecMp3(), 0);
    // Parking is for record requests; a pause made while busy is refused.
    EXPECT_EQ(host.requestPause(), kFail);
    ASSERT_EQ(manager.pendingCommands().size(), 2u);
    EXPECT_EQ(manager.pendingCommands()[1].parameters.size(), 1u) << "the empty parameter is kept";
    // The third parameter is the tags object, parked at its full size.
    EXPECT_EQ(manager.pendingCommands()[0].parameters[2].size, sizeof(RecordTags));

    // The answer to the list request sends the first parked request from its own copy.
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    host.attachData(&data, false);
    int32_t code = 0;
    ASSERT_EQ(RecPlayTest::receive(host, 0x10, 0, {}, code), 0);
    Bytes payload = RecPlayTest::lastPayload(link, 0x34);
    ASSERT_GE(payload.size(), 5u);
    EXPECT_EQ(Bytes(payload.begin(), payload.begin() + 5), (Bytes{4, 't', 'a', 'k', 'e'}));
    // Sending the first parked request makes the manager busy again, so the MP3 request waits for
    // the next answer.
    EXPECT_EQ(manager.pendingCommands().size(), 1u);
    host.attachData(nullptr, false);
}

TEST(RecPlayManager, PayloadAndFrameLimits)
{
    RecPlayHost host;
    FakeLink link;
    host.commandManager().setLink(&link);
    // The request puts a two-byte size before the data, so this vector fills a payload of exactly
    // 2040 bytes.
    std::vector<uint8_t> data(kRecPlayMaxPayload - 2, 0x11);
    EXPECT_EQ(host.requestSendToiOS(data.data(), uint32_t(data.size() + 1)), kFail) << "payload over 2040";
    // 2036 bytes of data give a payload of 2038. Nine bytes before it and one after it bring the
    // frame to 2048, the size checked at the end.
    EXPECT_EQ(host.requestSendToiOS(data.data(), uint32_t(data.size() - 2)), 0) << "largest that frames";
    // Without this the next request would fail for being busy and prove nothing about the limit.
    host.commandManager().clearBusy();
    EXPECT_EQ(host.requestSendToiOS(data.data(), uint32_t(data.size())), kFail) << "2040 bytes never frame";
    // Each 0xC0 takes two bytes once escaped. The 1100 bytes are well within the payload limit but
    // grow to 2200, more than a frame holds.
    data.assign(1100, 0xC0);
    EXPECT_EQ(host.requestSendToiOS(data.data(), uint32_t(data.size())), kFail) << "escapes overflow the frame";
    EXPECT_EQ(link.frames.size(), 1u);
    EXPECT_EQ(link.frames[0].size(), kRecPlayMaxFrame);
}

TEST(RecPlayHostObservers, CallbacksAreListedOnce)
{
    RecPlayHost host;
    CountingCallback a;
    CountingCallback b;
    EXPECT_EQ(host.addCallback(&a), 0);
    EXPECT_EQ(host.addCallback(&a), kFail);
    EXPECT_EQ(host.addCallback(&b), 0);
    EXPECT_EQ(host.removeCallback(&a), 0);
    // Removing a callback that is no longer listed counts as success, unlike adding one twice.
    EXPECT_EQ(host.removeCallback(&a), 0);
    host.notifyCallbacks(7);
    EXPECT_TRUE(a.types.empty());
    EXPECT_EQ(b.types, std::vector<int32_t>{7});
}

TEST(RecPlayHostRequests, NullArgumentsFailBeforeTheManager)
{
    RecPlayHost host;
    FakeLink link;
    // With a link in place, the null arguments are not failing merely because nothing is
    // connected.
    host.commandManager().setLink(&link);
    const std::function<int32_t()> requests[] = {
        [&] { return host.requestSetUsbStrageVolumeName(nullptr); },
        [&] { return host.requestRenameFile("a", nullptr); },
        [&] { return host.requestRenameFile(nullptr, "b"); },
        [&] { return host.requestMakeDirectory(nullptr, &kDate); },
        [&] { return host.requestMakeDirectory("d", nullptr); },
        [&] { return host.requestCommand33("a", nullptr, "c"); },
        [&] { return host.requestRecPcm("r", nullptr, &kTags, &kDate); },
        [&] { return host.requestRecMp3(nullptr, &kFormat, &kTags, &kDate); },
        [&] { return host.requestSendToiOS(nullptr, 3); },
        [&] { return host.requestGetMp3MetaData(nullptr); },
    };
    for (const auto& request : requests)
        EXPECT_EQ(request(), kFail);
    EXPECT_TRUE(link.frames.empty());
    EXPECT_FALSE(host.commandManager().isBusy());
}

TEST(RecPlayHostData, StateSlotsNeedAnAttachedObject)
{
    RecPlayHost host;
    EXPECT_EQ(host.setUserFlag("song3.wav", 1), kFail);
    EXPECT_EQ(host.clearFailureFlag(1), kFail);
    EXPECT_EQ(host.adjustRecordFormat(), kFail);
    EXPECT_EQ(host.resetRecorderData(), kFail);

    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    host.attachData(&data, false);
    // The sample files of a new data object include song3.wav, so no file list has to be received
    // first.
    EXPECT_EQ(host.setUserFlag("song3.wav", 5), 0);
    FileEntry entry;
    ASSERT_EQ(data.findEntry(&entry, "song3.wav", nullptr), 0);
    EXPECT_EQ(entry.userFlag, 5u);
    // Leaves something to reset, so the transport check below has a meaning.
    data.setTransport(1, false);
    EXPECT_EQ(host.resetRecorderData(), 0);
    EXPECT_EQ(data.getDirectoryEntryCount(nullptr), 0);
    EXPECT_EQ(data.getTransport(), 0);
    host.attachData(nullptr, false);
}

TEST(RecPlayProcessHost, SimulatedStateAndFacade)
{
    ZEPHRA::ZephraRecPlayFacade facade;
    ExclusiveRecPlayHost* host = facade.getHost();
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host, &recPlayHost());
    RecPlayData* fromHere = host->getRecPlayData();
    RecPlayData* fromThread = nullptr;
    // Asks from a second thread to show that the simulated state is shared by the process and not
    // kept per thread. The join comes before the result is read.
    std::thread([&] { fromThread = ZEPHRA::ZephraRecPlayFacade().getHost()->getRecPlayData(); }).join();
    ASSERT_NE(fromHere, nullptr);
    EXPECT_EQ(fromHere, fromThread);
    EXPECT_EQ(fromHere->getDirectoryEntryCount("/"), 11);
    // The facade gives no data when no recorder is available, although the host it returns does
    // hold the simulated state.
    EXPECT_EQ(facade.getRecPlayData(), nullptr) << "no recorder available";

    CountingCallback callback;
    EXPECT_EQ(host->addCallback(&callback), 0);
    for (const auto& [what, request] : allRequests())
        EXPECT_EQ(request(*host), kFail) << what;
    EXPECT_EQ(host->requestGetFirmwareVersion(), kFail);
    EXPECT_EQ(host->requestGetVolumeName(), kFail);
    EXPECT_EQ(host->resetRecorderData(), kFail) << "the simulated state is not attached";
    EXPECT_TRUE(callback.types.empty());
    // The process-wide host outlives this test, so it must not keep a pointer to the local
    // callback.
    EXPECT_EQ(host->removeCallback(&callback), 0);
}

// Follows one request the whole way: proxy, frame, reply, stored entry and callback.
TEST(RecPlayRoundTrip, RequestReplyStateAndOneCallback)
{
    ExclusiveRecPlayHost proxy;
    RecPlayHost& host = proxy.host();
    FakeLink link;
    host.commandManager().setLink(&link);
    RecPlayData data(nullptr, RecPlayData::kNoLimit);
    host.attachData(&data, false);
    CountingCallback callback;
    ASSERT_EQ(proxy.addCallback(&callback), 0);
    const DateTimeBlock date{2025, 12, 31, 23, 59, 58, 0};
    ASSERT_EQ(proxy.requestMakeDirectory("new", &date), 0);
    // The payload length 11 is one length byte, three letters and seven date bytes; 0x07E9 is the
    // year 2025.
    EXPECT_EQ(link.frames.back(),
              (Bytes{0xC0, 0x52, 0x50, 1, 1, 0x13, 0, 0, 11, 3, 'n', 'e', 'w', 0x07, 0xE9, 12, 31, 23, 59, 58, 0xC1}));
    int32_t code = 0;
    // The module answers with the name in capitals, but the entry is found as "new", the name from
    // the request. The date also comes from the request, since the reply carries none.
    ASSERT_EQ(RecPlayTest::receive(host, 0x13, 0, {3, 'N', 'E', 'W'}, code), 0);
    EXPECT_EQ(code, NotifyCompleted);
    // Exactly one notification may arrive for the pair of request and reply.
    EXPECT_EQ(callback.types, std::vector<int32_t>{NotifyCompleted});
    FileEntry entry;
    ASSERT_EQ(data.findEntry(&entry, "new", nullptr), 0);
    EXPECT_EQ(entry.kind, FileEntry::Directory);
    EXPECT_EQ(entry.second, 58);
    EXPECT_EQ(data.getDirectoryEntryCount("/new"), 0);
    EXPECT_EQ(data.changeDirectory("new"), 0);
    EXPECT_FALSE(host.commandManager().isBusy());
    host.attachData(nullptr, false);
}

} // namespace
