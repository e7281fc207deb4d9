/*
 * Fills one numbered placeholder of a warning text in place: it builds the placeholder and the
 * replacement as strings, checks that the result fits, then shifts the rest of the text and copies
 * the replacement in. The buffer is written to only after the last check, so a failure leaves it
 * untouched.
 */
#include "wmsg/WarningSubstitution.h"

#include "wmsg/WarningMessageRecord.h"

#include "klib/Format.h"
#include "klib/KVariant.h"

#include <cstring>

namespace WMSG {

namespace {

    constexpr uint32_t kNumberSize = 16;

} // namespace

int32_t substituteWarningArgument(char* text, uint32_t capacity, uint32_t index, const KVariant* value)
{
    if (text == nullptr || capacity == 0 || value == nullptr)
        return kWarningFailed;
    const char* terminator = static_cast<const char*>(std::memchr(text, '\0', capacity));
    if (terminator == nullptr)
        return kWarningFailed;

    char placeholder[kNumberSize];
    if (formatText(placeholder, sizeof placeholder, nullptr, "%%%u", index) != 0)
        return kWarningFailed;

    char number[kNumberSize];
    bool isText = false;
    const char* replacement = value->getString(&isText);
    if (!isText) {
        // An integer prints as itself; anything else prints 0, which getInteger answers for it.
        if (formatText(number, sizeof number, nullptr, "%d", value->getInteger()) != 0)
            return kWarningFailed;
        replacement = number;
    } else if (replacement == nullptr) {
        replacement = "";
    }

    char* at = std::strstr(text, placeholder);
    if (at == nullptr)
        return kWarningFailed;
    const size_t textLength = static_cast<size_t>(terminator - text);
    const size_t placeholderLength = std::strlen(placeholder);
    const size_t replacementLength = std::strlen(replacement);
    // With capacity 101, a 99-character text whose "%1" becomes "1234" would need 99 - 2 + 4 = 101
    // characters, more than the 100 allowed.
    if (textLength - placeholderLength + replacementLength > capacity - 1)
        return kWarningFailed;

    char* tail = at + placeholderLength;
    // The tail moves first, or a longer replacement would overwrite it; the + 1 takes the
    // terminator along.
    std::memmove(at + replacementLength, tail, static_cast<size_t>(text + textLength - tail) + 1);
    std::memcpy(at, replacement, replacementLength);
    return 0;
}

} // namespace WMSG
