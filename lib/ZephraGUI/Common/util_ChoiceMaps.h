#pragma once

#include <QMap>
#include <QString>

#include <cstdint>

namespace ZEPHRA {

// The names and numbers of a choice, both ways: here the dynamics types "COMP" 0, "EXPANDER" 1
// and "DE-ESSER" 2.
class Util_ChoiceMaps {
public:
    Util_ChoiceMaps();

    const QMap<QString, int32_t>& numbers() const { return m_numbers; }
    const QMap<int32_t, QString>& names() const { return m_names; }

private:
    QMap<QString, int32_t> m_numbers;
    QMap<int32_t, QString> m_names;
};

} // namespace ZEPHRA
