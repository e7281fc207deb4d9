#pragma once

#include "UI/GUISystem/gui_LocalValue.h"
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PanelBackground.h"

#include <QColor>
#include <QString>

namespace UIWidgets {

// A text or image label over a background; it can show the formatted value of slot 0 instead
// of its own text. The setters store only: callers repaint. GUI thread only.
class PALabel : public PAWidget {
    Q_OBJECT
public:
    explicit PALabel(QWidget* parent = nullptr);

    virtual int32_t setShowParameterValue(bool show);
    virtual int32_t setBackground(const KVariant& value, int32_t type, const char* source);
    virtual QString text() const;
    virtual int32_t setFontKey(int32_t fontKey);
    virtual int32_t setTextColor(const QColor& colour);
    virtual int32_t setAlignment(int32_t alignment);
    // A text beginning with ":/" is drawn as that resource image.
    virtual int32_t setText(const QString& text);
    virtual int32_t setValueTextFlags(uint16_t flags);
    virtual uint16_t valueTextFlags() const;
    virtual int32_t fontKey() const;
    virtual QColor textColor() const;
    virtual int32_t alignment() const;

    bool showsParameterValue() const { return m_showParameterValue; }
    // What the label draws as text now (its value text or its own text; empty for an image),
    // and the rectangle that text covers in the label.
    QString shownText() const;
    QRect shownTextRect() const;
    const PanelBackground& background() const { return m_background; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsImage() const;
    void paintCaption(QPainter& painter, const QString& text) const;

    bool m_showParameterValue = false;
    PanelBackground m_background;
    int32_t m_fontKey = 0;
    QColor m_textColour = Qt::white;
    int32_t m_alignment = 0x84;
    QString m_text;
    LocalValue m_localValue;
    uint16_t m_valueTextFlags = 1;
};

} // namespace UIWidgets
