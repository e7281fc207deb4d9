// The project file: its process-wide location table, its project-information record and the
// removal of its files; loading and saving have files of their own.
#include "MMSFunc/mmsf_ProjectFile.h"
#include "MMSFunc/mmsf_ProjectFile_p.h"

#include "FileCache/fcache_FileAccessor.h"
#include "FileCache/fcache_FileTimeStamp.h"
#include "FileCache/fcache_MBDFEndBlock.h"
#include "FileCache/fcache_MBDFFileBlock.h"
#include "FileCache/fcache_MBDFTopBlock.h"
#include "FileCache/fcache_PathText.h"
#include "MMSFunc/mmsf_InformationRecord.h"
#include "MMSFunc/mmsf_LockedFieldFactory.h"
#include "MMSFunc/mmsf_MBDFMMSFieldBlock.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "MMSFunc/mmsf_ProductBindings.h"
#include "MMSFunc/mmsf_Result.h"
#include "klib/KVariant.h"

#include <mutex>
#include <string>

namespace MMSFUNC {

using namespace ProjectFileShared;

namespace {

    // Holds what ProjectFile objects share in the process and the small accessors around one
    // record field and one archive. The constructor registers the block kinds once, creates the
    // record field and lets the product bindings register their locations. Those land in a table
    // behind a mutex, which callers read only as a copy. After initialize() has set collection and
    // folder, file names are resolved against that folder; getValue() and setValue() reach the
    // record through an MMSAddress, and a successful write marks the project modified.
    struct LocationTable {
        std::mutex lock;
        ProjectLocations locations;
    };

    // A function-local static is built on the first call, so a registration made during start-up
    // still finds a constructed table.
    LocationTable& locationTable()
    {
        static LocationTable table;
        return table;
    }

    // Runs for each ProjectFile constructed, yet the factories are registered once per process; a
    // second thread arriving meanwhile waits until the first has finished.
    void registerBlockKinds()
    {
        static std::once_flag once;
        std::call_once(once, [] {
            FILECACHE::registerTopBlockFactory();
            FILECACHE::registerEndBlockFactory();
            FILECACHE::registerFileBlockFactory();
            registerFieldBlockFactory();
        });
    }

} // namespace

namespace ProjectFileShared {

    LockedFieldFactory& projectInfoFactory()
    {
        static LockedFieldFactory factory("ProjectInfo", "mms_ProjectInfo.xml");
        return factory;
    }

    bool isAborted(const std::atomic<uint8_t>* abortFlag)
    {
        // A null flag means the caller offers no way to abort.
        return abortFlag != nullptr && abortFlag->load() != 0;
    }

    bool isReadable(const std::string& path)
    {
        return FileAccessor::getAttributes(path.c_str(), nullptr, nullptr, nullptr, nullptr) >= 0;
    }

} // namespace ProjectFileShared

ProjectFile::ProjectFile()
{
    registerBlockKinds();
    // The constructor cannot return a result, so a field that was not created shows later: methods
    // that need it test m_infoField and answer kResultNotOwner.
    m_infoField = projectInfoFactory().createField(kInfoRoot);
    const ProductBindings& bindings = productBindings();
    bindings.registerProjectLocations();
    bindings.selectedItemLoaderInstance();
}

ProjectFile::~ProjectFile()
{
    if (m_infoField)
        projectInfoFactory().releaseField(&m_infoField);
    m_archive.clear();
}

int32_t ProjectFile::registerLocation(const char* name, const char* folder)
{
    if (!FILECACHE::hasText(name))
        return kResultFailed;
    LocationTable& table = locationTable();
    std::lock_guard<std::mutex> hold(table.lock);
    // emplace() leaves an existing entry alone: registering "A" with "/x" and then with "/y" keeps
    // "/x", and both calls answer 0.
    table.locations.emplace(name, folder ? folder : "");
    return kResultOk;
}

ProjectLocations ProjectFile::locations()
{
    LocationTable& table = locationTable();
    std::lock_guard<std::mutex> hold(table.lock);
    // The copy is made before the guard releases the lock, so callers can walk it for long without
    // blocking registrations.
    return table.locations;
}

MBDF::Iterator ProjectFile::findFieldBlock(const MBDF& archive, MBDF::Iterator start, const char* name)
{
    for (MBDF::Iterator position = start; position != archive.end(); ++position) {
        const FILECACHE::MBDFAbstractBlock& block = archive.blockAt(position);
        if (block.signature() == MBDFMMSFieldBlock::kSignature && (name == nullptr || block.name() == name))
            return position;
    }
    return archive.end();
}

int32_t ProjectFile::initialize(FieldCollection* collection, const char* folder)
{
    // A set m_collection refuses a second call, so folder and collection stay fixed for the
    // object's life.
    if (m_collection || !collection || !folder)
        return kResultBadArgument;
    m_collection = collection;
    m_folder = folder;
    m_fileName.clear();
    m_modified = false;
    return kResultOk;
}

std::string ProjectFile::pathOf(const std::string& fileName) const
{
    return FILECACHE::joinPath(m_folder, fileName);
}

int32_t ProjectFile::getValue(
    const char* path, const int32_t* indexes, uint32_t depth, KVariant& value, uint32_t origin)
{
    if (!m_infoField)
        return kResultNotOwner;
    MMSAddress address;
    // The order matters: a null path is caught before it is used, and the indexes are applied to
    // an address that already has its path. Null indexes or a depth of 0 address the path as it
    // stands.
    if (!path || address.setPath(m_infoField, kInfoRoot, path) < 0
        || (indexes && depth > 0 && address.setIndexArray(indexes, depth) < 0))
        return kResultFailed;
    int32_t result = 0;
    // The status comes back separately, so value is overwritten even when the call fails.
    value = address.value(&result, nullptr, 0, origin);
    return result < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::setValue(
    const char* path, const int32_t* indexes, uint32_t depth, const KVariant& value, uint32_t writeOrigin)
{
    if (!m_infoField)
        return kResultNotOwner;
    MMSAddress address;
    if (!path || address.setPath(m_infoField, kInfoRoot, path) < 0
        || (indexes && depth > 0 && address.setIndexArray(indexes, depth) < 0)
        || address.setValue(value, writeOrigin) < 0)
        return kResultFailed;
    // Reached only after the address took the value; a refused write leaves the flag as it was.
    m_modified = true;
    return kResultOk;
}

bool ProjectFile::isModified(bool clear)
{
    const bool modified = m_modified;
    if (clear)
        m_modified = false;
    return modified;
}

int32_t ProjectFile::getTimeStamp(FILECACHE::FileTimeStamp& stamp, bool toLocal)
{
    if (!m_infoField)
        return kResultNotOwner;
    readTimeStamp(m_infoField, kInfoRoot, stamp, toLocal);
    return kResultOk;
}

std::string ProjectFile::getFileName() const
{
    return m_fileName;
}

int32_t ProjectFile::removeFile(const char* fileName)
{
    if (!isInitialized() || !FILECACHE::hasText(fileName))
        return kResultBadArgument;
    return FileAccessor::remove(pathOf(fileName).c_str(), false) < 0 ? kResultFailed : kResultOk;
}

int32_t ProjectFile::remove()
{
    // Deleted before the name is cleared, because the name is what removeFile() resolves. Without
    // a current file the empty name gives kResultBadArgument. Name and flag are reset whatever the
    // result.
    const int32_t result = removeFile(m_fileName.c_str());
    m_fileName.clear();
    m_modified = false;
    return result;
}

} // namespace MMSFUNC
