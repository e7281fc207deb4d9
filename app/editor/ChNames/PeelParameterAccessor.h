#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "klib/KVariant.h"

#include <QString>

#include <cstdint>

namespace Expression {
class IExpression;
}

namespace PEEL {

// The attributes of one label parameter, read once when the facade starts.
struct AttributeCache {
    KVariant minimum { static_cast<int32_t>(0) };
    KVariant maximum { static_cast<int32_t>(0) };
    KVariant nominal { static_cast<int32_t>(0) };
    KVariant defaultValue { static_cast<int32_t>(0) };
    KVariant step { static_cast<int32_t>(0) };
    int32_t scaling = 0;

    void reset();
};

// One label parameter of one channel: the model address with the levels that carry the channel
// (and a second index where a table entry has one). A value type; copies own nothing.
class ParameterAccessor {
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    ParameterAccessor();
    virtual ~ParameterAccessor();
    ParameterAccessor(const ParameterAccessor&) = default;
    ParameterAccessor& operator=(const ParameterAccessor&) = default;

    // Copies the address; 0, or kFailed (accessor unchanged) when a pointer is null. Levels
    // below 0 carry no index.
    int32_t initialize(const MMSFUNC::MMSAddress* address, Expression::IExpression* expression,
        AttributeCache* cache, int32_t group, int32_t item, int32_t firstLevel, int32_t secondLevel);

    // Same parameter and element: key, depth, ids and indexes, levels, expression and cache.
    bool equals(const ParameterAccessor& other) const;

    int32_t getGroup() const { return m_group; }
    int32_t getItem() const { return m_item; }
    const MMSFUNC::MMSAddress& address() const { return m_address; }
    bool isEmpty() const { return m_address.depth() == 0; }

    // Indexes the level named by the first (which 0) or second (which 1) level field; the
    // address's range-checked result.
    int32_t setIndex(int32_t value, int32_t which);

    KVariant getValue() const;
    // The value as text when it is a string, else empty.
    QString getText() const;
    // Written with no change origin; the address's result (0x8000000E when the user level
    // refuses).
    int32_t setValue(const KVariant& value);
    int32_t setDefault();

private:
    MMSFUNC::MMSAddress m_address;
    Expression::IExpression* m_expression = nullptr;
    AttributeCache* m_cache = nullptr;
    int32_t m_group = 0;
    int32_t m_item = 0;
    int32_t m_indexLevelCount = 0;
    int32_t m_firstLevel = -1;
    int32_t m_secondLevel = -1;
};

} // namespace PEEL
