#pragma once

#include "editor/ZephraEditorModalDlg.h"

#include <QString>
#include <QStringList>

class QShowEvent;
class QTextEdit;

namespace ZEPHRA {

// "Legal": the licence texts of the libraries the editor is built with, one after the other in a
// read-only text box that always opens at the top.
class ZephraEditorLegalDlg : public ZephraEditorModalDlg {
    Q_OBJECT
public:
    static constexpr int kMaximumLineLength = 256;

    explicit ZephraEditorLegalDlg(QWidget* parent);
    ~ZephraEditorLegalDlg() override;

    QTextEdit* textBox() const { return m_textBox; }

    // Appends one text, a paragraph per line: "##--" lines become an 80-dash separator, "##* "
    // lines lose the marker, others get three blanks in front. 0x80000000 for a null text.
    static int32_t appendText(QTextEdit* textBox, const QString* text);
    // The texts in their order; a text whose resource is missing is left out with the rest.
    static QStringList legalTexts();

public slots:
    void onOK();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fitColumnsWidth();

    QTextEdit* m_textBox = nullptr;
};

} // namespace ZEPHRA
