#pragma once

#include <cstdint>

class QWidget;

namespace UIWidgets {

class PAMeter;
class PASlider2;
class PAWidget;
struct PAMeterProperty;
struct PASlider2Property;
struct PAWidgetRecord;

// Turns layout tables into widget trees: one library widget from a type code and its property
// block, or a whole tree from an array of records. Holds no state. GUI thread only.
class PAWidgetFactory {
public:
    // Type codes of the library widgets.
    enum WidgetType : uint32_t {
        TypeEnd = 0,
        TypeBase = 1,
        TypeLabel = 2,
        TypeButton = 3,
        TypeContainer = 4,
        TypeLineEdit = 5,
        TypeDial = 6,
        TypeSlider = 7,
        TypeMeter = 8,
        TypeList = 9,
        TypeMenu = 10,
        TypeScrollArea = 11,
    };

    // Nesting deeper than this is refused: a table cannot run the stack out.
    static constexpr int kMaxDepth = 32;

    PAWidgetFactory() = default;
    virtual ~PAWidgetFactory();
    PAWidgetFactory(const PAWidgetFactory&) = delete;
    PAWidgetFactory& operator=(const PAWidgetFactory&) = delete;

    // Builds the records (up to the one of type 0) into `parent`. A record that makes no widget
    // is reported and skipped. 0, 0x80000000 set when nested records failed or a scroll area
    // refused its content, 0x80000000 at once for a null parent or array.
    virtual int32_t build(QWidget* parent, const PAWidgetRecord* records);
    // A slider (hold time 0) set up from the block when there is one.
    virtual PASlider2* createSlider(QWidget* parent, const PASlider2Property* block);
    virtual PAMeter* createMeter(QWidget* parent, const PAMeterProperty* block);

    // The widget of `type` under `parent`, set up from `block` when given; null for a type
    // outside 1..11.
    PAWidget* create(QWidget* parent, uint32_t type, const void* block);
    // For type 11 and a child: the child becomes the scroll area's content (its result, or
    // 0x80000001 when the widget is no scroll area). Otherwise 0.
    static int32_t attachScrollContent(PAWidget* widget, uint32_t type, PAWidget* child);

private:
    int32_t buildLevel(QWidget* parent, const PAWidgetRecord* records, int depth, PAWidget*& lastBuilt);
    void applyRecord(PAWidget& widget, const PAWidgetRecord& record) const;
};

} // namespace UIWidgets
