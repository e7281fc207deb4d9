#pragma once

#include "ZephraGUI/Common/widget_TextBoxBase.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

class QKeyEvent;
class QRegExpValidator;

namespace UIWidgets {
class PAButton;
class PALineEdit;
} // namespace UIWidgets

namespace ZEPHRA {

// A text box for a dotted IPv4 address: four octet fields of 0 to 255 without leading zeros,
// dots painted between them, an optional CLEAR button; "." and the arrows move between the
// octets. GUI thread only.
class Widget_LineEditIPAddress : public Widget_TextBoxBase {
    Q_OBJECT
public:
    static constexpr int32_t kFirstOctetTag = 101;
    static constexpr int32_t kClearTag = 105;
    static constexpr int kOctetCount = 4;

    Widget_LineEditIPAddress(QWidget* parent, const QRect& geometry, int32_t fontKey, bool withClear);

    // Four parts of 0 to 255, each stored as its decimal value; anything else: "0" for a bad part,
    // "0.0.0.0" when there are not four parts. 0.
    int32_t setText(const QString& address);
    // The octets joined with "."; an empty octet reads "0".
    QString text() const;
    bool isComplete() const;
    // On every octet. 0.
    int32_t setSelection(int start, int length);

    const QList<UIWidgets::PALineEdit*>& octets() const { return m_octets; }

signals:
    void pressed(Widget_LineEditIPAddress* pLineEdit);
    void released(Widget_LineEditIPAddress* pLineEdit);
    void keyPress(Widget_LineEditIPAddress* pLineEdit, QKeyEvent* pKeyEvent);
    // The text of the one octet that changed.
    void textChanged(QString text);
    void focusIn(Widget_LineEditIPAddress* pLineEdit);

public slots:
    void focusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);
    void releaseButtonClear(UIWidgets::PAButton* pButton);
    void pressedEvent(UIWidgets::PALineEdit* pLineEdit);
    void releasedEvent(UIWidgets::PALineEdit* pLineEdit);
    void keyPressLineEditEvent(UIWidgets::PALineEdit* pLineEdit, QKeyEvent* pKeyEvent);
    void textChangedEvent(QString text);
    void focusInLineEdit(UIWidgets::PALineEdit* pLineEdit);

protected:
    // The background, then the dots between the octets.
    void paintEvent(QPaintEvent* event) override;

private:
    void moveTo(int index, bool toEnd);

    QList<UIWidgets::PALineEdit*> m_octets;
    QRegExpValidator* m_validator = nullptr;
    int32_t m_fontKey = 0;
};

} // namespace ZEPHRA
