#pragma once

#include "scp/ScpElementArray.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpServerCommand.h"

#include <cstdint>

namespace SCP {

class IScpParameterService;
class ScpTraceLine;

// What the parameter commands share: the "address" element, its resolution to a parameter index
// and the canonical address in the reply.
class ScpParameterCommand : public ScpServerCommand
{
protected:
    explicit ScpParameterCommand(const char* word);

    // 0 and the parameter index, or 0x80000005 when the address names no parameter.
    int32_t resolve(IScpParameterService& service, int32_t* index) const;
    // "address" becomes the address as the service writes it for the index.
    void showCanonicalAddress(IScpParameterService& service, int32_t index);
    // The emptied room a service writes a display text into, kept with the command.
    ScpString& emptyDisplayText();

    ScpElementUtf8Word m_address;

private:
    ScpString m_display;
};

// GET, GETN, GETT: one value, a row ("x" "all") or a column ("y" "all") into a reply array.
class ScpReadingCommand : public ScpParameterCommand
{
public:
    static constexpr uint32_t kMaxValues = 200;

    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    explicit ScpReadingCommand(const char* word);

    // Reads the value at (x, y) and appends it to the reply array (dropped when full); the read's
    // result, nothing appended on failure.
    virtual int32_t readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                             ScpTraceLine& trace) = 0;
    virtual void clearValues() = 0;

    ScpElementSubAddress m_x;
    ScpElementSubAddress m_y;

private:
    int32_t readRange(ScpServerContext& context, uint32_t clientIndex, int32_t index, ScpTraceLine& trace);
};

class ScpServerCommandGET final : public ScpReadingCommand
{
public:
    ScpServerCommandGET();

private:
    int32_t readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                     ScpTraceLine& trace) override;
    void clearValues() override { m_param.clear(); }

    ScpElementArray<ScpElementParameter> m_param;
};

class ScpServerCommandGETN final : public ScpReadingCommand
{
public:
    ScpServerCommandGETN();
    // Needs the session's resolution.
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    int32_t readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                     ScpTraceLine& trace) override;
    void clearValues() override { m_nparam.clear(); }

    ScpElementArray<ScpElementInteger> m_nparam;
};

class ScpServerCommandGETT final : public ScpReadingCommand
{
public:
    ScpServerCommandGETT();

private:
    int32_t readInto(ScpServerContext& context, uint32_t clientIndex, int32_t index, int32_t x, int32_t y,
                     ScpTraceLine& trace) override;
    void clearValues() override { m_text.clear(); }

    ScpElementArray<ScpElementString> m_text;
};

// The writing commands: one element at plain indexes "x" and "y".
class ScpWritingCommand : public ScpParameterCommand
{
protected:
    explicit ScpWritingCommand(const char* word);

    // 0 and the parameter index; 0x80000005 for an unknown address, then 0x80000004 for a
    // negative index.
    int32_t locate(IScpParameterService& service, int32_t* index) const;
    // The canonical address, the value and the display text as the console now holds them.
    void readBack(IScpParameterService& service, uint32_t clientIndex, int32_t index, ScpElementParameter& param,
                  ScpElementString& text);

    ScpElementInteger m_x;
    ScpElementInteger m_y;
};

// SET, SETR, SETT: write, then answer with what the console holds; the write's result (1:
// stored differently from the request).
class ScpValueWritingCommand : public ScpWritingCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    using ScpWritingCommand::ScpWritingCommand;

    virtual int32_t write(IScpParameterService& service, uint32_t clientIndex, int32_t index) = 0;

    ScpElementParameter m_param;
    ScpElementString m_text;
};

class ScpServerCommandSET final : public ScpValueWritingCommand
{
public:
    ScpServerCommandSET();

private:
    int32_t write(IScpParameterService& service, uint32_t clientIndex, int32_t index) override;
};

class ScpServerCommandSETR final : public ScpValueWritingCommand
{
public:
    ScpServerCommandSETR();

private:
    int32_t write(IScpParameterService& service, uint32_t clientIndex, int32_t index) override;

    ScpElementInteger m_relative;
};

class ScpServerCommandSETT final : public ScpValueWritingCommand
{
public:
    ScpServerCommandSETT();

private:
    int32_t write(IScpParameterService& service, uint32_t clientIndex, int32_t index) override;
};

// SETN: a step of the session's resolution, clamped into range (result 1 when it had to be).
class ScpServerCommandSETN final : public ScpWritingCommand
{
public:
    ScpServerCommandSETN();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementInteger m_nparam;
    ScpElementString m_text;
};

} // namespace SCP
