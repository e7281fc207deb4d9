#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraUDKey/ZephraUDKey.h"

#include <array>
#include <string>

// The keys that switch or set one model parameter each. GUI thread only.
namespace ZEPHRA {

// A key that works as a latch switch on its parameter: a press turns an off switch on and keeps
// it on, the release after a press of an on switch turns it off. The LED shows the bound value.
class ZephraUDKeyLatch : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;

    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t onPress() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;

protected:
    virtual bool isSwitchOn();
    virtual int32_t writeSwitch(bool on);

private:
    bool m_setByThisPress = false;
};

// "AUTOMIXER": the bypass of an automixer group (0) or the automixer switch of one of the first
// eight input channels (1), toggled on press.
class ZephraUDKeyAutomixer : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t onPress() override;
    int32_t refreshLED() override;
};

// "BRIGHTNESS" / "BANK CHANGE": toggles the brightness bank on release; the LED stays off.
class ZephraUDKeyBrightness : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;
    int32_t initialize() override;
    int32_t onRelease() override;
};

// "CH ON" / "SPECIFIC CH": the on switch of the Parameter2 channel.
class ZephraUDKeyChOn : public ZephraUDKeyLatch {
public:
    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    int32_t initialize() override;
    bool isAvailable() override;
};

// "CH SELECT": steps the selected channel (0 next, 1 previous, again on every repeat) or selects
// the Parameter2 channel (2).
class ZephraUDKeyChSelect : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t onPress() override;
    int32_t onRepeat() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
    bool isAvailable() override;

private:
    bool isStepKey() const;
    int32_t step();

    bool m_held = false;
};

// "CLEAR CUE": clears the active cue category; no LED.
class ZephraUDKeyClearCue : public ZephraUDKey {
public:
    using ZephraUDKey::ZephraUDKey;
    int32_t initialize() override;
    int32_t onPress() override;
};

// "CUE" / "SPECIFIC CH": the cue switch of the Parameter2 channel; turning it on selects the
// channel while cue auto-select is on.
class ZephraUDKeyCue : public ZephraUDKeyLatch {
public:
    ZephraUDKeyCue(const UIWidgets::PanelId& panelId, int32_t subMode);
    int32_t initialize() override;
    bool isAvailable() override;

protected:
    int32_t writeSwitch(bool on) override;

private:
    MMSFUNC::MMSAddress m_selectedChannel;
    MMSFUNC::MMSAddress m_autoSelect;
};

// "EFFECT" / "BYPASS": the bypass of the effect named in Parameter2.
class ZephraUDKeyEffect : public ZephraUDKeyLatch {
public:
    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    int32_t initialize() override;
    // The bypass path of an effect name; empty for a name outside the table.
    static std::string bypassPath(const std::string& name);
};

// "METER" / "PEAK HOLD ON".
class ZephraUDKeyMeter : public ZephraUDKeyLatch {
public:
    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    int32_t initialize() override;
};

// "MONITOR": the monitor output (0, latch) or one monitor source (1, toggled on press).
class ZephraUDKeyMonitor : public ZephraUDKeyLatch {
public:
    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    int32_t initialize() override;
    bool isAvailable() override;
    int32_t onPress() override;
    int32_t onRelease() override;
    int32_t refreshLED() override;
    // The switch of a monitor source name; null for a name outside the table.
    static const char* sourcePath(const std::string& name);
};

// "MUTE MASTER": one mute group master (0..5) or all six at once (6).
class ZephraUDKeyMuteMaster : public ZephraUDKeyLatch {
public:
    static constexpr int32_t kGroupCount = 6;
    static constexpr int32_t kAllMute = 6;

    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    ~ZephraUDKeyMuteMaster() override;
    void onModelDataChanged(ModelFramework::IModelData* modelData, int32_t reason) override;
    int32_t initialize() override;
    int32_t refreshLED() override;

protected:
    bool isSwitchOn() override;
    int32_t writeSwitch(bool on) override;

private:
    std::array<ModelFramework::IModelData*, kGroupCount> m_masters {};
};

// "OSCILLATOR": the oscillator (0) or its send to the Parameter2 channel (1).
class ZephraUDKeyOscillator : public ZephraUDKeyLatch {
public:
    using ZephraUDKeyLatch::ZephraUDKeyLatch;
    int32_t initialize() override;
    // The send switch of a channel; empty for a kind without send.
    static std::string sendPath(const ZephraChInfo& channel);
};

// "SENDS ON FADER": makes the bus of the sub-mode the sends-on-fader target ("With Cue" in
// Parameter2 also cues it) and back to none.
class ZephraUDKeySendsOnFader : public ZephraUDKeyLatch {
public:
    ZephraUDKeySendsOnFader(const UIWidgets::PanelId& panelId, int32_t subMode);
    int32_t initialize() override;
    int32_t refreshLED() override;

protected:
    bool isSwitchOn() override;
    int32_t writeSwitch(bool on) override;

private:
    MMSFUNC::MMSAddress m_cue;
};

} // namespace ZEPHRA
