/*
 * Manages the components at one end of a connection: event messengers, model synchronisers, file
 * transferers and directory synchronisers, which share one ESP and have consecutive channel
 * numbers on it. A successful initialize must come first, since it creates the components and
 * fixes their counts; names and bindings follow, and connectComponents then puts the components on
 * their channels. The calls that take an index mostly check it, forward to the component and
 * translate its result into the codes of the unit. Whether this end is client or server decides
 * which side of a transfer receives.
 */
#include "comctrl/Core/comctrl_AbstractUnit.h"

#include "comctrl/Core/comctrl_DirectorySynchronizer.h"
#include "comctrl/Core/comctrl_ESP.h"
#include "comctrl/Core/comctrl_EventMessenger.h"
#include "comctrl/Core/comctrl_MmsSynchronizer.h"
#include "comctrl/Core/comctrl_Result.h"
#include "klib/DebugConsole.h"
#include "os/os.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace ComControl {

namespace {

    uint32_t now()
    {
        uint32_t milliseconds = 0;
        osGetTime(&milliseconds);
        return milliseconds;
    }

} // namespace

AbstractUnit::AbstractUnit() = default;
AbstractUnit::~AbstractUnit() = default;

// Translates a component's result into a unit code. Any non-negative result becomes kResultOk, so
// a positive value does not reach the caller. Failures are told apart by their low bits: 2 gives
// 0x80000005, while 4, which has no case, gives the general 0x8000000F.
int32_t AbstractUnit::unitResult(int32_t result)
{
    if (result >= 0)
        return kResultOk;
    switch (lowBits(result)) {
    case 1:
        return static_cast<int32_t>(0x80000002u);
    case 2:
        return static_cast<int32_t>(0x80000005u);
    case 3:
        return static_cast<int32_t>(0x80000008u);
    case 5:
        return static_cast<int32_t>(0x80000007u);
    case 6:
        return static_cast<int32_t>(0x80000009u);
    default:
        return static_cast<int32_t>(0x8000000Fu);
    }
}

int32_t AbstractUnit::socketResult(int32_t result)
{
    if (result >= 0)
        return kResultOk;
    // These four codes are compared whole and before the low bits are looked at, so the second
    // switch cannot give them another meaning.
    switch (static_cast<uint32_t>(result)) {
    case 0x80000080u:
        return static_cast<int32_t>(0x80000002u);
    case 0x80000081u:
        return static_cast<int32_t>(0x80000007u);
    case 0x80000082u:
        return static_cast<int32_t>(0x80000004u);
    case 0x80000083u:
        return static_cast<int32_t>(0x80000005u);
    default:
        break;
    }
    switch (lowBits(result)) {
    case 3:
    case 4:
        return static_cast<int32_t>(0x80000008u);
    case 5:
        return static_cast<int32_t>(0x80000006u);
    default:
        return static_cast<int32_t>(0x8000000Fu);
    }
}

int32_t AbstractUnit::initialize(int32_t unitId, uint32_t eventCount, uint32_t modelCount, uint32_t fileCount,
    uint32_t directoryCount, IUnitConnectObserver* observer, uint32_t largestMessage)
{
    // A repeated call returns the positive value 1 and changes nothing; the new counts and the new
    // observer are ignored.
    if (m_initialized)
        return 1;
    if (unitId < 0)
        return kBadIndex;
    // A directory synchroniser takes two channels, one for itself and one for its transferer. With
    // 2 events, 3 models, 1 file and 2 directories this gives 2 + 3 + 1 + 4 = 10. The sum is
    // formed in 64 bits so that it cannot wrap before it is compared with the 32-bit limit.
    const uint64_t channels = uint64_t { eventCount } + modelCount + fileCount + 2 * uint64_t { directoryCount };
    if (channels > UINT32_MAX)
        return static_cast<int32_t>(0x80000005u);
    // The nothrow form returns null when memory runs out, so one test below covers all five
    // allocations. Each array has at least one element, even for a count of 0.
    m_esp.reset(new (std::nothrow) ESP(static_cast<uint32_t>(channels), largestMessage));
    m_eventMessengers.reset(new (std::nothrow) EventMessenger[eventCount > 0 ? eventCount : 1]);
    m_modelSynchronizers.reset(new (std::nothrow) MmsSynchronizer[modelCount > 0 ? modelCount : 1]);
    m_fileTransferers.reset(new (std::nothrow) FileTransferer[fileCount > 0 ? fileCount : 1]);
    m_directorySynchronizers.reset(new (std::nothrow) DirectorySynchronizer[directoryCount > 0 ? directoryCount : 1]);
    const bool serverSide = !isClientSide();
    // A requested message size other than 0 must be the one the ESP reports back, otherwise
    // initialisation fails; 0 accepts whatever size it chose.
    bool bound = m_esp && m_eventMessengers && m_modelSynchronizers && m_fileTransferers && m_directorySynchronizers
        && (largestMessage == 0 || m_esp->largestMessage() == largestMessage);
    // The loop tests bound first, so it never touches an array after a failed allocation and ends
    // at the first directory that cannot be bound.
    for (uint32_t i = 0; bound && i < directoryCount; ++i)
        bound = m_directorySynchronizers[i].bindUnit(serverSide, this, unitId, 1) >= 0;
    // Everything is released again and m_initialized is still false, so the unit remains
    // uninitialised and initialize may be called once more.
    if (!bound) {
        m_esp.reset();
        m_eventMessengers.reset();
        m_modelSynchronizers.reset();
        m_fileTransferers.reset();
        m_directorySynchronizers.reset();
        return static_cast<int32_t>(0x80000005u);
    }
    // The counts are stored only after all steps that can fail, so they never describe arrays that
    // were released.
    m_unitId = unitId;
    m_eventCount = eventCount;
    m_modelCount = modelCount;
    m_fileCount = fileCount;
    m_directoryCount = directoryCount;
    m_channelCount = static_cast<uint32_t>(channels);
    for (uint32_t i = 0; i < eventCount; ++i)
        m_eventMessengers[i].bindUnit(serverSide, this);
    for (uint32_t i = 0; i < modelCount; ++i)
        m_modelSynchronizers[i].bindUnit(serverSide, this);
    for (uint32_t i = 0; i < fileCount; ++i)
        m_fileTransferers[i].bindUnit(serverSide, this, unitId);
    m_observer = observer;
    m_initialized = true;
    return kResultOk;
}

// Identifies the sender by comparing addresses and passes the change on to the observer, which
// learns the unit id but not the component. Only model and directory synchronisers are reported;
// for any other component the call does nothing and still returns kResultOk. The observer may be
// null.
int32_t AbstractUnit::onComponentChanged(UnitComponent* component)
{
    for (uint32_t i = 0; i < m_modelCount; ++i) {
        if (component == &m_modelSynchronizers[i]) {
            dbgc_printf("--------------------------------%s\n", m_modelSynchronizers[i].channelName());
            if (m_observer != nullptr)
                m_observer->onUnitEvent(m_unitId);
            return kResultOk;
        }
    }
    for (uint32_t i = 0; i < m_directoryCount; ++i) {
        if (component == &m_directorySynchronizers[i]) {
            if (m_observer != nullptr)
                m_observer->onUnitEvent(m_unitId);
            return kResultOk;
        }
    }
    return kResultOk;
}

// Events, models, files, then per directory synchroniser the synchroniser and its transferer.
UnitComponent* AbstractUnit::componentOfChannel(uint32_t channel) const
{
    // Each step subtracts the size of the group just ruled out, which cannot wrap because the
    // channel was found to be at least that large. With 2 events, 3 models, 1 file and 2
    // directories, channel 7 becomes 5, then 2, then 1: 1 / 2 selects directory 0, and the odd
    // remainder selects its transferer. Channel 10 ends as 4, and 4 / 2 = 2 is past the last
    // directory, so the result is null.
    if (channel < m_eventCount)
        return &m_eventMessengers[channel];
    channel -= m_eventCount;
    if (channel < m_modelCount)
        return &m_modelSynchronizers[channel];
    channel -= m_modelCount;
    if (channel < m_fileCount)
        return &m_fileTransferers[channel];
    channel -= m_fileCount;
    if (channel / 2 >= m_directoryCount)
        return nullptr;
    DirectorySynchronizer& directory = m_directorySynchronizers[channel / 2];
    if (channel % 2 == 0)
        return &directory;
    return directory.transferer(0);
}

// Attaches, registers and enables channel by channel, in the numbering of componentOfChannel. A
// channel is registered under the name its component has at this moment, so names have to be set
// beforehand. The first failure ends the walk with kConnectFailed, and the channels handled so far
// stay connected.
int32_t AbstractUnit::connectComponents()
{
    for (uint32_t i = 0; i < m_channelCount; ++i) {
        UnitComponent* component = componentOfChannel(i);
        if (component == nullptr)
            continue;
        if (component->attachPort(m_esp.get()) < 0 || m_esp->registerChannel(i, component->name(), component) < 0
            || m_esp->enableChannel(i) < 0)
            return kConnectFailed;
    }
    return kResultOk;
}

// Undoes connectComponents with the steps of each channel reversed: the channel is disabled before
// its component is deregistered and loses its port. The unit must be initialised, as the ESP is
// used even when there are no channels.
int32_t AbstractUnit::disconnectComponents()
{
    for (uint32_t i = 0; i < m_channelCount; ++i) {
        UnitComponent* component = componentOfChannel(i);
        if (component == nullptr)
            continue;
        if (m_esp->disableChannel(i) < 0 || m_esp->registerChannel(i, component->name(), nullptr) < 0
            || component->attachPort(nullptr) < 0)
            return kConnectFailed;
    }
    // The ESP gives up its own port last, because the channels above still need it; after a failed
    // channel this line is not reached.
    m_esp->attachPort(nullptr);
    return kResultOk;
}

// The flags are what marks a time as absent, since 0 is also a possible clock value. The stored
// times are not read while their flag is false.
void AbstractUnit::clearTraffic()
{
    m_receivedSinceConnect = false;
    m_sentSinceConnect = false;
    m_lastReceiveTime = 0;
    m_lastSendTime = 0;
}

void AbstractUnit::noteReceived()
{
    m_receivedSinceConnect = true;
    m_lastReceiveTime = now();
}

void AbstractUnit::noteSent()
{
    m_sentSinceConnect = true;
    m_lastSendTime = now();
}

// Until something has been received the current time is returned, so a caller that works out the
// silence gets about 0 instead of a span counted from clock value 0. lastSendTime does the same
// for sending.
uint32_t AbstractUnit::lastReceiveTime() const
{
    return m_receivedSinceConnect ? m_lastReceiveTime : now();
}

uint32_t AbstractUnit::lastSendTime() const
{
    return m_sentSinceConnect ? m_lastSendTime : now();
}

int32_t AbstractUnit::sendModelChanges()
{
    if (!m_initialized)
        return kNotInitialized;
    for (uint32_t i = 0; i < m_modelCount; ++i)
        m_modelSynchronizers[i].sendModelChanges();
    return kResultOk;
}

VCOM::VComSocketAddress AbstractUnit::getPeerAddress() const
{
    return m_peerAddress;
}

// Guards the component arrays, which do not exist before initialize. Callers recognise a refusal
// by a negative value, so both error codes must stay negative. With a count of 0 every index is
// refused.
int32_t AbstractUnit::checkIndex(uint32_t index, uint32_t count) const
{
    if (!m_initialized)
        return kNotInitialized;
    return index < count ? kResultOk : kBadIndex;
}

// Builds the component name from a type letter and the given text, so 'E' and "ABC" give "EABC".
// An empty text is accepted and leaves the letter alone.
int32_t AbstractUnit::setComponentName(UnitComponent& component, char letter, const char* name)
{
    if (name == nullptr || std::strlen(name) > kNameLength)
        return kBadIndex;
    // Holds the letter, three characters and the terminating zero, so kNameLength must not exceed
    // 3. The zero comes from the initialisation, as memcpy copies the characters only.
    char tag[5] = {};
    tag[0] = letter;
    std::memcpy(tag + 1, name, std::strlen(name));
    return unitResult(component.setName(tag));
}

// Turns the direction, which means the same at both ends, into the role of this end. Direction 2
// makes the client the sink and the server the source; direction 1 does the opposite. For any
// other value *sink is left unwritten.
int32_t AbstractUnit::directionToSink(int32_t direction, bool* sink) const
{
    if (direction != 1 && direction != 2)
        return kBadIndex;
    // Direction 1 is always from the client (editor) to the server (console).
    *sink = isClientSide() ? direction == 2 : direction == 1;
    return kResultOk;
}

// The inverse of directionToSink: a receiving client gives 2 and a receiving server 1, while a
// sending server gives 2 again, so both ends report the same direction for one transfer.
int32_t AbstractUnit::directionFromFlag(bool sink) const
{
    return isClientSide() == sink ? 2 : 1;
}

int32_t AbstractUnit::setEventMessengerName(uint32_t index, const char* name)
{
    // The pattern of the indexed calls: an error from checkIndex goes back unchanged, and only the
    // component's own result passes through unitResult.
    const int32_t checked = checkIndex(index, m_eventCount);
    return checked < 0 ? checked : setComponentName(m_eventMessengers[index], 'E', name);
}

int32_t AbstractUnit::bindEventMessenger(
    uint32_t index, const char* name, IEventExecutor* executor, uint32_t originId)
{
    const int32_t checked = checkIndex(index, m_eventCount);
    return checked < 0 ? checked : unitResult(m_eventMessengers[index].bindEventMessenger(name, executor, originId));
}

// Null stands for a refused index as well as for whatever null the messenger itself returns, so
// the caller cannot tell them apart.
IEventExecutor* AbstractUnit::getEventExecutor(uint32_t index) const
{
    return checkIndex(index, m_eventCount) < 0 ? nullptr : m_eventMessengers[index].executor();
}

// The second argument is unnamed and has no effect.
int32_t AbstractUnit::sendEvent(uint32_t index, uint32_t, const char* name, const char* text)
{
    const int32_t checked = checkIndex(index, m_eventCount);
    return checked < 0 ? checked : unitResult(m_eventMessengers[index].sendEvent(name, text));
}

int32_t AbstractUnit::setModelSynchronizerName(uint32_t index, const char* name)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked : setComponentName(m_modelSynchronizers[index], 'M', name);
}

int32_t AbstractUnit::bindModelSynchronizer(uint32_t index, const char* name, DeviceControl::IFacade* facade,
    const uint8_t* filterData, uint32_t filterSize, uint32_t originId)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked
                       : unitResult(m_modelSynchronizers[index].bindModelSynchronizer(
                           name, facade, filterData, filterSize, originId));
}

DeviceControl::IFacade* AbstractUnit::getModelFacade(uint32_t index) const
{
    return checkIndex(index, m_modelCount) < 0 ? nullptr : m_modelSynchronizers[index].facade();
}

int32_t AbstractUnit::startModelSync(uint32_t index, int32_t direction)
{
    int32_t checked = checkIndex(index, m_modelCount);
    bool sink = false;
    // The direction is examined only once the index has passed, so a call with both wrong reports
    // the index error. The sink flag is used only after directionToSink has set it.
    if (checked < 0 || (checked = directionToSink(direction, &sink)) < 0)
        return checked;
    return unitResult(m_modelSynchronizers[index].startModelSync(sink));
}

int32_t AbstractUnit::acceptModelComparison(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked : unitResult(m_modelSynchronizers[index].acceptModelComparison());
}

int32_t AbstractUnit::closeModelSync(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked : unitResult(m_modelSynchronizers[index].closeModelSync());
}

int32_t AbstractUnit::compareModel(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked : unitResult(m_modelSynchronizers[index].compareModel());
}

int32_t AbstractUnit::resendModel(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_modelCount);
    return checked < 0 ? checked : unitResult(m_modelSynchronizers[index].resendModel());
}

// False also covers a bad index and an uninitialised unit; getModelSyncState returns a result code
// for callers who need to know more.
bool AbstractUnit::isModelSynchronized(uint32_t index) const
{
    return checkIndex(index, m_modelCount) >= 0
        && m_modelSynchronizers[index].getModelSyncState() == MmsSynchronizer::kSynchronized;
}

int32_t AbstractUnit::getModelSyncState(uint32_t index, int32_t* state) const
{
    // The element is accessed inside the lambda, so nothing is read from the array until readState
    // calls it.
    return readState(state, index, m_modelCount, [&] { return m_modelSynchronizers[index].getModelSyncState(); });
}

bool AbstractUnit::isModelEqual(uint32_t index) const
{
    return checkIndex(index, m_modelCount) >= 0 && m_modelSynchronizers[index].isModelEqual();
}

int32_t AbstractUnit::tick(uint32_t elapsedMs)
{
    if (!m_initialized)
        return kNotInitialized;
    // This loop reaches the stand-alone transferers only. Those belonging to directory
    // synchronisers are not in this array; the directories are handed to m_folderChanges below.
    for (uint32_t i = 0; i < m_fileCount; ++i)
        m_fileTransferers[i].tick(elapsedMs);
    m_folderChanges.tick(m_directorySynchronizers.get(), m_directoryCount, elapsedMs);
    return kResultOk;
}

int32_t AbstractUnit::setFileTransfererName(uint32_t index, const char* name)
{
    const int32_t checked = checkIndex(index, m_fileCount);
    return checked < 0 ? checked : setComponentName(m_fileTransferers[index], 'F', name);
}

int32_t AbstractUnit::bindFileTransferer(
    uint32_t index, const char* transferName, IFileAccessor* fileAccessor, uint32_t originId)
{
    const int32_t checked = checkIndex(index, m_fileCount);
    return checked < 0 ? checked
                       : unitResult(m_fileTransferers[index].bindFileTransferer(transferName, fileAccessor, originId));
}

IFileAccessor* AbstractUnit::getFileAccessor(uint32_t index) const
{
    return checkIndex(index, m_fileCount) < 0 ? nullptr : m_fileTransferers[index].fileAccessor();
}

int32_t AbstractUnit::setFileTransferObserver(uint32_t index, IProgressMonitor* observer)
{
    const int32_t checked = checkIndex(index, m_fileCount);
    return checked < 0 ? checked : unitResult(m_fileTransferers[index].setFileTransferObserver(observer));
}

int32_t AbstractUnit::startFileTransfer(uint32_t index, const char* fileName, int32_t direction)
{
    int32_t checked = checkIndex(index, m_fileCount);
    bool sink = false;
    if (checked < 0 || (checked = directionToSink(direction, &sink)) < 0)
        return checked;
    return unitResult(m_fileTransferers[index].startFileTransfer(sink, fileName));
}

int32_t AbstractUnit::getFileTransferState(int32_t* state, uint32_t index) const
{
    return readState(state, index, m_fileCount, [&] { return m_fileTransferers[index].getFileTransferState(); });
}

int32_t AbstractUnit::fillProgress(FileTransferProgress* record, const std::string& fileName, bool receiving,
    uint32_t bytesDone, uint32_t fileSize) const
{
    record->fileName = fileName;
    // An empty file name means there is no transfer to describe, so the direction becomes 0, a
    // value directionToSink would refuse, and the receiving flag is disregarded.
    record->direction = fileName.empty() ? 0 : directionFromFlag(receiving);
    record->bytesDone = bytesDone;
    record->fileSize = fileSize;
    return kResultOk;
}

int32_t AbstractUnit::getFileTransferProgress(FileTransferProgress* record, uint32_t index) const
{
    const int32_t checked = checkIndex(index, m_fileCount);
    if (checked < 0)
        return checked;
    // Checked after the index, so a null record on an uninitialised unit gives kNotInitialized.
    if (record == nullptr)
        return kBadIndex;
    const FileTransferer& transferer = m_fileTransferers[index];
    bool receiving = false;
    uint32_t bytesDone = 0;
    uint32_t fileSize = 0;
    transferer.getFileTransferProgress(&receiving, &bytesDone, &fileSize);
    return fillProgress(record, transferer.currentFile(), receiving, bytesDone, fileSize);
}

int32_t AbstractUnit::abortFileTransfer(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_fileCount);
    return checked < 0 ? checked : unitResult(m_fileTransferers[index].abortFileTransfer());
}

int32_t AbstractUnit::setDirectorySynchronizerName(uint32_t index, const char* name)
{
    int32_t checked = checkIndex(index, m_directoryCount);
    if (checked < 0)
        return checked;
    // The transferer's tag has two hexadecimal digits for the index, which end at 255. The test
    // comes before either name is set, so a refused index leaves both unchanged.
    if (index >= 256)
        return kBadIndex;
    DirectorySynchronizer& directory = m_directorySynchronizers[index];
    if ((checked = setComponentName(directory, 'D', name)) < 0)
        return checked;
    char tag[8] = {};
    // Index 26 gives "d1A0". The small d keeps the tag apart from the directory's own name, which
    // starts with a capital D, and the index makes it differ from one directory to the next.
    std::snprintf(tag, sizeof tag, "d%02X%01X", index, 0u);
    return unitResult(directory.transferer(0)->setName(tag));
}

int32_t AbstractUnit::bindDirectorySynchronizer(uint32_t index, const char* directoryName, const char* rootPath,
    uint32_t maxFiles, IFileAccessor* fileAccessor, uint32_t originId, const DirectorySyncOptions* options)
{
    const int32_t checked = checkIndex(index, m_directoryCount);
    if (checked < 0)
        return checked;
    DirectorySynchronizer& directory = m_directorySynchronizers[index];
    // The synchroniser is bound first, and its transferer follows under the same directory name
    // and origin id. When the first step fails the transferer is not touched; when the second
    // fails the synchroniser stays bound.
    const int32_t result = directory.bindDirectorySynchronizer(directoryName, rootPath, maxFiles, originId, options);
    if (result < 0)
        return unitResult(result);
    return unitResult(directory.transferer(0)->bindFileTransferer(directoryName, fileAccessor, originId));
}

int32_t AbstractUnit::startDirectorySync(uint32_t index, int32_t direction)
{
    int32_t checked = checkIndex(index, m_directoryCount);
    bool sink = false;
    if (checked < 0 || (checked = directionToSink(direction, &sink)) < 0)
        return checked;
    return unitResult(m_directorySynchronizers[index].startDirectorySync(sink));
}

int32_t AbstractUnit::getDirectorySyncState(int32_t* state, uint32_t index) const
{
    return readState(
        state, index, m_directoryCount, [&] { return m_directorySynchronizers[index].getDirectorySyncState(); });
}

int32_t AbstractUnit::getDirectorySyncCounts(uint32_t* initial, uint32_t* pending, uint32_t index) const
{
    const int32_t checked = checkIndex(index, m_directoryCount);
    return checked < 0 ? checked : unitResult(m_directorySynchronizers[index].getDirectorySyncCounts(initial, pending));
}

int32_t AbstractUnit::getDirectorySyncProgress(FileTransferProgress* record, uint32_t index) const
{
    const int32_t checked = checkIndex(index, m_directoryCount);
    if (checked < 0)
        return checked;
    if (record == nullptr)
        return kBadIndex;
    std::string fileName;
    bool receiving = false;
    uint32_t bytesDone = 0;
    uint32_t fileSize = 0;
    const int32_t result
        = m_directorySynchronizers[index].getDirectorySyncProgress(&fileName, &receiving, &bytesDone, &fileSize);
    // On failure the caller's record keeps its old contents, because the values were collected in
    // local variables.
    if (result < 0)
        return unitResult(result);
    return fillProgress(record, fileName, receiving, bytesDone, fileSize);
}

int32_t AbstractUnit::getDirectorySyncReceptions(DirectorySyncReceptions* receptions, uint32_t index) const
{
    return readState(receptions, index, m_directoryCount, [&] { return m_directorySynchronizers[index].receptions(); });
}

int32_t AbstractUnit::stopDirectorySync(uint32_t index)
{
    const int32_t checked = checkIndex(index, m_directoryCount);
    return checked < 0 ? checked : unitResult(m_directorySynchronizers[index].stopDirectorySync());
}

int32_t AbstractUnit::deleteAtPeer(uint32_t index, const char* fileName)
{
    const int32_t checked = checkIndex(index, m_directoryCount);
    if (checked < 0)
        return checked;
    // A missing file name has its own code here, the one unitResult gives for low bits 1, and not
    // kBadIndex as for a null component name.
    if (fileName == nullptr)
        return static_cast<int32_t>(0x80000002u);
    return unitResult(m_directorySynchronizers[index].deleteAtPeer(fileName));
}

} // namespace ComControl
