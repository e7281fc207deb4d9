/*
 * Turns tables of widget records into trees of widgets. buildLevel() walks one table up to its end
 * record, has create() make each widget, lets applyRecord() set what the record types share, and
 * calls itself for child tables. create() sends types the library knows to the base factory and
 * the others to the console makers here, which read the record's property block. Channel name
 * plates come from a creator function that must be installed before a table using them is built. A
 * record that yields no widget is reported and skipped, and its siblings are still built.
 */
#include "ZephraGUI/ZephraWidgetFactory.h"

#include "ZephraGUI/Common/widget_Label.h"
#include "ZephraGUI/Common/widget_Meter.h"
#include "ZephraGUI/Common/widget_PatchPlate.h"
#include "ZephraGUI/Common/widget_PortPlate.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/Common/widget_Slider.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include "ZephraCore/PatchInfo.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraMeterPool.h"
#include "ZephraCore/ZephraPortInfo.h"

#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"

#include "klib/Report.h"

#include <QColor>

#include <algorithm>
#include <new>

namespace ZEPHRA {

using UIWidgets::kResultFailed;
using UIWidgets::kResultOk;

namespace {
    // Where a record that made no widget is reported.
    constexpr const char* kReportFile = "lib/ZephraGUI/ZephraWidgetFactory";
    // Fixed values passed to debugBreakReport(), so a report names this spot whatever record
    // failed and does not follow edits to the code.
    constexpr int32_t kReportLine = 248;

    // A meter made without a block reads this point.
    constexpr int32_t kDefaultMeterGroup = 24;
    constexpr int32_t kDefaultMeterPoint = 20;
    // No port has this kind: a port plate without a block shows nothing.
    constexpr int32_t kNoPortKind = 11;
    // Same value as Qt::Vertical. A scroll bar without a block gets it, and it decides which side
    // a derived knob length is taken from.
    constexpr int32_t kVertical = 2;

    QString textOf(const char* text)
    {
        // Latin-1 turns each byte into one character, so UTF-8 sequences in a table would come out
        // as several; null gives a null string.
        return text != nullptr ? QString::fromLatin1(text) : QString();
    }

    // The library factory's code of console types 1..6 and 10..12; 0 for the console's own.
    uint32_t libraryType(uint32_t type)
    {
        if (type >= UIWidgets::PAWidgetFactory::TypeBase && type <= UIWidgets::PAWidgetFactory::TypeDial)
            return type;
        // These console codes lie one above the library's, so 10..12 become 9..11.
        if (type >= ZephraWidgetFactory::ConsoleList && type <= ZephraWidgetFactory::ConsoleScrollArea)
            return type - 1;
        // create() takes 0 as the sign to build the widget itself.
        return 0;
    }

    // The library slider's block fields the console slider takes (all but the step scale).
    void applySliderBlock(UIWidgets::PASlider2& slider, const UIWidgets::PASlider2Property& block)
    {
        slider.setOrientation(block.orientation);
        slider.setValueBar(block.valueBarType, block.valueBarImage);
        slider.setGroove(block.grooveType, block.grooveImage);
        slider.setKnobSize(block.knobWidth, block.knobHeight);
        // A negative hold time counts as 0.
        slider.setHoldTime(std::max(0, block.holdTime));
        slider.setFineControl(block.fineControl);
        slider.setKnobStyle(block.knobFontKey, block.knobTextColor, block.knobIcon, block.knobIconWhenHandled,
            block.knobBackgroundType, block.knobBackground, block.knobBackgroundWhenHandled);
        slider.setUseModel(block.useModel);
        slider.setKnobText(textOf(block.knobText));
        slider.setKnobTextAlignment(block.knobTextAlignment);
        // Holds only for sliders made directly: in buildLevel() applyRecord() runs afterwards and
        // sets the flag again from the record.
        slider.setOpaquePaintEvent(true);
        slider.setKnobInside(block.knobInside);
        slider.setBarMode(block.barMode);
    }

    UIWidgets::PAWidget* makeMeter(QWidget* parent, const Widget_MeterProperty* block, int32_t x, int32_t y,
        int32_t width, int32_t height)
    {
        auto* meter = new Widget_Meter(parent, kDefaultMeterGroup, kDefaultMeterPoint, 0);
        if (block == nullptr)
            return meter;
        // The pool index is looked up from the same group and point, so the three values cannot
        // disagree.
        meter->setMeterPoint(block->meterGroup, block->meterPoint,
            ZephraMeterPool::getMeterIndex(block->meterGroup, block->meterPoint), block->channelPosition);
        meter->setOrientation(block->orientation);
        meter->setInverted(block->reversed != 0);
        // An interval of 0 or below leaves the meter without a timer, which the setter reports.
        (void)meter->setUpdateInterval(std::max(0, block->updateInterval));
        // Clamped before the cast, since -1 would otherwise turn into 4294967295.
        meter->setSegments(static_cast<uint32_t>(std::max(0, block->holdWord)));
        meter->setLevelImage(block->levelType, block->levelImage);
        meter->setBackgroundImage(block->backgroundType, block->backgroundImage);
        meter->setOpaquePaintEvent(true);
        // A type above 24 is refused and the meter keeps its own placement.
        (void)meter->setMeterType(block->meterType, x, y, width, height);
        return meter;
    }

    UIWidgets::PAWidget* makeScrollBar(QWidget* parent, const Widget_ScrollBarProperty* block, int32_t width,
        int32_t height)
    {
        // The origin stays at 0, 0 because applyRecord() later moves the bar to the record's
        // position; only the size is settled here.
        const QRect rect(0, 0, width, height);
        if (block == nullptr)
            return new Widget_ScrollBar(parent, 0, rect, kVertical, 0, nullptr);
        // A length of -1 asks for a square knob, as long as the bar is thick: a vertical bar of 20
        // by 200 gets 20, and so does a horizontal one of 200 by 20. Other values are taken as
        // they are.
        const int32_t knob
            = block->knobLength == -1 ? (block->orientation == kVertical ? width : height) : block->knobLength;
        auto* bar = new Widget_ScrollBar(parent, std::max(0, block->holdTime), rect, block->orientation, knob, block->buddy);
        bar->setValueBar(block->valueBarType, block->valueBarImage);
        bar->setGroove(block->grooveType, block->grooveImage);
        bar->setFineControl(block->sliderFlag != 0);
        bar->setStepScale(block->sliderFactor);
        bar->setKnobStyle(block->knobFontKey, block->knobTextColor, block->knobIcon, block->knobIconWhenHandled,
            block->knobBackgroundType, block->knobBackground, block->knobBackgroundWhenHandled);
        bar->setOpaquePaintEvent(true);
        bar->setBarMode(block->barMode);
        return bar;
    }

    UIWidgets::PAWidget* makeLabel(QWidget* parent, const UIWidgets::PALabelProperty* block)
    {
        auto* label = new Widget_Label(parent);
        if (block == nullptr)
            return label;
        label->setShowParameterValue(block->showParameterValue);
        label->setText(textOf(block->text));
        label->setFontKey(block->fontKey);
        label->setAlignment(block->alignment);
        // The colour is given as text for QColor to parse; a null text gives an invalid colour.
        label->setTextColor(QColor(textOf(block->textColor)));
        label->setBackground(block->backgroundValue, block->backgroundType, block->background);
        return label;
    }

    int32_t plateStyleOf(uint32_t style)
    {
        // Styles 0 to 3 pass and anything larger becomes 1, so 7 gives 1. The argument is
        // unsigned, so a negative number converted to it also ends up as 1.
        return style > 3 ? 1 : static_cast<int32_t>(style);
    }

    int32_t popupOf(uint32_t popup)
    {
        // Only 0 and 1 pass; 5, for example, gives 0.
        return popup > 1 ? 0 : static_cast<int32_t>(popup);
    }

    UIWidgets::PAWidget* makePatchPlate(QWidget* parent, const Widget_PatchPlateProperty* block)
    {
        // Without a block the plate still exists, with a default patch point and style 1.
        if (block == nullptr)
            return new Widget_PatchPlate(parent, PatchInfo(), 1, 0, 0, false, QString(), 0);
        const PatchInfo point(block->patch[0], block->patch[1], block->patch[2], block->patch[3], block->patch[4]);
        return new Widget_PatchPlate(parent, point, plateStyleOf(block->plateStyle), block->plateWord,
            popupOf(block->popupImages), block->plateFlag != 0, textOf(block->imageBase), block->buttonWord);
    }

    UIWidgets::PAWidget* makePortPlate(QWidget* parent, const Widget_PortPlateProperty* block)
    {
        if (block == nullptr)
            return new Widget_PortPlate(parent, ZephraPortInfo(kNoPortKind, 0, 0), 1, 0, 0, false, QString(), 0);
        return new Widget_PortPlate(parent, ZephraPortInfo(block->portKind, block->unit, block->number),
            plateStyleOf(block->plateStyle), block->plateWord, popupOf(block->popupImages), block->plateFlag != 0,
            textOf(block->imageBase), block->buttonWord);
    }

    void setParameter(UIWidgets::PAWidget& widget, const char* name, uint32_t slot)
    {
        // A null name still reaches setParameterName(), as empty text, rather than leaving the
        // slot untouched.
        const QString parameter = name != nullptr ? QString::fromLatin1(name) : QString(QLatin1String(""));
        // An alias ("#...") binds once its view knows what it names (a send strip's bus, the selected
        // channel): failing here is expected, not a fault.
        if (widget.setParameterName(parameter, slot, true) < 0 && !parameter.contains(QLatin1Char('#')))
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] ZephraWidgetFactory: cannot bind \"%s\"",
                qPrintable(parameter));
    }
} // namespace

ZephraWidgetFactory::~ZephraWidgetFactory() = default;

int32_t ZephraWidgetFactory::build(QObject* parent, const ZephraWidgetRecord* table)
{
    // A parent that is not a widget casts to null, which buildLevel() answers with a failure
    // before reading the table.
    return buildTable(qobject_cast<QWidget*>(parent), table, nullptr);
}

int32_t ZephraWidgetFactory::buildTable(QWidget* parent, const ZephraWidgetRecord* table, UIWidgets::PAWidget** lastBuilt)
{
    // Depth 0 marks the top table; each child table counts one more.
    return buildLevel(parent, table, 0, lastBuilt);
}

int32_t ZephraWidgetFactory::buildLevel(
    QWidget* parent, const ZephraWidgetRecord* table, int depth, UIWidgets::PAWidget** lastBuilt)
{
    if (parent == nullptr || table == nullptr)
        return kResultFailed;
    // Nesting is bounded so that a table cannot run the stack out.
    if (depth > kMaxDepth) {
        // Since the test is "greater than", a child table at depth kMaxDepth is still built. The
        // failure goes back to the level above, which keeps its widget and goes on with the next
        // record.
        K_DBGBRK();
        return kResultFailed;
    }
    int32_t result = kResultOk;
    // Nothing but the end record stops the walk, so every table, child tables included, must
    // finish with one.
    for (const ZephraWidgetRecord* record = table; record->type != ConsoleEnd; ++record) {
        UIWidgets::PAWidget* widget
            = create(parent, record->type, record->properties, record->x, record->y, record->width, record->height);
        // The continue also passes over the record's child table, as there is no parent for it,
        // and result stays unchanged.
        if (widget == nullptr) {
            debugBreakReport(kReportFile, kReportLine);
            continue;
        }
        applyRecord(widget, *record);
        if (record->children != nullptr) {
            // For a scroll area the last widget made from its child table becomes the content, so
            // the order in that table matters. A child table with no widgets leaves this null.
            UIWidgets::PAWidget* lastChild = nullptr;
            // Failures are ORed in, so one stays in the result while later siblings are still
            // built. Content is attached only after a child level without failure.
            if (buildLevel(widget, record->children, depth + 1, &lastChild) != kResultOk)
                result |= kResultFailed;
            else if (record->type == ConsoleScrollArea)
                result |= attachScrollContent(widget, TypeScrollArea, lastChild);
        }
        // Overwritten for each widget made, even one whose children failed, so the caller ends up
        // with the last one of this level. It stays untouched when the level makes none.
        if (lastBuilt != nullptr)
            *lastBuilt = widget;
    }
    return result;
}

UIWidgets::PAWidget* ZephraWidgetFactory::create(
    QWidget* parent, uint32_t type, const void* block, int32_t x, int32_t y, int32_t width, int32_t height)
{
    // Running out of memory becomes null, which buildLevel() handles like an unknown type: it
    // reports and goes on. Other exceptions pass through.
    try {
        if (const uint32_t code = libraryType(type); code != 0)
            return PAWidgetFactory::create(parent, code, block);
        return createConsoleWidget(parent, type, block, x, y, width, height);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The type alone decides which struct the untyped block is read as, and nothing checks the match,
// so a record must pair its type with the right property block.
UIWidgets::PAWidget* ZephraWidgetFactory::createConsoleWidget(
    QWidget* parent, uint32_t type, const void* block, int32_t x, int32_t y, int32_t width, int32_t height)
{
    switch (type) {
    case ConsoleSlider:
        // The cast selects the console overload of createSlider(), which also applies the kind and
        // the nominal mark.
        return createSlider(parent, static_cast<const Widget_SliderProperty*>(block));
    case ConsoleMeter:
        return makeMeter(parent, static_cast<const Widget_MeterProperty*>(block), x, y, width, height);
    case ConsoleChNamePlate: {
        const auto* plate = static_cast<const Widget_ChNamePlateProperty*>(block);
        if (plate == nullptr)
            return createChNamePlate(parent, ZephraChInfo(-1, -1), 1, 0, 0, false, QString(), 0);
        // Unlike plateStyleOf(), this keeps 1 to 4 and turns the rest into 0, so 5 gives 0; a
        // plate without a block gets style 1.
        const int32_t style = plate->plateStyle >= 1 && plate->plateStyle <= 4 ? plate->plateStyle : 0;
        return createChNamePlate(parent, ZephraChInfo(plate->channelKind, plate->channelNumber), style,
            plate->plateWord, plate->popupImages == 1 ? 1 : 0, plate->plateFlag != 0, textOf(plate->imageBase),
            plate->buttonWord);
    }
    case ConsoleScrollBar:
        return makeScrollBar(parent, static_cast<const Widget_ScrollBarProperty*>(block), width, height);
    case ConsoleLabel:
        return makeLabel(parent, static_cast<const UIWidgets::PALabelProperty*>(block));
    case ConsolePatchPlate:
        return makePatchPlate(parent, static_cast<const Widget_PatchPlateProperty*>(block));
    case ConsolePortPlate:
        return makePortPlate(parent, static_cast<const Widget_PortPlateProperty*>(block));
    default:
        // An unlisted type ends here, and buildLevel() reports its record.
        return nullptr;
    }
}

// The library block has no kind or nominal mark, so this console slider keeps the state its
// constructor gave it for both.
UIWidgets::PASlider2* ZephraWidgetFactory::createSlider(QWidget* parent, const UIWidgets::PASlider2Property* block)
{
    auto* slider = new Widget_Slider(parent, 0, 1);
    if (block != nullptr)
        applySliderBlock(*slider, *block);
    return slider;
}

Widget_Slider* ZephraWidgetFactory::createSlider(QWidget* parent, const Widget_SliderProperty* block)
{
    auto* slider = new Widget_Slider(parent, 0, 1);
    if (block == nullptr)
        return slider;
    // The shared fields go through the same helper as the other overload; only the two console
    // settings below are added.
    applySliderBlock(*slider, *block);
    slider->setKind(block->sliderStyle);
    slider->setNominalMark(block->grooveFlag != 0);
    return slider;
}

namespace {
    // One pointer shared by all factories: the latest install wins, and installing null stops
    // plates from being made again.
    ZephraWidgetFactory::ChNamePlateCreator g_chNamePlateCreator = nullptr;
} // namespace

void ZephraWidgetFactory::installChNamePlateCreator(ChNamePlateCreator creator)
{
    g_chNamePlateCreator = creator;
}

UIWidgets::PAWidget* ZephraWidgetFactory::createChNamePlate(QWidget* parent, const ZephraChInfo& channel,
    int32_t style, int32_t plateWord, int32_t popup, bool plateFlag, const QString& imageBase, int32_t buttonWord)
{
    // With no creator the null travels back through create(), so buildLevel() reports each plate
    // record and skips it.
    if (g_chNamePlateCreator == nullptr)
        return nullptr;
    return g_chNamePlateCreator(parent, channel, style, plateWord, popup, plateFlag, imageBase, buttonWord);
}

int32_t ZephraWidgetFactory::applyRecord(UIWidgets::PAWidget* widget, const ZephraWidgetRecord& record)
{
    if (widget == nullptr)
        return kResultFailed;
    // A null name keeps the object name the widget already has, whereas a null tool tip or help id
    // below is passed on as an empty text.
    if (record.objectName != nullptr)
        widget->setObjectName(QString::fromLatin1(record.objectName));
    widget->setTag(record.tag);
    // These two are only moved. A scroll bar received its size from its constructor, and a name
    // plate's creator is given no size. Neither has the record's parameter names bound here.
    if (record.type == ConsoleChNamePlate || record.type == ConsoleScrollBar) {
        widget->move(record.x, record.y);
    } else {
        // A meter is placed by setMeterType() while it is made, so setting the geometry here would
        // override that; its parameters are still bound. For the others the clamps keep within
        // Qt's widget size limit, so a width of -5 becomes 0.
        if (record.type != ConsoleMeter)
            widget->setGeometry(std::clamp(record.x, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                std::clamp(record.y, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), std::clamp(record.width, 0, QWIDGETSIZE_MAX),
                std::clamp(record.height, 0, QWIDGETSIZE_MAX));
        setParameter(*widget, record.parameterName0, 0);
        setParameter(*widget, record.parameterName1, 1);
        setParameter(*widget, record.parameterName2, 2);
    }
    widget->setClickable(record.clickable != 0);
    // Click focus means the Tab key does not reach these widgets.
    widget->setFocusPolicy(record.focusable != 0 ? Qt::ClickFocus : Qt::NoFocus);
    // Replaces the value the makers set, so for table-built widgets the record decides.
    widget->setOpaquePaintEvent(record.opaquePaint != 0);
    widget->setToolTip(textOf(record.toolTip));
    widget->setHelpId(textOf(record.helpId));
    widget->setDebuggable(false);
    return kResultOk;
}

} // namespace ZEPHRA
