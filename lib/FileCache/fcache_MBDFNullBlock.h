#pragma once

#include "FileCache/fcache_MBDFAbstractBlock.h"

namespace FILECACHE {

// Stands for no block: all-zero header, no data, changes nothing.
class MBDFNullBlock : public MBDFAbstractBlock {
public:
    // The one process-wide instance.
    static MBDFNullBlock& instance();

    int32_t parse(const uint8_t* buffer, uint64_t length, uint64_t* consumed) override;
    int32_t assign(MBDFAbstractBlock& other, bool deep) override;
    int32_t setDataA(const uint8_t* data, uint32_t length) override;
    int32_t setDataB(const uint8_t* data, uint32_t length) override;
    int32_t clear() override;
    bool isNull() const override;
    bool isValid() const override;
    int32_t releaseDataB() override;
    int32_t read(FileAccessor& accessor, bool loadDataB) override;
    int32_t write(FileAccessor& accessor) override;

private:
    MBDFNullBlock() = default;
};

} // namespace FILECACHE
