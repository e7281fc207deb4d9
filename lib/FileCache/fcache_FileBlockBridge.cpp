/*
 * Ties generic archive entry handling to file blocks kept directly in the MBDF: a block is made
 * here, passed to the archive, looked up by iterator position and finally deleted. No second block
 * belongs to an entry, so the entry block calls give null and releasing does nothing.
 */
#include "FileCache/fcache_FileBlockBridge.h"

#include "FileCache/fcache_MBDFFileBlock.h"

namespace FILECACHE {

MBDFFileBlock* ArchiveFile::FileBlockBridge::createBlock()
{
    // Gives null when the allocation fails, so the result needs a test before use.
    return new (std::nothrow) MBDFFileBlock();
}

void ArchiveFile::FileBlockBridge::destroyBlock(MBDFFileBlock* block)
{
    delete block;
}

int32_t ArchiveFile::FileBlockBridge::addBlock(MBDF& archive, const MBDFFileBlock& block)
{
    return archive.addBlock(block);
}

MBDFFileBlock* ArchiveFile::FileBlockBridge::findBlock(const MBDF& archive, MBDF::Iterator position)
{
    return archive.fileBlockAt(position);
}

MBDFFileBlock* ArchiveFile::FileBlockBridge::findExtractBlock(const MBDF& archive, MBDF::Iterator position)
{
    return archive.fileBlockAt(position);
}

MBDFAbstractBlock* ArchiveFile::FileBlockBridge::entryBlockFor(MBDFFileBlock*)
{
    return nullptr;
}

MBDFAbstractBlock* ArchiveFile::FileBlockBridge::entryBlockFrom(uintptr_t)
{
    return nullptr;
}

void ArchiveFile::FileBlockBridge::releaseEntryBlock(MBDFAbstractBlock*) { }

} // namespace FILECACHE
