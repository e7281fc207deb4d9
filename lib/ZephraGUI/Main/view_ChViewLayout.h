#pragma once

#include "ZephraGUI/ZephraWidgetRecord.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The static layout of the CH VIEW: its widget table, the two-record thumbnail meter, the module
// rows by channel kind and the kind rules of its fixed controls.
namespace ChViewLayout {

    enum Tag : int32_t {
        TagClose = 100,
        TagNamePlate = 101,
        TagPencil = 102,
        TagChDec = 103,
        TagChInc = 104,
        TagMuteSafe = 105,
        TagRecallSafeBase = 106,
        TagRecallSafe = 107,
        TagRecallSafeJump = 108,
        TagFirstHeader = 109,
        TagHeaderHA = 110,
        TagHeaderAssign = 111,
        TagHeaderEQ = 112,
        TagHeaderDyn1 = 113,
        TagHeaderDyn2 = 114,
        TagHeaderGEQ = 115,
        TagHeaderFx = 116,
        TagHeaderFrom = 117,
        TagHeaderInsFx = 118,
        TagHeaderDelay = 119,
        TagFirstDirectOut = 122,
        TagLastDirectOut = 127,
        TagFaderOn = 128,
        TagLevelValue = 129,
        TagLevelSlider = 130,
        TagPan = 131,
        TagMeterMono = 132,
        TagMeterRight = 133,
        TagMeterLeft = 134,
        TagFirstThumbMeter = 136,
        TagFirstThumbMeterBase = 238,
        TagMeterScale = 340,
        TagMeterLabel = 341,
    };

    // Module codes of the thumbnails (a code is also the thumbnail's tag).
    enum ModuleCode : int32_t {
        CodeInput = 1,
        CodeSendFrom = 3,
        CodeEQ = 4,
        CodeGEQ = 5,
        CodeGate = 7,
        CodeComp = 8,
        CodeFxBus = 9,
        CodeFx1 = 10,
        CodeFx2 = 11,
        CodeAux = 13,
        CodeOutput = 16,
        CodeAssign = 17,
        CodeDelay = 19,
        CodeGap = 21,
    };

    // The groups of fixed controls that show by channel kind.
    enum ControlGroup : int32_t {
        NamePlateGroup,
        MuteSafeGroup,
        RecallSafeGroup,
        FaderOnGroup,
        LevelGroup,
        ChannelMeterGroup,
        PanGroup,
        DirectOutGroup,
    };

    constexpr int32_t kNoMeter = -1;
    constexpr int32_t kNoMeterGroup = 24;

    const ZephraWidgetRecord* viewTable();
    // The base (15 x 104) and the meter (7 x 58) of one thumbnail meter.
    const ZephraWidgetRecord* thumbnailMeterTable();

    // The main row and the side column of a kind; null rows for a kind without thumbnails.
    const std::vector<int32_t>* mainRow(int32_t kind);
    const std::vector<int32_t>* sideColumn(int32_t kind);

    // Whether a group shows for the channel (none for a channel number below 0 or a kind above
    // 15); a matrix shows its pan only as a stereo pair.
    bool isShown(int32_t group, int32_t kind, int32_t number, bool stereoPair);

    // GUI module number of a code, and the code of a module (0 for a module without one).
    int32_t moduleOfCode(int32_t code);
    int32_t codeOfModule(int32_t module);

    // The header of a module code; 0 for a code without one.
    int32_t headerOfCode(int32_t code);

    // The meter group of a channel kind (24: none).
    int32_t meterGroupOfKind(int32_t kind);
    // The meter point of a thumbnail's code on a channel kind; kNoMeter for none.
    int32_t meterPointOfCode(int32_t code, int32_t kind);

} // namespace ChViewLayout

} // namespace ZEPHRA
