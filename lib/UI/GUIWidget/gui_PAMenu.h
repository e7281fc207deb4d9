#pragma once

#include "UI/GUIWidget/gui_PAList.h"

namespace UIWidgets {

// A list that keeps its current row in view. GUI thread only.
class PAMenu : public PAList {
    Q_OBJECT
public:
    explicit PAMenu(QWidget* parent = nullptr);

public slots:
    void slotitemSelectionChanged();
};

} // namespace UIWidgets
