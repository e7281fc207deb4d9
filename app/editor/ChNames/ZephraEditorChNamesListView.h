#pragma once

#include <QListView>

namespace ZEPHRA {

// The icon list of the drop-down: tells the row picked when it closes with one selected.
class ZephraEditorChNamesListView : public QListView {
    Q_OBJECT
public:
    using QListView::QListView;

signals:
    void isHidden(int row);

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace ZEPHRA
