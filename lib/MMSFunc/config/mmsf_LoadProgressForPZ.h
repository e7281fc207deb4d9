#pragma once

#include <cstdint>

namespace FILECACHE {
class IMBDFObserver;
}

namespace MMSFUNC {

// The progress of a project load with item choice: 550 report steps shared by the phases of
// the load, each phase spreading its own steps over its part of the range. Without an observer
// the steps are only counted.
class LoadProgressForPZ {
public:
    static constexpr uint32_t kReportCount = 550;
    enum Phase : uint32_t {
        kPreCheck = 0, // 0..100
        kCleaning = 1, // 100..200
        kExtraction = 2, // 200..400
        kSceneLoading = 3, // 400..500
        kLibraryBankA = 4, // 500..520
        kLibraryBankB = 5, // 520..540
        kSceneBankA = 6, // 540..545
        kSceneBankB = 7, // 545..550
    };

    void setObserver(FILECACHE::IMBDFObserver* observer) { m_observer = observer; }
    FILECACHE::IMBDFObserver* observer() const { return m_observer; }
    // A step count of 0 counts as 1.
    void startPhase(uint32_t phase, uint32_t steps);
    // One step of the phase, reported as a read (direction 0). Steps beyond the phase's count
    // run past its range, as computed.
    void step(const char* path, const char* message, bool finished);
    // The value the next report would carry after `steps` steps of the current phase.
    uint32_t valueAfter(uint32_t steps) const;

private:
    FILECACHE::IMBDFObserver* m_observer = nullptr;
    uint32_t m_phase = kPreCheck;
    uint32_t m_counter = 0;
    uint32_t m_steps = 1;
};

} // namespace MMSFUNC
