/*
 * Finds a command in the registry by keyword, executes it as client kClient on the runner's own
 * services and session, and returns the result code with the reply list as text.
 */
#include "OscTestSupport.h"

#include <gtest/gtest.h>

#include "osc/OscCommandRegistry.h"
#include "osc/OscServerCommand.h"

namespace OscTest {

CommandRunner::Outcome CommandRunner::run(const std::string& keyword, const std::vector<KVariant>& arguments,
                                          const KOSC::OscAddress& address, bool withReply)
{
    const KOSC::OscServerCommand* command = nullptr;
    for (const KOSC::OscServerCommand* const* entry = KOSC::oscCommandRegistry; *entry != nullptr; ++entry) {
        if (keyword == (*entry)->name())
            command = *entry;
    }
    Outcome outcome;
    if (command == nullptr) {
        // ADD_FAILURE marks the test as failed but does not leave the function, so the return is
        // needed before the null command is used.
        ADD_FAILURE() << "no command " << keyword;
        return outcome;
    }
    std::vector<KVariant> reply;
    outcome.result = command->execute(kClient, address, arguments, context, withReply ? &reply : nullptr);
    outcome.reply = describe(reply);
    return outcome;
}

} // namespace OscTest
