#pragma once

#include <cstdint>

namespace ZEPHRA {

// The source a patch is taken from, as five small numbers with a packed 32-bit form, the form
// that patch parameters hold:
//   bits 30..31 special marker, 21..28 kind, 15..19 unit, 12..14 sub, 0..11 number.
// 0 is no patch. A value of 0x40000000 or more carries a special marker and no parts; a
// special marker never survives packing.
class PatchValue {
public:
    enum Kind : int32_t {
        kNone = 0,
        kBuiltInInput = 10,
        kUSBInput = 11,
        kDanteInput = 12,
        kInputChannel = 30,
        kStereoInput = 31,
        kFxReturn = 32,
        kMix = 33,
        kMatrix = 34,
        kStereo = 35,
        kCue = 40,
        kMonitor = 41,
        kOscillator = 42,
        kEffectOutput = 50,
        kPlayback = 60,
    };

    PatchValue();
    explicit PatchValue(uint32_t id);
    // A non-zero special marker stores 0 in the four parts.
    PatchValue(int32_t special, int32_t kind, int32_t unit, int32_t sub, int32_t number);
    PatchValue(const PatchValue&) = default;
    PatchValue& operator=(const PatchValue&) = default;
    virtual ~PatchValue();

    // 0; 0x80000000 for a value of 0x40000000 or more (parts 0, the marker as read).
    int32_t setId(uint32_t id);
    int32_t getSpecial() const { return m_Special; }
    int32_t getKind() const { return m_Kind; }
    int32_t getUnit() const { return m_Unit; }
    int32_t getNumber() const { return m_Number; }
    // Store the part, clear the special marker and answer the new packed value.
    uint32_t setKind(int32_t kind);
    uint32_t setNumber(int32_t number);
    uint32_t toId() const;

    // Bits 21..28, 0 for a value with a special marker.
    static int32_t kindOfId(uint32_t id);
    static bool isNoneId(uint32_t id) { return id == 0; }

private:
    int32_t m_Special;
    int32_t m_Kind;
    int32_t m_Unit;
    int32_t m_Sub; // travels in the packed form only
    int32_t m_Number;
};

} // namespace ZEPHRA
