#pragma once

#include "ZephraUDKey/ZephraUDKey.h"

namespace ZEPHRA {

// "DAW REMOTE": the eleven fixed transport keys of DAW-remote mode (built by the manager) and the
// user-assigned "TRANSPORT" (0) and "DAW REMOTE" (1) keys. Presses and releases go to the DAW
// message thread "MIDI" as "DAW_EVENT" messages; the LEDs follow the DAW's status parameters.
// GUI thread only.
class ZephraUDKeyDAWRemote : public ZephraUDKey {
public:
    static constexpr int32_t kTransportKeyCount = 11;
    static constexpr int32_t kModeChangeEntry = 8;

    using ZephraUDKey::ZephraUDKey;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
    // Transport keys light the LED of their entry (keys A and B only in their KeyMode1_2 role).
    int32_t setLED(int32_t state) override;
    int32_t setTransportKey(bool transportKey, int32_t entry) override;

    // Sends "DAW_EVENT" with the operation and state (1 press, 0 release) to "MIDI", waiting
    // while its ring is busy. 0x80000000 for a null operation; else the send's result.
    static int32_t sendDAWEvent(const char* operation, uint32_t state);
    // "KeyMode1_2": 0 gives keys A and B the bank role; 0 when unreadable.
    static int32_t readKeyMode();

    bool isTransportKey() const { return m_transportKey; }
    int32_t entry() const { return m_entry; }

private:
    const char* operation() const;
    int32_t selectDAWRemoteBank();

    int32_t m_function = -1;
    bool m_transportKey = false;
    int32_t m_entry = -1;
};

} // namespace ZEPHRA
