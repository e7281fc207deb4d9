#pragma once

#include "RecPlay/Core/RecPlayData.h"
#include "RecPlay/Core/RecPlayHost.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace ListCachesTest {

// The recorder's data with folders and their listing state set by the test.
class ScriptedRecorderData : public RecPlay::RecPlayData {
public:
    // USB storage connected and operating, an empty listed root, transport stopped.
    ScriptedRecorderData();

    int32_t getDeviceKind() override { return m_unitState; }
    int32_t getDirectoryFlag(const char* dir) override { return m_listed ? 1 : 0; }

    // Adds a file or folder to a folder (null: the current one).
    void add(uint8_t kind, const std::string& name, const char* dir = nullptr, uint32_t playTime = 0,
        const std::string& artist = std::string());
    uint32_t userFlagOf(const std::string& name, const char* dir = nullptr);
    void setListed(bool listed) { m_listed = listed; }
    // 2: operating.
    void setUnitState(int32_t state) { m_unitState = state; }

private:
    bool m_listed = true;
    int32_t m_unitState = 2;
};

// A recorder host that carries out every request on its data at once and holds back the
// notifications the recorder would send until deliver() sends them from another thread.
class ScriptedRecorderHost : public RecPlay::RecPlayHost {
public:
    explicit ScriptedRecorderHost(ScriptedRecorderData& data);

    int32_t requestChangeCurrentDirectory(const char* name) override;
    int32_t requestPlay(const char* name, uint8_t flag) override;
    int32_t requestPause() override;
    int32_t requestStop(uint8_t flag) override;
    int32_t requestRecPcm() override;
    int32_t requestRecPcm(const char* name, const RecPlay::RecordFormatBlock* format, const RecPlay::RecordTags* tags,
        const RecPlay::DateTimeBlock* date) override;
    int32_t requestRecMp3() override;
    int32_t requestRecMp3(const char* name, const RecPlay::RecordFormatBlock* format, const RecPlay::RecordTags* tags,
        const RecPlay::DateTimeBlock* date) override;

    // Queues a notification as if the recorder had sent it.
    void queue(int32_t type) { m_queued.push_back(type); }
    // Sends the queued notifications from a thread of its own, then lets the receivers of this
    // thread handle what that thread posted to them.
    void deliver();
    // The transport ends by itself (a file played to its end).
    void endTransport();

    // Requests as "play name", "pause", "stop", "pcm name", "mp3 name", "cd name", in order.
    std::vector<std::string> requests;
    // Request words ("play", "stop", "pcm", "cd", ...) the recorder refuses.
    std::set<std::string> refused;

private:
    int32_t record(const char* word, const char* name);
    int32_t recordInto(const char* word, const char* name, uint8_t kind);

    ScriptedRecorderData& m_data;
    std::vector<int32_t> m_queued;
};

} // namespace ListCachesTest
