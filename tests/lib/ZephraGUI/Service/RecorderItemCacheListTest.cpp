/*
 * Drives the recorder's file list with a scripted recorder and checks its rows, marks, selection,
 * folder changes and transport commands. A test fills the recorder's directory data, builds a list
 * on top of it through a link of callbacks, and gives it commands. Requests that reach the
 * recorder are logged as text such as "play c.wav"; their results come back as notifications that
 * wait until deliver() is called, so states can be checked before and after. USB status, playback
 * mode and record format are read from the console model, which is why SetUp writes them again
 * before a test. The last test covers the shared list that has no recorder behind it.
 */
#include "ZephraGUI/Service/RecorderItemCacheList.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "lib/ZephraCoreServices/support/ConsoleModel.h"
#include "lib/ZephraGUI/Service/ScriptedRecorder.h"
#include "lib/wmsg/support/WarningRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>
#include <string>
#include <thread>
#include <vector>

using ListCachesTest::ScriptedRecorderData;
using ListCachesTest::ScriptedRecorderHost;
using RecPlay::FileEntry;
using ZEPHRA::RecorderItemCache;
using ZEPHRA::RecorderItemCacheList;

namespace {

// The list answers kFailed for what its state does not permit. kBadArgument turns up in a single
// case below: command 10 in a folder that holds exactly 150 files.
constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr int32_t kBadArgument = static_cast<int32_t>(0x80000001);
constexpr int32_t kSetup = MMSFUNC::FieldCollectionForPZ::kSetupRow;
constexpr int32_t kStatus = MMSFUNC::FieldCollectionForPZ::kStatusRow;

void setModel(int32_t field, const char* path, const KVariant& value)
{
    const MMSFUNC::FieldCollectionForPZ fields;
    MMSFUNC::MMSAddress address(&fields, field, nullptr, path);
    // A depth of 0 means that the path led nowhere in the model. Checking it first tells a
    // mistyped path from a value that was refused.
    ASSERT_NE(address.depth(), 0u) << path;
    ASSERT_EQ(address.setValue(value, 0), 0) << path;
}

void setPlaybackMode(int32_t mode)
{
    setModel(kSetup, "Recorder/Playback/Mode", KVariant(static_cast<uint8_t>(mode)));
}

// Builds lists on a recorder, a clock and a view opener that the fixture supplies, so that nothing
// depends on a device, the time of day or a screen.
class RecorderItemCacheListTest : public ConsoleThreadsTest::ConsoleModelTest {
protected:
    static void SetUpTestSuite()
    {
        ConsoleModelTest::SetUpTestSuite();
        // QCoreApplication keeps references to argc and argv for as long as it lives, so they must
        // be static and not locals of this function.
        static int argc = 1;
        static char name[] = "test_ListCaches_recorder";
        static char* argv[] = { name, nullptr };
        s_application = new QCoreApplication(argc, argv);
    }
    static void TearDownTestSuite()
    {
        // Torn down in the reverse order of the setup: the application goes before the console
        // model it was created after.
        delete s_application;
        s_application = nullptr;
        ConsoleModelTest::TearDownTestSuite();
    }

    void SetUp() override
    {
        // Sets up a plugged-in USB medium, playback mode 0 and an empty record format, which the
        // recording test shows to mean WAV. Tests that change one of these need no clean-up of
        // their own.
        setModel(kStatus, "USBStorage/ConnectStatus", KVariant(static_cast<uint8_t>(1)));
        setPlaybackMode(0);
        const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress format(&fields, kSetup, nullptr, "Recorder/Record/Format");
        ASSERT_EQ(format.setStringValue("", 0), 0);
    }

    std::unique_ptr<RecorderItemCacheList> makeList()
    {
        // The callbacks capture the fixture and the host is passed by address, so a list must be
        // gone before the fixture is. The tests hold it in a local, which ensures that.
        ZEPHRA::RecorderLink link;
        link.host = &m_host;
        link.data = [this] { return &m_data; };
        link.now = [this] { return m_now; };
        // Views are noted with their parameters instead of being opened, which lets a test see
        // what the user would be asked.
        link.openView
            = [this](const QString& view, const QVariantMap& parameters) { m_opened.emplace_back(view, parameters); };
        return std::make_unique<RecorderItemCacheList>(link);
    }

    // Row names in display order.
    static std::vector<std::string> names(const RecorderItemCacheList& list)
    {
        std::vector<std::string> result;
        for (const RecorderItemCache& item : list.rows())
            result.push_back(item.name());
        return result;
    }

    static std::string selectedName(RecorderItemCacheList& list)
    {
        int32_t position = -1;
        // An item comes back even when nothing is selected, so the position decides whether its
        // name counts. It starts at -1, and no selection gives an empty name.
        const RecorderItemCache& item = list.selectedItem(position);
        return position >= 0 ? item.name() : std::string();
    }

    // Three marked files and an unmarked one between, in name order.
    std::unique_ptr<RecorderItemCacheList> makePlayList()
    {
        for (const char* name : { "a.wav", "b.wav", "c.wav", "d.wav" })
            m_data.add(FileEntry::Wav, name);
        auto list = makeList();
        list->execSort(RecorderItemCacheList::kColumnName, false);
        // Newly listed audio files are marked by themselves, so the gap in the play list is made
        // by unmarking b.wav. What remains to be played is a, c, d.
        EXPECT_EQ(list->setPlayListMark(false, QStringLiteral("b.wav")), 0);
        return list;
    }

    static QCoreApplication* s_application;
    // Must be declared before m_host, which is built from a reference to it; members are
    // initialised in the order of declaration.
    ScriptedRecorderData m_data;
    ScriptedRecorderHost m_host { m_data };
    // The clock stands still at 2024-03-07 00:05:09. The leading zeros matter for the recording
    // names, and two recordings fall into the same second.
    QDateTime m_now { QDate(2024, 3, 7), QTime(0, 5, 9) };
    std::vector<std::pair<QString, QVariantMap>> m_opened;
};

QCoreApplication* RecorderItemCacheListTest::s_application = nullptr;

TEST_F(RecorderItemCacheListTest, ListsFoldersAndAudioFilesAndMarksNewAudio)
{
    // Five entries go in and three are listed: the name with a leading dot and the entry of kind 1
    // are left out.
    m_data.add(FileEntry::Wav, "b.wav", nullptr, 20);
    m_data.add(FileEntry::Mp3, "a.mp3", nullptr, 10);
    m_data.add(FileEntry::Directory, "sub");
    m_data.add(FileEntry::Wav, ".hidden.wav");
    m_data.add(1, "other");
    auto list = makeList();

    EXPECT_EQ(list->deviceState(), RecorderItemCacheList::kUsbStorage);
    EXPECT_TRUE(list->isReady());
    EXPECT_EQ(list->currentDirectoryPath(), QStringLiteral("/"));
    // A new medium sorts folders first.
    ASSERT_EQ(list->rowCount(), 3);
    EXPECT_EQ(list->row(0).name(), "sub");
    list->execSort(RecorderItemCacheList::kColumnName, false);
    // Sorting by type keeps the earlier name order among equal types, which is why a.mp3 comes
    // before b.wav.
    list->execSort(RecorderItemCacheList::kColumnType, true);
    ASSERT_EQ(names(*list), (std::vector<std::string> { "sub", "a.mp3", "b.wav" }));
    EXPECT_FALSE(list->row(0).isMarked());
    EXPECT_TRUE(list->row(1).isMarked());
    EXPECT_TRUE(list->row(2).isMarked());
    // The first row listed is selected; the flags live with the recorder's entries.
    EXPECT_EQ(selectedName(*list), "b.wav");
    EXPECT_EQ(m_data.userFlagOf("b.wav"),
        RecorderItemCache::kSeen | RecorderItemCache::kMarked | RecorderItemCache::kSelectedFile);
    EXPECT_EQ(m_data.userFlagOf("sub"), RecorderItemCache::kSeen);
    // The hidden file has not even been flagged as seen, so the list passed it over altogether.
    EXPECT_EQ(m_data.userFlagOf(".hidden.wav"), 0u);

    // A recording appears marked, a deleted file goes, an unmarked file stays unmarked.
    ASSERT_EQ(list->setPlayListMark(false, QStringLiteral("a.mp3")), 0);
    m_data.add(FileEntry::Wav, "new.wav");
    // The entry is removed from the recorder's data alone; the list learns of it, and of new.wav,
    // through the notification below.
    ASSERT_EQ(m_data.removeEntry("b.wav", nullptr, nullptr), 0);
    m_host.queue(11);
    m_host.deliver();
    ASSERT_EQ(names(*list), (std::vector<std::string> { "sub", "a.mp3", "new.wav" }));
    // The user's choice outlives the new listing: a.mp3 is still unmarked, while new.wav is marked
    // because it was not listed before.
    EXPECT_FALSE(list->row(1).isMarked());
    EXPECT_TRUE(list->row(2).isMarked());
}

TEST_F(RecorderItemCacheListTest, DeviceStateFollowsTheRecorder)
{
    // The first row is the one combination that gives USB storage: unit 2, kind 2, and both
    // storage and model connected. The others change it: a missing connection on either side, unit
    // 1 or kind 1 leaves no device. Kind 3 counts as another device with status 2, but not with 1.
    const struct {
        int32_t unit;
        int32_t kind;
        int32_t storage;
        uint8_t modelConnect;
        int32_t otherDevice;
        int32_t state;
        int32_t rows; // the recorder's own listing decides, but neither "no device" nor a removed medium lists
    } cases[] = {
        { 2, 2, 1, 1, 0, RecorderItemCacheList::kUsbStorage, 1 },
        { 2, 2, 1, 0, 0, RecorderItemCacheList::kNoDevice, 0 },
        { 2, 2, 0, 1, 0, RecorderItemCacheList::kNoDevice, 1 },
        { 2, 3, 0, 0, 2, RecorderItemCacheList::kOtherDevice, 1 },
        { 2, 3, 0, 0, 1, RecorderItemCacheList::kNoDevice, 1 },
        { 1, 2, 1, 1, 0, RecorderItemCacheList::kNoDevice, 1 },
        { 2, 1, 1, 1, 0, RecorderItemCacheList::kNoDevice, 0 },
    };
    m_data.add(FileEntry::Wav, "a.wav");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " kind " << c.kind << " storage " << c.storage
                                        << " model " << int(c.modelConnect) << " other " << c.otherDevice);
        m_data.setUnitState(c.unit);
        m_data.setMode(c.kind);
        m_data.setStorageConnectStatus(c.storage);
        m_data.setiOSConnectStatus(c.otherDevice);
        setModel(kStatus, "USBStorage/ConnectStatus", KVariant(c.modelConnect));
        // Built anew for each case, after the state is set, so what is checked is the state a list
        // finds when it starts.
        auto list = makeList();
        EXPECT_EQ(list->deviceState(), c.state);
        // Another device is a usable medium too, but being ready and having a folder path is
        // reserved for USB storage.
        EXPECT_EQ(list->hasUsableMedium(), c.state != RecorderItemCacheList::kNoDevice);
        EXPECT_EQ(list->isReady(), c.state == RecorderItemCacheList::kUsbStorage);
        EXPECT_EQ(list->currentDirectoryPath().isEmpty(), c.state != RecorderItemCacheList::kUsbStorage);
        EXPECT_EQ(list->rowCount(), c.rows);
    }
}

TEST_F(RecorderItemCacheListTest, RemovedStorageEmptiesTheListAndRefusesCommands)
{
    m_data.add(FileEntry::Wav, "a.wav");
    auto list = makeList();
    int connects = 0;
    QObject::connect(list.get(), &RecorderItemCacheList::changeConnectDevice, [&connects] { ++connects; });
    ASSERT_EQ(list->rowCount(), 1);

    // As the recorder does when its medium goes.
    m_data.setStorageConnectStatus(0);
    // Storage status and directory are changed behind the list's back; it takes notice when the
    // notification is delivered.
    m_data.clearDirectoryCache();
    m_host.queue(1);
    m_host.deliver();
    EXPECT_EQ(connects, 1);
    EXPECT_EQ(list->deviceState(), RecorderItemCacheList::kNoDevice);
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_EQ(list->execTransportCommand(1), kFailed);
    // The command was turned down by the list itself, before anything was sent to the recorder.
    EXPECT_TRUE(m_host.requests.empty());
}

TEST_F(RecorderItemCacheListTest, NotificationsFromTheRecorderThreadAreHandledOnTheListThread)
{
    m_data.add(FileEntry::Wav, "a.wav");
    auto list = makeList();
    std::vector<std::pair<QThread*, RecPlay::TRANSPORT>> seen;
    QObject::connect(list.get(), &RecorderItemCacheList::changeTransport,
        [&seen](RecPlay::TRANSPORT transport) { seen.emplace_back(QThread::currentThread(), transport); });

    m_data.setTransport(RecPlay::TransportPlaying, false);
    // Joining the thread makes sure that the notification has been raised before the check. That
    // `seen` is still empty then shows that the list did not handle it on the recorder's thread.
    std::thread recorder([this] { m_host.notifyCallbacks(3); });
    recorder.join();
    EXPECT_TRUE(seen.empty());
    // Delivers what the list posted to its own thread. Without an event loop running, nothing else
    // would do that here.
    QCoreApplication::sendPostedEvents();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, QThread::currentThread());
    EXPECT_EQ(seen[0].second, RecPlay::TransportPlaying);
    EXPECT_FALSE(list->isTransportIdle());
}

TEST_F(RecorderItemCacheListTest, EnteringAFolderAndGoingBackSelectsItAgain)
{
    m_data.add(FileEntry::Wav, "a.wav");
    m_data.add(FileEntry::Directory, "sub");
    m_data.add(FileEntry::Wav, "z.wav");
    m_data.add(FileEntry::Wav, "x.wav", "/sub");
    auto list = makeList();
    std::vector<std::pair<int32_t, bool>> entries;
    QObject::connect(list.get(), &RecorderItemCacheList::updateDirEntry,
        [&entries](int32_t index, bool entered) { entries.emplace_back(index, entered); });

    ASSERT_EQ(list->execChangeDirectory(QStringLiteral("sub")), 0);
    // The first change has been accepted but not carried out, and until then a second one is
    // refused, even one that would lead back.
    EXPECT_EQ(list->changeDirectory(QStringLiteral("..")), kFailed) << "a folder change is pending";
    m_host.deliver();
    EXPECT_EQ(list->currentDirectoryPath(), QStringLiteral("/sub"));
    EXPECT_EQ(names(*list), (std::vector<std::string> { "x.wav" }));

    ASSERT_EQ(list->execChangeDirectory(QStringLiteral("..")), 0);
    m_host.deliver();
    EXPECT_EQ(list->currentDirectoryPath(), QStringLiteral("/"));
    // Coming back selects the folder that was left rather than the first row, a.wav. The index -1
    // in the matching signal tells the view not to jump to a position, unlike the 0 further down.
    EXPECT_EQ(selectedName(*list), "sub");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].first, -1);

    // A whole path replaces the folder path and asks the view to start at the top.
    ASSERT_EQ(list->changeDirectory(QStringLiteral("/sub/")), 0);
    m_host.deliver();
    EXPECT_EQ(list->currentDirectoryPath(), QStringLiteral("/sub"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[2].first, 0);
}

TEST_F(RecorderItemCacheListTest, FolderRequestsTheListRefuses)
{
    m_data.add(FileEntry::Directory, "sub");
    m_data.add(FileEntry::Wav, "a.wav");
    auto list = makeList();
    // Dots within a path, an empty name, a file and an unknown name are refused by the list, so no
    // request goes out for them.
    for (const char* name : { "/sub/../etc", "sub/./x", "", "a.wav", "missing" })
        EXPECT_EQ(list->execChangeDirectory(QString::fromUtf8(name)), kFailed) << name;
    EXPECT_TRUE(m_host.requests.empty());

    // While playing no folder change is asked for.
    ASSERT_EQ(list->execTransportCommand(7, QStringLiteral("a.wav")), 0);
    m_host.deliver();
    EXPECT_EQ(list->execChangeDirectory(QStringLiteral("sub")), kFailed);
}

TEST_F(RecorderItemCacheListTest, AFailedFolderChangeKeepsThePathAndWarns)
{
    // Must exist before the folder change is delivered, since it counts the warnings raised during
    // its lifetime.
    WmsgTest::WarningRecorder warnings;
    m_data.add(FileEntry::Directory, "sub");
    auto list = makeList();
    // The recorder refuses a folder that is gone by the time it gets there.
    ASSERT_EQ(m_data.removeEntry("sub", nullptr, nullptr), 0);
    // The 0 means that the request was placed, not that it worked; the failure arrives with
    // deliver().
    ASSERT_EQ(list->changeDirectory(QStringLiteral("sub")), 0);
    m_host.deliver();
    EXPECT_EQ(list->currentDirectoryPath(), QStringLiteral("/"));
    EXPECT_EQ(warnings.count("WMID_OPERATION_FAILED"), 1);
    EXPECT_EQ(list->changeDirectory(QStringLiteral("..")), 0) << "nothing is pending any more";
}

TEST_F(RecorderItemCacheListTest, PlaybackContinuesThroughTheMarkedFilesByMode)
{
    // The play list is a, c, d. Mode 3 wraps around, so d is followed by a; mode 2 ends after d;
    // mode 1 repeats the same file; mode 0 stops after one. Both 2 and 3 skip the unmarked b and
    // go from a to c.
    const struct {
        int32_t mode;
        const char* played;
        const char* next; // empty: the playback ends
    } cases[] = {
        { 3, "d.wav", "play a.wav" },
        { 3, "a.wav", "play c.wav" },
        { 2, "d.wav", "" },
        { 2, "a.wav", "play c.wav" },
        { 1, "c.wav", "play c.wav" },
        { 0, "a.wav", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " after " << c.played);
        // Empties the directory of the previous case, because makePlayList adds the same four
        // files again.
        m_data.clearDirectoryCache();
        setPlaybackMode(c.mode);
        auto list = makePlayList();
        ASSERT_EQ(list->execTransportCommand(7, QString::fromUtf8(c.played)), 0);
        m_host.deliver();
        ASSERT_FALSE(list->isTransportIdle());
        // Drops the request that started the playback, so that the log holds nothing but what the
        // list asks for by itself when the file ends.
        m_host.requests.clear();

        m_host.endTransport();
        if (*c.next == '\0') {
            EXPECT_TRUE(m_host.requests.empty());
            EXPECT_TRUE(list->isTransportIdle());
        } else {
            ASSERT_FALSE(m_host.requests.empty());
            EXPECT_EQ(m_host.requests.front(), c.next);
        }
        // In the repeating modes the next file may be playing now. Stopping here lets the next
        // case begin with an idle recorder.
        m_data.setTransport(RecPlay::TransportStopped, false);
        m_host.requests.clear();
    }
}

TEST_F(RecorderItemCacheListTest, NextAndPreviousSelectWhenStoppedAndFollowWhilePlaying)
{
    auto list = makePlayList();
    ASSERT_EQ(list->selectFile(0), 0);
    // Command 4 is next and 3 is previous. Both skip the unmarked b.wav and stop at the ends: a,
    // c, d, d going down, then c, a, a coming back.
    const struct {
        int32_t command;
        const char* selected;
    } steps[] = { { 4, "c.wav" }, { 4, "d.wav" }, { 4, "d.wav" }, { 3, "c.wav" }, { 3, "a.wav" }, { 3, "a.wav" } };
    for (const auto& step : steps) {
        EXPECT_EQ(list->execTransportCommand(step.command), 0);
        EXPECT_EQ(selectedName(*list), step.selected) << "command " << step.command;
    }
    EXPECT_TRUE(m_host.requests.empty());

    // A receiver that takes the selection over is left to it.
    QObject::connect(
        list.get(), &RecorderItemCacheList::changeSelectedFile, [](int32_t, bool* handled) { *handled = true; });
    // Still succeeds, but the selection stays on a.wav: once a receiver has set the flag, the list
    // does not select anything itself.
    EXPECT_EQ(list->execTransportCommand(4), 0);
    EXPECT_EQ(selectedName(*list), "a.wav");

    // Playing: next stops and plays the following marked file; previous within a file restarts it.
    ASSERT_EQ(list->execTransportCommand(7, QStringLiteral("a.wav")), 0);
    m_host.deliver();
    m_host.requests.clear();
    ASSERT_EQ(list->execTransportCommand(4), 0);
    m_host.deliver();
    EXPECT_EQ(m_host.requests, (std::vector<std::string> { "stop", "play c.wav" }));
    m_host.requests.clear();
    // From position 5 previous plays c.wav again; from position 0, further down, it goes back to
    // a.wav. In both cases the running playback is stopped first.
    m_data.setPosition(5);
    ASSERT_EQ(list->execTransportCommand(3), 0);
    m_host.deliver();
    EXPECT_EQ(m_host.requests, (std::vector<std::string> { "stop", "play c.wav" }));
    m_host.requests.clear();
    m_data.setPosition(0);
    ASSERT_EQ(list->execTransportCommand(3), 0);
    m_host.deliver();
    EXPECT_EQ(m_host.requests, (std::vector<std::string> { "stop", "play a.wav" }));
}

TEST_F(RecorderItemCacheListTest, RecordingsAreNamedByTheClockAndNeverCollide)
{
    // These are request texts: a four-character format prefix, then the file name from the fixed
    // clock. The second recording falls into the same second, so its name gets "(2)" before the
    // extension.
    const struct {
        const char* format;
        const char* first;
        const char* second;
    } cases[] = {
        { "", "pcm 20240307_000509.wav", "pcm 20240307_000509(2).wav" },
        { "MP3 320kbps", "mp3 20240307_000509.mp3", "mp3 20240307_000509(2).mp3" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        m_data.clearDirectoryCache();
        m_host.requests.clear();
        const MMSFUNC::FieldCollectionForPZ fields;
        MMSFUNC::MMSAddress format(&fields, kSetup, nullptr, "Recorder/Record/Format");
        ASSERT_EQ(format.setStringValue(c.format, 0), 0);
        auto list = makeList();
        int generated = 0;
        QObject::connect(list.get(), &RecorderItemCacheList::recFileGenerated, [&generated] { ++generated; });

        ASSERT_EQ(list->execTransportCommand(10), 0);
        // The request is out but not yet confirmed. The state changes to running when the
        // recorder's answer is delivered.
        EXPECT_EQ(list->recordState(), RecorderItemCacheList::kRecordPreparing);
        m_host.deliver();
        EXPECT_EQ(generated, 1);
        EXPECT_EQ(list->recordState(), RecorderItemCacheList::kRecordRunning);
        // Cuts off "pcm " or "mp3 ", which leaves for example 20240307_000509.wav.
        const std::string file = std::string(c.first).substr(4);
        ASSERT_GE(list->findRow(file), 0);
        EXPECT_EQ(list->row(list->findRow(file)).playState(), RecorderItemCache::kPlayRecording);
        // The play state shares a flag word with the mark and selection bits, so it has to be
        // masked out before comparing.
        EXPECT_EQ(m_data.userFlagOf(file) & RecorderItemCache::kPlayStateMask, RecorderItemCache::kPlayRecording);

        ASSERT_EQ(list->execTransportCommand(2), 0);
        m_host.deliver();
        EXPECT_EQ(list->recordState(), RecorderItemCacheList::kRecordIdle);
        EXPECT_TRUE(list->isTransportIdle());
        ASSERT_EQ(list->execTransportCommand(10), 0);
        m_host.deliver();
        EXPECT_EQ(m_host.requests, (std::vector<std::string> { c.first, "stop", c.second }));
        // Ends the second recording, so that the next format starts from an idle recorder.
        ASSERT_EQ(list->execTransportCommand(2), 0);
        m_host.deliver();
    }
}

TEST_F(RecorderItemCacheListTest, StandbyBlinksUntilTheRecordingRuns)
{
    auto list = makeList();
    std::vector<bool> blinks;
    QObject::connect(list.get(), &RecorderItemCacheList::blinkRecPrepare, [&blinks](bool on) { blinks.push_back(on); });
    // Command 5 puts the list into standby: it is no longer idle, though nothing is being
    // recorded. Command 1 then starts the recording, and the one blink-off signal comes with it.
    ASSERT_EQ(list->execTransportCommand(5), 0);
    EXPECT_TRUE(list->isRecordPrepare());
    EXPECT_FALSE(list->isTransportIdle());
    ASSERT_EQ(list->execTransportCommand(1), 0);
    m_host.deliver();
    EXPECT_FALSE(list->isRecordPrepare());
    EXPECT_EQ(list->recordState(), RecorderItemCacheList::kRecordRunning);
    EXPECT_EQ(blinks, (std::vector<bool> { true, false }));
}

TEST_F(RecorderItemCacheListTest, AFullFolderTakesNoNewRecording)
{
    // The limit is 150 files: with 149 there is room for one more. At exactly 150 command 10 has
    // its own error code, while commands 5 and 11 give the general one; from 151 command 10 gives
    // the general one too.
    const struct {
        int32_t files;
        int32_t command;
        int32_t result;
    } cases[] = {
        { 150, 10, kBadArgument },
        { 150, 5, kFailed },
        { 150, 11, kFailed },
        { 151, 10, kFailed },
        { 149, 10, 0 },
        { 149, 11, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.files << " files, command " << c.command);
        m_data.clearDirectoryCache();
        for (int32_t i = 0; i < c.files; ++i)
            m_data.add(FileEntry::Wav, "take" + std::to_string(i) + ".wav");
        auto list = makeList();
        EXPECT_EQ(list->execTransportCommand(c.command), c.result);
        m_host.deliver();
        // An accepted recording is stopped again, or the next case would begin while it is still
        // running.
        if (c.result == 0) {
            ASSERT_EQ(list->execTransportCommand(2), 0);
            m_host.deliver();
        }
    }
}

TEST_F(RecorderItemCacheListTest, AFolderStillListedOnlyWarnsOfRecording)
{
    m_data.setListed(false);
    auto list = makeList();
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(list->isReady());
    EXPECT_EQ(list->execTransportCommand(1), kFailed);
    // Here 0 does not mean that a recording has started. The commands open a confirmation view
    // instead, and the request log stays empty.
    for (int32_t command : { 5, 10, 11 })
        EXPECT_EQ(list->execTransportCommand(command), 0);
    EXPECT_TRUE(m_host.requests.empty());
    ASSERT_EQ(m_opened.size(), 3u);
    EXPECT_EQ(m_opened[1].first, QStringLiteral("View_ConfirmRecorder"));
    EXPECT_EQ(m_opened[1].second.value(QStringLiteral("_Mode")).toString(), QStringLiteral("warningEditMakingList"));
    EXPECT_EQ(m_opened[1].second.value(QStringLiteral("_EditMode")).toString(), QStringLiteral("recording"));
    // The view is handed the command it was opened for, so that the recording can be carried on
    // from there. Entry 1 belongs to command 10, the second of the three.
    EXPECT_EQ(m_opened[1].second.value(QStringLiteral("_RecCommand")).toInt(), 10);
}

TEST_F(RecorderItemCacheListTest, ARefusedRecordingReturnsToIdleAndWarns)
{
    WmsgTest::WarningRecorder warnings;
    auto list = makeList();
    // The recorder turns down the request itself, so the command fails at once and no deliver() is
    // needed to get back to idle.
    m_host.refused.insert("pcm");
    EXPECT_EQ(list->execTransportCommand(10), kFailed);
    EXPECT_EQ(list->recordState(), RecorderItemCacheList::kRecordIdle);
    EXPECT_TRUE(list->isTransportIdle());
    EXPECT_EQ(warnings.count("WMID_OPERATION_FAILED"), 1);
}

TEST_F(RecorderItemCacheListTest, SortColumns)
{
    m_data.add(FileEntry::Wav, "a.wav", nullptr, 300, "m");
    m_data.add(FileEntry::Mp3, "b.mp3", nullptr, 100, "c");
    m_data.add(FileEntry::Wav, "c.wav", nullptr, 200, "x");
    m_data.add(FileEntry::Directory, "d");
    auto list = makeList();
    ASSERT_EQ(list->setPlayListMark(false, QStringLiteral("c.wav")), 0);
    // Column 0 puts unmarked rows first, so c.wav and the folder lead. Column 3 goes by the text
    // given above: none, c, m, x. Column 4 goes by the number: none, 100, 200, 300. The unknown
    // column 9 leaves the order as it was.
    const struct {
        int32_t column;
        bool descending;
        std::vector<std::string> order;
    } cases[] = {
        { 0, false, { "c.wav", "d", "a.wav", "b.mp3" } },
        { 1, false, { "a.wav", "b.mp3", "c.wav", "d" } },
        { 1, true, { "d", "a.wav", "b.mp3", "c.wav" } },
        { 2, true, { "d", "c.wav", "b.mp3", "a.wav" } },
        { 3, false, { "d", "b.mp3", "a.wav", "c.wav" } },
        { 4, false, { "d", "b.mp3", "c.wav", "a.wav" } },
        { 9, false, { "a.wav", "b.mp3", "c.wav", "d" } },
    };
    for (const auto& c : cases) {
        // Gives each case the same starting order. Rows that are equal in the tested column keep
        // it, as a.wav, b.mp3 and c.wav do under the type column.
        list->execSort(RecorderItemCacheList::kColumnName, false);
        list->execSort(c.column, c.descending);
        EXPECT_EQ(names(*list), c.order) << "column " << c.column << (c.descending ? " descending" : "");
    }
}

TEST_F(RecorderItemCacheListTest, TheEditorsListHasNoRecorderAndEndsWithTheApplication)
{
    // A QPointer turns null when its object is destroyed, which is how the end of the shared list
    // can be seen below without touching freed memory.
    QPointer<RecorderItemCacheList> list = RecorderItemCacheList::getInstance();
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(RecorderItemCacheList::getInstance(), list.data());
    EXPECT_EQ(list->rowCount(), 0);
    EXPECT_FALSE(list->hasUsableMedium());
    EXPECT_TRUE(list->isTransportIdle());
    for (int32_t command = 1; command <= 11; ++command)
        EXPECT_EQ(list->execTransportCommand(command), kFailed) << command;
    EXPECT_EQ(list->changeDirectory(QStringLiteral("x")), kFailed);

    // quit() has no effect before the event loop runs, so it is queued to fire as soon as exec()
    // has started. By the time exec() returns, the shared list is gone.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_TRUE(list.isNull());
}

} // namespace
