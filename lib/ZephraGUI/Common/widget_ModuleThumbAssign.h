#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

namespace ZEPHRA {

// The module thumbnail of a channel's stereo and mute-group assignments, optionally with a row
// of recall-safe and mute-safe marks. GUI thread only.
class Widget_ModuleThumbAssign : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    Widget_ModuleThumbAssign(QWidget* parent, bool safeRow);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t paintContent(QPainter& painter) override;

    bool hasSafeRow() const { return m_safeRow; }
    // The recall-safe mark: off, on for the chosen targets, or on for everything.
    const char* recallSafeImage() const;

private:
    bool isSlotOn(uint32_t slot) const;
    void paintStereoAssign(QPainter& painter);
    void paintMuteGroupMarks(QPainter& painter);
    void paintSafeRow(QPainter& painter);

    bool m_safeRow;
};

// The module thumbnail that opens the view of the sends reaching a channel: an icon only.
class Widget_ModuleThumbSendFrom : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    explicit Widget_ModuleThumbSendFrom(QWidget* parent);

    int32_t paintContent(QPainter& painter) override;
};

} // namespace ZEPHRA
