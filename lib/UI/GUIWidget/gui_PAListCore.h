#pragma once

#include <QListWidget>

namespace UIWidgets {

// The list view inside a list or menu: rows are arbitrary widgets, no vertical scroll bar.
// GUI thread only.
class PAListCore : public QListWidget {
    Q_OBJECT
public:
    explicit PAListCore(QWidget* parent = nullptr);

public slots:
    void slotitemSelectionChanged();
};

} // namespace UIWidgets
