// Definition texts are files a user can replace: any bytes go through the reader into a fresh
// field, which must end up running (or untouched) and answer for every root it holds.
#include <cstdint>
#include <cstdlib>

#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

bool isReaderResult(int32_t result)
{
    switch (result) {
    case 0:
    case kMmsDefinitionMissingArgument:
    case kMmsDefinitionReadFailed:
    case kMmsDefinitionFieldFailed:
    case kMmsDefinitionNoMemory:
        return true;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 0xFFFFFFFFu)
        return 0;
    MMS::Field field(nullptr, nullptr);
    const int32_t result = mmsBuildFieldFromXmlText(&field, "Fuzz", 5, "Fuzz", 5, reinterpret_cast<const char*>(data),
                                                    static_cast<uint32_t>(size), kMmsDefinitionModeActivate);
    check(isReaderResult(result));

    // A root that fails to activate leaves the field configuring, and the build reports it.
    uint8_t state = 0;
    check(field.getState(&state) == 0 && (state == 2 || (state == 1 && result != 0)));
    uint32_t roots = 0;
    check(field.getRootCount(&roots) == 0 && roots <= 1);
    if (roots == 1) {
        uint32_t imageSize = 0;
        check(field.getFieldImageSize(&imageSize) == 0);
        uint32_t collections = 0;
        uint32_t parameters = 0;
        check(field.getNodeCounts(&collections, &parameters, "Fuzz") == 0 && collections >= 1);
    }
    return 0;
}
