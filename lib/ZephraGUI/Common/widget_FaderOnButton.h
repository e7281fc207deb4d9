#pragma once

#include "MMSFunc/mmsf_MMSAddress.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

// The one process-wide clock of the blinking channel ON keys: every key blinks in the same phase.
// Its timer runs only while at least one key is counted as blinking. GUI thread only.
class ZephraChOnBlinkTimer : public QObject {
    Q_OBJECT
public:
    static constexpr int kIntervalMs = 500;

    static ZephraChOnBlinkTimer& instance();

    // Counts one more blinking key, starting the timer for the first.
    void addUser();
    // Counts one less, stopping the timer after the last.
    void removeUser();
    int32_t phase() const { return m_phase; }
    int32_t userCount() const { return m_users; }
    bool isRunning() const { return m_timerId != 0; }

signals:
    void blink();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    ZephraChOnBlinkTimer() = default;

    int m_timerId = 0;
    int32_t m_users = 0;
    int32_t m_phase = 0;
};

// The channel ON key under a fader. It switches the channel's fader ON, or, in the editor strip
// while a sends-on-fader target is chosen, the ON of the channel's send to that bus. A channel
// silenced by an off DCA or an active mute group (and not mute-safe) makes it blink; a press then
// does nothing (DCA) or toggles the channel's temporary mute release (mute group). GUI thread
// only.
class Widget_FaderOnButton : public UIWidgets::PAButton {
    Q_OBJECT
public:
    enum KeyMode : int32_t { ModuleThumb = 0, EditorStrip = 1, ChannelView = 2 };
    // Parameter slots.
    static constexpr uint32_t kSwitchSlot = 0;
    static constexpr uint32_t kMuteMasterSlot = 1;
    static constexpr uint32_t kMuteSafeSlot = 2;
    static constexpr uint32_t kTemporaryOffSlot = 3;
    static constexpr uint32_t kTargetSlot = 4;
    static constexpr uint32_t kDcaOnSlot = 5;
    static constexpr uint32_t kDcaAssignSlot = 6;
    static constexpr uint32_t kMuteAssignSlot = 7;
    // Mute flags.
    static constexpr uint8_t kMutedByDca = 0x1;
    static constexpr uint8_t kMutedByMuteGroup = 0x2;

    Widget_FaderOnButton(QWidget* parent, const ZephraChInfo& channel, const std::vector<UIWidgets::FaceStyle>& styles,
        int32_t keyMode, int32_t pressDelay);
    ~Widget_FaderOnButton() override;

    int32_t setChInfo(const ZephraChInfo& channel);
    int32_t updateParameterAddress();
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t setState(int32_t index, bool confirm) override;

    // The switch a key of this mode, channel and sends-on-fader target shows and writes.
    static QString switchPath(const ZephraChInfo& channel, int32_t keyMode, uint32_t target);

    uint8_t muteFlags() const { return m_muteFlags; }
    bool isCountedBlinking() const { return m_blinking != 0; }
    bool isTargetDisabled() const { return m_targetDisabled != 0; }
    int32_t target() const { return m_target; }

protected:
    virtual bool isMutedByDca();
    virtual bool isMutedByMuteGroup();
    // Counts the key in or out of the blink timer by whether it should blink now.
    void updateBlink();
    void paintEvent(QPaintEvent* event) override;

private:
    // The model index of the channel in the assignment tables.
    int32_t assignIndex() const;
    bool shouldBlink() const;
    // The state to show; -1 when none.
    int32_t shownState() const;
    void recomputeMuteFlags();

    ZephraChInfo m_channel;
    std::vector<UIWidgets::FaceStyle> m_styles;
    int32_t m_keyMode;
    int32_t m_muteCheck = 2;
    MMSFUNC::MMSAddress m_dcaAssign;
    MMSFUNC::MMSAddress m_muteAssign;
    MMSFUNC::MMSAddress m_muteMaster;
    MMSFUNC::MMSAddress m_dcaOn;
    uint8_t m_blinking = 0;
    uint8_t m_muteFlags = 0;
    uint8_t m_targetDisabled = 0;
    int32_t m_target = 0;
};

} // namespace ZEPHRA
