#pragma once

#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/Service/ItemCacheList.h"

#include <QMetaType>

#include <cstdint>

namespace MMSFUNC {
class ISceneList;
}

namespace ZEPHRA {

// One scene memory of a bank: its number's name, what the stored scene says about itself and
// the scene's handle (invalid while nothing is stored under that number).
class SceneItemCache : public ItemCache {
public:
    static constexpr int32_t kNotStored = 0;
    static constexpr int32_t kUnprotected = 1;
    static constexpr int32_t kProtected = 2;

    KVariant getKey() const override { return sceneKey; }

    bool current = false;
    KVariant sceneKey; // "A%02d" / "B%02d" of the row's number
    KVariant title;
    KVariant fadeText;
    uint32_t fadeTime = 0; // milliseconds
    bool fadingOn = false;
    KVariant comment;
    KVariant timeStampText;
    int32_t protectState = kNotStored;
    MMSFUNC::ListItemHandle handle;
};

// The 100 memories of one scene bank, A00..A99 or B00..B99, whether stored or not.
class SceneItemCacheList : public ItemCacheListT<SceneItemCache> {
public:
    enum Bank : int32_t { kBankA = 0, kBankB = 1 };
    static constexpr int32_t kColumnName = 0;
    static constexpr int32_t kColumnTitle = 1;
    static constexpr int32_t kColumnFade = 2;
    static constexpr int32_t kColumnComment = 3;
    static constexpr int32_t kColumnProtect = 4;
    static constexpr int32_t kColumnTimeStamp = 5;
    static constexpr int32_t kRowCount = 100;

    SceneItemCacheList(uint32_t count, int32_t dateFormat, int32_t twelveHour);

    int32_t bank() const { return m_bank; }
    void setBank(int32_t bank) { m_bank = bank; }

    // Rebuilds the 100 rows; newItem receives the first stored scene no current row knew (a
    // caller that just stored learns which one is new); markName (optional) marks its row
    // current. 0x80000000 without the bank's scene list, the rows then unchanged.
    int32_t refresh(MMSFUNC::ListItemHandle& newItem, const char* markName);

    int32_t sortKeyCount() const override { return 6; }
    int32_t compare(int32_t column, bool descending, const SceneItemCache& a, const SceneItemCache& b,
        bool primary) const override;
    // The primary column when it is a known one, else 0.
    int32_t sortColumn() const;

    int32_t markItem(int32_t position);
    // The first row with that key, else the shared empty row.
    SceneItemCache& findItem(const KVariant& key);
    // Shows the new state at once and writes "Info/Protect"; a refused write or close puts the
    // previous state back. 0x80000000 for a position outside the rows, a row without a scene,
    // a missing or refusing list or a failed write.
    int32_t setProtect(int32_t position, int32_t protect);
    int32_t removeItem(int32_t position);

    static int registerMetaType();

private:
    MMSFUNC::ISceneList* sceneList() const;

    int32_t m_bank = kBankA;
};

KVariant makeSceneItemKey(int32_t bank, int32_t number);
// The bank list named by the key's first letter ('A'/'a', 'B'/'b'); null for anything else.
MMSFUNC::ISceneList* getSceneListOf(const KVariant& key);
MMSFUNC::ListItemHandle getSceneItemHandle(const KVariant& key);
int32_t getSceneItemInfo(const KVariant& key, KVariant& title, KVariant& comment);
int32_t setSceneItemText(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title, const char* comment);
// As setSceneItemText, also writing the fade settings of the scene screen into the scene.
int32_t storeSceneItemInfo(int32_t bank, const MMSFUNC::ListItemHandle& handle, const char* title, const char* comment);
// The stored scene's fade settings into the scene screen's status; unreadable elements are
// skipped. 0.
int32_t loadSceneFading(MMSFUNC::ISceneList& list, const MMSFUNC::ListItemHandle& handle);
// The scene screen's fade settings into the current scene information. 0.
int32_t applyFadingToSceneInfo();
// Stores the current settings under name with the screen's fade settings.
int32_t storeScene(int32_t bank, const char* name, const char* title, const char* comment);
int32_t recallScene(int32_t bank, const MMSFUNC::ListItemHandle& handle);
int32_t removeScene(int32_t bank, const MMSFUNC::ListItemHandle& handle);

} // namespace ZEPHRA

Q_DECLARE_METATYPE(ZEPHRA::SceneItemCacheList::Bank)
