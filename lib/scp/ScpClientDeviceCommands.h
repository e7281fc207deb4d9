#pragma once

#include "scp/ScpClientCommand.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementParameter.h"
#include "scp/ScpElementText.h"

#include <cstdint>

namespace SCP {

class ScpTraceLine;

// What the device classes share: a line handed to the client device service, notifications
// like replies unless a class refuses them.
class ScpClientDeviceCommand : public ScpClientCommand
{
public:
    // 0x80000000 without a device service, else what deliver answers.
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

protected:
    explicit ScpClientDeviceCommand(const char* word);
    virtual int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) = 0;
};

// DEVINFO and DEVSTATUS: one text about the device under a tag; a failed delivery is 0x80000004.
class ScpClientDeviceTextCommand : public ScpClientDeviceCommand
{
protected:
    using Delivery = int32_t (IScpClientDeviceService::*)(uint32_t, const ScpString&, const ScpString&);
    ScpClientDeviceTextCommand(const char* word, Delivery delivery);

private:
    int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) override;

    const Delivery m_delivery;
    ScpElementAlNum m_tag;
    ScpElementString m_data;
};

class ScpClientCommandDEVINFO final : public ScpClientDeviceTextCommand
{
public:
    ScpClientCommandDEVINFO();
};

class ScpClientCommandDEVSTATUS final : public ScpClientDeviceTextCommand
{
public:
    ScpClientCommandDEVSTATUS();
};

// DEVMODE: the device's mode confirmed; notifications refused.
class ScpClientCommandDEVMODE final : public ScpClientDeviceCommand
{
public:
    ScpClientCommandDEVMODE();
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

private:
    int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) override;

    ScpElementAlNum m_mode;
};

// EVENT: one event with one data text, both in lower case.
class ScpClientCommandEVENT final : public ScpClientDeviceCommand
{
public:
    ScpClientCommandEVENT();

private:
    int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) override;

    ScpElementAlNum m_eventId;
    ScpElementString m_data;
};

// LISTITEMNUM: the size and the first and last entry of a list.
class ScpClientCommandLISTITEMNUM final : public ScpClientDeviceCommand
{
public:
    ScpClientCommandLISTITEMNUM();

private:
    int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) override;

    ScpElementAlNum m_category;
    ScpElementInteger m_number;
    ScpElementInteger m_head;
    ScpElementInteger m_tail;
};

// LISTITEM: one entry of a list.
class ScpClientCommandLISTITEM final : public ScpClientDeviceCommand
{
public:
    ScpClientCommandLISTITEM();

private:
    int32_t deliver(IScpClientDeviceService& device, uint32_t clientIndex, ScpTraceLine& trace) override;

    ScpElementAlNum m_category;
    ScpElementInteger m_index;
    ScpElementParameter m_data;
};

// SCPMODE: one session setting as the server now holds it, applied to the client's session.
class ScpClientCommandSCPMODE final : public ScpClientCommand
{
public:
    ScpClientCommandSCPMODE();
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

    const ScpElementAlNum& getData() const { return m_data; }

private:
    int32_t apply(ScpSessionData& session);
    // A number setting at least minimum: the value, or 0x80000004; "data" becomes its decimal text.
    int32_t readNumber(int32_t minimum, int32_t* value);

    ScpElementAlNum m_tag;
    ScpElementAlNum m_data;
};

} // namespace SCP
