#pragma once

#include <cstdint>
#include <string>

namespace ZEPHRA {

struct ZephraChKindInfo;

// The identity of one console channel: a kind, a number within the kind and an attribute word
// that follows from the kind (bits 0..18 the processing modules the channel has, bit 19 the
// kinds whose channels form left/right pairs). It packs into a 32-bit channel id, the form that
// parameters, messages and files hold:
//   bits 26..29 kind, bits 20..25 number (numbered kinds), bits 0..19 attributes.
//
// Two values matter: the invalid identity (kind, number and attributes -1), which every failed
// construction leaves, and none (kind 0, number -1), which clear sets and which is valid.
// Counts, names and stepping follow the current mixer type of the product settings.
class ZephraChInfo {
public:
    enum Kind : int32_t {
        kNone = 0,
        kUnspecified = 1,
        kRollOut = 2, // placeholder strip of a custom fader bank
        kInput = 3,
        kInput2 = 4, // numbers continue after the first input range
        kStereoInput = 5,
        kFxReturn = 6,
        kDCA = 7,
        kDAW = 8, // DAW remote channel here, group on the other family
        kMix = 9,
        kStereoMix = 10,
        kMonitor = 11,
        kMono = 12,
        kStereo = 13,
        kMatrix = 14,
        kFxBus = 15,
    };
    enum NameType : int32_t {
        kNameAddress = 0,
        kNameAddressWithoutRoot = 1,
        kNameLong = 2,
        kNameShort = 3,
        kNameDebug = 4,
        kNameLabel = 5,
        kNameLabelWithoutSide = 6,
    };
    static constexpr int32_t kKindCount = 16;
    static constexpr uint32_t kInvalidId = 0x44000000;
    static constexpr int32_t kStereoFlag = 0x80000;
    // Attributes given to checkValue to skip their test.
    static constexpr int32_t kAnyAttributes = -2;

    // The usual constructor: attributes follow from the kind. The default is the invalid identity.
    ZephraChInfo(int32_t kind = -1, int32_t number = -1);
    // The attributes are only validated with kind and number, then replaced by the kind's default.
    ZephraChInfo(int32_t kind, int32_t number, int32_t attributes);
    // Unpacks a channel id; ids of 0x40000000 and more give the invalid identity.
    explicit ZephraChInfo(uint32_t id);
    ZephraChInfo(const ZephraChInfo&) = default;
    ZephraChInfo& operator=(const ZephraChInfo&) = default;
    virtual ~ZephraChInfo();

    // None; 0.
    virtual int32_t clear();
    // 0, or 0x80000001 (nothing changed) unless checkValue holds.
    virtual int32_t set(int32_t kind, int32_t number, int32_t attributes);
    // Stores the kind with number -1 (a numbered kind is then invalid until a number is set);
    // 0x80000001 for a kind outside 0..15.
    virtual int32_t setKind(int32_t kind);
    // 0x80000001 for a bad current kind or a number that does not suit it.
    virtual int32_t setNumber(int32_t number);
    // Validates the word and keeps the kind's own: 0; 1 for a kind without attributes;
    // 0x80000001 for a bad kind, or for a word that fails (attributes then -1).
    virtual int32_t setAttributes(int32_t attributes);
    // 0, or 0x80000002 with the invalid identity left behind.
    virtual int32_t setId(uint32_t id);

    int32_t getKind() const { return m_Kind; }
    int32_t getNumber() const { return m_Number; }
    int32_t getAttributes() const { return m_Attributes; }
    // The invalid id for an identity that fails isValid or whose number does not fit six bits.
    uint32_t toId() const;

    bool isValid() const;
    // Valid and within the current mixer type's channels of the kind.
    bool isAvailable() const;
    bool isInputSide() const;
    bool isOutputSide() const;
    bool hasAutoMixer() const;

    // Equal kind and number, attribute words equal up to the stereo flag.
    bool operator==(const ZephraChInfo& other) const;
    bool operator!=(const ZephraChInfo& other) const { return !(*this == other); }
    // By kind, then number.
    bool operator<(const ZephraChInfo& other) const;

    // Steps to the next or previous channel of the current mixer type, wrapping over the kinds;
    // the new number.
    int32_t increment();
    int32_t decrement();

    int32_t getChCount() const;
    int32_t getModuleMask() const;

    // "/Mixing/InputChannel:0" (root only with the flag); 0x80000001 and an empty text for an
    // invalid identity or a kind without a path word.
    int32_t getAddress(std::string& text, bool withRoot) const;
    // The path word and the model index; the same failures (text empty, index 0).
    int32_t getAddressNode(std::string& text, int32_t& index) const;
    // "CH 1", "STIN L", "(UnknownCategory) [Invalid]"; 0.
    int32_t getDebugString(std::string& text) const;
    // "CH10", "DCA1", "STIN L", "FXRTN2R"; "??" for a kind outside 0..15; 0.
    int32_t getLabel(std::string& text, bool withSide) const;
    // NameType; "??" for another type or a kind outside 0..15.
    std::string getName(int32_t nameType) const;

    // Attributes kAnyAttributes skip their test.
    static bool checkValue(int32_t kind, int32_t number, int32_t attributes);
    static int32_t getDefaultAttributes(int32_t kind);
    // The next (+1) or previous (-1) kind of the current mixer type's channel cycle.
    static int32_t stepKind(int32_t kind, int32_t step);
    // The current family's naming of a kind, or null.
    static const ZephraChKindInfo* getKindInfo(int32_t kind);
    static const char* getKindName(int32_t kind, bool shortName);
    // The current mixer type, kept once it is not 0.
    static int32_t getMixerType();
    static int32_t getMixerTypeRow();

    static int32_t getInputChCount();
    static int32_t getInput2ChCount();
    static int32_t getTotalInputChCount();
    static int32_t getDCAChCount();
    static int32_t getMixChCount();
    static int32_t getMonoChCount();
    static int32_t getMatrixChCount();
    static int32_t getOmniOutCount();
    static int32_t getSlotInputCount();
    static int32_t getFxBusChCount();
    // With pairs the count is halved (rounding down).
    static int32_t getStInChCount(bool pairs);
    static int32_t getFxRtnChCount(bool pairs);
    static int32_t getDAWChCount(bool pairs);
    static int32_t getGroupChCount(bool pairs);
    static int32_t getStMixChCount(bool pairs);
    static int32_t getMonitorChCount(bool pairs);
    static int32_t getStereoChCount(bool pairs);

    // The channel's index in the model: the second input range follows the first.
    int32_t modelIndex() const;

private:
    // Channels of a kind on the current mixer type.
    static int32_t countOfKind(int32_t kind);
    void makeInvalid();
    void store(int32_t kind, int32_t number);
    void updateStereoFlag();

    int32_t m_Kind;
    int32_t m_Number;
    int32_t m_Attributes;
};

} // namespace ZEPHRA
