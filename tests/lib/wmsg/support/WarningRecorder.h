#pragma once

#include "wmsg/IWarningMessageCallback.h"
#include "wmsg/WarningMessageTableStatic.h"

#include <map>
#include <mutex>
#include <string>

namespace WmsgTest {

// Installs the application's warning table and counts the warnings shown while it lives, by key.
// The operating-system layer must run (the warning manager's lock needs it).
class WarningRecorder : public WMSG::IWarningMessageCallback {
public:
    WarningRecorder();
    ~WarningRecorder() override;
    WarningRecorder(const WarningRecorder&) = delete;
    WarningRecorder& operator=(const WarningRecorder&) = delete;

    void onWarningShown(const char* key, int32_t code, uint32_t displayTimeMs, const char* text) override;
    int count(const std::string& key) const;
    // The text the key was last shown with; empty when it was not shown.
    std::string lastText(const std::string& key) const;

private:
    WMSG::WarningMessageTableStatic m_table;
    mutable std::mutex m_mutex;
    std::map<std::string, int> m_counts;
    std::map<std::string, std::string> m_texts;
};

} // namespace WmsgTest
