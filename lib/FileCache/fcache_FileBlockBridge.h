/*
 * Declares the block bridge for archives whose entries need no companion block, so both lookups
 * work straight on the archive's iterator positions.
 */
#pragma once

#include "FileCache/fcache_ArchiveFile.h"

namespace FILECACHE {

// Entries are plain "#FILE" blocks; nothing is attached to them.
class ArchiveFile::FileBlockBridge : public AbstractArchiveFile::IBlockBridge {
public:
    MBDFFileBlock* createBlock() override;
    // Takes a block from createBlock(), which used new; null is accepted, as delete ignores it.
    void destroyBlock(MBDFFileBlock* block) override;
    int32_t addBlock(MBDF& archive, const MBDFFileBlock& block) override;
    MBDFFileBlock* findBlock(const MBDF& archive, MBDF::Iterator position) override;
    MBDFFileBlock* findExtractBlock(const MBDF& archive, MBDF::Iterator position) override;
    MBDFAbstractBlock* entryBlockFor(MBDFFileBlock* block) override;
    MBDFAbstractBlock* entryBlockFrom(uintptr_t value) override;
    void releaseEntryBlock(MBDFAbstractBlock* block) override;
};

} // namespace FILECACHE
