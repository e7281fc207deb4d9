#pragma once

#include <cstdint>

class KVariant;

namespace MMS {

class SerializedRoot;
struct ImageLocation;

// Reads and writes one located element of a stored image, in host byte order.
class ImageElementCodec {
public:
    // Write modes: by type; every byte the value's low byte; every byte 0xFF or 0x00.
    static constexpr uint8_t kModeTyped = 0;
    static constexpr uint8_t kModeFillLowByte = 1;
    static constexpr uint8_t kModeFillFlag = 2;

    explicit ImageElementCodec(const SerializedRoot& root)
        : m_root(root)
    {
    }

    // A parameter's value by its record's class and element size. 0x80000002 for a collection,
    // 0x80000001 for a class and size no type has.
    int32_t read(const ImageLocation& at, KVariant* out) const;
    // 0x80000001 when the value does not fit the element or has no fitting kind; 0x80000002 for
    // an unknown mode, mode 1 on a bit, mode 0 on a collection is 0x80000001.
    int32_t write(const ImageLocation& at, const KVariant& value, uint8_t mode) const;

private:
    int32_t writeTyped(const ImageLocation& at, const KVariant& value) const;
    void writeBit(const ImageLocation& at, bool on) const;

    const SerializedRoot& m_root;
};

} // namespace MMS
