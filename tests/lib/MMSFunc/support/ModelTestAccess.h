#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "mms/IEventFlagTrigger.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace MMSFUNC {
class AbstractFilter;
class FieldCollection;
}

namespace MMSFuncTest {

// An address of a collection's field by path text, with the given indexes (-1: wildcard).
MMSFUNC::MMSAddress addressOf(const MMSFUNC::FieldCollection& collection, int32_t fieldIndex, const char* path,
    std::initializer_list<int32_t> indexes = {});

// The integer value at the address (which must be fully indexed); a failed read fails the test.
int32_t integerAt(const MMSFUNC::MMSAddress& address);
void setIntegerAt(MMSFUNC::MMSAddress address, int32_t value);

// Whether the filter's map marks the element of the (fully indexed) address.
bool isSelected(const MMSFUNC::AbstractFilter& filter, const MMSFUNC::MMSAddress& address);

// Counts the wake-ups a field sends after its changes.
class CountingTrigger : public MMS::IEventFlagTrigger {
public:
    int32_t trigger(uint32_t, uint32_t, MMS::WakeupList) override
    {
        ++calls;
        return 0;
    }
    int calls = 0;
};

// Scratch folder of one test, removed with everything in it at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string path(const std::string& name) const { return m_path + "/" + name; }
    std::string readFile(const std::string& name) const;

private:
    std::string m_path;
};

} // namespace MMSFuncTest
