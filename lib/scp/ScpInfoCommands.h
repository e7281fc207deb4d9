#pragma once

#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpServerCommand.h"

#include <cstdint>

namespace SCP {

// PRMNUM and MTRNUM: one count of a service as "number".
class ScpCountCommand : public ScpServerCommand
{
public:
    // 0, or 0x80000000 without the service.
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    explicit ScpCountCommand(const char* word);
    // False without the service.
    virtual bool count(ScpServerContext& context, int32_t* number) = 0;

private:
    ScpElementInteger m_number;
};

// PRMNUM: the number of parameters.
class ScpServerCommandPRMNUM final : public ScpCountCommand
{
public:
    ScpServerCommandPRMNUM();

private:
    bool count(ScpServerContext& context, int32_t* number) override;
};

// PRMINFO: the description of one parameter index, also when the service failed to give one.
class ScpServerCommandPRMINFO final : public ScpServerCommand
{
public:
    ScpServerCommandPRMINFO();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementInteger m_index;
    ScpElementString m_address;
    ScpElementInteger m_xnum;
    ScpElementInteger m_ynum;
    ScpElementInteger m_min;
    ScpElementInteger m_max;
    ScpElementParameter m_default;
    ScpElementString m_unit;
    ScpElementAlNum m_type;
    ScpElementAlNum m_ui;
    ScpElementAlNum m_attrib;
    ScpElementInteger m_scaling;
};

// MTRNUM: the number of meters.
class ScpServerCommandMTRNUM final : public ScpCountCommand
{
public:
    ScpServerCommandMTRNUM();

private:
    bool count(ScpServerContext& context, int32_t* number) override;
};

// MTRINFO: the description of one meter index.
class ScpServerCommandMTRINFO final : public ScpServerCommand
{
public:
    ScpServerCommandMTRINFO();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementInteger m_index;
    ScpElementString m_address;
    ScpElementInteger m_num;
    ScpElementAlNum m_type;
};

// MTRSTART: subscribes the session to a meter at an interval; answers the canonical address.
class ScpServerCommandMTRSTART final : public ScpServerCommand
{
public:
    ScpServerCommandMTRSTART();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementAlNum m_address;
    ScpElementInteger m_interval;
};

// MTRSTOP: ends the session's subscription of a meter.
class ScpServerCommandMTRSTOP final : public ScpServerCommand
{
public:
    ScpServerCommandMTRSTOP();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementAlNum m_address;
};

} // namespace SCP
