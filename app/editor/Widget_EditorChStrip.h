#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QRect>
#include <QString>
#include <QTimeLine>

#include <cstdint>
#include <memory>

class QFocusEvent;
class QPaintEvent;
class QPainter;
class QPixmap;
class QRegion;

namespace UIWidgets {
class PABase;
class PAButton;
}

namespace ZEPHRA {

class Widget_EditorChNamePlate;
class Widget_EditorChStripSlider;
class Widget_EditorLabelTextBox;
class Widget_FaderOnButton;

// One channel strip of the editor: ON key, level box, fader with meters, CUE key and name plate,
// bound to one channel. The strip rewrites its children's alias tokens to its own channel, so
// one layout serves every channel kind and also the send levels of sends on fader. A strip of
// kind none, unknown or all is a blank placeholder. GUI thread only.
class Widget_EditorChStrip : public UIWidgets::PAWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 50;
    static constexpr int kDefaultHeight = 292;
    // Parameter slots of the strip.
    static constexpr uint32_t kTargetSlot = 0;
    static constexpr uint32_t kSelectedChSlot = 1;
    static constexpr uint32_t kTargetBusTypeSlot = 2;

    Widget_EditorChStrip(QWidget* parent, uint32_t channelId, uint8_t masterFlag);
    ~Widget_EditorChStrip() override;

    // Rebinds to the model after a (re)assignment or a view refresh. 0.
    int32_t refresh();
    // Whether the level box and the fader may be operated now. 0.
    int32_t updateEnabled();

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    // The name with the strip's alias tokens of `channel` and target `target` replaced.
    static QString resolveAliases(const QString& name, const ZephraChInfo& channel, uint32_t target);
    // The send element of a channel towards a target ("Fader:0" when there is none).
    static QString sendElement(const ZephraChInfo& channel, uint32_t target);
    // The target bus element ("Mix:2"), empty when the target names none.
    static QString targetBusElement(uint32_t target);

    const ZephraChInfo& channel() const { return m_channel; }
    // False for the placeholder kinds none, unknown and all.
    bool hasChannel() const;
    uint8_t masterFlag() const { return m_masterFlag; }
    uint8_t focusId() const { return m_focusId; }
    void setFocusId(uint8_t focusId) { m_focusId = focusId; }
    Widget_EditorChStripSlider* fader() const { return m_fader; }
    Widget_EditorLabelTextBox* valueBox() const { return m_valueBox; }
    UIWidgets::PAButton* cueKey() const { return m_cueKey; }
    Widget_FaderOnButton* onKey() const { return m_onKey; }
    Widget_EditorChNamePlate* namePlate() const { return m_namePlate; }
    const QTimeLine& focusBlink() const { return m_focusBlink; }
    // Whether the strip draws the selection frame now.
    bool isSelectedChannel() const;

public slots:
    void releaseEditorChNamePlate(UIWidgets::PAButton* button);
    void childWidgetFocusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void paintButtonChCueEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintChNamePlateBlankEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintFocusEvent(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildChildren();
    // Shows the focus overlay only while it has a frame to draw.
    void updateFocusOverlay();
    // Where the selection frame is drawn: the strip but the plate's kind label.
    QRegion selectionFrameShape() const;
    void paintSelectionFrame(QPainter& painter) const;
    // The selection frame, made again when the strip's size or the plate's place changed (the
    // plate's kind label is its channel's, fixed for the strip).
    const QPixmap& selectionFrame();
    bool isMonitor() const { return m_channel.getKind() == ZephraChInfo::kMonitor; }

    ZephraChInfo m_channel;
    Widget_FaderOnButton* m_onKey = nullptr;
    Widget_EditorLabelTextBox* m_valueBox = nullptr;
    Widget_EditorChStripSlider* m_fader = nullptr;
    UIWidgets::PAButton* m_cueKey = nullptr;
    Widget_EditorChNamePlate* m_namePlate = nullptr;
    UIWidgets::PABase* m_blankPlate = nullptr;
    UIWidgets::PABase* m_focusOverlay = nullptr;
    uint8_t m_masterFlag;
    uint8_t m_focusId = 0;
    QTimeLine m_focusBlink;
    // The selection frame is tiled from many pieces: the fader's meters repaint under it many times
    // a second, so it is drawn once and copied.
    std::unique_ptr<QPixmap> m_selectionFrame;
    QRect m_selectionFramePlate;
};

} // namespace ZEPHRA
