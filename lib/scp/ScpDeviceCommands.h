#pragma once

#include "scp/ScpElementArray.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"
#include "scp/ScpServerCommand.h"

#include <cstdint>

namespace SCP {

class IScpDeviceService;
class ScpSessionData;

// DEVINFO, DEVSTATUS: a text of the device by tag; any failure answers 0x80000004.
class ScpDeviceTextCommand : public ScpServerCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpDeviceTextCommand(const char* word, uint32_t textRoom);
    virtual int32_t query(IScpDeviceService& device, ScpString* text) = 0;

    ScpElementAlNum m_tag;

private:
    ScpElementString m_data;
    const uint32_t m_textRoom;
};

class ScpServerCommandDEVINFO final : public ScpDeviceTextCommand
{
public:
    ScpServerCommandDEVINFO();

private:
    int32_t query(IScpDeviceService& device, ScpString* text) override;
};

class ScpServerCommandDEVSTATUS final : public ScpDeviceTextCommand
{
public:
    ScpServerCommandDEVSTATUS();

private:
    int32_t query(IScpDeviceService& device, ScpString* text) override;
};

class ScpServerCommandDEVMODE final : public ScpServerCommand
{
public:
    ScpServerCommandDEVMODE();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementAlNum m_mode;
};

// EVENT: an event id with up to 8 data texts (each cut to 32 characters) for the device.
class ScpServerCommandEVENT final : public ScpServerCommand
{
public:
    static constexpr uint32_t kMaxData = 8;
    static constexpr uint32_t kDataRoom = 32;

    ScpServerCommandEVENT();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;
    // The data may be left out.
    bool isComplete(uint8_t mask) const override { return isCompleteWithout(mask, m_data); }

private:
    ScpElementAlNum m_eventId;
    ScpElementArray<ScpElementString> m_data;
};

class ScpServerCommandLISTITEMNUM final : public ScpServerCommand
{
public:
    ScpServerCommandLISTITEMNUM();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementAlNum m_category;
    ScpElementInteger m_number;
    ScpElementInteger m_head;
    ScpElementInteger m_tail;
};

// LISTITEM: 1 only for a service success with its flag set.
class ScpServerCommandLISTITEM final : public ScpServerCommand
{
public:
    ScpServerCommandLISTITEM();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementAlNum m_category;
    ScpElementInteger m_index;
    ScpElementParameter m_data;
};

class ScpServerCommandTIMESYNC final : public ScpServerCommand
{
public:
    ScpServerCommandTIMESYNC();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    ScpElementInteger m_year;
    ScpElementInteger m_month;
    ScpElementInteger m_day;
    ScpElementInteger m_hour;
    ScpElementInteger m_minute;
    ScpElementInteger m_second;
};

// REBOOT, IDENTIFY: one number for the device.
class ScpDeviceNumberCommand : public ScpServerCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpDeviceNumberCommand(const char* word, const char* name);
    virtual int32_t perform(IScpDeviceService& device, int32_t number) = 0;

private:
    ScpElementInteger m_number;
};

class ScpServerCommandREBOOT final : public ScpDeviceNumberCommand
{
public:
    ScpServerCommandREBOOT();

private:
    int32_t perform(IScpDeviceService& device, int32_t delay) override;
};

class ScpServerCommandIDENTIFY final : public ScpDeviceNumberCommand
{
public:
    ScpServerCommandIDENTIFY();

private:
    int32_t perform(IScpDeviceService& device, int32_t duration) override;
};

// INITIALIZE, APPLYUPDATE: a mode and a delay for the device.
class ScpDeviceModeDelayCommand : public ScpServerCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    explicit ScpDeviceModeDelayCommand(const char* word);
    virtual int32_t perform(IScpDeviceService& device, const ScpString& mode, int32_t delay) = 0;

private:
    ScpElementAlNum m_mode;
    ScpElementInteger m_delay;
};

class ScpServerCommandINITIALIZE final : public ScpDeviceModeDelayCommand
{
public:
    ScpServerCommandINITIALIZE();

private:
    int32_t perform(IScpDeviceService& device, const ScpString& mode, int32_t delay) override;
};

class ScpServerCommandAPPLYUPDATE final : public ScpDeviceModeDelayCommand
{
public:
    ScpServerCommandAPPLYUPDATE();

private:
    int32_t perform(IScpDeviceService& device, const ScpString& mode, int32_t delay) override;
};

// SCPMODE: one option of the client's session by tag ("format", "encoding", "valuetype",
// "resolution", "keepalive"; exact letter case). A refused option changes nothing.
class ScpServerCommandSCPMODE final : public ScpServerCommand
{
public:
    static constexpr uint32_t kMaxNumberLength = 14;
    static constexpr int32_t kMinimumKeepAlive = 1000;

    ScpServerCommandSCPMODE();
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

private:
    int32_t apply(ScpSessionData& session);
    // The data as a decimal number: 0x80000000 for an empty or too long text, 0x80000004 for
    // anything but digits or a number past 32 bits.
    int32_t readNumber(int32_t* number) const;
    // "data" shows the number in use.
    void showNumber(int32_t number);

    ScpElementAlNum m_tag;
    ScpElementAlNum m_data;
};

} // namespace SCP
