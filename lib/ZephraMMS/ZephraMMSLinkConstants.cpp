/*
 * Keeps the values that link nodes compare with and write in one table, built on the first
 * getLinkConstant() call.
 */
#include "ZephraMMS/ZephraMMSLinkConstants.h"

#include "klib/KVariant.h"

#include <array>

namespace ZEPHRA {

namespace {

    KVariant text(const char* value)
    {
        return KVariant(value, KVariant::kMaxStringSize);
    }

    using ConstantTable = std::array<KVariant, kLinkConstantCount + 1>;

    ConstantTable makeConstants()
    {
        // The entries must stay in the order of LinkConstant: 4 gives -63 and 15 gives "VARI". The
        // empty last entry answers for an n of 17 or more.
        return ConstantTable { KVariant(uint32_t { 128 }), KVariant(uint32_t { 1 }), KVariant(uint32_t { 0 }),
            KVariant(int32_t { 0 }), KVariant(int32_t { -63 }), KVariant(int32_t { 63 }), KVariant(int32_t { 0 }),
            KVariant(uint32_t { 1 }), KVariant(uint32_t { 0 }), KVariant(int32_t { 0 }), text("Intensity"),
            text("Vocal"), text("Loudness"), KVariant(uint32_t { 2 }), KVariant(uint32_t { 2 }), text("VARI"),
            text("FIXED"), KVariant() };
    }

} // namespace

const KVariant& getLinkConstant(uint32_t n)
{
    static const ConstantTable constants = makeConstants();
    return constants[n < kLinkConstantCount ? n : kLinkConstantCount];
}

} // namespace ZEPHRA
