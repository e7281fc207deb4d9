#pragma once

#include "klib/KVariant.h"

#include <cstdint>
#include <vector>

namespace KOSC {

struct OscAddress;
struct OscServerContext;

// One command of the OSC-style set: stateless, shared by every client. execute checks the
// arguments, calls the context's services and appends its reply values when a reply list is
// given; it returns a signed result code.
class OscServerCommand
{
public:
    virtual ~OscServerCommand() = default;

    // The lower-case keyword.
    virtual const char* name() const;
    // True for a command that only reads.
    virtual bool isReadOnly() const;
    // The base knows no command: 0x80000000, nothing touched.
    virtual int32_t execute(uint32_t clientIndex, const OscAddress& address, const std::vector<KVariant>& arguments,
                            OscServerContext& context, std::vector<KVariant>* reply) const;
};

} // namespace KOSC

// The three operations every command class overrides.
#define KOSC_COMMAND_OPERATIONS                                                                             \
    const char* name() const override;                                                                     \
    bool isReadOnly() const override;                                                                      \
    int32_t execute(uint32_t clientIndex, const OscAddress& address, const std::vector<KVariant>& arguments, \
                    OscServerContext& context, std::vector<KVariant>* reply) const override;

// Keyword and read-only flag of a command class.
#define KOSC_COMMAND_IDENTITY(Class, keyword, readOnly) \
    const char* Class::name() const                     \
    {                                                   \
        return keyword;                                 \
    }                                                   \
    bool Class::isReadOnly() const                      \
    {                                                   \
        return readOnly;                                \
    }
