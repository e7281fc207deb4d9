#pragma once

#include "ModelFramework/IModelDataObserver.h"
#include "ModelFramework/IUserLevelFilter.h"
#include "lib/wmsg/support/WarningRecorder.h"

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

using WmsgTest::WarningRecorder;

// An observer that records its calls and may run code inside them.
class RecordingObserver : public ModelFramework::IModelDataObserver {
public:
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    std::vector<int32_t> reasons;
    std::function<void(ModelFramework::IModelData*)> during;
};

} // namespace ModelTest
