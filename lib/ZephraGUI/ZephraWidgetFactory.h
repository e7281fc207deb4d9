#pragma once

#include "UI/GUIWidget/gui_PAWidgetFactory.h"

#include <QString>

#include <cstdint>

class QObject;
class QWidget;

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

class Widget_Slider;
class ZephraChInfo;
struct Widget_SliderProperty;
struct ZephraWidgetRecord;

// Turns the console's view tables into widget trees: the library widgets through the library
// factory, plus the console meter, name plate, scroll bar, label, patch and port plates and
// slider. Holds no state; one instance may build any number of tables. GUI thread only.
class ZephraWidgetFactory : public UIWidgets::PAWidgetFactory {
public:
    // Console type codes; 10..12 are the library's list, menu and scroll area.
    enum ConsoleType : uint32_t {
        ConsoleEnd = 0,
        ConsoleSlider = 7,
        ConsoleMeter = 8,
        ConsoleChNamePlate = 9,
        ConsoleList = 10,
        ConsoleMenu = 11,
        ConsoleScrollArea = 12,
        ConsoleScrollBar = 13,
        ConsoleLabel = 14,
        ConsolePatchPlate = 15,
        ConsolePortPlate = 16,
    };

    // Makes the channel name plate of a type-9 record; the plate lives in a library above this
    // one, so the program entry installs it.
    using ChNamePlateCreator = UIWidgets::PAWidget* (*)(QWidget* parent, const ZephraChInfo& channel, int32_t size,
        int32_t cornerMask, int32_t popup, bool focusFlag, const QString& imageStem, int32_t pressDelay);

    ZephraWidgetFactory() = default;
    ~ZephraWidgetFactory() override;

    // Null uninstalls. GUI thread only.
    static void installChNamePlateCreator(ChNamePlateCreator creator);

    using UIWidgets::PAWidgetFactory::build;
    // Builds the table (up to the record of type 0) under `parent`, depth first. A record that
    // makes no widget is reported and skipped without changing the result. 0; 0x80000000 for a
    // null parent or table, or when a scroll area below refused its content.
    int32_t build(QObject* parent, const ZephraWidgetRecord* table);
    // As build; `lastBuilt` (when given) receives the widget of the last record that made one.
    int32_t buildTable(QWidget* parent, const ZephraWidgetRecord* table, UIWidgets::PAWidget** lastBuilt);

    // The widget of a console type under `parent`, set up from `block` when given; null for an
    // unknown type or a widget that cannot be made.
    UIWidgets::PAWidget* create(QWidget* parent, uint32_t type, const void* block, int32_t x, int32_t y, int32_t width,
        int32_t height);
    // The record's object name, tag, geometry, parameter names and flags. 0x80000000 for no widget.
    static int32_t applyRecord(UIWidgets::PAWidget* widget, const ZephraWidgetRecord& record);

    // A console slider of kind 1 set up from the library block.
    UIWidgets::PASlider2* createSlider(QWidget* parent, const UIWidgets::PASlider2Property* block) override;
    virtual Widget_Slider* createSlider(QWidget* parent, const Widget_SliderProperty* block);

protected:
    // The channel name plate (arguments already clamped) of the installed creator; null without
    // one.
    virtual UIWidgets::PAWidget* createChNamePlate(QWidget* parent, const ZephraChInfo& channel, int32_t style,
        int32_t plateWord, int32_t popup, bool plateFlag, const QString& imageBase, int32_t buttonWord);

private:
    int32_t buildLevel(QWidget* parent, const ZephraWidgetRecord* table, int depth, UIWidgets::PAWidget** lastBuilt);
    UIWidgets::PAWidget* createConsoleWidget(QWidget* parent, uint32_t type, const void* block, int32_t x, int32_t y,
        int32_t width, int32_t height);
};

} // namespace ZEPHRA
