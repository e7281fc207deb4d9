#pragma once

#include <cstdint>

// The one value type of the system: a signed or unsigned 32-bit integer, a 32-bit float,
// a short text, a binary block, or nothing. Texts and blocks live in array blocks of the
// process heap; every copy is deep.
class KVariant
{
public:
    enum Type : uint32_t {
        TypeInt32 = 0,
        TypeUInt32 = 1,
        TypeString = 2,
        TypeFloat = 3,
        TypeBinary = 4,
        TypeEmpty = 5,
    };

    static constexpr int32_t kStored = 0x10000;
    static constexpr int32_t kBadArgument = static_cast<int32_t>(0x80010001);
    static constexpr int32_t kNoMemory = static_cast<int32_t>(0x80010002);

    // A text takes at most 1024 bytes with its terminator.
    static constexpr uint32_t kMaxStringSize = 1024;
    // Longest block: the length word and the bytes must fit one array block (0xFFFFFF bytes).
    static constexpr uint32_t kMaxBinaryLength = 0xFFFFFB;
    // What a text that does not fit becomes.
    static constexpr const char* kErrorText = "ERROR:";

    // The constructor, destructor and integer setters are inline: every model write makes and
    // drops a few numbers. Only texts and blocks hold storage.
    KVariant() : m_Value{}, m_type(TypeEmpty) { m_Value.m_pString = nullptr; }
    KVariant(int8_t value);
    KVariant(int16_t value);
    KVariant(int32_t value);
    KVariant(uint8_t value);
    KVariant(uint16_t value);
    KVariant(uint32_t value);
    KVariant(float value);
    // As setString with the same arguments.
    KVariant(const char* text, uint32_t maxLength);
    // As setBinary with the same arguments.
    KVariant(const void* data, uint32_t length);
    KVariant(const KVariant& other);
    virtual ~KVariant()
    {
        if (holdsStorage())
            releaseStorage();
    }

    // Each assignment first empties the value. A failed text or block copy leaves it empty.
    KVariant& operator=(const KVariant& other);
    KVariant& operator=(float value);
    KVariant& operator=(uint8_t value);
    KVariant& operator=(uint16_t value);
    KVariant& operator=(uint32_t value);
    KVariant& operator=(int8_t value);
    KVariant& operator=(int16_t value);
    KVariant& operator=(int32_t value);

    // Not symmetric: decided by this value's type (see equals).
    bool operator==(const KVariant& other) const { return equals(other); }
    bool operator!=(const KVariant& other) const { return !equals(other); }
    // An integer equals only an integer of the same 32 bits; a float equals a number of the same
    // value; texts and blocks equal the same bytes; an empty value equals nothing.
    bool equals(const KVariant& other) const;

    // Store types 0, 1 and 3; 0x10000.
    int32_t setInt32(int32_t value)
    {
        setNumber(TypeInt32, static_cast<uint32_t>(value));
        return kStored;
    }
    int32_t setUInt32(uint32_t value)
    {
        setNumber(TypeUInt32, value);
        return kStored;
    }
    int32_t setFloat(float value);
    // The text up to its terminator, at most maxLength characters (null gives the empty text).
    // Longer than 1023 characters: the text "ERROR:" and 0x80010001. No memory: empty, 0x80010002.
    int32_t setString(const char* text, uint32_t maxLength);
    // Null data, length 0 or above 0xFFFFFFFB: empty, 0x80010001; a block beyond the heap's
    // 0xFFFFFF-byte limit or no memory: empty, 0x80010002.
    int32_t setBinary(const void* data, uint32_t length);
    void clear();

    uint32_t getType() const { return m_type; }
    bool isValid() const { return m_type != TypeEmpty; }

    // The getters write the optional ok flag. getInteger: the raw 32 bits of types 0 and 1 (a
    // float is not converted).
    int32_t getInteger(bool* ok = nullptr) const
    {
        const bool integer = m_type == TypeInt32 || m_type == TypeUInt32;
        if (ok != nullptr)
            *ok = integer;
        return integer ? m_Value.i : 0;
    }
    // Types 0, 1 and 3 as an int for arithmetic: a float is cut toward zero and held to the
    // int32 range (NaN gives 0 with ok false).
    int32_t toInt(bool* ok = nullptr) const;
    float toFloat(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;
    const char* getString(bool* ok = nullptr) const;
    // The first data byte, behind the length word.
    const uint8_t* getBinary(bool* ok = nullptr) const;

    // 4 for numbers, length + 1 for a text, the stored length of a block, 0 when empty.
    uint32_t getSize() const;
    uint32_t getStringSize(bool* ok = nullptr) const;
    uint32_t getBinarySize(bool* ok = nullptr) const;

private:
    // Pointer-sized: it holds the text or block pointer on 64-bit hosts too.
    union Value {
        int32_t i;
        uint32_t u;
        float f;
        char* m_pString;
        uint8_t* m_pBinary;
    };

    bool holdsStorage() const { return m_type == TypeString || m_type == TypeBinary; }
    // Empties the value first, as every setter does.
    void setNumber(Type type, uint32_t bits)
    {
        if (holdsStorage())
            releaseStorage();
        m_Value.m_pString = nullptr;
        m_Value.u = bits;
        m_type = type;
    }
    void releaseStorage();
    uint32_t binaryLength() const;

    Value m_Value;
    uint32_t m_type;
};
