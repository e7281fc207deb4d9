#pragma once

#include "scp/adaptor/ISubAddressConverter.h"

namespace ZEPHRA {

// One remote index over a range of channels: role 0 stands for x, role 1 for y. Its model index
// is the remote one; the conversions write only the index of the role (role 0 also copies y to
// the second model index, as a standalone converter).
class SCPSubAddressConverter : public SCPMMS::ISubAddressConverter
{
public:
    explicit SCPSubAddressConverter(uint32_t role) : m_role(role) {}

    bool isValid(uint32_t x, uint32_t y, uint32_t alternative) const override;
    uint32_t xCount() const override;
    uint32_t yCount() const override;
    int32_t toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y, uint32_t alternative) const override;
    int32_t toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second, uint32_t alternative) const override;

    uint32_t role() const { return m_role; }

protected:
    // Values of the index on the current mixer type.
    virtual uint32_t count() const = 0;
    // The remote index of the role.
    uint32_t ownIndex(uint32_t x, uint32_t y) const { return m_role == 0 ? x : y; }

private:
    uint32_t m_role;
};

#define ZEPHRA_SIMPLE_CONVERTER(Name)                                   \
    class Name final : public SCPSubAddressConverter                    \
    {                                                                   \
    public:                                                             \
        explicit Name(uint32_t role = 0) : SCPSubAddressConverter(role) {} \
                                                                        \
    protected:                                                          \
        uint32_t count() const override;                                \
    };

// All input channels (both ranges), stereo inputs, effect returns, matrix buses, stereo buses,
// effect buses and the 9 input channel-link groups.
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_InputChannel)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_StInChannel)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_FxRtnChannel)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_Matrix)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_Stereo)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_FxBus)
ZEPHRA_SIMPLE_CONVERTER(SCPSubAddressConverter_InputChLink)

#undef ZEPHRA_SIMPLE_CONVERTER

// The mix buses (alternative 0) followed by the stereo mix buses (alternative 1, model index
// counted from the first stereo mix).
class SCPSubAddressConverter_MixChannel final : public SCPSubAddressConverter
{
public:
    explicit SCPSubAddressConverter_MixChannel(uint32_t role = 0) : SCPSubAddressConverter(role) {}

    bool isValid(uint32_t x, uint32_t y, uint32_t alternative) const override;
    int32_t toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y, uint32_t alternative) const override;
    int32_t toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second, uint32_t alternative) const override;

protected:
    uint32_t count() const override;
};

// The four remote EQ bands onto the rows of a channel EQ: 0 the low band ("BandL"), 1 and 2
// the middle bands ("Band" 0 and 1), 3 the high band ("BandH"). Only a y part.
class SCPSubAddressConverter_PEQBandParam final : public SCPSubAddressConverter
{
public:
    explicit SCPSubAddressConverter_PEQBandParam(uint32_t role = 1) : SCPSubAddressConverter(role) {}

    bool isValid(uint32_t x, uint32_t y, uint32_t alternative) const override;
    int32_t toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y, uint32_t alternative) const override;
    int32_t toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second, uint32_t alternative) const override;

protected:
    uint32_t count() const override;
};

// An x part and a y part: x counts from the first, y from the second; a pair is valid when both
// accept it; the conversions run the x part, then the y part. The channel-EQ composites ask
// their x part with alternative 0, since the alternatives are the y part's band rows.
template <typename XPart, typename YPart, bool kBandRows = false>
class SCPSubAddressConverterComposite : public SCPMMS::ISubAddressConverter
{
public:
    bool isValid(uint32_t x, uint32_t y, uint32_t alternative) const override
    {
        return m_x.isValid(x, y, xAlternative(alternative)) && m_y.isValid(x, y, alternative);
    }
    uint32_t xCount() const override { return m_x.xCount(); }
    uint32_t yCount() const override { return m_y.yCount(); }
    int32_t toModel(uint32_t& first, uint32_t& second, uint32_t x, uint32_t y, uint32_t alternative) const override
    {
        second = y;
        const int32_t xResult = m_x.toModel(first, second, x, y, xAlternative(alternative));
        const int32_t yResult = m_y.toModel(first, second, x, y, alternative);
        return xResult < 0 || yResult < 0 ? static_cast<int32_t>(0x80000000) : 0;
    }
    int32_t toRemote(uint32_t& x, uint32_t& y, uint32_t first, uint32_t second, uint32_t alternative) const override
    {
        const int32_t xResult = m_x.toRemote(x, y, first, second, xAlternative(alternative));
        const int32_t yResult = m_y.toRemote(x, y, first, second, alternative);
        return xResult < 0 || yResult < 0 ? static_cast<int32_t>(0x80000000) : 0;
    }

private:
    static uint32_t xAlternative(uint32_t alternative) { return kBandRows ? 0 : alternative; }

    XPart m_x{0};
    YPart m_y{1};
};

#define ZEPHRA_COMPOSITE_CONVERTER(Name, XPart, YPart, bandRows)                                           \
    class Name final                                                                                       \
        : public SCPSubAddressConverterComposite<SCPSubAddressConverter_##XPart, SCPSubAddressConverter_##YPart, \
                                                 bandRows>                                                 \
    {                                                                                                      \
    };

ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InChToFx, InputChannel, FxBus, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InChToMix, InputChannel, MixChannel, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InChToMtrx, InputChannel, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_StInChToFx, StInChannel, FxBus, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_StInChToMix, StInChannel, MixChannel, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_StInChToMtrx, StInChannel, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_FxRtnChToFx, FxRtnChannel, FxBus, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_FxRtnChToMix, FxRtnChannel, MixChannel, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_FxRtnChToMtrx, FxRtnChannel, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_MixToMatrix, MixChannel, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_StToFx, Stereo, FxBus, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_StToMtrx, Stereo, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InputChLinkToFx, InputChLink, FxBus, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InputChLinkToMatrix, InputChLink, Matrix, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_InputChLinkToMix, InputChLink, MixChannel, false)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_PEQBandParamMix, MixChannel, PEQBandParam, true)
ZEPHRA_COMPOSITE_CONVERTER(SCPSubAddressConverter_PEQBandParamMatrix, Matrix, PEQBandParam, true)

#undef ZEPHRA_COMPOSITE_CONVERTER

// The 24 converters the address map points to.
namespace ScpConverters {
extern const SCPSubAddressConverter_InputChannel inputChannel;
extern const SCPSubAddressConverter_StInChannel stInChannel;
extern const SCPSubAddressConverter_FxRtnChannel fxRtnChannel;
extern const SCPSubAddressConverter_Matrix matrix;
extern const SCPSubAddressConverter_Stereo stereo;
extern const SCPSubAddressConverter_InputChLink inputChLink;
extern const SCPSubAddressConverter_MixChannel mixChannel;
extern const SCPSubAddressConverter_InChToFx inChToFx;
extern const SCPSubAddressConverter_InChToMix inChToMix;
extern const SCPSubAddressConverter_InChToMtrx inChToMtrx;
extern const SCPSubAddressConverter_StInChToFx stInChToFx;
extern const SCPSubAddressConverter_StInChToMix stInChToMix;
extern const SCPSubAddressConverter_StInChToMtrx stInChToMtrx;
extern const SCPSubAddressConverter_FxRtnChToFx fxRtnChToFx;
extern const SCPSubAddressConverter_FxRtnChToMix fxRtnChToMix;
extern const SCPSubAddressConverter_FxRtnChToMtrx fxRtnChToMtrx;
extern const SCPSubAddressConverter_MixToMatrix mixToMatrix;
extern const SCPSubAddressConverter_StToFx stToFx;
extern const SCPSubAddressConverter_StToMtrx stToMtrx;
extern const SCPSubAddressConverter_InputChLinkToFx inputChLinkToFx;
extern const SCPSubAddressConverter_InputChLinkToMatrix inputChLinkToMatrix;
extern const SCPSubAddressConverter_InputChLinkToMix inputChLinkToMix;
extern const SCPSubAddressConverter_PEQBandParamMix peqBandParamMix;
extern const SCPSubAddressConverter_PEQBandParamMatrix peqBandParamMatrix;
} // namespace ScpConverters

} // namespace ZEPHRA
