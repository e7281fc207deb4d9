#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ModelFramework/IModelDataObserver.h"
#include "UI/GUISystem/gui_PanelId.h"

#include <cstdint>

class KVariant;

namespace ModelFramework {
class IModelData;
class IModelDataCollection;
}

namespace ZEPHRA {

// The base of every user-defined key (and foot switch) object: the assignment's sub-mode, the
// panel id, the key's Parameter2 and Option addresses, one bound parameter that the key observes,
// and the key's LED. Key classes override the event and LED operations. GUI thread only.
//
// While one of the key's handlers or observer calls runs the key counts as busy; the manager
// does not delete a busy key (see ZephraUDKeyManager).
class ZephraUDKey : public ModelFramework::IModelDataObserver {
public:
    static constexpr int32_t kUserKeyIndex = 11;
    static constexpr int32_t kFootSwitchIndex = 15;
    static constexpr int32_t kKeyCount = 6;
    static constexpr int32_t kLEDStateCount = 5;
    // The origin of a key's writes to its own assignment.
    static constexpr uint32_t kOwnOrigin = 0x21;

    ZephraUDKey(const UIWidgets::PanelId& panelId, int32_t subMode);
    // Turns the LED off by the base rule and drops the binding.
    ~ZephraUDKey() override;
    ZephraUDKey(const ZephraUDKey&) = delete;
    ZephraUDKey& operator=(const ZephraUDKey&) = delete;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    virtual int32_t initialize();
    virtual int32_t onPress();
    virtual int32_t onHold();
    virtual int32_t onRepeat();
    virtual int32_t onRelease();
    virtual int32_t refreshLED();
    virtual bool isAvailable();
    // State 0..4 shows LED value 0, 1, 2, 3 or 9; refused while the DAW-remote keys own the LEDs.
    virtual int32_t setLED(int32_t state);
    // Marks a key built by the manager as DAW transport key of an entry; nothing here.
    virtual int32_t setTransportKey(bool transportKey, int32_t entry);

    int32_t bindModelData(const char* path);
    void unbindModelData();
    void setModelDataCollection(ModelFramework::IModelDataCollection* collection) { m_collection = collection; }
    ModelFramework::IModelDataCollection* modelDataCollection() const { return m_collection; }
    int32_t readSelectedBank() const;
    bool readDAWRemoteEnable() const;
    // Writes a signed integer to the bound parameter (the model's user-level check applies).
    int32_t writeBoundValue(int32_t value);
    // Writes any value to the bound parameter; refused once the key is retired.
    int32_t writeBoundVariant(const KVariant& value);
    // The bound value as an integer; false when unbound or unreadable.
    bool readBoundInteger(int32_t& value) const;
    // The own-value LED: state 1 while the bound value is not 0, else 0 (also unbound).
    int32_t showOwnValueLED();
    // A further parameter the key observes besides its binding; its changes reach
    // onModelDataChanged like the binding's. Null when there is no collection or the path does
    // not resolve. Given back with releaseObserved (also on null).
    ModelFramework::IModelData* observeModelData(const char* path);
    void releaseObserved(ModelFramework::IModelData*& modelData);

    int32_t getSubMode() const { return m_subMode; }
    const UIWidgets::PanelId& getPanelId() const { return m_panelId; }
    ModelFramework::IModelData* boundModelData() const { return m_boundData; }
    MMSFUNC::MMSAddress& parameter2Address() { return m_parameter2Address; }
    MMSFUNC::MMSAddress& optionAddress() { return m_optionAddress; }

    // The LED value of a state 0..4 (0, 1, 2, 3, 9); 0 for any other state.
    static int32_t ledValue(int32_t state);

    // The packed channel id of a decimal Parameter2 text; 0 for no number or one beyond 32 bits.
    static uint32_t channelIdFromText(const char* text);

    // The manager's bookkeeping: a busy key is inside a handler or observer call, a retired key
    // has had its LED turned off and its binding dropped.
    bool isBusy() const { return m_busy > 0; }
    // A retired key writes neither its LED nor the model any more.
    bool isRetired() const { return m_retired; }
    void retire();
    class BusyScope {
    public:
        explicit BusyScope(ZephraUDKey& key)
            : m_key(key)
        {
            ++m_key.m_busy;
        }
        ~BusyScope() { --m_key.m_busy; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        ZephraUDKey& m_key;
    };

private:
    // Observes the bound parameter for the key so that its observer calls count as busy.
    class Relay : public ModelFramework::IModelDataObserver {
    public:
        explicit Relay(ZephraUDKey& key)
            : m_key(key)
        {
        }
        void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;

    private:
        ZephraUDKey& m_key;
    };

    void makeAssignmentAddress(MMSFUNC::MMSAddress& address, const char* leaf) const;

    int32_t m_subMode;
    UIWidgets::PanelId m_panelId;
    MMSFUNC::MMSAddress m_parameter2Address;
    MMSFUNC::MMSAddress m_optionAddress;
    ModelFramework::IModelDataCollection* m_collection = nullptr;
    ModelFramework::IModelData* m_boundData = nullptr;
    Relay m_relay { *this };
    int32_t m_busy = 0;
    bool m_retired = false;
};

} // namespace ZEPHRA
