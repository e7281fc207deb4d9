#pragma once

#include "FileCache/fcache_MBDFBlockHeader.h"

#include <cstdint>
#include <memory>
#include <string>

namespace FILECACHE {

class FileAccessor;

// One archive block: header, part A and part B, each part held in a buffer of
// its padded size with zero padding, so that it can be written straight out.
// Part B may be absent while the header still gives its length (not loaded).
// A block of an unregistered signature is read as this class and written back
// unchanged.
class MBDFAbstractBlock {
public:
    MBDFAbstractBlock();
    virtual ~MBDFAbstractBlock();
    MBDFAbstractBlock(const MBDFAbstractBlock&) = delete;
    MBDFAbstractBlock& operator=(const MBDFAbstractBlock&) = delete;

    // Takes the block from a buffer holding the padded layout; consumed may be null.
    virtual int32_t parse(const uint8_t* buffer, uint64_t length, uint64_t* consumed);
    // deep: own copies of both parts; otherwise the other block's buffers move here
    // and the other block is cleared.
    virtual int32_t assign(MBDFAbstractBlock& other, bool deep);
    virtual int32_t setDataA(const uint8_t* data, uint32_t length);
    virtual int32_t setDataB(const uint8_t* data, uint32_t length);
    virtual int32_t clear();
    virtual bool isNull() const;
    virtual bool isValid() const;
    virtual uint32_t signatureLength() const;
    virtual int32_t releaseDataB();
    virtual int32_t read(FileAccessor& accessor, bool loadDataB);
    virtual int32_t write(FileAccessor& accessor);

    // The tag's two texts, each up to its first zero byte.
    std::string signature() const;
    std::string name() const;
    // The whole 24-byte tag up to its first zero byte: what kinds are looked up by.
    std::string tagText() const;
    // Zero-padded into their widths, silently cut; a null name zero-fills the name.
    int32_t setSignature(const char* signature);
    int32_t setName(const char* name);

    const MBDFBlockHeader& header() const { return m_header; }
    const uint8_t* dataA() const { return m_dataA.get(); }
    const uint8_t* dataB() const { return m_dataB.get(); }
    // The header lengths, optionally rounded up to 4.
    uint64_t sizeA(bool padded = false) const;
    uint64_t sizeB(bool padded = false) const;
    // 36 + padded lengths, from the header (right also when part B is not loaded).
    uint64_t totalSize() const;
    bool isDataBLoaded() const { return m_dataB != nullptr; }
    // Valid, and part B either empty or loaded.
    bool isComplete() const;
    // Deep copy of header and both parts (a part B that is not loaded stays so);
    // kinds with more state copy it too.
    virtual int32_t copyFrom(const MBDFAbstractBlock& other);

protected:
    MBDFBlockHeader& mutableHeader() { return m_header; }
    uint8_t* mutableDataA() { return m_dataA.get(); }

private:
    int32_t readPart(FileAccessor& accessor, uint32_t length, std::unique_ptr<uint8_t[]>& part);

    MBDFBlockHeader m_header;
    std::unique_ptr<uint8_t[]> m_dataA;
    std::unique_ptr<uint8_t[]> m_dataB;
};

} // namespace FILECACHE
