#pragma once

#include "editor/ZephraEditorModalDlg.h"

#include <QString>

class QPaintEvent;

namespace ZEPHRA {

// "About": the product line with the editor's version over the About picture, and the maker's
// copyright line; 657 x 249, not resizable.
class ZephraEditorAboutDlg : public ZephraEditorModalDlg {
    Q_OBJECT
public:
    static constexpr int kWidth = 657;
    static constexpr int kHeight = 249;

    explicit ZephraEditorAboutDlg(QWidget* parent);
    ~ZephraEditorAboutDlg() override;

    // "Korvan TZ8 Editor V<major>.<minor>.<patch>", or "------" for the version when absent.
    static QString versionLine();

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ZEPHRA
