/*
 * Fakes one model address for tests in which calls may come from several threads. take() raises
 * the reference count and release() lowers it, so a test can check that both balance, while
 * written values collect in a list guarded by a mutex. The getters report success with fixed or
 * empty answers.
 */
#pragma once

#include "MMSExplorer/IExplorerModelData.h"
#include "klib/KVariant.h"

#include <QThread>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace RecPlayTest {

// One bound address that records what is written to it, when, and on which thread it is
// released. References are counted, never deleted: the test owns it.
class FakeModelData : public UI::IExplorerModelData {
public:
    struct Write {
        int32_t value;
        int64_t atMs;
    };

    // Observers are accepted but not kept, so no change is ever notified.
    int32_t addObserver(UI::IExplorerModelDataObserver*) override { return 0; }
    int32_t removeObserver(UI::IExplorerModelDataObserver*) override { return 0; }
    int32_t release() override
    {
        if (QThread::currentThread() != m_home)
            releasedElsewhere = true;
        --references;
        return 0;
    }
    uint32_t getType(int32_t* result) override { return answer(result, 1u); }
    int32_t setValue(const KVariant& value) override;
    KVariant getValue(int32_t* result) override { return answer(result, KVariant()); }
    KVariant getMinimum(int32_t* result) override { return answer(result, KVariant()); }
    KVariant getMaximum(int32_t* result) override { return answer(result, KVariant()); }
    KVariant getDefault(int32_t* result) override { return answer(result, KVariant()); }
    std::string getPath(int32_t* result) override { return answer(result, std::string()); }
    int32_t getNodeKind() override { return 3; }

    // A handed-out reference.
    UI::IExplorerModelData* take()
    {
        ++references;
        return this;
    }
    std::vector<Write> writes() const;

    std::atomic<int> references { 0 };
    std::atomic<bool> releasedElsewhere { false };
    // Returned by setValue() after the write has been stored, so a write answered with a failure
    // still shows up in writes().
    std::atomic<int32_t> setValueResult { 0 };

private:
    template <typename T>
    T answer(int32_t* result, T value)
    {
        if (result != nullptr)
            *result = 0;
        return value;
    }

    // Taken at construction: make the object in the thread where its references are to be
    // released.
    QThread* m_home = QThread::currentThread();
    mutable std::mutex m_mutex;
    std::vector<Write> m_writes;
};

} // namespace RecPlayTest
