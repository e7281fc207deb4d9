#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/IUserLevelFilter.h"
#include "wmsg/IWarningMessageCallback.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The operating-system layer runs for the whole test program (the warning manager's lock needs
// it); the warning manager is released at the end.
namespace ModelTest {

// The user-level filter of the tests: refuses changes below the named roots, and records the
// questions it was asked as "root depth:ids/indexes origin".
class TestUserLevelFilter : public ModelFramework::IUserLevelFilter {
public:
    bool isPathChangeAllowed(
        const char* rootName, const uint32_t* ids, const uint32_t* indexes, uint32_t depth, uint32_t origin) override;

    std::set<std::string> refusedRoots;
    std::vector<std::string> questions;
};

// Installs a filter for the life of the object.
class ScopedUserLevelFilter {
public:
    explicit ScopedUserLevelFilter(ModelFramework::IUserLevelFilter* filter);
    ~ScopedUserLevelFilter();
};

// Counts the warnings shown while it lives, by key.
class WarningRecorder : public WMSG::IWarningMessageCallback {
public:
    WarningRecorder();
    ~WarningRecorder() override;

    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override;
    int count(const std::string& key) const;

private:
    WMSG::WarningMessageTableStatic m_table;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_counts;
};

// An observer that records its calls and may run code inside them.
class RecordingObserver : public ModelFramework::IModelDataObserver {
public:
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    std::vector<int32_t> reasons;
    std::function<void(ModelFramework::IModelData*)> during;
};

} // namespace ModelTest
