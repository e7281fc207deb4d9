#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Builds archive bytes by hand, so that tests check the layout independently of the writer.
namespace ArchiveBytes {

using Bytes = std::vector<uint8_t>;

void appendU32(Bytes& out, uint32_t value);
// tag (zero-padded to 24), the lengths as given, then the parts each padded to 4.
Bytes block(const std::string& tag, const Bytes& partA, const Bytes& partB, uint32_t reserved = 0);
// The same with lengths written as given and no parts (for crafted headers).
Bytes header(const std::string& tag, uint32_t lengthA, uint32_t lengthB);
// A 24-byte tag of a signature in its width and a name after it.
std::string tag(const std::string& signature, uint32_t width, const std::string& name);
Bytes topBlock(
    const std::string& documentType = "Archive", const std::string& product = "TZ8", uint32_t version = 0x56011400);
Bytes endBlock();
Bytes concat(std::initializer_list<Bytes> parts);
Bytes text(const std::string& value);

} // namespace ArchiveBytes
