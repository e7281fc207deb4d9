/*
 * Builds a small running field for tests and turns its effects into plain data. buildField makes a
 * field from a definition text such as kMainDefinition and hands it the caller's trigger; with a
 * WakeRecorder as that trigger, a test can count wake-ups by key. drainChanges walks a facade's
 * flagged changes with a cursor and writes each one as text, so expectations can compare strings.
 */
#include "TestFields.h"

#include "devctrl/IFacade.h"
#include "mms/Field.h"
#include "mms/MmsDefinitionReader.h"

#include <algorithm>
#include <cstring>

namespace DevctrlTest {

const char* const kMainDefinition
    = "<function name=\"Main\" collections=\"2\" parameters=\"3\" stringsize=\"32\"><collections>"
      "<parameter name=\"A\" type=\"uint8_t\"><maximum>100</maximum><default>5</default>"
      "</parameter>"
      "<parameter name=\"B\" type=\"int16_t\"><unit>dB</unit></parameter>"
      "<collection name=\"Ch\" arraysize=\"4\">"
      "<parameter name=\"Level\" type=\"uint16_t\" arraysize=\"2\"><minimum>0</minimum>"
      "<maximum>1000</maximum><default>7</default></parameter>"
      "</collection></collections></function>";
const uint32_t kIdsA[1] = { 0 };
// Ids count from zero below their parent: 2 is Ch, the third child of Main, and 0 is Level inside
// it.
const uint32_t kIdsLevel[2] = { 2, 0 };
const uint32_t kZeroIndexes[5] = {};

int32_t WakeRecorder::trigger(uint32_t, uint32_t, MMS::WakeupList wakeList)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    while (const MMS::WakeupItem* item = mmsNextWakeupItem(&wakeList))
        ++m_counts[item->key];
    return 0;
}

int WakeRecorder::wakeCount(uint32_t key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_counts.find(key);
    return found != m_counts.end() ? found->second : 0;
}

void WakeRecorder::clear()
{
    std::lock_guard<std::mutex> guard(m_mutex);
    m_counts.clear();
}

std::unique_ptr<MMS::Field> buildField(
    const std::string& definition, const char* rootName, MMS::IMutex* mutex, MMS::IEventFlagTrigger* trigger)
{
    auto field = std::make_unique<MMS::Field>(trigger, mutex);
    // The name size counts the terminating zero, while the definition size passed below does not.
    const uint32_t nameSize = static_cast<uint32_t>(std::strlen(rootName) + 1);
    if (mmsBuildFieldFromXmlText(field.get(), rootName, nameSize, rootName, nameSize, definition.c_str(),
            static_cast<uint32_t>(definition.size()), kMmsDefinitionModeActivate)
        != 0)
        return nullptr;
    return field;
}

std::vector<std::string> drainChanges(DeviceControl::IFacade& facade, const char* root)
{
    constexpr uint32_t kLevels = 5;
    std::vector<std::string> changes;
    // The first five entries hold ids and the last five hold indexes, so one copy moves a whole
    // found path into the cursor. Depth 0 makes the first call start without a previous path.
    uint32_t cursor[2 * kLevels] = {};
    uint32_t cursorDepth = 0;
    for (;;) {
        uint32_t found[2 * kLevels] = {};
        uint32_t depth = 0;
        if (facade.nextChange(found, found + kLevels, &depth, kLevels, root, cursor, cursor + kLevels, cursorDepth, 1)
            < 0)
            break;
        std::string ids;
        std::string indexes;
        for (uint32_t i = 0; i < depth; ++i) {
            ids += (i > 0 ? "," : "") + std::to_string(found[i]);
            indexes += (i > 0 ? "," : "") + std::to_string(found[kLevels + i]);
        }
        changes.push_back(std::to_string(depth) + ":" + ids + "/" + indexes);
        std::copy(found, found + 2 * kLevels, cursor);
        cursorDepth = depth;
    }
    return changes;
}

} // namespace DevctrlTest
