/*
 * Holds the buffer, flag and text matching rules that the Dante enumerations share. The caller
 * turns its value into a text or an item into its value; these functions keep no state.
 */
#include "uiexpressions/DanteTextLookup.h"

#include "klib/TextUtils.h"
#include "uiexpressions/EnumDescriptor.h"
#include "uiexpressions/UIExpressionResult.h"

#include <string>

namespace UIExpressions {
namespace DanteText {

    namespace {
        // Flags up to 0xFFFF are plain; a bit from 16 upwards makes textSize and write refuse.
        constexpr uint32_t kPlainFlagsLimit = 0x10000;
    }

    int32_t textSize(uint32_t& size, uint32_t fixedSize, uint32_t flags)
    {
        if (flags >= kPlainFlagsLimit)
            return kResultNotSupported;
        size = fixedSize;
        return kResultOk;
    }

    int32_t write(char* buffer, uint32_t size, uint32_t fixedSize, uint32_t flags, const char* text)
    {
        if (buffer == nullptr)
            return kResultNoText;
        // The full fixed size is required even for a short text: with 22, a buffer of 21 fails
        // whatever the text.
        if (size < fixedSize)
            return kResultBadArgument;
        if (flags >= kPlainFlagsLimit)
            return kResultNotSupported;
        if (text == nullptr)
            return kResultBadArgument;
        return stringCopy(buffer, size, text) == 0 ? kResultOk : kResultTooSmall;
    }

    int32_t itemOfText(const EnumDescriptor& descriptor, const char* text, uint32_t length)
    {
        // The text must not be null; callers test that first. The match is exact, including case
        // and spaces.
        const std::string typed(text, stringLength(text, length));
        for (uint32_t item = 0; item < descriptor.count; ++item) {
            if (typed == descriptor.texts[item])
                return static_cast<int32_t>(item);
        }
        return -1;
    }

} // namespace DanteText
} // namespace UIExpressions
