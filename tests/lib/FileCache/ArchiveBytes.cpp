/*
 * Appends fields to a growing byte vector to form blocks: a 24-byte tag, three big-endian 32-bit
 * words and two parts. block() takes the length words from its parts, while header() writes the
 * lengths it is handed. A whole archive is topBlock(), the content blocks and endBlock(), joined
 * in that order.
 */
#include "ArchiveBytes.h"

namespace ArchiveBytes {

void appendU32(Bytes& out, uint32_t value)
{
    // The counter is signed because the loop ends once it drops below 0. 0x56011400 gives 56 01 14
    // 00.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

static void appendTag(Bytes& out, const std::string& tag)
{
    Bytes field(24, 0);
    for (size_t i = 0; i < tag.size() && i < 24; ++i)
        field[i] = static_cast<uint8_t>(tag[i]);
    out.insert(out.end(), field.begin(), field.end());
}

static void appendPadded(Bytes& out, const Bytes& part)
{
    out.insert(out.end(), part.begin(), part.end());
    // Counts from the start of out, not of the part, which works because the 36 header bytes are a
    // multiple of 4.
    while (out.size() % 4 != 0)
        out.push_back(0);
}

Bytes block(const std::string& tag, const Bytes& partA, const Bytes& partB, uint32_t reserved)
{
    Bytes out;
    appendTag(out, tag);
    // The length is the part's own size; padding is not counted.
    appendU32(out, static_cast<uint32_t>(partA.size()));
    appendU32(out, static_cast<uint32_t>(partB.size()));
    appendU32(out, reserved);
    appendPadded(out, partA);
    appendPadded(out, partB);
    return out;
}

Bytes header(const std::string& tag, uint32_t lengthA, uint32_t lengthB)
{
    Bytes out;
    appendTag(out, tag);
    appendU32(out, lengthA);
    appendU32(out, lengthB);
    appendU32(out, 0);
    return out;
}

std::string tag(const std::string& signature, uint32_t width, const std::string& name)
{
    std::string result = signature;
    // Pads a short signature with zeros and cuts a longer one, so the name starts at offset width.
    result.resize(width, '\0');
    return result + name;
}

Bytes topBlock(const std::string& documentType, const std::string& product, uint32_t version)
{
    Bytes partA(16, 0);
    for (size_t i = 0; i < product.size() && i < 16; ++i)
        partA[i] = static_cast<uint8_t>(product[i]);
    appendU32(partA, version);
    for (uint8_t i = 0; i < 16; ++i)
        partA.push_back(static_cast<uint8_t>(0xA0 + i));
    return block(tag("#KORVAN MBDF", 12, documentType), partA, {});
}

Bytes endBlock()
{
    return block("#END", {}, {});
}

Bytes concat(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

Bytes text(const std::string& value)
{
    return Bytes(value.begin(), value.end());
}

} // namespace ArchiveBytes
