/*
 * Scans C texts character by character without changing or copying them.
 */
#include "expression/TextScan.h"

#include "klib/CharClass.h"

extern "C" {

int32_t compareTextNoCase(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr || (a[0] == '\0' && b[0] == '\0'))
        return 1;
    for (uint32_t i = 0;; ++i) {
        const uint32_t left = toUpper(static_cast<unsigned char>(a[i]));
        const uint32_t right = toUpper(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left > right ? 1 : -1;
        // Both sides are equal here, so a NUL means both texts end together. A shorter text
        // already differed above: "ab" against "abc" gives -1.
        if (left == 0)
            return 0;
    }
}

const char* skipSpaces(const char* text, uint32_t length)
{
    if (text == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < length && text[i] != '\0'; ++i) {
        if (!isSpace(static_cast<unsigned char>(text[i])))
            return text + i;
    }
    return nullptr;
}

} // extern "C"
