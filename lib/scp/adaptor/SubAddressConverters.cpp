/*
 * Translates between the remote x/y sub-address and the first/second index of a model path, in
 * both directions, and says which sub-addresses exist. The base class handles a plain one-to-one
 * index, so most converters supply only a count, which isValid, xCount and yCount then use. Mix
 * channels and PEQ bands override the translation because one remote range is spread over several
 * model arrays, chosen by the alternative number. The role decides which of the two coordinates a
 * converter owns. Channel counts come from ZephraChInfo at each call and are not cached here.
 */
#include "scp/adaptor/SubAddressConverters.h"

#include "ZephraCore/ZephraChInfo.h"
#include "scp/ScpResult.h"

namespace ZEPHRA {
namespace {

constexpr uint32_t kChannelLinkGroups = 9;
constexpr uint32_t kRemoteBands = 4;

// Clamps a negative count to 0. A plain cast would turn -1 into 4294967295, and the index check
// would then accept nearly every index.
uint32_t counted(int32_t count)
{
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

uint32_t mixCount()
{
    return counted(ZephraChInfo::getMixChCount());
}

uint32_t stereoMixCount()
{
    return counted(ZephraChInfo::getStMixChCount(false));
}

} // namespace

// Valid indexes run from 0 to count() - 1, so a count of 0 rejects everything. The alternative is
// ignored, as a plain index has a single model array.
bool SCPSubAddressConverter::isValid(uint32_t x, uint32_t y, uint32_t) const
{
    return ownIndex(x, y) < count();
}

uint32_t SCPSubAddressConverter::xCount() const
{
    // The axis the converter does not own reports 1, so that xCount() times yCount() equals
    // count().
    return m_role == 0 ? count() : 1;
}

uint32_t SCPSubAddressConverter::yCount() const
{
    return m_role == 0 ? 1 : count();
}

int32_t SCPSubAddressConverter::toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y, uint32_t) const
{
    // With any role but 0, first is left as the caller set it, while second is written in both
    // cases.
    if (m_role == 0)
        first = x;
    second = y;
    return SCP::kScpOk;
}

int32_t SCPSubAddressConverter::toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second, uint32_t) const
{
    if (m_role == 0)
        x = first;
    y = second;
    return SCP::kScpOk;
}

uint32_t SCPSubAddressConverter_InputChannel::count() const
{
    return counted(ZephraChInfo::getTotalInputChCount());
}

uint32_t SCPSubAddressConverter_StInChannel::count() const
{
    return counted(ZephraChInfo::getStInChCount(false));
}

uint32_t SCPSubAddressConverter_FxRtnChannel::count() const
{
    return counted(ZephraChInfo::getFxRtnChCount(false));
}

uint32_t SCPSubAddressConverter_Matrix::count() const
{
    return counted(ZephraChInfo::getMatrixChCount());
}

uint32_t SCPSubAddressConverter_Stereo::count() const
{
    return counted(ZephraChInfo::getStereoChCount(false));
}

uint32_t SCPSubAddressConverter_FxBus::count() const
{
    return counted(ZephraChInfo::getFxBusChCount());
}

uint32_t SCPSubAddressConverter_InputChLink::count() const
{
    return kChannelLinkGroups;
}

// Remote numbering puts the mono mixes first and the stereo mixes directly after them, so the
// range is the sum of both.
uint32_t SCPSubAddressConverter_MixChannel::count() const
{
    return mixCount() + stereoMixCount();
}

bool SCPSubAddressConverter_MixChannel::isValid(uint32_t x, uint32_t y, uint32_t alternative) const
{
    const uint32_t index = ownIndex(x, y);
    const uint32_t mixes = mixCount();
    if (alternative == 0)
        return index < mixes;
    // The lower bound must be tested first: the subtraction is unsigned and would wrap for an
    // index below mixes.
    if (alternative == 1)
        return index >= mixes && index - mixes < stereoMixCount();
    return false;
}

int32_t SCPSubAddressConverter_MixChannel::toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y,
                                                   uint32_t alternative) const
{
    if (alternative > 1)
        return SCP::kScpRefused;
    // With 16 mono mixes, remote index 17 under alternative 1 becomes stereo mix 1. No range is
    // checked here, so the caller needs a sub-address that isValid accepted for the same
    // alternative.
    const uint32_t index = ownIndex(x, y) - (alternative == 1 ? mixCount() : 0);
    (role() == 0 ? first : second) = index;
    return SCP::kScpOk;
}

int32_t SCPSubAddressConverter_MixChannel::toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second,
                                                    uint32_t alternative) const
{
    if (alternative > 1)
        return SCP::kScpRefused;
    // Reverses the offset of toModel: with 16 mono mixes, stereo mix 1 goes back to remote index
    // 17.
    const uint32_t offset = alternative == 1 ? mixCount() : 0;
    if (role() == 0) {
        x = first + offset;
        y = second;
    } else {
        y = second + offset;
    }
    return SCP::kScpOk;
}

uint32_t SCPSubAddressConverter_PEQBandParam::count() const
{
    return kRemoteBands;
}

// The alternatives split the four remote bands without overlap: 0 takes band 0, 1 takes bands 1
// and 2, and 2 takes band 3. Each band thus has exactly one alternative that serves it.
bool SCPSubAddressConverter_PEQBandParam::isValid(uint32_t x, uint32_t y, uint32_t alternative) const
{
    const uint32_t band = ownIndex(x, y);
    switch (alternative) {
    case 0:
        return band == 0;
    case 1:
        return band == 1 || band == 2;
    case 2:
        return band == 3;
    default:
        return false;
    }
}

int32_t SCPSubAddressConverter_PEQBandParam::toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y,
                                                     uint32_t alternative) const
{
    if (!isValid(x, y, alternative))
        return SCP::kScpRefused;
    // Only alternative 1 has more than one band, so remote bands 1 and 2 become model indexes 0
    // and 1, while bands 0 and 3 each become index 0.
    const uint32_t band = ownIndex(x, y);
    (role() == 0 ? first : second) = alternative == 1 ? band - 1 : 0;
    return SCP::kScpOk;
}

int32_t SCPSubAddressConverter_PEQBandParam::toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second,
                                                      uint32_t alternative) const
{
    const uint32_t model = role() == 0 ? first : second;
    uint32_t band = 0;
    switch (alternative) {
    case 0:
        band = 0;
        break;
    case 1:
        band = model + 1;
        break;
    case 2:
        band = 3;
        break;
    default:
        return SCP::kScpRefused;
    }
    // Alternatives 0 and 2 hold a single band, so a model index other than 0 has no remote band
    // and is refused before x or y is written.
    if (alternative != 1 && model != 0)
        return SCP::kScpRefused;
    (role() == 0 ? x : y) = band;
    return SCP::kScpOk;
}

namespace ScpConverters {
const SCPSubAddressConverter_InputChannel inputChannel;
const SCPSubAddressConverter_StInChannel stInChannel;
const SCPSubAddressConverter_FxRtnChannel fxRtnChannel;
const SCPSubAddressConverter_Matrix matrix;
const SCPSubAddressConverter_Stereo stereo;
const SCPSubAddressConverter_InputChLink inputChLink;
const SCPSubAddressConverter_MixChannel mixChannel;
const SCPSubAddressConverter_InChToFx inChToFx;
const SCPSubAddressConverter_InChToMix inChToMix;
const SCPSubAddressConverter_InChToMtrx inChToMtrx;
const SCPSubAddressConverter_StInChToFx stInChToFx;
const SCPSubAddressConverter_StInChToMix stInChToMix;
const SCPSubAddressConverter_StInChToMtrx stInChToMtrx;
const SCPSubAddressConverter_FxRtnChToFx fxRtnChToFx;
const SCPSubAddressConverter_FxRtnChToMix fxRtnChToMix;
const SCPSubAddressConverter_FxRtnChToMtrx fxRtnChToMtrx;
const SCPSubAddressConverter_MixToMatrix mixToMatrix;
const SCPSubAddressConverter_StToFx stToFx;
const SCPSubAddressConverter_StToMtrx stToMtrx;
const SCPSubAddressConverter_InputChLinkToFx inputChLinkToFx;
const SCPSubAddressConverter_InputChLinkToMatrix inputChLinkToMatrix;
const SCPSubAddressConverter_InputChLinkToMix inputChLinkToMix;
const SCPSubAddressConverter_PEQBandParamMix peqBandParamMix;
const SCPSubAddressConverter_PEQBandParamMatrix peqBandParamMatrix;
} // namespace ScpConverters

} // namespace ZEPHRA
