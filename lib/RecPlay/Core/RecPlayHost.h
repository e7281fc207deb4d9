/*
 * Declares two hosts that offer the same recorder operations: RecPlayHost does the work, and
 * ExclusiveRecPlayHost holds one and puts a lock around its use. In the wrapper, locked() asks
 * currentLock() for the lock, holds it through a guard and runs the given operation. The inner
 * host keeps the observers, the command manager and the pointer to the state object. A link's
 * receive path reaches these through host(), attaches its state object there and reports changes
 * with notifyCallbacks().
 */
#pragma once

#include "RecPlay/Core/IRecPlayHost.h"
#include "RecPlay/Core/RecPlayCommandManager.h"
#include "RecPlay/Core/RecPlayLockGuard.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace RecPlay {

class RecPlayMutex;

// Turns requests into recorder commands for its manager and acts on the attached state object.
class RecPlayHost : public IRecPlayHost
{
public:
    RecPlayHost();
    ~RecPlayHost() override;
    // Copying is ruled out because the host may own its state object; two copies would both delete
    // it.
    RecPlayHost(const RecPlayHost&) = delete;
    RecPlayHost& operator=(const RecPlayHost&) = delete;

    // Does not return null: without an attached object it hands out the simulated one. Use
    // attachedData() to find out whether a real one is there.
    RecPlayData* getRecPlayData() override;
    int32_t addCallback(IRecPlayCallback* callback) override;
    int32_t removeCallback(IRecPlayCallback* callback) override;
    int32_t requestSetUsbStrageVolumeName(const char* name) override;
    int32_t requestFormatUsbStrage(const char* name) override;
    int32_t requestRenameFile(const char* oldName, const char* newName) override;
    int32_t requestDeleteFile(const char* name) override;
    int32_t requestMakeDirectory(const char* name, const DateTimeBlock* date) override;
    int32_t requestDeleteDirectory(const char* name) override;
    int32_t requestRenameDirectory(const char* oldName, const char* newName) override;
    int32_t requestChangeCurrentDirectory(const char* name) override;
    int32_t requestCommand24(const char* text) override;
    int32_t requestCommand33(const char* text1, const char* text2, const char* text3) override;
    int32_t requestCommand35(const char* text1, const char* text2, const char* text3) override;
    int32_t requestPlay(const char* name, uint8_t flag) override;
    int32_t requestPause() override;
    int32_t requestStop(uint8_t flag) override;
    int32_t requestSetPlayPosition(uint16_t position) override;
    // The form without arguments describes nothing about the recording; the name then comes from
    // the recorder's answer. The other form needs a name and fails on null.
    int32_t requestRecPcm() override;
    int32_t requestRecPcm(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date) override;
    int32_t requestRecMp3() override;
    int32_t requestRecMp3(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date) override;
    int32_t requestGetFileList() override;
    int32_t requestFirmwareUpdate(uint8_t value, uint32_t parameter) override;
    int32_t requestChangeMode(uint8_t mode) override;
    // Null data is refused even when count is 0.
    int32_t requestSendToiOS(const uint8_t* data, uint32_t count) override;
    int32_t requestSetVBUS(uint8_t on) override;
    int32_t requestDebugGetOverrunStats() override;
    int32_t requestDebugGetUnderrunStats() override;
    int32_t requestDebugStartMeasure(uint8_t target) override;
    int32_t requestDebugStopMeasure(uint8_t target) override;
    // This and the next three methods need an attached state object and return failure without
    // one.
    int32_t setUserFlag(const char* name, uint32_t flag) override;
    int32_t clearFailureFlag(uint32_t bits) override;
    int32_t adjustRecordFormat() override;
    int32_t resetRecorderData() override;

    // The return value of these queries tells only whether sending failed. What was asked for does
    // not come back through it.
    int32_t requestGetFirmwareVersion();
    int32_t requestGetMaxPacketLen();
    int32_t requestGetMfiVersion();
    int32_t requestGetMp3MetaData(const char* name);
    int32_t requestGetPcmMetaData(const char* name);
    int32_t requestGetStorageInfo();
    int32_t requestGetVolumeName();

    // For a link's receive path: the state object answers go to, and the observers.
    void attachData(RecPlayData* data, bool ownsData);
    // Null until attachData() has been given an object, and the host may or may not own what it
    // returns.
    RecPlayData* attachedData() const { return m_data; }
    void notifyCallbacks(int32_t type);
    RecPlayCommandManager& commandManager() { return m_manager; }
    // The lock the simulated state object is built with, when it is built after this is set.
    void setSimulatedDataLock(RecPlayMutex* lock) { m_simulatedLock = lock; }

private:
    int32_t sendText(uint8_t id, const char* text);
    int32_t sendTexts(uint8_t id, std::initializer_list<const char*> texts);
    int32_t sendRecord(uint8_t id, const char* name, const RecordFormatBlock* format, const RecordTags* tags,
                       const DateTimeBlock* date);
    int32_t sendDebug(uint8_t debugId, const uint8_t* target);
    int32_t send(uint8_t id, const SendParameterList& parameters);

    // Observers are not owned. Each must be removed before it is destroyed, or the next
    // notification calls a dead object.
    std::vector<IRecPlayCallback*> m_callbacks;
    RecPlayData* m_data = nullptr;
    // True only when this host has to delete m_data, on replacement or destruction. It belongs to
    // the current m_data, so the two are set together in attachData().
    bool m_ownsData = false;
    RecPlayCommandManager m_manager;
    // Atomic, so it can be set by one thread while another is fetching the state object. It has an
    // effect only until the simulated object is built.
    std::atomic<RecPlayMutex*> m_simulatedLock{nullptr};
};

// The only host the rest of the system sees: every operation runs under the attached recorder
// lock, when there is one.
class ExclusiveRecPlayHost : public IRecPlayHost
{
public:
    // With lazyLock the proxy makes its own lock at the first operation that finds the
    // operating-system layer running, and gives it to the simulated state object.
    explicit ExclusiveRecPlayHost(bool lazyLock = false);
    ~ExclusiveRecPlayHost() override;
    ExclusiveRecPlayHost(const ExclusiveRecPlayHost&) = delete;
    ExclusiveRecPlayHost& operator=(const ExclusiveRecPlayHost&) = delete;

    // These operations repeat those of RecPlayHost. The wrapper holds that class instead of
    // deriving from it, so a new operation has to be added to both, and here it has to run under
    // the lock.
    RecPlayData* getRecPlayData() override;
    int32_t addCallback(IRecPlayCallback* callback) override;
    int32_t removeCallback(IRecPlayCallback* callback) override;
    int32_t requestSetUsbStrageVolumeName(const char* name) override;
    int32_t requestFormatUsbStrage(const char* name) override;
    int32_t requestRenameFile(const char* oldName, const char* newName) override;
    int32_t requestDeleteFile(const char* name) override;
    int32_t requestMakeDirectory(const char* name, const DateTimeBlock* date) override;
    int32_t requestDeleteDirectory(const char* name) override;
    int32_t requestRenameDirectory(const char* oldName, const char* newName) override;
    int32_t requestChangeCurrentDirectory(const char* name) override;
    int32_t requestCommand24(const char* text) override;
    int32_t requestCommand33(const char* text1, const char* text2, const char* text3) override;
    int32_t requestCommand35(const char* text1, const char* text2, const char* text3) override;
    int32_t requestPlay(const char* name, uint8_t flag) override;
    int32_t requestPause() override;
    int32_t requestStop(uint8_t flag) override;
    int32_t requestSetPlayPosition(uint16_t position) override;
    int32_t requestRecPcm() override;
    int32_t requestRecPcm(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date) override;
    int32_t requestRecMp3() override;
    int32_t requestRecMp3(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date) override;
    int32_t requestGetFileList() override;
    int32_t requestFirmwareUpdate(uint8_t value, uint32_t parameter) override;
    int32_t requestChangeMode(uint8_t mode) override;
    int32_t requestSendToiOS(const uint8_t* data, uint32_t count) override;
    int32_t requestSetVBUS(uint8_t on) override;
    int32_t requestDebugGetOverrunStats() override;
    int32_t requestDebugGetUnderrunStats() override;
    int32_t requestDebugStartMeasure(uint8_t target) override;
    int32_t requestDebugStopMeasure(uint8_t target) override;
    int32_t setUserFlag(const char* name, uint32_t flag) override;
    int32_t clearFailureFlag(uint32_t bits) override;
    int32_t adjustRecordFormat() override;
    int32_t resetRecorderData() override;

    int32_t requestGetFirmwareVersion();
    int32_t requestGetMaxPacketLen();
    int32_t requestGetMfiVersion();
    int32_t requestGetMp3MetaData(const char* name);
    int32_t requestGetPcmMetaData(const char* name);
    int32_t requestGetStorageInfo();
    int32_t requestGetVolumeName();

    // Stores the pointer only, so the lock must outlive its use here. An operation already running
    // is not disturbed by a change: its guard keeps its own pointer and releases the lock it took.
    void attachLock(RecPlayMutex* lock) { m_lock = lock; }
    // Returns the pointer to the lock; it does not take it.
    RecPlayMutex* lock() const { return m_lock; }
    // Calls made through this reference bypass the lock. A caller that needs exclusion has to hold
    // lock() itself.
    RecPlayHost& host() { return m_host; }

private:
    RecPlayMutex* currentLock();

    // The guard lives until the result has been formed, so the operation is covered to its end.
    // With a null lock the operation simply runs. Since the lock is recursive, an operation may
    // call back into this host on the same task. The plain auto return type yields a value, not a
    // reference.
    template <typename Operation>
    auto locked(Operation operation)
    {
        RecPlayLockGuard guard(currentLock());
        return operation();
    }

    RecPlayHost m_host;
    // Owns the lock the proxy makes for itself, while m_lock is a plain pointer that can also name
    // a lock owned elsewhere.
    std::unique_ptr<RecPlayMutex> m_owned;
    std::atomic<RecPlayMutex*> m_lock{nullptr};
    bool m_lazyLock;
    std::mutex m_attaching;
};

// The process-wide recorder host.
ExclusiveRecPlayHost& recPlayHost();

} // namespace RecPlay
