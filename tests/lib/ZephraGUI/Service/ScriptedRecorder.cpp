/*
 * Plays the recorder for other tests: the data object holds folders, files and transport state,
 * and the host turns each accepted request into an immediate change of that data. The matching
 * notification is only queued, so a test can look at the new state before a receiver has heard of
 * it. deliver() then sends the queue from a second thread and runs the events this posted to the
 * calling thread. Refused requests change nothing and queue nothing.
 */
#include "lib/ZephraGUI/Service/ScriptedRecorder.h"

#include <QCoreApplication>

#include <thread>

namespace ListCachesTest {

namespace {

    constexpr int32_t kRefused = static_cast<int32_t>(0x80000000);
    constexpr int32_t kNotifyTransport = 3;
    constexpr int32_t kNotifyFolder = 7;
    constexpr int32_t kNotifyFolderListed = 10;
    constexpr int32_t kNotifyFailed = 12;
    // Ends deliver() even when receivers answer every notification with another request; what is
    // still queued after eight rounds stays for the next call.
    constexpr int kMaxRounds = 8;

} // namespace

ScriptedRecorderData::ScriptedRecorderData()
    : RecPlay::RecPlayData(nullptr, RecPlay::RecPlayData::kNoLimit)
{
    clearDirectoryCache();
    setMode(2);
    setStorageConnectStatus(1);
}

void ScriptedRecorderData::add(
    uint8_t kind, const std::string& name, const char* dir, uint32_t playTime, const std::string& artist)
{
    RecPlay::FileEntry entry;
    entry.kind = kind;
    entry.longName = name;
    entry.playTime = playTime;
    entry.artist = artist;
    entry.year = 2024;
    entry.month = 3;
    entry.day = 7;
    const std::string parent = dir != nullptr ? std::string(dir) : currentDirectory();
    addEntry(entry, parent.c_str(), nullptr);
    // The root already ends in a slash: "Takes" goes to "/Takes" in "/", but to "/Songs/Takes" in
    // "/Songs".
    if (kind == RecPlay::FileEntry::Directory)
        ensureDirectory(parent == "/" ? "/" + name : parent + "/" + name);
}

uint32_t ScriptedRecorderData::userFlagOf(const std::string& name, const char* dir)
{
    RecPlay::FileEntry entry;
    // A missing entry reads as 0, the same as an entry whose flag is 0.
    return findEntry(&entry, name.c_str(), dir) == 0 ? entry.userFlag : 0;
}

ScriptedRecorderHost::ScriptedRecorderHost(ScriptedRecorderData& data)
    : m_data(data)
{
    attachData(&data, false);
}

int32_t ScriptedRecorderHost::record(const char* word, const char* name)
{
    // Logged before the refusal check, so refused requests appear in the list too. Refusal goes by
    // the word alone, whatever the name.
    requests.push_back(std::string(word) + (name != nullptr ? std::string(" ") + name : std::string()));
    return refused.count(word) != 0 ? kRefused : 0;
}

int32_t ScriptedRecorderHost::requestChangeCurrentDirectory(const char* name)
{
    if (record("cd", name) != 0)
        return kRefused;
    // A folder that can't be entered still counts as an accepted request: the result is 0 and the
    // failure arrives as a notification.
    if (m_data.changeDirectory(name) != 0) {
        queue(kNotifyFailed);
        return 0;
    }
    queue(kNotifyFolder);
    queue(kNotifyFolderListed);
    return 0;
}

int32_t ScriptedRecorderHost::requestPlay(const char* name, uint8_t flag)
{
    if (record(flag != 0 ? "play" : "load", name) != 0)
        return kRefused;
    m_data.setTransport(flag != 0 ? 1 : 3, false);
    queue(kNotifyTransport);
    return 0;
}

int32_t ScriptedRecorderHost::requestPause()
{
    if (record("pause", nullptr) != 0)
        return kRefused;
    m_data.setTransport(3, false);
    queue(kNotifyTransport);
    return 0;
}

int32_t ScriptedRecorderHost::requestStop(uint8_t)
{
    if (record("stop", nullptr) != 0)
        return kRefused;
    m_data.setTransport(0, false);
    queue(kNotifyTransport);
    return 0;
}

int32_t ScriptedRecorderHost::requestRecPcm()
{
    return recordInto("pcm", nullptr, RecPlay::FileEntry::Wav);
}

int32_t ScriptedRecorderHost::requestRecPcm(
    const char* name, const RecPlay::RecordFormatBlock*, const RecPlay::RecordTags*, const RecPlay::DateTimeBlock*)
{
    return recordInto("pcm", name, RecPlay::FileEntry::Wav);
}

int32_t ScriptedRecorderHost::requestRecMp3()
{
    return recordInto("mp3", nullptr, RecPlay::FileEntry::Mp3);
}

int32_t ScriptedRecorderHost::requestRecMp3(
    const char* name, const RecPlay::RecordFormatBlock*, const RecPlay::RecordTags*, const RecPlay::DateTimeBlock*)
{
    return recordInto("mp3", name, RecPlay::FileEntry::Mp3);
}

int32_t ScriptedRecorderHost::recordInto(const char* word, const char* name, uint8_t kind)
{
    if (record(word, name) != 0)
        return kRefused;
    // Without a name no file appears in the data; with one it goes into the current folder.
    if (name != nullptr)
        m_data.add(kind, name);
    m_data.setTransport(2, false);
    queue(kNotifyTransport);
    return 0;
}

void ScriptedRecorderHost::deliver()
{
    // What the receivers ask while handling a round is answered in the next one.
    for (int round = 0; round < kMaxRounds && !m_queued.empty(); ++round) {
        // Emptied before the thread starts, so that whatever the callbacks queue lands in the next
        // round instead of growing the list being walked.
        const std::vector<int32_t> types = std::move(m_queued);
        m_queued.clear();
        std::thread recorder([this, &types] {
            for (int32_t type : types)
                notifyCallbacks(type);
        });
        // The thread uses types by reference and must end before this round does. Joining first
        // also means that all it posted is waiting when sendPostedEvents() runs.
        recorder.join();
        QCoreApplication::sendPostedEvents();
    }
}

void ScriptedRecorderHost::endTransport()
{
    // No request is logged, because nobody asked for this stop.
    m_data.setTransport(0, false);
    queue(kNotifyTransport);
    deliver();
}

} // namespace ListCachesTest
