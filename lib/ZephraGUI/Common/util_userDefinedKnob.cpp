/*
 * Gives the shared lookup code the knobs table, through one object that instance() builds on first
 * use.
 */
#include "ZephraGUI/Common/util_userDefinedKnob.h"

#include "ZephraGUI/Common/util_userDefinedTables_p.h"

namespace ZEPHRA {

Util_userDefinedKnob::Util_userDefinedKnob()
    : Util_userDefinedCore(userDefinedTables().knobs)
{
}

Util_userDefinedKnob& Util_userDefinedKnob::instance()
{
    static Util_userDefinedKnob vocabulary;
    return vocabulary;
}

} // namespace ZEPHRA
