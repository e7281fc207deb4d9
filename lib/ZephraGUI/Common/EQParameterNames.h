#pragma once

namespace ZEPHRA {

// The parameters of a channel's parametric EQ that the EQ pictures bind, in this order: the EQ
// switch, HPF and LPF (switch, frequency, slope), one-knob (switch, mode, depth), the low band
// (type, frequency, gain, Q, its high-pass switch), the two middle bands (type, frequency, gain,
// Q), the high band (type, frequency, gain, Q) and its low-pass switch.
constexpr const char* kEQParameterNames[] = {
    "#SEL_CH/PEQ:0/On:0",
    "#SEL_CH/PEQ:0/Bank:0/HPF:0/On:0",
    "#SEL_CH/PEQ:0/Bank:0/HPF:0/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/HPF:0/Slope:0",
    "#SEL_CH/PEQ:0/Bank:0/LPF:0/On:0",
    "#SEL_CH/PEQ:0/Bank:0/LPF:0/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/LPF:0/Slope:0",
    "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/On:0",
    "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Mode:0",
    "#SEL_CH/PEQ:0/Bank:0/OneKnob:0/Depth:0",
    "#SEL_CH/PEQ:0/Bank:0/BandL:0/Type:0",
    "#SEL_CH/PEQ:0/Bank:0/BandL:0/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/BandL:0/Gain:0",
    "#SEL_CH/PEQ:0/Bank:0/BandL:0/Q:0",
    "#SEL_CH/PEQ:0/Bank:0/BandL:0/HPFOn:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:0/Type:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:0/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:0/Gain:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:0/Q:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:1/Type:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:1/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:1/Gain:0",
    "#SEL_CH/PEQ:0/Bank:0/Band:1/Q:0",
    "#SEL_CH/PEQ:0/Bank:0/BandH:0/Type:0",
    "#SEL_CH/PEQ:0/Bank:0/BandH:0/Frequency:0",
    "#SEL_CH/PEQ:0/Bank:0/BandH:0/Gain:0",
    "#SEL_CH/PEQ:0/Bank:0/BandH:0/Q:0",
    "#SEL_CH/PEQ:0/Bank:0/BandH:0/LPFOn:0",
};

} // namespace ZEPHRA
