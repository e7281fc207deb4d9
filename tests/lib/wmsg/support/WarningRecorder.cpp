/*
 * Sets the application's table and itself on the shared warning manager, then tallies shown
 * warnings by key under a mutex. The table must be set before the callback, since the manager
 * refuses callbacks without one.
 */
#include "lib/wmsg/support/WarningRecorder.h"

#include "wmsg/ApplicationWarningRecords.h"
#include "wmsg/WarningManager.h"

#include <gtest/gtest.h>

namespace WmsgTest {

WarningRecorder::WarningRecorder()
{
    uint32_t count = 0;
    const WMSG::WarningMessageRecord* records = WMSG::getApplicationWarningRecords(&count);
    m_table.setTable(WMSG::kApplicationTableName, records, count);
    WMSG::WarningManager* manager = WMSG::WarningManager::getInstance();
    EXPECT_EQ(manager->setMessageTable(&m_table), 0);
    EXPECT_EQ(manager->addCallback(this), 0);
}

WarningRecorder::~WarningRecorder()
{
    // The destructor body runs before the members go, so the manager drops its table and callbacks
    // while m_table still exists. Callbacks registered by others are dropped too.
    WMSG::WarningManager::getInstance()->release();
}

void WarningRecorder::onWarningShown(const char* key, int32_t, uint32_t, const char* text)
{
    std::lock_guard<std::mutex> guard(m_mutex);
    ++m_counts[key];
    m_texts[key] = text ? text : "";
}

std::string WarningRecorder::lastText(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_texts.find(key);
    return found != m_texts.end() ? found->second : std::string();
}

int WarningRecorder::count(const std::string& key) const
{
    std::lock_guard<std::mutex> guard(m_mutex);
    const auto found = m_counts.find(key);
    return found != m_counts.end() ? found->second : 0;
}

} // namespace WmsgTest
