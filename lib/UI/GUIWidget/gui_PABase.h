#pragma once

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PanelBackground.h"

namespace UIWidgets {

// A plain panel that paints its background. GUI thread only.
class PABase : public PAWidget {
    Q_OBJECT
public:
    explicit PABase(QWidget* parent = nullptr);

    // Stores the three. 0.
    int32_t setBackground(const KVariant& value, int32_t type, const char* source);
    const PanelBackground& background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PanelBackground m_background;
};

} // namespace UIWidgets
