/*
 * Gives the program one shared recorder and player host, with its requests passed through a lock.
 * Callers obtain the object from recPlayHost(); a request wraps the call to m_host in a lambda,
 * hands it to locked() and returns the result. The mutex may be made late, on the first
 * currentLock() call that can create one, and is then also given to m_host. m_owned keeps that
 * mutex alive, m_lock publishes its address to other threads, and m_attaching lets only one thread
 * create it.
 */
#include "RecPlay/Core/RecPlayHost.h"

#include "RecPlay/Core/RecPlayMutex.h"

namespace RecPlay {
namespace {

// Built during static initialisation, possibly before a semaphore can be made, hence the lazy
// lock. Static constructors in other source files must not count on this object being ready, since
// the order between files is not fixed.
ExclusiveRecPlayHost g_recPlayHost(true);

} // namespace

ExclusiveRecPlayHost& recPlayHost()
{
    return g_recPlayHost;
}

// With true, currentLock() creates the mutex when it is first needed. With false it never creates
// one and returns whatever m_lock holds.
ExclusiveRecPlayHost::ExclusiveRecPlayHost(bool lazyLock)
    : m_lazyLock(lazyLock)
{
}

ExclusiveRecPlayHost::~ExclusiveRecPlayHost()
{
    // The destructor body runs before the members are destroyed, so the published pointer is
    // cleared before m_owned frees the mutex it points to.
    m_lock = nullptr;
}

RecPlayMutex* ExclusiveRecPlayHost::currentLock()
{
    // Once the mutex exists, this load is all a call needs; m_attaching is taken only while there
    // is none.
    RecPlayMutex* lock = m_lock.load();
    if (lock != nullptr || !m_lazyLock)
        return lock;
    // Before the operating-system layer runs no semaphore can exist: run unserialised until then.
    std::lock_guard<std::mutex> attaching(m_attaching);
    // Checked again under m_attaching, because another thread may have created the mutex while
    // this one waited. Without it, a second mutex would replace and free the first, which might be
    // in use.
    if (m_lock.load() == nullptr) {
        auto created = std::make_unique<RecPlayMutex>();
        // The unusable mutex is destroyed on return and nothing is stored, so the next call simply
        // tries again.
        if (!created->isValid())
            return nullptr;
        // The order matters: ownership first, then the host, and m_lock last. A thread that sees a
        // non-null m_lock skips m_attaching, so everything else must be finished by then.
        m_owned = std::move(created);
        m_host.setSimulatedDataLock(m_owned.get());
        m_lock = m_owned.get();
    }
    return m_lock.load();
}

RecPlayData* ExclusiveRecPlayHost::getRecPlayData()
{
    // Only fetching the pointer happens inside locked(). What the caller later reads or writes
    // through it lies outside this call.
    return locked([&] { return m_host.getRecPlayData(); });
}

int32_t ExclusiveRecPlayHost::addCallback(IRecPlayCallback* callback)
{
    // Capturing by reference works because the lambda supplies the return value and so has to run
    // before this method, and with it the parameter, ends. This applies to the other wrappers too.
    return locked([&] { return m_host.addCallback(callback); });
}

int32_t ExclusiveRecPlayHost::removeCallback(IRecPlayCallback* callback)
{
    return locked([&] { return m_host.removeCallback(callback); });
}

int32_t ExclusiveRecPlayHost::requestSetUsbStrageVolumeName(const char* name)
{
    return locked([&] { return m_host.requestSetUsbStrageVolumeName(name); });
}

int32_t ExclusiveRecPlayHost::requestFormatUsbStrage(const char* name)
{
    return locked([&] { return m_host.requestFormatUsbStrage(name); });
}

int32_t ExclusiveRecPlayHost::requestRenameFile(const char* oldName, const char* newName)
{
    // Both pointers go on in the order received, without a check or a copy in this layer.
    return locked([&] { return m_host.requestRenameFile(oldName, newName); });
}

int32_t ExclusiveRecPlayHost::requestDeleteFile(const char* name)
{
    return locked([&] { return m_host.requestDeleteFile(name); });
}

int32_t ExclusiveRecPlayHost::requestMakeDirectory(const char* name, const DateTimeBlock* date)
{
    return locked([&] { return m_host.requestMakeDirectory(name, date); });
}

int32_t ExclusiveRecPlayHost::requestDeleteDirectory(const char* name)
{
    return locked([&] { return m_host.requestDeleteDirectory(name); });
}

int32_t ExclusiveRecPlayHost::requestRenameDirectory(const char* oldName, const char* newName)
{
    return locked([&] { return m_host.requestRenameDirectory(oldName, newName); });
}

int32_t ExclusiveRecPlayHost::requestChangeCurrentDirectory(const char* name)
{
    // Each request is a separate locked() call. Changing the directory and then asking for the
    // file list is not one unit, so another thread's request can come between the two.
    return locked([&] { return m_host.requestChangeCurrentDirectory(name); });
}

int32_t ExclusiveRecPlayHost::requestCommand24(const char* text)
{
    return locked([&] { return m_host.requestCommand24(text); });
}

int32_t ExclusiveRecPlayHost::requestCommand33(const char* text1, const char* text2, const char* text3)
{
    // The three texts are told apart by position alone, so their order must stay the same here and
    // in m_host.
    return locked([&] { return m_host.requestCommand33(text1, text2, text3); });
}

int32_t ExclusiveRecPlayHost::requestCommand35(const char* text1, const char* text2, const char* text3)
{
    return locked([&] { return m_host.requestCommand35(text1, text2, text3); });
}

int32_t ExclusiveRecPlayHost::requestPlay(const char* name, uint8_t flag)
{
    return locked([&] { return m_host.requestPlay(name, flag); });
}

int32_t ExclusiveRecPlayHost::requestPause()
{
    return locked([&] { return m_host.requestPause(); });
}

int32_t ExclusiveRecPlayHost::requestStop(uint8_t flag)
{
    return locked([&] { return m_host.requestStop(flag); });
}

int32_t ExclusiveRecPlayHost::requestSetPlayPosition(uint16_t position)
{
    return locked([&] { return m_host.requestSetPlayPosition(position); });
}

int32_t ExclusiveRecPlayHost::requestRecPcm()
{
    // The overload is chosen by the arguments: this call without any reaches the parameterless
    // m_host version, and the one below passes on name, format, tags and date.
    return locked([&] { return m_host.requestRecPcm(); });
}

int32_t ExclusiveRecPlayHost::requestRecPcm(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date)
{
    return locked([&] { return m_host.requestRecPcm(name, format, tags, date); });
}

int32_t ExclusiveRecPlayHost::requestRecMp3()
{
    return locked([&] { return m_host.requestRecMp3(); });
}

int32_t ExclusiveRecPlayHost::requestRecMp3(const char* name, const RecordFormatBlock* format, const RecordTags* tags, const DateTimeBlock* date)
{
    return locked([&] { return m_host.requestRecMp3(name, format, tags, date); });
}

int32_t ExclusiveRecPlayHost::requestGetFileList()
{
    return locked([&] { return m_host.requestGetFileList(); });
}

int32_t ExclusiveRecPlayHost::requestFirmwareUpdate(uint8_t value, uint32_t parameter)
{
    return locked([&] { return m_host.requestFirmwareUpdate(value, parameter); });
}

int32_t ExclusiveRecPlayHost::requestChangeMode(uint8_t mode)
{
    return locked([&] { return m_host.requestChangeMode(mode); });
}

int32_t ExclusiveRecPlayHost::requestSendToiOS(const uint8_t* data, uint32_t count)
{
    // The data is not copied here; m_host receives the caller's own pointer together with the
    // count.
    return locked([&] { return m_host.requestSendToiOS(data, count); });
}

int32_t ExclusiveRecPlayHost::requestSetVBUS(uint8_t on)
{
    return locked([&] { return m_host.requestSetVBUS(on); });
}

int32_t ExclusiveRecPlayHost::requestDebugGetOverrunStats()
{
    return locked([&] { return m_host.requestDebugGetOverrunStats(); });
}

int32_t ExclusiveRecPlayHost::requestDebugGetUnderrunStats()
{
    return locked([&] { return m_host.requestDebugGetUnderrunStats(); });
}

int32_t ExclusiveRecPlayHost::requestDebugStartMeasure(uint8_t target)
{
    return locked([&] { return m_host.requestDebugStartMeasure(target); });
}

int32_t ExclusiveRecPlayHost::requestDebugStopMeasure(uint8_t target)
{
    return locked([&] { return m_host.requestDebugStopMeasure(target); });
}

int32_t ExclusiveRecPlayHost::setUserFlag(const char* name, uint32_t flag)
{
    return locked([&] { return m_host.setUserFlag(name, flag); });
}

int32_t ExclusiveRecPlayHost::clearFailureFlag(uint32_t bits)
{
    return locked([&] { return m_host.clearFailureFlag(bits); });
}

int32_t ExclusiveRecPlayHost::adjustRecordFormat()
{
    // Like the other wrappers, this calls m_host directly and not another method of this class, so
    // one request does not enter locked() a second time from its own lambda.
    return locked([&] { return m_host.adjustRecordFormat(); });
}

int32_t ExclusiveRecPlayHost::resetRecorderData()
{
    return locked([&] { return m_host.resetRecorderData(); });
}

int32_t ExclusiveRecPlayHost::requestGetFirmwareVersion()
{
    return locked([&] { return m_host.requestGetFirmwareVersion(); });
}

int32_t ExclusiveRecPlayHost::requestGetMaxPacketLen()
{
    return locked([&] { return m_host.requestGetMaxPacketLen(); });
}

int32_t ExclusiveRecPlayHost::requestGetMfiVersion()
{
    return locked([&] { return m_host.requestGetMfiVersion(); });
}

int32_t ExclusiveRecPlayHost::requestGetMp3MetaData(const char* name)
{
    // The result is the int32_t that m_host returns, passed on unchanged, as with the other
    // requests; this layer adds no error code of its own.
    return locked([&] { return m_host.requestGetMp3MetaData(name); });
}

int32_t ExclusiveRecPlayHost::requestGetPcmMetaData(const char* name)
{
    return locked([&] { return m_host.requestGetPcmMetaData(name); });
}

int32_t ExclusiveRecPlayHost::requestGetStorageInfo()
{
    return locked([&] { return m_host.requestGetStorageInfo(); });
}

int32_t ExclusiveRecPlayHost::requestGetVolumeName()
{
    // A method added to m_host needs a wrapper of this form as well, so that callers of
    // recPlayHost() reach it through locked() like the rest.
    return locked([&] { return m_host.requestGetVolumeName(); });
}

} // namespace RecPlay
