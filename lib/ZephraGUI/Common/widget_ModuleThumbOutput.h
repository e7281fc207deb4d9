#pragma once

#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

// The module thumbnail of a channel's output: stereo and mono assignment buttons that only show
// their parameters, an optional recall-safe button and the label of the output port the channel
// feeds. GUI thread only.
class Widget_ModuleThumbOutput : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    Widget_ModuleThumbOutput(QWidget* parent, bool safeButton);

    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t paintContent(QPainter& painter) override;

    // The port text, its colour and strike-out; false when the port cannot be asked for.
    struct PortText {
        QString text;
        QColor colour;
        bool struckOut = false;
    };
    bool outputPortText(PortText& text) const;

public slots:
    void paintRecallMuteSafeButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& handled);

private:
    UIWidgets::PAButton* m_stereoButton = nullptr;
    UIWidgets::PAButton* m_monoButton = nullptr;
};

} // namespace ZEPHRA
