#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

namespace UIWidgets {

// A popup that covers its whole parent: a press on its background (outside its child widgets)
// hides it and emits canceled(). With a dimmed background it darkens the parent beneath.
class LocalPopup : public PAWidget {
    Q_OBJECT
public:
    LocalPopup(QWidget* parent, bool dimBackground);

    bool dimBackground() const { return m_dimBackground; }

signals:
    void canceled();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_dimBackground;
};

} // namespace UIWidgets
