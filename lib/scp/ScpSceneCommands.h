#pragma once

#include "scp/ScpElementInteger.h"
#include "scp/ScpElementText.h"
#include "scp/ScpServerCommand.h"

#include <cstdint>

namespace SCP {

class IScpParameterService;

// The scene commands: the plain forms work on the default scene list (an empty category), the
// "_ex" forms name the list by "category".
class ScpSceneCommand : public ScpServerCommand
{
protected:
    ScpSceneCommand(const char* word, bool namesCategory);
    // The list's category: empty for the plain forms.
    const ScpString& category() const { return m_category.getText(); }

    ScpElementAlNum m_category;
};

// SSNUM, SSNUM_EX: the number of scene memories of the list.
class ScpSceneCountCommand : public ScpSceneCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpSceneCountCommand(const char* word, bool namesCategory);

private:
    ScpElementInteger m_number;
};

// SSINFO, SSINFO_EX: the description of one scene memory, also when the service failed.
class ScpSceneInfoCommand : public ScpSceneCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpSceneInfoCommand(const char* word, bool namesCategory);

private:
    ScpElementInteger m_index;
    ScpElementString m_numtext;
    ScpElementString m_title;
    ScpElementString m_comment;
    ScpElementAlNum m_attrib;
};

// SSCURRENT, SSCURRENT_EX: the current scene and whether it was modified since.
class ScpSceneCurrentCommand : public ScpSceneCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpSceneCurrentCommand(const char* word, bool namesCategory);

private:
    ScpElementInteger m_index;
    ScpElementAlNum m_status;
};

// SSRECALL, SSRECALL_EX: recalls a scene memory.
class ScpSceneRecallCommand : public ScpSceneCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpSceneRecallCommand(const char* word, bool namesCategory);

private:
    ScpElementInteger m_index;
};

// SSUPDATE, SSUPDATE_EX: stores the current scene again, or (SSUPDATE_EX with "index") the given
// one. A store only ever goes to an index the service reported or the client named.
class ScpSceneUpdateCommand : public ScpSceneCommand
{
public:
    int32_t execute(uint32_t clientIndex, ScpServerContext& context) override;

protected:
    ScpSceneUpdateCommand(const char* word, bool namesCategory, uint8_t indexFlags);

    ScpElementInteger m_index;

private:
    // 0 and the current scene; the service's failure, or 0x80000005 for a negative index.
    int32_t currentScene(IScpParameterService& service, int32_t* scene) const;
};

class ScpServerCommandSSNUM final : public ScpSceneCountCommand
{
public:
    ScpServerCommandSSNUM();
};

class ScpServerCommandSSNUM_EX final : public ScpSceneCountCommand
{
public:
    ScpServerCommandSSNUM_EX();
};

class ScpServerCommandSSINFO final : public ScpSceneInfoCommand
{
public:
    ScpServerCommandSSINFO();
};

class ScpServerCommandSSINFO_EX final : public ScpSceneInfoCommand
{
public:
    ScpServerCommandSSINFO_EX();
};

class ScpServerCommandSSCURRENT final : public ScpSceneCurrentCommand
{
public:
    ScpServerCommandSSCURRENT();
};

class ScpServerCommandSSCURRENT_EX final : public ScpSceneCurrentCommand
{
public:
    ScpServerCommandSSCURRENT_EX();
};

class ScpServerCommandSSRECALL final : public ScpSceneRecallCommand
{
public:
    ScpServerCommandSSRECALL();
};

class ScpServerCommandSSRECALL_EX final : public ScpSceneRecallCommand
{
public:
    ScpServerCommandSSRECALL_EX();
};

class ScpServerCommandSSUPDATE final : public ScpSceneUpdateCommand
{
public:
    ScpServerCommandSSUPDATE();
};

// "index" may be left out of the request: then the current scene is stored.
class ScpServerCommandSSUPDATE_EX final : public ScpSceneUpdateCommand
{
public:
    ScpServerCommandSSUPDATE_EX();
    // As the base, except that a missing "index" is no error.
    int32_t decode(ScpUnicodeStringTable& keys, ScpTokenStore& tokens) override;
    bool isComplete(uint8_t mask) const override { return isCompleteWithout(mask, m_index); }
};

} // namespace SCP
