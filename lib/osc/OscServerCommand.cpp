/*
 * Supplies what a command inherits when it overrides nothing: an empty keyword, no read-only flag
 * and a plain refusal.
 */
#include "osc/OscServerCommand.h"

#include "osc/OscResult.h"

namespace KOSC {

const char* OscServerCommand::name() const
{
    return "";
}

bool OscServerCommand::isReadOnly() const
{
    return false;
}

int32_t OscServerCommand::execute(uint32_t, const OscAddress&, const std::vector<KVariant>&, OscServerContext&,
                                  std::vector<KVariant>*) const
{
    return kOscRefused;
}

} // namespace KOSC
