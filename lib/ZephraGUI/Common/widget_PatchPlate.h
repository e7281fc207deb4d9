#pragma once

#include "ZephraGUI/Common/widget_AbstractPlate.h"

#include "ZephraCore/PatchInfo.h"

namespace ZEPHRA {

// A plate that shows one patch source (an input, a channel, a bus, an effect output) with its
// label, colour chip and, in style 0, a signal indicator. GUI thread only.
class Widget_PatchPlate : public Widget_AbstractPlate {
    Q_OBJECT
public:
    Widget_PatchPlate(QWidget* parent, const PatchInfo& point, int32_t style, int32_t selectionCorners, int32_t popup,
        bool jumpMark, const QString& imagePrefix, int32_t pressDelay);

    // Both 0.
    int32_t setPatchInfo(const PatchInfo& point);
    int32_t setPatchValue(uint32_t value);
    const PatchInfo& patchInfo() const { return m_point; }

    // Slot 2, else the point's label.
    QString nameText() const override;
    // Slots 1 to 4 to the source's label category, name, colour and icon.
    int32_t bindLabelParameters() override;

protected:
    bool isEmptyPoint() const override;
    bool isNameGreyed() const override;
    bool isNameStruck() const override;
    void paintSourceLayers(QPainter& painter, const QColor& textColour) override;

private:
    int32_t patchKind() const { return m_point.getValue().getKind(); }

    PatchInfo m_point;
};

} // namespace ZEPHRA
