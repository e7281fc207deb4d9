#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_RecursiveMutex.h"
#include "fsw/fsw_api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ZEPHRA {

// The process-wide banks of one list family: their field collection, the recursive mutex they
// share and one list per bank, made in bank order.
template <class List>
class ZephraListBanks {
public:
    struct Bank {
        const char* name;
        uint32_t capacity;
    };
    // Makes and initialises the list of one bank in its folder; null when that failed.
    using MakeBank = std::function<std::unique_ptr<List>(int32_t index, const Bank& bank, const std::string& folder,
        MMSFUNC::RecursiveMutex* mutex, MMSFUNC::FieldCollection* collection)>;

    int32_t initialize(const char* mutexName, const char* root, const Bank* banks, int32_t bankCount,
        const MakeBank& makeBank)
    {
        std::lock_guard<std::mutex> guard(m_guard);
        if (m_initialized)
            return kFailed;
        m_fields = std::make_unique<MMSFUNC::FieldCollectionForPZ>();
        m_mutex = std::make_unique<MMSFUNC::RecursiveMutex>(mutexName);
        const std::string folder = root != nullptr ? root : ".";
        if (!m_mutex->isValid() || fsw_makePath(folder.c_str()) < 0) {
            clearLocked();
            return kFailed;
        }
        for (int32_t index = 0; index < bankCount; ++index) {
            std::unique_ptr<List> list = makeBank(
                index, banks[index], folder + "/" + banks[index].name, m_mutex.get(), m_fields.get());
            if (!list) {
                clearLocked();
                return kFailed;
            }
            m_lists.push_back(std::move(list));
        }
        m_initialized = true;
        return 0;
    }

    int32_t finalize()
    {
        std::lock_guard<std::mutex> guard(m_guard);
        clearLocked();
        return 0;
    }

    List* get(int32_t index) const
    {
        std::lock_guard<std::mutex> guard(m_guard);
        return index >= 0 && static_cast<size_t>(index) < m_lists.size() ? m_lists[static_cast<size_t>(index)].get()
                                                                          : nullptr;
    }

    // Every list re-reads its folder; 0x80000000 before initialisation.
    int32_t reloadAll() const
    {
        std::vector<List*> lists;
        {
            std::lock_guard<std::mutex> guard(m_guard);
            if (!m_initialized)
                return kFailed;
            for (const auto& list : m_lists)
                lists.push_back(list.get());
        }
        for (List* list : lists)
            list->reload();
        return 0;
    }

private:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);

    // Lists first (in bank order), then the mutex they borrow, then the collection.
    void clearLocked()
    {
        m_initialized = false;
        for (auto& list : m_lists)
            list.reset();
        m_lists.clear();
        m_mutex.reset();
        m_fields.reset();
    }

    mutable std::mutex m_guard;
    bool m_initialized = false;
    std::unique_ptr<MMSFUNC::FieldCollectionForPZ> m_fields;
    std::unique_ptr<MMSFUNC::RecursiveMutex> m_mutex;
    std::vector<std::unique_ptr<List>> m_lists;
};

} // namespace ZEPHRA
