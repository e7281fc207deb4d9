/*
 * Binds the shared lookup code to the keys table and hands out a single object, built on first
 * use.
 */
#include "ZephraGUI/Common/util_userDefinedKey.h"

#include "ZephraGUI/Common/util_userDefinedTables_p.h"

namespace ZEPHRA {

Util_userDefinedKey::Util_userDefinedKey()
    : Util_userDefinedCore(userDefinedTables().keys)
{
}

Util_userDefinedKey& Util_userDefinedKey::instance()
{
    static Util_userDefinedKey vocabulary;
    return vocabulary;
}

} // namespace ZEPHRA
