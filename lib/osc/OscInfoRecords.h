#pragma once

#include "klib/KVariant.h"

#include <cstdint>
#include <string>

namespace KOSC {

// What the parameter service tells of one parameter; the indexes select texts of the name tables.
struct OscParameterInfo
{
    std::string address;
    int32_t xnum = 0;
    int32_t ynum = 0;
    int32_t min = 0;
    int32_t max = 0;
    KVariant defaultValue;
    const char* unit = "";  // not owned
    uint32_t type = 0;  // valueTypeName
    uint32_t ui = 0;  // uiName
    uint32_t attrib = 0;  // attribName
    int32_t scaling = 0;
};

struct OscMeterInfo
{
    std::string address;
    int32_t num = 0;
    uint32_t type = 0;  // meterTypeName
};

struct OscSceneInfo
{
    std::string numtext;
    std::string title;
    std::string comment;
    uint32_t attrib = 0;  // sceneAttribName
};

// The texts of the records' indexes; "?" past each table.
const char* meterTypeName(uint32_t index);
const char* valueTypeName(uint32_t index);
const char* uiName(uint32_t index);
const char* attribName(uint32_t index);
const char* sceneAttribName(uint32_t index);

} // namespace KOSC
