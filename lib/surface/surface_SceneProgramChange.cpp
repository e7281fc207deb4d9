/*
 * Announces a recalled scene as MIDI program changes. sendSceneProgramChange checks the settings,
 * looks the scene number up in the program table with findSceneProgram and passes each hit to
 * sendMidiProgramChange, which writes the messages to the output. The omni and bank settings
 * decide whether a table row stands for a channel or a bank. All functions work on one shared
 * settings object, whose lock is held only while messages are sent.
 */
#include "surface/surface_SceneProgramChange.h"

#include "TMS/TMSMutexLocker.h"
#include "klib/KVariant.h"

#include <algorithm>
#include <initializer_list>

namespace Surface {

namespace {

    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    constexpr int32_t kNoAnnouncementFactor = 0xC0;
    constexpr uint8_t kNoProgram = 255;
    // Lies above the last table row, so sendMidiProgramChange leaves out the bank select.
    constexpr uint8_t kNoBank = 255;
    constexpr uint8_t kAssignedToScene = 1;
    constexpr uint8_t kMidiChannels = 16;

    // The bytes must fit the record's 256; the callers here pass two or three. The rest of the
    // record stays zero.
    void sendMessage(IMidiOutput& output, uint32_t kind, std::initializer_list<uint8_t> bytes)
    {
        MidiMessageRecord record;
        record.header[2] = kind;
        record.header[3] = static_cast<uint32_t>(bytes.size());
        std::copy(bytes.begin(), bytes.end(), record.data);
        // The output's own result is not looked at.
        output.send(record);
    }

} // namespace

MidiProgramChangeSettings& midiProgramChangeSettings()
{
    // Built on the first call; later calls return the same object, so a change made through the
    // reference is seen by the next send.
    static MidiProgramChangeSettings settings;
    return settings;
}

uint8_t findSceneProgram(uint8_t row, uint8_t assignedType, const char* numberText)
{
    const MidiProgramChangeSettings& settings = midiProgramChangeSettings();
    if (row >= MidiProgramChangeSettings::kRows || numberText == nullptr)
        return kNoProgram;
    for (uint32_t program = 0; program < MidiProgramChangeSettings::kPrograms; ++program) {
        // The table is flat, 128 entries to a row: row 2, program 5 is entry 261. The lowest
        // matching program wins when a scene is assigned twice.
        const ProgramChangeEntry& entry = settings.table[row * MidiProgramChangeSettings::kPrograms + program];
        if (entry.assignedType == assignedType && entry.assignedNumber == numberText)
            return static_cast<uint8_t>(program);
    }
    return kNoProgram;
}

int32_t sendMidiProgramChange(uint8_t channel, uint8_t bank, uint8_t program)
{
    MidiProgramChangeSettings& settings = midiProgramChangeSettings();
    if (settings.lock == nullptr || settings.output == nullptr || channel >= kMidiChannels)
        return kFailed;
    // Held across the bank select and the program change, so that another sender using this lock
    // cannot put a message between them.
    TMSMutexLocker guard(settings.lock);
    if (settings.omni == 0 && settings.bank != 0 && bank < MidiProgramChangeSettings::kRows) {
        // The bank goes out as controller 0 (always 0) and then controller 32. Channel 4, bank 3,
        // program 10 sends B4 00 00, B4 20 03, C4 0A in hexadecimal; the bank must come first, as
        // it applies to the program change that follows.
        sendMessage(
            *settings.output, MidiMessageRecord::kControlChange, { static_cast<uint8_t>(0xB0 | channel), 0x00, 0x00 });
        sendMessage(
            *settings.output, MidiMessageRecord::kControlChange, { static_cast<uint8_t>(0xB0 | channel), 0x20, bank });
    }
    sendMessage(*settings.output, MidiMessageRecord::kProgramChange, { static_cast<uint8_t>(0xC0 | channel), program });
    return 0;
}

int32_t sendSceneProgramChange(const KVariant& sceneNumber, int32_t factor)
{
    const MidiProgramChangeSettings& settings = midiProgramChangeSettings();
    if (factor == kNoAnnouncementFactor || settings.mode == "Off" || settings.transmit == 0)
        return 0;
    // A channel beyond the sixteen MIDI channels names no row and no channel.
    if (settings.transmitChannel > kMidiChannels)
        return 0;
    const char* number = sceneNumber.getString();
    if (number == nullptr)
        return 0;
    // The setting counts from 1, the status byte from 0: 5 becomes channel 4, and both 0 and 1
    // become channel 0.
    const uint8_t channel = settings.transmitChannel == 0 ? 0 : static_cast<uint8_t>(settings.transmitChannel - 1);
    if (settings.omni != 0) {
        int32_t result = 0;
        // Each row holding the scene sends on the channel of its own number, so one recall can
        // send up to 16 program changes.
        for (uint8_t row = 0; row < MidiProgramChangeSettings::kRows; ++row) {
            const uint8_t program = findSceneProgram(row, kAssignedToScene, number);
            if (program < MidiProgramChangeSettings::kPrograms)
                result = sendMidiProgramChange(row, row, program);
        }
        return result;
    }
    // Here a row is a bank, and the first one holding the scene ends the search; the channel stays
    // the configured one.
    if (settings.bank != 0) {
        for (uint8_t row = 0; row < MidiProgramChangeSettings::kRows; ++row) {
            const uint8_t program = findSceneProgram(row, kAssignedToScene, number);
            if (program < MidiProgramChangeSettings::kPrograms)
                return sendMidiProgramChange(channel, row, program);
        }
        return 0;
    }
    // Without omni and bank, only the row of the transmit channel is searched.
    const uint8_t program = findSceneProgram(channel, kAssignedToScene, number);
    return program < MidiProgramChangeSettings::kPrograms ? sendMidiProgramChange(channel, kNoBank, program) : 0;
}

} // namespace Surface
