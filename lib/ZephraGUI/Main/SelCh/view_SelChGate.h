#pragma once

#include "ZephraGUI/Main/SelCh/view_SelChDynamics.h"

#include <QPointer>
#include <QStringList>

#include <cstdint>

class QPaintEvent;

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

class Widget_GateCurve;
class Widget_PopupMenu;

// The full-page "DYN 1" view: the gate or ducker of the selected channel with its curve, time
// controls, type and key-in source choices and the key-in cue, which follows the selected channel
// while the page is open. GUI thread only.
class View_SelChGate : public View_SelChDynamics {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        SlotRelation = 1,
        SlotOn = 2,
        SlotType = 3,
        SlotThreshold = 4,
        SlotUser = 5,
        SlotKeyInSelect = 6,
        SlotKeyInSource = 7,
    };
    enum KeyInSelection : int32_t { SelfPreEQ = 0, SelfPostEQ = 1, OtherChannel = 2, MixOut = 3, kNoSelection = -1 };
    enum PopupTag : int32_t { TypePopupTag = 24, KeyInPopupTag = 25, ChannelPopupTag = 26, MixPopupTag = 27 };
    static constexpr int32_t kTypeButtonTag = 19;
    static constexpr int32_t kKeyInButtonTag = 21;
    static constexpr int32_t kKeyInOptionTag = 22;
    static constexpr int32_t kCueButtonTag = 23;

    View_SelChGate(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChGate() override;

    void paintEvent(QPaintEvent* event) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    int32_t eventNotify(const QVariantMap& properties) override;
    int32_t title(QString& text) const override;

    // 0 gate, 1 ducker: "DUCKING" exactly, anything else a gate.
    int32_t typeIndex() const;
    int32_t keyInSelection() const;
    // The text the key-in option button shows for the current selection and source.
    QString keyInOptionText() const;
    const ZephraChInfo& cueChannel() const { return m_cueChannel; }
    Widget_GateCurve* curve() const { return m_curve; }
    Widget_PopupMenu* popup(int32_t tag) const;

public slots:
    void menuDefault() override;
    void onSelectTypePopupMenu(int32_t index);
    void showTypePopupMenu(UIWidgets::PAButton* button);
    void onSelectKeyInSrcSelectPopupMenu(int32_t index);
    void showKeyInSrcSelectPopupMenu(UIWidgets::PAButton* button);
    void showKeyInSourcePopupMenu(UIWidgets::PAButton* button);
    void onSelectKeyInSourcePopupMenu(int32_t index);
    void paintKeyInOpt(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    QString copyName() const override;
    QString compareName() const override;
    int32_t refreshModule() override;

private:
    struct PopupShape {
        int32_t tag;
        int32_t width;
        int32_t rows;
        int32_t nozzle;
    };
    Widget_PopupMenu*& popupSlot(int32_t tag);
    // Creates the popup below `button` on first use, then selects `row` and shows it.
    Widget_PopupMenu* showPopup(
        UIWidgets::PAButton* button, const PopupShape& shape, const QStringList& items, int32_t row);
    int32_t applyGateType();
    int32_t updateKeyInButton();
    int32_t updateDynamics();
    int32_t updateKeyInCue(bool closing);
    // The source's patch kind and number, -1 and 0 for no source.
    void keyInSource(int32_t& kind, int32_t& number) const;
    int32_t writeKeyInSource(int32_t patchKind, int32_t unit, int32_t number);

    Widget_GateCurve* m_curve = nullptr;
    UIWidgets::PAWidget* m_thresholdMark = nullptr;
    Widget_PopupMenu* m_typePopup = nullptr;
    Widget_PopupMenu* m_keyInPopup = nullptr;
    Widget_PopupMenu* m_channelPopup = nullptr;
    Widget_PopupMenu* m_mixPopup = nullptr;
    UIWidgets::PAButton* m_typeButton = nullptr;
    UIWidgets::PAButton* m_keyInButton = nullptr;
    UIWidgets::PAButton* m_keyInOptionButton = nullptr;
    UIWidgets::PAButton* m_cueButton = nullptr;
    ZephraChInfo m_cueChannel;
};

} // namespace ZEPHRA
