/*
 * Declares the family of fixed-answer objects that stand in where a parameter has no stored value
 * to read. The public methods implement the interface once in the base class, and the protected
 * virtuals below them are the only points where a derived class decides something. A read goes
 * from the public method through the private range check to valueAt or textAt, while the parameter
 * info is assembled from count, maximum and type. Classes without a field ask for their count on
 * each call; those with one keep the number given at construction.
 */
#pragma once

#include "scp/adaptor/IParameterAdaptorException.h"

namespace ZEPHRA {

// Fixed answers per x below a count of channels.
class ZephraSCPParameterAdaptorException : public SCPMMS::IParameterAdaptorException
{
public:
    int32_t setValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin,
                     const KVariant& value) const override;
    int32_t setNormalizedValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin, uint32_t index,
                               uint32_t resolution) const override;
    int32_t setRelativeValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin, int32_t steps,
                             int32_t stepMode, int32_t acceleration) const override;
    int32_t setTextValue(uint32_t clientIndex, uint32_t x, uint32_t y, uint8_t origin,
                         const SCP::ScpString& text) const override;
    // Does not consult count; see inRange for the check that guards the reads.
    int32_t isValidIndex(uint32_t x, uint32_t y) const override;
    int32_t getValue(KVariant& value, uint32_t clientIndex, uint32_t x, uint32_t y) const override;
    int32_t getNormalizedValue(uint32_t& index, uint32_t resolution, uint32_t clientIndex, uint32_t x,
                               uint32_t y) const override;
    int32_t getTextValue(SCP::ScpString& text, uint32_t clientIndex, uint32_t x, uint32_t y) const override;
    int32_t getParameterInfo(SCP::ScpParameterInfo& info, const char* address) const override;
    bool nextChange(bool& flag, uint32_t& x, uint32_t& y, const void* context) const override;

protected:
    // The values of x on the current mixer type.
    virtual int32_t count() const = 0;
    // The answer at an x in range: by default its text as a string value.
    virtual void valueAt(KVariant& value, uint32_t x) const;
    // Called by the base only for an x that passed inRange. It returns a bare pointer that the
    // caller does not free, so an override should hand out text that outlives the call, as the
    // literals below do.
    virtual const char* textAt(uint32_t x) const = 0;
    // Goes into the parameter info only; the base does not compare the answers with it.
    virtual int32_t maximum() const = 0;
    virtual int32_t type() const = 0;

private:
    // True for y 0 and x from 0 to count() - 1.
    bool inRange(uint32_t x, uint32_t y) const;
};

// Input channels always pan.
class ZephraSCPParameterAdaptorException_PanModeInputChannel final : public ZephraSCPParameterAdaptorException
{
protected:
    int32_t count() const override;
    // Gives the integer 0 on value reads, while text reads give "Pan".
    void valueAt(KVariant& value, uint32_t x) const override;
    const char* textAt(uint32_t x) const override { return "Pan"; }
    int32_t maximum() const override { return 1; }
    int32_t type() const override { return 0; }
};

// Stereo channels of n always balance.
class ZephraSCPParameterAdaptorException_PanModeBalance final : public ZephraSCPParameterAdaptorException
{
public:
    explicit ZephraSCPParameterAdaptorException_PanModeBalance(int32_t channels) : m_channels(channels) {}

protected:
    int32_t count() const override { return m_channels; }
    // Gives the integer 1 on value reads, while text reads give "Balance".
    void valueAt(KVariant& value, uint32_t x) const override;
    const char* textAt(uint32_t x) const override { return "Balance"; }
    int32_t maximum() const override { return 1; }
    int32_t type() const override { return 0; }

private:
    // Serves both as the limit for x and as the xnum in the parameter info, so the two cannot
    // disagree.
    int32_t m_channels;
};

// Stereo channels of n: left on even x, right on odd x.
class ZephraSCPParameterAdaptorException_RoleStereoChannel final : public ZephraSCPParameterAdaptorException
{
public:
    explicit ZephraSCPParameterAdaptorException_RoleStereoChannel(int32_t channels) : m_channels(channels) {}

protected:
    int32_t count() const override { return m_channels; }
    // With 4 channels, x 0 to 3 read as StereoL, StereoR, StereoL, StereoR. The pairing relies on
    // each left channel having an even index.
    const char* textAt(uint32_t x) const override { return x % 2 == 0 ? "StereoL" : "StereoR"; }
    int32_t maximum() const override { return 7; }
    int32_t type() const override { return 2; }

private:
    int32_t m_channels;
};

// Effect buses are mono.
class ZephraSCPParameterAdaptorException_RoleMonoChannel final : public ZephraSCPParameterAdaptorException
{
protected:
    // Looked up on each call, so the accepted range follows the current mixer type without
    // rebuilding the object.
    int32_t count() const override;
    const char* textAt(uint32_t) const override { return "Mono"; }
    int32_t maximum() const override { return 7; }
    int32_t type() const override { return 3; }
};

// Effect returns carry the category "FX RTN".
class ZephraSCPParameterAdaptorException_CategoryFxRtnChannel final : public ZephraSCPParameterAdaptorException
{
protected:
    int32_t count() const override;
    const char* textAt(uint32_t) const override { return "FX RTN"; }
    int32_t maximum() const override { return 6; }
    int32_t type() const override { return 2; }
};

// Mix buses of variable type.
class ZephraSCPParameterAdaptorException_BusTypeVari final : public ZephraSCPParameterAdaptorException
{
protected:
    int32_t count() const override;
    const char* textAt(uint32_t) const override { return "VARI"; }
    int32_t maximum() const override { return 4; }
    int32_t type() const override { return 2; }
};

} // namespace ZEPHRA
