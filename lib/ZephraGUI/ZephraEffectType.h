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

    // The type of an effect, as the effect pages remember it in view properties (a Qt meta-type,
    // registered on first use). 18 and 19 stand for no effect type.
    enum TypeEnum : int32_t {
        RevHdHall = 0,
        RevHdRoom = 1,
        RevHdPlate = 2,
        RevR3Hall = 3,
        RevR3Room = 4,
        RevR3Plate = 5,
        EarlyRef = 6,
        GateReverb = 7,
        MonoDelay = 8,
        StereoDelay = 9,
        DelayLcr = 10,
        Echo = 11,
        PingPongDelay = 12,
        Chorus = 13,
        Flange = 14,
        Symphonic = 15,
        Phaser = 16,
        DualPitch = 17,
        // Not read yet.
        NoType = 18,
        // The plug-in name is no effect type, or cannot be read.
        UnknownType = 19,
    };

} // namespace EffectType
} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::EffectType::KindEnum)
Q_DECLARE_METATYPE(ZEPHRA::EffectType::TypeEnum)
