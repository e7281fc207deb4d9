#pragma once

#include "ZephraGUI/Common/widget_AbstractPlate.h"

#include "ZephraCore/ZephraPortInfo.h"

namespace ZEPHRA {

// A plate that shows one input or output port; in style 0 its indicator meters the source
// patched to the port (the patch value bound to slot 0). GUI thread only.
class Widget_PortPlate : public Widget_AbstractPlate {
    Q_OBJECT
public:
    Widget_PortPlate(QWidget* parent, const ZephraPortInfo& port, int32_t style, int32_t selectionCorners,
        int32_t popup, bool jumpMark, const QString& imagePrefix, int32_t pressDelay);

    // 0.
    int32_t setPortInfo(const ZephraPortInfo& port);
    const ZephraPortInfo& portInfo() const { return m_port; }
    // Rebuilds the meter from the patch value now bound to slot 0 (style 0, a real port). 0.
    int32_t refreshPort();

    // Slot 2, else the port's label.
    QString nameText() const override;
    // A port binds no label parameters. 0.
    int32_t bindLabelParameters() override;

protected:
    bool isEmptyPoint() const override;
    bool isNameGreyed() const override;
    bool isNameStruck() const override;

private:
    ZephraPortInfo m_port;
};

} // namespace ZEPHRA
