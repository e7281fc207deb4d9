#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "klib/KVariant.h"

#include <QVariant>

#include <cstring>

namespace ZEPHRA {

// A string KVariant of a whole text (null: the empty text).
inline KVariant textVariant(const char* text)
{
    return text != nullptr ? KVariant(text, static_cast<uint32_t>(std::strlen(text))) : KVariant("", 0);
}

// A typed view parameter: its own meta-type as it is, another type converted through an
// integer, the fallback when that fails.
template <typename Enum>
Enum readEnumParameter(const QVariant& value, Enum fallback)
{
    if (value.userType() == qMetaTypeId<Enum>())
        return value.value<Enum>();
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? static_cast<Enum>(number) : fallback;
}

// A handle parameter: its own meta-type as it is, another type converted, else an invalid handle.
inline MMSFUNC::ListItemHandle readHandleParameter(const QVariant& value)
{
    const int type = qMetaTypeId<MMSFUNC::ListItemHandle>();
    if (value.userType() == type)
        return value.value<MMSFUNC::ListItemHandle>();
    QVariant converted = value;
    return converted.convert(type) ? converted.value<MMSFUNC::ListItemHandle>() : MMSFUNC::ListItemHandle();
}

} // namespace ZEPHRA
