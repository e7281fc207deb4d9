#pragma once

#include "FileCache/fcache_AbstractArchiveFile.h"

namespace FILECACHE {

// An archive file of plain "#FILE" blocks.
class ArchiveFile : public AbstractArchiveFile {
public:
    class FileBlockBridge;

    ArchiveFile();
    ~ArchiveFile() override;
};

} // namespace FILECACHE
