#pragma once

#include <QHeaderView>

namespace ZEPHRA {

// The tables' horizontal header: fixed sections drawn from the model's header cells (colour
// sections in their colour).
class ZephraEditorChNamesTableHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesTableHeader(QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int section) const override;
};

} // namespace ZEPHRA
