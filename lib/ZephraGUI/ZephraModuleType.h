#pragma once

#include <QMetaType>

#include <cstdint>

namespace ZEPHRA {

// One processing module of a channel, as the selected-channel screens and their thumbnails name
// it; notifications carry it as a Qt meta-type. Values of 22 or more are never stored as the
// current module.
enum ModuleType : int32_t {
    ModuleInput = 0,
    ModuleDcaMember = 1,
    ModuleSendFrom = 2,
    ModuleEQ = 3,
    ModuleGEQ = 4,
    ModuleGate = 6,
    ModuleComp = 7,
    ModuleRackFx = 8,
    ModuleFxSend1 = 9,
    ModuleFxSend2 = 10,
    ModuleInsertFx = 11,
    ModuleAux = 12,
    ModuleLeveler = 13,
    ModuleDucker = 14,
    ModuleOutput = 15,
    ModuleAssign = 16,
    ModuleChNamePlate = 17,
    ModuleDelay = 18,
    ModuleAutoMixer = 19,
    ModuleFader = 20,
    ModuleDcaMemberList = 22,
    ModuleSpacer1 = 23,
    ModuleSpacer3 = 24,
    ModuleSpacer2 = 25,
    ModuleSpacer4 = 26,
};

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::ModuleType)
