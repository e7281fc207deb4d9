#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

struct ZephraPortKindInfo;

// One input or output port of the console: a port kind, a unit (which device or card of the
// kind) and a port number within the unit, checked against the port counts of the current mixer
// type (read from the product settings on every check).
class ZephraPortInfo {
public:
    enum Kind : int32_t {
        kBuiltInInput = 0,
        kSlotInput = 1,
        kOmniOutput = 2,
        kSlotOutput = 3,
        kPlaybackOutput = 4,
        kRecorderInput = 5,
        kUSBInput = 6,
        kUSBOutput = 7,
        kDanteInput = 8,
        kDanteOutput = 9,
        kNone = 11,
    };
    enum NameType : int32_t {
        kNameAddress = 0,
        kNameAddressWithoutRoot = 1,
        kNameLong = 2,
        kNameShort = 3,
        kNameLabel = 4
    };

    // Stores the three without checking them.
    ZephraPortInfo(int32_t kind, int32_t unit, int32_t number);
    ZephraPortInfo(const ZephraPortInfo&) = default;
    ZephraPortInfo& operator=(const ZephraPortInfo&) = default;
    virtual ~ZephraPortInfo();

    // 0, or 0x80000000 with nothing changed for a port outside the current counts.
    virtual int32_t set(int32_t kind, int32_t unit, int32_t number);
    virtual int32_t setUnitAndNumber(int32_t unit, int32_t number);
    virtual int32_t setNumber(int32_t number);

    int32_t getKind() const { return m_Kind; }
    int32_t getUnit() const { return m_Unit; }
    int32_t getNumber() const { return m_Number; }
    bool isValid() const;
    static bool checkValue(int32_t kind, int32_t unit, int32_t number);

    // "??" without a record.
    const char* getKindName(bool shortName) const;
    // "/Processing/Omni:0/OutputPort:3" (root only with the flag); 0x80000000 without a record,
    // the text then left as it was.
    int32_t getAddress(std::string& text, bool withRoot) const;
    // "OMNI 1", "PB L", "IN"; "??" without a record; 0.
    int32_t getLabel(std::string& text) const;
    // NameType; "??" for another type or a failed address.
    std::string getName(int32_t nameType) const;
    void updateKindInfo();

    static int32_t getOmniOutCount();
    static int32_t getRecorderInCount();
    static int32_t getUsbOutCount();
    static int32_t getDanteInputCount();
    static int32_t getMixerTypeRow();

private:
    int32_t m_Kind;
    int32_t m_Unit;
    int32_t m_Number;
    const ZephraPortKindInfo* m_KindInfo = nullptr;
};

} // namespace ZEPHRA
