#pragma once

#include "UI/GUIWidget/gui_PALabel.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ZEPHRA {

class Widget_LineEdit;

// Says, while the user types, how much of its limit the text box last focused holds:
// "Comment: 12 of 32 characters"; in another colour once the box is full, where further keys
// add nothing. GUI thread only.
class Widget_LengthNote : public UIWidgets::PALabel {
    Q_OBJECT
public:
    Widget_LengthNote(QWidget* parent, const QRect& geometry);

    // The note follows the box once it takes the focus; the box outlives the note's use of it
    // (both are children of one page).
    void watch(Widget_LineEdit& box, const QString& name, int limit);

private:
    struct Watched {
        Widget_LineEdit* box;
        QString name;
        int limit;
    };

    void showCount(const Watched& watched);
    void showIfCurrent(const Widget_LineEdit* box);

    std::vector<Watched> m_watched;
    const Widget_LineEdit* m_current = nullptr;
};

} // namespace ZEPHRA
