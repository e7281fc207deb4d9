#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

#include <cstdint>

namespace UIWidgets {

// One cell of a table. Paints nothing itself: owners paint it through the paint delegate or a
// subclass. GUI thread only.
class PATableCell : public PAWidget {
    Q_OBJECT
public:
    explicit PATableCell(QWidget* parent = nullptr);

    // Repaints only on a change. 0.
    virtual int32_t setHighlighted(bool highlighted);
    virtual bool isHighlighted() const;
    // The cell's offset inside the table's content, set when the table lays its cells out.
    int32_t position() const { return m_position; }
    void setPosition(int32_t position) { m_position = position; }

private:
    bool m_highlighted = false;
    int32_t m_position = 0;
};

} // namespace UIWidgets
