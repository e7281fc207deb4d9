#pragma once

#include "editor/ChNames/ZephraEditorChNamesPage.h"

namespace ZEPHRA {

// The "Output" tab: the output channel-names model in two output tables.
class ZephraEditorChNamesOutputTablePage : public ZephraEditorChNamesPage {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesOutputTablePage(QWidget* parent = nullptr);

    QString mimeFormat() const override;
};

} // namespace ZEPHRA
