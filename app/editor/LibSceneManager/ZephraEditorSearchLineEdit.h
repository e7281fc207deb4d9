#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

class QHBoxLayout;

namespace ZEPHRA {

// Holds the pieces at one end of the find box and tells when its size hint may have changed.
class ZephraEditorSideWidget : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void sizeHintChanged();

protected:
    bool event(QEvent* event) override;
};

// The magnifier drawn at the start of the find box.
class ZephraEditorSearchImage : public QWidget {
    Q_OBJECT
public:
    explicit ZephraEditorSearchImage(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The grey cross at the end of the find box.
class ZephraEditorClearButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The find box above a pane: the page filters on returnPressed, so typing alone changes nothing;
// the clear button empties the box and filters at once without taking the focus.
class ZephraEditorSearchLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit ZephraEditorSearchLineEdit(QWidget* parent = nullptr);

public slots:
    void clearText();
    void updateTextMargins();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void positionSideWidgets();
    void sizeSearchImage();
    static int marginFor(const QWidget* side, int spacing);

    ZephraEditorSideWidget* m_leftWidget;
    ZephraEditorSideWidget* m_rightWidget;
    QHBoxLayout* m_leftLayout;
    QHBoxLayout* m_rightLayout;
    ZephraEditorSearchImage* m_searchImage;
};

} // namespace ZEPHRA
