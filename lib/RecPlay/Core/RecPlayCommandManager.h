#pragma once

#include "RecPlay/Core/RecPlayCommand.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "ZephraCore/ZephraFirmwareHolder.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace MMSFUNC {
class FieldCollection;
}

namespace RecPlay {

class RecPlayData;

// One object of every command class, by command id.
class RecPlayCommandHolder
{
public:
    static constexpr size_t kCommandCount = 45;

    RecPlayCommandHolder();
    virtual ~RecPlayCommandHolder();
    RecPlayCommandHolder(const RecPlayCommandHolder&) = delete;
    RecPlayCommandHolder& operator=(const RecPlayCommandHolder&) = delete;

    IRecPlayCommand* find(uint8_t id) const;
    size_t size() const { return m_commands.size(); }

private:
    std::map<uint8_t, std::unique_ptr<IRecPlayCommand>> m_commands;
};

// What the manager sends frames through.
class IRecPlayLink
{
public:
    virtual ~IRecPlayLink() = default;
    // Negative on failure.
    virtual int32_t send(const uint8_t* frame, uint32_t length, uint32_t& sent) = 0;
};

class RecPlayMessage
{
public:
    virtual ~RecPlayMessage() = default;
};

// Decides whether a request may go now, encodes and frames it, hands it to the link and stays
// busy until the answer; record requests that come while busy wait in a queue. Without a link
// every request fails. No lock of its own: the host's proxy serialises it.
class RecPlayCommandManager
{
public:
    // One record request parked while busy; the parameters point into the buffer, the tags into
    // a copy of their own (their texts live outside the object, so bytes would not keep them).
    struct PendingCommand {
        uint8_t id;
        SendParameterList parameters;
        std::unique_ptr<uint8_t[]> buffer;
        std::unique_ptr<RecordTags> tags;
    };

    RecPlayCommandManager();
    virtual ~RecPlayCommandManager();
    RecPlayCommandManager(const RecPlayCommandManager&) = delete;
    RecPlayCommandManager& operator=(const RecPlayCommandManager&) = delete;

    // 0 when sent or parked, else 0x80000000.
    int32_t send(uint8_t id, const SendParameterList& parameters);
    // Keeps the recording format consistent with the word-clock source; 0x80000000 for no state.
    int32_t adjustRecordFormat(RecPlayData* data);
    int32_t adjustRecordFormat(RecPlayData* data, const MMSFUNC::FieldCollection& collection);

    // For the receive path of a link.
    void setLink(IRecPlayLink* link) { m_link = link; }
    void setLinkState(int32_t state) { m_linkState = state; }
    void setGates(uint32_t gateA, uint32_t gateB, uint32_t gateC);
    bool isBusy() const { return m_busy != 0; }
    void clearBusy() { m_busy = 0; }
    uint32_t sendTime() const { return m_sendTime; }
    const RecPlayCommandHolder& holder() const { return m_holder; }
    std::vector<PendingCommand>& pendingCommands() { return m_pending; }

private:
    int32_t transmit(uint8_t id, const SendParameterList& parameters);
    bool gateOpen(uint8_t id) const;
    int32_t park(uint8_t id, const SendParameterList& parameters);

    IRecPlayLink* m_link = nullptr;
    int32_t m_linkState = 1;
    uint32_t m_busy = 0;
    RecPlayCommandHolder m_holder;
    std::vector<PendingCommand> m_pending;
    uint32_t m_sendTime = 0;
    uint32_t m_gateA = 0;
    uint32_t m_gateB = 0;
    uint32_t m_gateC = 0;
    ZEPHRA::ZephraFirmwareHolder m_firmware;
    RecPlayMessage m_message;
    uint8_t m_block[kRecPlayHeaderSize + kRecPlayMaxPayload] = {};
    uint8_t m_frame[kRecPlayMaxFrame] = {};
};

} // namespace RecPlay
