#pragma once

#include <QMetaType>

#include <cstdint>

namespace ZEPHRA {
namespace EffectType {

    // Which effect an effect page or entry page edits; views pass it in property maps, so it is a
    // Qt meta-type (registered on first use).
    enum KindEnum : int32_t {
        // The channel's sends to effect 1 and effect 2 (effect buses 0 and 1).
        SendFx1 = 0,
        SendFx2 = 1,
        // An insert effect.
        InsertFx = 2,
        // The effect of an effect bus.
        FxBus = 3,
    };

} // namespace EffectType
} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::EffectType::KindEnum)
