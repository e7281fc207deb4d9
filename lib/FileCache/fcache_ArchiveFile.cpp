/*
 * Supplies the archive base class with a bridge for plain file blocks.
 */
#include "FileCache/fcache_ArchiveFile.h"

#include "FileCache/fcache_FileBlockBridge.h"
#include "FileCache/fcache_MBDFFileBlock.h"

namespace FILECACHE {

namespace {

    // Runs while the base constructor's argument is evaluated, so the block factories are
    // registered before the archive object exists.
    std::unique_ptr<AbstractArchiveFile::IBlockBridge> registeredFileBlockBridge()
    {
        registerTopBlockFactory();
        registerEndBlockFactory();
        registerFileBlockFactory();
        return std::unique_ptr<AbstractArchiveFile::IBlockBridge>(new ArchiveFile::FileBlockBridge());
    }

} // namespace

ArchiveFile::ArchiveFile()
    : AbstractArchiveFile(registeredFileBlockBridge())
{
}

ArchiveFile::~ArchiveFile() = default;

} // namespace FILECACHE
