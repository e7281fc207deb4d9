#pragma once

#include <cstdint>
#include <vector>

// Frames of every command code, made by the builders: the seeds of the link's fuzz targets.
namespace ComctrlFuzz {

std::vector<std::vector<uint8_t>> builtFrames();

} // namespace ComctrlFuzz
