#pragma once

#include "UI/GUISystem/gui_ViewCourse.h"

namespace UIWidgets {

// What every course lookup that finds nothing returns: no name, no window, no layers.
class NullViewCourse : public ViewCourse {
public:
    static NullViewCourse& instance();

    // 0, nothing changes.
    int32_t initialise(const QString& name, QWidget* window) override;
    int32_t addLayer(ViewLayer* layer) override;
    bool isNull() const override;

private:
    NullViewCourse() = default;
};

} // namespace UIWidgets
