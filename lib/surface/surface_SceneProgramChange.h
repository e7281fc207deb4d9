#pragma once

#include <array>
#include <cstdint>
#include <string>

class KVariant;

namespace TMS {
class TMSMutex;
}

namespace Surface {

// One message to a MIDI output: {0, 0, kind, data length} and the message bytes.
struct MidiMessageRecord {
    static constexpr uint32_t kControlChange = 3;
    static constexpr uint32_t kProgramChange = 4;
    static constexpr uint32_t kDataSize = 256;

    uint32_t header[4] = {};
    uint8_t data[kDataSize] = {};
};

class IMidiOutput {
public:
    virtual int32_t send(const MidiMessageRecord& record) = 0;
    virtual ~IMidiOutput() = default;
};

// One entry of the program-change table: it names a scene when its type is 1 and its number
// equals the scene's number text.
struct ProgramChangeEntry {
    uint8_t assignedType = 0;
    std::string assignedNumber;
};

// The process-wide MIDI settings of the scene-recall announcement, zeroed at start-up. Whatever
// provides a MIDI output fills them before scene recalls run; nothing in the editor does, so a
// recall sends nothing.
struct MidiProgramChangeSettings {
    static constexpr uint32_t kRows = 16;
    static constexpr uint32_t kPrograms = 128;

    TMS::TMSMutex* lock = nullptr;
    IMidiOutput* output = nullptr;
    std::string mode; // "Off" switches the announcement off
    uint8_t transmit = 0;
    uint8_t transmitChannel = 0; // 1..16; 0 counts as 1
    uint8_t omni = 0; // every row is a MIDI channel
    uint8_t bank = 0; // rows are banks, a bank select precedes the program change
    std::array<ProgramChangeEntry, kRows * kPrograms> table {};
};

MidiProgramChangeSettings& midiProgramChangeSettings();

// The program change of a recalled scene: 0, or the result of the last program change sent.
int32_t sendSceneProgramChange(const KVariant& sceneNumber, int32_t factor);
// The first program of the row assigned to the scene, or 255 (also for a row of 16 or more).
uint8_t findSceneProgram(uint8_t row, uint8_t assignedType, const char* numberText);
// 0, or 0x80000000 without lock or output, or for a channel above 15 (nothing sent).
int32_t sendMidiProgramChange(uint8_t channel, uint8_t bank, uint8_t program);

} // namespace Surface
