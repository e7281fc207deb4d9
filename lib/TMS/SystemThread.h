#pragma once

#include "TMS/AbstractThread.h"
#include "TMS/TMSMutex.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct SystemInfoDeclaration;

namespace TMS {

// The root of the thread tree. It starts its children stage by stage (a stage starts once
// every child of the stages before it runs; stages without children are skipped) and releases
// them the other way round, highest stage first, before itself. It also declares the system
// information, folds in what children commit and tells every child.
//
// All staged decisions run on the root's own thread, also while the root is still in STOP.
class SystemThread : public AbstractThread {
public:
    enum Phase : int32_t { PHASE_STARTING = 0, PHASE_RUNNING = 1, PHASE_RELEASING = 2, PHASE_RELEASED = 3 };

    explicit SystemThread(uint32_t messageRingLength);
    // Releases the children and itself unless that was done (a root that never got a task has
    // nothing to release).
    ~SystemThread() override;

    // 4 when the child-list lock does not exist, otherwise as AbstractThread::initialize.
    int32_t initialize(const char* name, uint16_t priority, uint8_t startStage, uint32_t stackSize, uint32_t heapSize,
        uint32_t logLines, uint32_t tickIntervalMs, const ParameterMap& parameters) override;
    // Releases the children, highest stage first, then the root; 0 at once when done before.
    int32_t release() override;

    // For a child that is initialised (registered under its name): appended, made a child, given
    // the root's system information; 0. 0x80000000 for the null thread or a child that is not
    // registered, 0x80000003 when it is a child already, 0x80000004 without the list lock.
    int32_t addChildThread(AbstractThread* child);
    // Declares the items in the root's own and shared copies, then folds in and tells every
    // child; 0, or the OR of both declaration results.
    int32_t addSystemInfo(const SystemInfoDeclaration* declarations, uint32_t count);
    // True when no child of that stage is in a state other than RUN (also for a stage without
    // children); false without the list lock.
    bool isStageRunning(uint8_t stage);
    // Starts the stage's children that are not running yet, one after the other, each waiting
    // for RUN; 0, or 0x80000000 when any start failed (the others are still started).
    int32_t startChildThreads(uint8_t stage);
    // Clears the child's parent and removes it from the list; 0; 0x80000003 when it is not a
    // child, 0x80000004 without the list lock.
    int32_t removeChildThread(AbstractThread* child) override;
    // Folds the shared copy (where children commit) into the own copy, logs what changed and
    // wakes every child to take it over.
    int32_t updateSystemInfo() override;

    int32_t getPhase() const { return m_Phase.load(); }
    uint8_t getCurrentStage() const { return m_CurrentStage.load(); }

protected:
    int32_t onInitialize(const ParameterMap& parameters) override;
    int32_t onChangeStatus(int32_t newState, const ParameterMap& parameters) override;
    int32_t onChangeChildStatus() override;

private:
    std::vector<AbstractThread*> copyChildren();
    bool areAllChildren(bool (*test)(int32_t state));
    void startNextStage();
    void releaseChildThreads();
    void releaseChildrenAndWait();

    std::atomic<int32_t> m_Phase { PHASE_STARTING };
    std::atomic<uint8_t> m_CurrentStage { 0 };
    std::vector<AbstractThread*> m_Children;
    TMSMutex m_ChildLock;
};

} // namespace TMS
