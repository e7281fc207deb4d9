#pragma once

#include "scp/ScpClientCommand.h"
#include "scp/ScpElementInteger.h"
#include "scp/ScpElementText.h"

#include <cstdint>

namespace SCP {

class ScpTraceLine;

// SSCURRENT: the current scene and whether it was changed since; "status" may be absent, but a
// reply must say "modified" or "unmodified".
class ScpClientCommandSSCURRENT : public ScpClientCommand
{
public:
    ScpClientCommandSSCURRENT();
    int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens) override;
    bool isComplete(uint8_t role) const override;
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;

protected:
    // With a "category" before "index" when asked (SSCURRENT_EX).
    ScpClientCommandSSCURRENT(const char* word, bool withCategory);

    // Hands the scene on; the empty category when the class has none.
    int32_t report(uint32_t clientIndex, ScpClientContext& context, bool modified);

    const bool m_withCategory;
    ScpElementAlNum m_category;
    ScpElementInteger m_index;
    ScpElementAlNum m_status;
};

// SSCURRENT_EX: the same for a category; a notification is "modified" only when it says so.
class ScpClientCommandSSCURRENT_EX final : public ScpClientCommandSSCURRENT
{
public:
    ScpClientCommandSSCURRENT_EX();
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override;
};

class IScpParameterService;

// What the category classes share: "category" first, turned to lower case before use, then a
// number (an index or a count) named by the class.
class ScpClientSceneCommand : public ScpClientCommand
{
public:
    // 0x80000000 without a parameter service; 0x80000004 for a negative index where the class
    // refuses one; else what deliver answers.
    int32_t onReply(uint32_t clientIndex, ScpClientContext& context) override;
    int32_t onNotify(uint32_t clientIndex, ScpClientContext& context) override { return onReply(clientIndex, context); }

protected:
    ScpClientSceneCommand(const char* word, const char* numberName, uint8_t numberRoles, bool refuseNegative);
    virtual int32_t deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace) = 0;

    ScpElementAlNum m_category;
    ScpElementInteger m_number;

private:
    const bool m_refuseNegative;
};

// SSINFO_EX: one scene's description.
class ScpClientCommandSSINFO_EX final : public ScpClientSceneCommand
{
public:
    ScpClientCommandSSINFO_EX();

private:
    int32_t deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace) override;

    ScpElementString m_numtext;
    ScpElementString m_title;
    ScpElementString m_comment;
    ScpElementAlNum m_attrib;
};

// SSNUM_EX: the number of scenes of a category.
class ScpClientCommandSSNUM_EX final : public ScpClientSceneCommand
{
public:
    ScpClientCommandSSNUM_EX();

private:
    int32_t deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace) override;
};

// SSRECALL_EX: a scene was recalled.
class ScpClientCommandSSRECALL_EX final : public ScpClientSceneCommand
{
public:
    ScpClientCommandSSRECALL_EX();

private:
    int32_t deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace) override;
};

// SSUPDATE_EX: a scene was stored.
class ScpClientCommandSSUPDATE_EX final : public ScpClientSceneCommand
{
public:
    ScpClientCommandSSUPDATE_EX();

private:
    int32_t deliver(IScpParameterService& service, uint32_t clientIndex, ScpTraceLine& trace) override;
};

} // namespace SCP
