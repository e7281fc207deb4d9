#pragma once

#include <cstddef>
#include <cstdint>

// What scripted services answer, in turn, taken from the input's first bytes (zeros past its
// end); the bytes are read round and round.
class ResultScript
{
public:
    static constexpr size_t kLength = 8;

    ResultScript(const uint8_t* data, size_t size)
    {
        for (size_t i = 0; i < kLength; ++i)
            m_bytes[i] = i < size ? data[i] : 0;
    }

    uint8_t nextByte()
    {
        const uint8_t byte = m_bytes[m_position];
        m_position = (m_position + 1) % kLength;
        return byte;
    }
    // A small number that may be negative, for out-values.
    int32_t number() { return static_cast<int32_t>(nextByte() % 40) - 8; }
    bool coin() { return nextByte() % 2 == 0; }
    // One of the results.
    template <size_t N>
    int32_t pick(const int32_t (&results)[N])
    {
        return results[nextByte() % N];
    }

private:
    uint8_t m_bytes[kLength] = {};
    size_t m_position = 0;
};
