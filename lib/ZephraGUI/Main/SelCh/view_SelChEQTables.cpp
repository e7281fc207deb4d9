/*
 * Answers lookups by channel kind and handle index from fixed switches, without keeping state or
 * reading the model. The list order in bandTypes carries meaning, because typeName uses a stored
 * type value as a position in it. Unlisted input yields an empty result, NoName or -1 and not an
 * error.
 */
#include "ZephraGUI/Main/SelCh/view_SelChEQTables.h"

#include "ZephraCore/ZephraChInfo.h"

namespace ZEPHRA {
namespace SelChEQPageTables {

    namespace {
        using K = ZephraChInfo::Kind;
        using N = SelChEQTables::TypeName;
        // These are the positions of the L and H rows in kHandles, with the two middle bands at 3
        // and 4. They must change together with that table.
        constexpr int32_t kLow = 2;
        constexpr int32_t kHigh = 5;

        bool isBandsKind(int32_t kind)
        {
            return kind == K::kStereoInput || kind == K::kFxReturn || kind == K::kMix || kind == K::kStereoMix
                || kind == K::kStereo || kind == K::kMatrix;
        }
    } // namespace

    std::vector<SelChEQTables::TypeName> bandTypes(int32_t kind, int32_t handle)
    {
        const bool input = kind == K::kInput || kind == K::kInput2;
        // kInput2 and kMono get the outer bands but no middle ones; the kinds in isBandsKind get
        // four.
        const bool fourBands = kind == K::kInput || isBandsKind(kind);
        if (!input && !fourBands && kind != K::kMono)
            return {};
        switch (handle) {
        case kLow:
            // Input channels have no high-pass entry on L, so type value 2 lies outside their
            // list.
            return input ? std::vector<N> { N::Bell, N::Shelf } : std::vector<N> { N::Bell, N::Shelf, N::HighPass };
        case kHigh:
            return { N::Bell, N::Shelf, N::LowPass };
        case kLow + 1:
        case kLow + 2:
            return fourBands ? std::vector<N> { N::Bell } : std::vector<N> {};
        default:
            return {};
        }
    }

    SelChEQTables::TypeName typeName(int32_t kind, int32_t handle, int32_t type)
    {
        const std::vector<N> types = bandTypes(kind, handle);
        // For handle 2 and type 2, kMix gives HighPass while kInput gives NoName, as its list has
        // two entries. The test for negatives must precede the unsigned cast.
        return type >= 0 && type < int32_t(types.size()) ? types[size_t(type)] : N::NoName;
    }

    QString typeIcon(SelChEQTables::TypeName name, int32_t handle)
    {
        switch (name) {
        case N::Bell:
            return QStringLiteral(":/EQ/EQ_icon_bell");
        case N::HighPass:
            return QStringLiteral(":/EQ/EQ_icon_HPF");
        case N::LowPass:
            return QStringLiteral(":/EQ/EQ_icon_LPF");
        // A shelf's icon depends on the side it acts on, so it needs the handle; on a middle band
        // it has none.
        case N::Shelf:
            if (handle == kLow)
                return QStringLiteral(":/EQ/EQ_icon_shelf_L");
            return handle == kHigh ? QStringLiteral(":/EQ/EQ_icon_shelf_H") : QString();
        default:
            return QString();
        }
    }

    QStringList oneKnobModes(int32_t kind)
    {
        switch (kind) {
        case K::kInput:
            return { QStringLiteral("Intensity"), QStringLiteral("Vocal") };
        case K::kInput2:
        case K::kStereoInput:
        case K::kFxReturn:
            return { QStringLiteral("Intensity") };
        case K::kMix:
        case K::kStereoMix:
        case K::kStereo:
        case K::kMatrix:
            return { QStringLiteral("Intensity"), QStringLiteral("Loudness") };
        default:
            return {};
        }
    }

    // The numbers are not consecutive: 5 is not returned. kInput2, kStereoMix and kMono fall to
    // -1, so callers must test before using the result as an index.
    int32_t meterGroup(int32_t kind)
    {
        switch (kind) {
        case K::kInput:
            return 0;
        case K::kStereoInput:
            return 1;
        case K::kFxReturn:
            return 2;
        case K::kMix:
            return 3;
        case K::kMatrix:
            return 4;
        case K::kStereo:
            return 6;
        default:
            return -1;
        }
    }

} // namespace SelChEQPageTables
} // namespace ZEPHRA
