#pragma once

#include <QPixmap>
#include <QPushButton>

class QPaintEvent;

namespace ZEPHRA {

// A push button of the editor's own dialogs drawn from a normal and a pressed picture.
class Widget_EditorPushButton : public QPushButton {
    Q_OBJECT
public:
    explicit Widget_EditorPushButton(QWidget* parent = nullptr);

    // A null path keeps that picture.
    void setImages(const char* normalPath, const char* pressedPath);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_normal;
    QPixmap m_pressed;
};

} // namespace ZEPHRA
