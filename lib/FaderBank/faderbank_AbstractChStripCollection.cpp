/*
 * Gives neutral answers for a strip collection without strips or a model: channel queries yield no
 * channel, the member test false and the count 0, while bank selection and binding ignore their
 * arguments and return 0.
 */
#include "FaderBank/faderbank_IChStripCollection.h"

#include "FaderBank/faderbank_BankNumbers.h"

namespace FaderBank {

ZEPHRA::ZephraChInfo AbstractChStripCollection::getStripChInfo(uint32_t) const
{
    return noChannel();
}

bool AbstractChStripCollection::isDCAMemberStrip(uint32_t) const
{
    return false;
}

uint32_t AbstractChStripCollection::getStripCount() const
{
    return 0;
}

int32_t AbstractChStripCollection::selectBank(int32_t)
{
    return 0;
}

int32_t AbstractChStripCollection::getSelectedBank() const
{
    return 0;
}

int32_t AbstractChStripCollection::setModelDataCollection(ModelFramework::IModelDataCollection*)
{
    return 0;
}

ZEPHRA::ZephraChInfo AbstractChStripCollection::getBankStripChInfo(int32_t, uint32_t) const
{
    return noChannel();
}

} // namespace FaderBank
