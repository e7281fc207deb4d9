#pragma once

#include "UI/GUISystem/gui_PAWidget.h"

class QListWidgetItem;

namespace UIWidgets {

class PAListCore;

// A list whose rows are arbitrary widgets, around an inner list view that always fills it.
// GUI thread only.
class PAList : public PAWidget {
    Q_OBJECT
public:
    explicit PAList(QWidget* parent = nullptr);

    // Appends a row showing `widget` at its size hint. 0.
    int32_t addItemWidget(QWidget* widget);
    // 0 without an inner list.
    int currentRow() const;
    PAListCore* listCore() const { return m_core; }

signals:
    void itemSelectionChanged();
    void itemPressed(QListWidgetItem* item);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    PAListCore* m_core;
};

} // namespace UIWidgets
