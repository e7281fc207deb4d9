#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Service/SceneItemCacheList.h"

#include <QString>

#include <cstdint>
#include <string>

namespace ZEPHRA {

// The 100 scene numbers of one bank as the manager's bank pane shows them, and the storing of a
// scene file under a number: the file is copied into the bank and the model's FileName entry
// of that number (SceneList "Bank/Info/FileName"[bank][number]) names the copy.
class SceneItemCacheListForManager : public SceneItemCacheList {
public:
    SceneItemCacheListForManager();

    // The file becomes the scene of the number as "<32 hex digits>.tz8s", replacing the scene
    // stored there. Refused (0x80000000, bank and FileName entry as they were, no copy left)
    // for a protected number, the number's own file, without the bank's list, when the user
    // level forbids the FileName write or when the copy, the clearing or the write fails. 0;
    // the rows are not refreshed.
    int32_t storeFile(int32_t number, const QString& sourcePath);
    // While a scene of the bank or an entry of its folder has the name, the part before the
    // extension becomes its next copy name ("X.tz8s" -> "X (2).tz8s"). 0; 0x80000000 for an
    // empty name.
    int32_t makeUniqueName(std::string& name) const;
    // A cached scene's file has the name (compared byte for byte).
    bool isNameUsed(const std::string& name) const;

private:
    // Points the FileName address at the number; false when it cannot.
    bool pointAt(int32_t number);

    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_fileName;
};

// The shared scene list of a manager bank: 0 bank A, any other bank B; null without one.
MMSFUNC::ISceneList* managerSceneList(int32_t bank);
// 0 for bank 0, 1 for any other.
int32_t toSceneListIndex(int32_t bank);
// "A" for bank 0, "B" for bank 1, empty otherwise.
QString sceneBankLetter(int32_t bank);

} // namespace ZEPHRA
