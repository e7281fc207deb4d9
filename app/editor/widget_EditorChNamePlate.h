#pragma once

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <memory>

class QPixmap;

namespace ZEPHRA {

// The editor's channel name plate: a button painting the channel's colour, icon, kind label and,
// in the wide style, its name from the channel's label parameters. Style 0 is the narrow plate
// under a strip's fader (painted into a cache), 1 the wide plate of the sends-on-fader panel, 2
// an empty plate. The button mode is the style's. GUI thread only.
class Widget_EditorChNamePlate : public UIWidgets::PAButton {
    Q_OBJECT
public:
    static constexpr int32_t kNarrowStyle = 0;
    static constexpr int32_t kWideStyle = 1;
    static constexpr int32_t kEmptyStyle = 2;

    // A style of 3 or more is reported and leaves the plate without size and bindings.
    Widget_EditorChNamePlate(QWidget* parent, const ZephraChInfo& channel, int32_t plateStyle, int32_t holdTime);
    ~Widget_EditorChNamePlate() override;

    // Paints the plate again. 0.
    int32_t invalidate();
    // The mode stays the style's: 0x80000000.
    int32_t setButtonMode(uint32_t mode) override;
    int32_t press(uint32_t sources) override;
    int32_t release(uint32_t sources) override;
    int32_t clearChangedFlag() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    const ZephraChInfo& channel() const { return m_channel; }
    int32_t plateStyle() const { return m_plateStyle; }
    bool isDirty() const { return m_dirty; }
    // The image paths the plate paints now (empty when it paints none).
    QString colourImage() const;
    QString iconImage() const;
    // The kind label and name as painted, before cutting.
    QString kindLabel() const;
    // Where the kind label's glyphs lie in the plate, as painted (empty without a label).
    QRect kindTextRect() const;
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void markDirty();
    void paintPlate(QPainter& painter);
    QString slotText(uint32_t slot) const;
    int kindAlignment() const;

    ZephraChInfo m_channel;
    int32_t m_plateStyle;
    std::unique_ptr<QPixmap> m_cache;
    bool m_dirty = true;
};

} // namespace ZEPHRA
