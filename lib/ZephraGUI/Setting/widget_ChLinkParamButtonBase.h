#pragma once

#include "UI/GUIWidget/gui_PAButton.h"

#include <QString>

class QPainter;

#include <cstdint>

namespace ZEPHRA {

// A push button that switches one followed parameter of the current link group. Its state is
// local and mirrors the group's flag (slot 1); a press asks the channel-link engine to change
// the flag and the button follows only when the model answers. Without a group it is disabled
// and off. GUI thread only.
class Widget_ChLinkParamButtonBase : public UIWidgets::PAButton {
    Q_OBJECT
public:
    static constexpr uint32_t kFlagSlot = 1;

    explicit Widget_ChLinkParamButtonBase(QWidget* parent);

    // Ids outside 0..9 count as no group. 0.
    virtual int32_t setLinkGroup(int32_t group);
    // The engine's answer; 0x80000000 without a group or for a blank cell (nothing asked).
    virtual int32_t writeLinkFlag(bool on);
    virtual int32_t refreshLinkState();
    virtual int32_t bindLinkFlag();

    int32_t linkGroup() const { return m_group; }
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

protected:
    // The key the engine knows the flag by; empty for a blank cell.
    virtual QString flagKey() const = 0;
    // The flag's parameter for the current group.
    virtual QString flagAddress() const = 0;
    virtual int32_t flagBus() const;
    // What a press asks the flag to become.
    virtual bool toggledFlag() const = 0;
    bool isBlank() const { return flagKey().isEmpty(); }
    // Over the face, at the disabled opacity while disabled; blank cells paint no label.
    virtual void paintLabel(QPainter& painter) = 0;
    void paintEvent(QPaintEvent* event) override;
    // The position's faces from `base` ("...bt_linkparam_"), blank cells the off face only.
    void addLinkFaces(const char* base, int32_t position);

private slots:
    void toggleFlag();

private:
    int32_t m_group = 0;
};

} // namespace ZEPHRA
