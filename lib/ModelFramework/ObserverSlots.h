#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ModelFramework {

// A table of observers called in armed passes: a pass arms every slot and then calls each slot
// that still holds an observer and is still armed, reading the table length again after each
// call. Observers added during a pass are not armed, so they are not called in it; observers
// removed during a pass are not called. Free slots are reused (the last free one first), so
// tables of often rebound observers do not grow. Not locked: GUI thread only.
template <typename Observer> class ObserverSlots {
public:
    explicit ObserverSlots(size_t initialSlots = 0)
        : m_slots(initialSlots)
    {
    }

    // With countRepeats an observer already listed has its count raised (answer 1, remove as
    // often); without, it stays listed once (answer 1). A new observer answers 0.
    int32_t add(Observer* observer, bool countRepeats)
    {
        for (Slot& slot : m_slots) {
            if (slot.observer == observer) {
                if (countRepeats)
                    ++slot.count;
                return 1;
            }
        }
        size_t free = m_slots.size();
        for (size_t i = m_slots.size(); i > 0; --i) {
            if (m_slots[i - 1].observer == nullptr) {
                free = i - 1;
                break;
            }
        }
        if (free == m_slots.size())
            m_slots.resize(m_slots.size() < kMinimumGrowth ? kMinimumGrowth : m_slots.size() * 2);
        m_slots[free] = Slot { observer, 1, false };
        return 0;
    }

    // Lowers the count of the first slot holding the observer; the slot is freed at 0.
    void remove(Observer* observer)
    {
        for (Slot& slot : m_slots) {
            if (slot.observer == observer) {
                if (--slot.count <= 0)
                    slot = Slot {};
                return;
            }
        }
    }

    bool isEmpty() const
    {
        for (const Slot& slot : m_slots) {
            if (slot.observer != nullptr)
                return false;
        }
        return true;
    }

    template <typename Call> void notifyAll(Call call)
    {
        for (Slot& slot : m_slots)
            slot.armed = true;
        for (size_t i = 0; i < m_slots.size(); ++i) {
            if (m_slots[i].observer == nullptr || !m_slots[i].armed)
                continue;
            m_slots[i].armed = false;
            call(m_slots[i].observer);
        }
    }

private:
    static constexpr size_t kMinimumGrowth = 4;

    struct Slot {
        Observer* observer = nullptr;
        int32_t count = 0;
        bool armed = false;
    };

    std::vector<Slot> m_slots;
};

} // namespace ModelFramework
