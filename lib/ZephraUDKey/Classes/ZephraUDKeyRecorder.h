#pragma once

#include "RecPlay/Core/IRecPlayHost.h"
#include "RecPlay/Core/ZephraRecPlayFacade.h"
#include "ZephraUDKey/ZephraUDKey.h"

#include <memory>

namespace RecPlay {
class IRecPlayData;
}

namespace ZEPHRA {

// "RECORDER" / "TRANSPORT": one transport button of the USB recorder, named in Parameter2. The
// command goes through the recorder list, the LED follows the recorder's transport. Recorder
// notifications may come from the recorder's thread: they are handed to the GUI thread.
class ZephraUDKeyRecorder : public ZephraUDKey, public RecPlay::IRecPlayCallback {
public:
    static constexpr int32_t kAutoRecFailed = static_cast<int32_t>(0x80000001u);

    ZephraUDKeyRecorder(const UIWidgets::PanelId& panelId, int32_t subMode);
    ~ZephraUDKeyRecorder() override;

    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
    int32_t notifyRecPlay(int32_t type) override;

    // The command index of a Parameter2 text (0..6), -1 for one outside the table.
    static int32_t commandIndexOf(const char* name);
    // The transport command code of an index; 0 for -1.
    static int32_t commandCode(int32_t index);

private:
    bool isRecorderReady() const;
    bool lightsWhileHeld() const;
    void onRecorderNotice(int32_t type);

    ZephraRecPlayFacade m_facade;
    RecPlay::IRecPlayData* m_recorder = nullptr;
    RecPlay::IRecPlayHost* m_host = nullptr;
    int32_t m_command = -1;
    // Cleared when the key goes, so notices still on their way to the GUI thread are dropped.
    std::shared_ptr<ZephraUDKeyRecorder*> m_self;
};

} // namespace ZEPHRA
