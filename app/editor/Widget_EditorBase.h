#pragma once

#include <QPixmap>
#include <QWidget>

class QPaintEvent;

namespace ZEPHRA {

// A plain widget of the editor's own dialogs that shows one compiled-in picture.
class Widget_EditorBase : public QWidget {
    Q_OBJECT
public:
    explicit Widget_EditorBase(QWidget* parent = nullptr);

    // A null path keeps the picture.
    void setImage(const char* path);
    const QPixmap& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_image;
};

// Loads a compiled-in picture into `pixmap`; a null path leaves it as it is.
void loadEditorImage(QPixmap& pixmap, const char* path);

} // namespace ZEPHRA
