#pragma once

#include "editor/ChNames/ZephraEditorChNamesPage.h"

namespace ZEPHRA {

// The "Input" tab: the input channel-names model in two input tables.
class ZephraEditorChNamesInputTablePage : public ZephraEditorChNamesPage {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesInputTablePage(QWidget* parent = nullptr);

    QString mimeFormat() const override;
};

} // namespace ZEPHRA
