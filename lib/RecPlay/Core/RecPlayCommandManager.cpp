/*
 * Takes requests from the host side to the link and keeps the stored recording format in step with
 * the word clock. send either refuses a request, transmits it or parks it; transmit looks up the
 * command object, lets it encode its payload, adds header and framing, and marks the manager busy.
 * One block buffer and one frame buffer serve all requests, so calls must not overlap. The busy
 * mark stays until clearBusy is called. adjustRecordFormat is independent of this path and works
 * on the setup fields.
 */
#include "RecPlay/Core/RecPlayCommandManager.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "RecPlay/Core/RecPlayCommands.h"
#include "RecPlay/Core/RecPlayData.h"
#include "ZephraCore/ZephraChInfo.h"
#include "klib/KVariant.h"
#include "os/os.h"

#include <cstring>
#include <new>
#include <string>

namespace RecPlay {
namespace {

// These are decimal, while the factory's cases are hexadecimal: 48 is 0x30. Of the 52 ids, 23 to
// 26, 33, 35 and 208 have no class, which leaves the 45 objects of kCommandCount. A new command
// needs an entry both here and in createRecPlayCommand.
constexpr uint8_t kRegisteredIds[] = {1,  2,  3,  4,  5,  6,  16, 17, 18,  19,  20,  21,  22,  23,  24,  25,  26,  32,
                                      33, 34, 35, 48, 49, 50, 51, 52, 53,  64,  65,  66,  67,  80,  81,  82,  83,  84,
                                      85, 86, 96, 112, 127, 129, 130, 176, 177, 208, 209, 210, 211, 212, 213, 240};
constexpr uint8_t kPlay = 0x30;
constexpr uint8_t kRecPcm = 0x34;
constexpr uint8_t kRecMp3 = 0x35;
constexpr size_t kTagsParameter = 2; // a record request's name, format, tags and date
constexpr uint32_t kFormatNameMax = 20;
constexpr int32_t kDanteMixerType = 6;
// These two are row indexes into the recording-format table, so they depend on the order of its
// rows.
constexpr uint32_t kFormatWav48 = 3;
constexpr uint32_t kFormatWav96 = 4;
constexpr uint32_t kNoOrigin = 0;

// The clock text must equal one of these exactly; any other text is replaced by the fallback.
const char* const kClockNames[] = {"INT48000", "INT96000", "DANTE48000", "DANTE96000"};

bool isRecord(uint8_t id)
{
    return id == kRecPcm || id == kRecMp3;
}

// A failed read and a value without text both come back as empty. The text is copied because the
// local KVariant ends with this function.
std::string textOf(const MMSFUNC::MMSAddress& address)
{
    KVariant value;
    if (address.getValue(value) != 0)
        return std::string();
    bool ok = false;
    const char* text = value.getString(&ok);
    return ok && text != nullptr ? std::string(text) : std::string();
}

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

RecPlayCommandHolder::RecPlayCommandHolder()
{
    for (const uint8_t id : kRegisteredIds) {
        if (m_commands.count(id) != 0)
            continue;
        // An id without a class is left out of the map, so find gives null for it and transmit
        // fails.
        if (std::unique_ptr<IRecPlayCommand> command = createRecPlayCommand(id))
            m_commands.emplace(id, std::move(command));
    }
}

RecPlayCommandHolder::~RecPlayCommandHolder() = default;

// The holder keeps ownership; the pointer is good for as long as the holder lives.
IRecPlayCommand* RecPlayCommandHolder::find(uint8_t id) const
{
    const auto found = m_commands.find(id);
    return found != m_commands.end() ? found->second.get() : nullptr;
}

RecPlayCommandManager::RecPlayCommandManager() = default;

RecPlayCommandManager::~RecPlayCommandManager()
{
    m_firmware.unload(false);
}

// The values are only stored here and are tested when a play or record request is sent. They start
// at 0, which keeps those requests closed until this is called.
void RecPlayCommandManager::setGates(uint32_t gateA, uint32_t gateB, uint32_t gateC)
{
    m_gateA = gateA;
    m_gateB = gateB;
    m_gateC = gateC;
}

// An idle link transmits if the gate is open; a busy one parks record requests and refuses the
// rest. Link states 0, 2 and 4 count as down, and then even a record request fails. The gates are
// not consulted when a request is parked.
int32_t RecPlayCommandManager::send(uint8_t id, const SendParameterList& parameters)
{
    const bool linkUp = m_link != nullptr && m_linkState != 0 && m_linkState != 2 && m_linkState != 4;
    if (linkUp && m_busy == 0)
        return gateOpen(id) ? transmit(id, parameters) : kRecPlayFailure;
    if (linkUp && isRecord(id))
        return park(id, parameters);
    return kRecPlayFailure;
}

// Only play and record are gated. With gateA 2, gateB 1 and gateC 1, play may go but a record
// request may not, since it also needs gateB to be 0.
bool RecPlayCommandManager::gateOpen(uint8_t id) const
{
    if (id != kPlay && !isRecord(id))
        return true;
    if (m_gateA != 2 || m_gateC == 0)
        return false;
    return !isRecord(id) || m_gateB == 0;
}

int32_t RecPlayCommandManager::transmit(uint8_t id, const SendParameterList& parameters)
{
    IRecPlayCommand* command = m_holder.find(id);
    if (command == nullptr)
        return kRecPlayFailure;
    uint32_t written = 0;
    // The payload is encoded straight into its place behind the header, which is built afterwards
    // because it needs the length. The limit check also comes before the length is narrowed to 16
    // bits.
    if (command->encode(m_block + kRecPlayHeaderSize, kRecPlayMaxPayload, written, parameters) != 0 ||
        written > kRecPlayMaxPayload)
        return kRecPlayFailure;
    buildRecPlayHeader(m_block, id, uint16_t(written));
    uint32_t framed = 0;
    if (frameRecPlayBlock(m_block, written + kRecPlayHeaderSize, m_frame, kRecPlayMaxFrame, framed) != 0)
        return kRecPlayFailure;
    uint32_t sent = 0;
    if (m_link->send(m_frame, framed, sent) < 0)
        return kRecPlayFailure;
    // Set only after the link has accepted the frame, so a failed send leaves the manager idle and
    // the next request can be tried.
    m_busy = 1;
    m_sendTime = osGetMilliseconds();
    return 0;
}

// Copies the request so that it outlives the caller's memory. Each id can wait only once; a second
// request with the same id fails while the first is queued.
int32_t RecPlayCommandManager::park(uint8_t id, const SendParameterList& parameters)
{
    for (const PendingCommand& pending : m_pending) {
        if (pending.id == id)
            return kRecPlayFailure;
    }
    PendingCommand pending{id, {}, nullptr, nullptr};
    if (!parameters.empty()) {
        // The extra byte keeps the write position inside the buffer even when the last parameter
        // is empty. The tags are counted too, although they go to their own copy.
        size_t total = 1;
        for (const SendParameter& parameter : parameters)
            total += parameter.size;
        pending.buffer.reset(new (std::nothrow) uint8_t[total]);
        if (pending.buffer == nullptr)
            return kRecPlayFailure;
        uint8_t* at = pending.buffer.get();
        for (size_t index = 0; index < parameters.size(); ++index) {
            const SendParameter& parameter = parameters[index];
            if (index == kTagsParameter && parameter.size == sizeof(RecordTags) && parameter.data != nullptr) {
                pending.tags.reset(new (std::nothrow) RecordTags(*static_cast<const RecordTags*>(parameter.data)));
                if (pending.tags == nullptr)
                    return kRecPlayFailure;
                pending.parameters.push_back({pending.tags.get(), parameter.size});
                continue;
            }
            if (parameter.size != 0 && parameter.data != nullptr)
                std::memcpy(at, parameter.data, parameter.size);
            pending.parameters.push_back({at, parameter.size});
            at += parameter.size;
        }
    }
    // Moving hands over the heap blocks without relocating them, so the stored parameter pointers
    // stay valid, also when the vector grows.
    m_pending.push_back(std::move(pending));
    return 0;
}

int32_t RecPlayCommandManager::adjustRecordFormat(RecPlayData* data)
{
    const MMSFUNC::FieldCollectionForPZ collection;
    return adjustRecordFormat(data, collection);
}

int32_t RecPlayCommandManager::adjustRecordFormat(RecPlayData* data, const MMSFUNC::FieldCollection& collection)
{
    if (data == nullptr)
        return kRecPlayFailure;
    constexpr int32_t kSetup = MMSFUNC::FieldCollectionForPZ::kSetupRow;
    MMSFUNC::MMSAddress format(&collection, kSetup, "Setup", "Recorder/Record/Format");
    MMSFUNC::MMSAddress clock(&collection, kSetup, "Setup", "WordClock/Source");
    // Both texts are read once, before anything is written. The choices below use these copies and
    // not a fallback that has just been stored.
    const std::string formatText = textOf(format);
    const std::string clockText = textOf(clock);
    const char* fallback = ZEPHRA::ZephraChInfo::getMixerType() == kDanteMixerType ? "DANTE96000" : "INT96000";
    if (clockText.empty())
        clock.setStringValue(fallback, kNoOrigin);
    bool known = false;
    for (const char* name : kClockNames)
        known = known || clockText == name;
    if (!known)
        clock.setStringValue(fallback, kNoOrigin);
    // An empty format follows the clock: DANTE48000 contains 48000 and selects row 3, anything
    // else row 4. The name is cut to 20 bytes before it is stored.
    if (formatText.empty()) {
        const char* name = data->getRecFormatName(contains(clockText, "48000") ? kFormatWav48 : kFormatWav96);
        if (name != nullptr)
            format.setStringValue(std::string(name).substr(0, kFormatNameMax).c_str(), kNoOrigin);
    }
    // A 96 kHz format needs a 96 kHz clock. With INT48000, for example, the format falls back to
    // row 3.
    if (contains(formatText, "96kHz") && !contains(clockText, "96000")) {
        if (const char* name = data->getRecFormatName(kFormatWav48))
            format.setStringValue(name, kNoOrigin);
    }
    return 0;
}

} // namespace RecPlay
