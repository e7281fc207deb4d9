#pragma once

#include <QPixmap>
#include <QRadioButton>

class QPaintEvent;
class QPoint;

namespace ZEPHRA {

// A radio button of the editor's own dialogs: an indicator picture and a label picture for each
// state, no text. A click anywhere on the widget checks it.
class Widget_EditorRadioButton : public QRadioButton {
    Q_OBJECT
public:
    explicit Widget_EditorRadioButton(QWidget* parent = nullptr);

    // A null path keeps that picture.
    void setImages(const char* checkedPath, const char* uncheckedPath);
    void setLabelImages(const char* checkedPath, const char* uncheckedPath);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QPixmap m_checkedIndicator;
    QPixmap m_uncheckedIndicator;
    QPixmap m_checkedLabel;
    QPixmap m_uncheckedLabel;
};

} // namespace ZEPHRA
