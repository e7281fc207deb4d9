#pragma once

#include <cstdint>

namespace MMSFUNC {
class FieldCollection;
}

namespace ZEPHRA {

// The handlers of the events a console sends, run on the link's thread. unitId names the
// connection (240 + session) and is the writer of every model change, so the link does not
// echo it. Arguments are blank-separated KEY:VALUE parameters; scanning stops at the first
// malformed one and unknown keys are skipped.

// Dispatches by exact name: "KeepAlive" and "onSynchronized" do nothing (0); "onSetClientType"
// belongs to the link thread itself and is answered 0 here; any other unknown name 0x80000000.
int32_t executeConsoleEvent(
    const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* name, const char* arguments);

int32_t handleChangeSelectedCH(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments);
int32_t handleUpdateSelectedScene(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments);
int32_t handleNotifySyncStatus(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments);
// The scene is looked up in the scene lists of ZephraSceneListFacade; the recall is posted to
// "DeviceControl".
int32_t handleRecalledScene(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments);
int32_t handleSetWarningMessage(const MMSFUNC::FieldCollection& fields, uint32_t unitId, const char* arguments);

} // namespace ZEPHRA
