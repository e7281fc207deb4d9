#pragma once

#include "ZephraGUI/Service/view_AbstractService.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// The frame of every setup screen: the service frame with the title strip "TitleLabel" and the
// tool bar's "System" tab. The strip reads "Untitled" until the screen sets its title image.
// GUI thread only.
class View_AbstractSetting : public View_AbstractService {
    Q_OBJECT
public:
    static constexpr int32_t kSystemTab = 6;

    View_AbstractSetting(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // The service frame's work; always 0.
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;

protected:
    // An empty text hides "TitleLabel"; a ":/..." text draws that picture. 0.
    int32_t setTitle(const QString& text);
};

} // namespace ZEPHRA
