/*
 * Converts strict UTF-8 paths into newly allocated wide strings and releases such buffers. The
 * text is counted first and decoded second, so the allocation has its exact size.
 */
#include <cstdlib>

#include "fsw/StrictUtf8.h"
#include "fsw/fsw_api.h"

int32_t fsw_toWidePath(wchar_t** widePath, const char* path)
{
    if (widePath == nullptr)
        return FSW_E_BAD_ARGUMENT;
    *widePath = nullptr;
    // The output is already null here, so a later failure leaves the caller no stale pointer.
    if (path == nullptr)
        return FSW_E_BAD_ARGUMENT;
    size_t characters = 0;
    if (!FSW::StrictUtf8::countCharacters(path, &characters))
        return FSW_E_INVALID_NAME;
    auto* wide = static_cast<wchar_t*>(std::malloc((characters + 1) * sizeof(wchar_t)));
    if (wide == nullptr)
        return FSW_E_OUT_OF_MEMORY;
    for (size_t i = 0; i < characters; ++i) {
        uint32_t codePoint = 0;
        path += FSW::StrictUtf8::decode(path, &codePoint);
        // One element per code point is enough because wchar_t has 32 bits on Linux.
        wide[i] = static_cast<wchar_t>(codePoint);
    }
    wide[characters] = L'\0';
    *widePath = wide;
    return FSW_OK;
}

int32_t fsw_free(void* buffer)
{
    if (buffer == nullptr)
        return FSW_E_BAD_ARGUMENT;
    std::free(buffer);
    return FSW_OK;
}
