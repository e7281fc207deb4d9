#pragma once

#include <QFont>
#include <QString>
#include <QWidget>

namespace ZEPHRA {

// A title over one or more header sections ("CH", "ICON", "NAME", "Color"); a press selects
// the columns below it.
class ZephraEditorChNamesTableLabel : public QWidget {
    Q_OBJECT
public:
    explicit ZephraEditorChNamesTableLabel(QWidget* parent);

    void setText(const QString& text) { m_text = text; }
    const QString& text() const { return m_text; }
    void setTextBoxHeight(int height) { m_textBoxHeight = height; }
    int textBoxHeight() const { return m_textBoxHeight; }
    void setLabelFont(const QFont& font) { m_font = font; }

signals:
    void columnsIsSelected(bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    int m_textBoxHeight = 0;
    QFont m_font;
};

} // namespace ZEPHRA
