#pragma once

#include "klib/KVariant.h"
#include "scp/ScpTokenText.h"

#include <cstdint>

namespace SCP {

// The description of one parameter that a parameter service fills.
struct ScpParameterInfo
{
    static constexpr uint32_t kAddressRoom = 201;

    ScpParameterInfo();

    ScpString address;  // canonical remote address
    int32_t xnum = 0;   // counts of the first and second sub-address
    int32_t ynum = 0;
    int32_t minimum = 0;
    int32_t maximum = 0;
    KVariant defaultValue;           // empty in a fresh record
    const char* unit = nullptr;      // NUL-terminated, not owned
    int32_t type = 0;                // kScpValueTypeWords
    int32_t ui = 0;                  // kScpControlWords
    int32_t access = 0;              // kScpAccessWords
    int32_t scaling = 0;
};

// The description of one scene memory.
struct ScpSceneInfo
{
    static constexpr uint32_t kNumberTextRoom = 11;
    static constexpr uint32_t kTitleRoom = 65;
    static constexpr uint32_t kCommentRoom = 201;

    ScpSceneInfo();

    ScpString numberText;
    ScpString title;
    ScpString comment;
    int32_t attribute = 0;  // kScpSceneKindWords
};

} // namespace SCP
