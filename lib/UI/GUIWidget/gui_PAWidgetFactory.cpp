/*
 * Builds a tree of widgets from arrays of records. buildLevel walks one array up to its end
 * record, has create make each widget, lets applyRecord set the fields common to all types, and
 * then calls itself for the children with the new widget as parent. create picks a builder by type
 * and casts the untyped property block to match, so a record's type and block must belong
 * together. Without a block a widget keeps its defaults. A scroll area gets its content only after
 * its children are built.
 */
#include "UI/GUIWidget/gui_PAWidgetFactory.h"

#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUIWidget/gui_PABase.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAContainer.h"
#include "UI/GUIWidget/gui_PADial.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "UI/GUIWidget/gui_PALineEdit.h"
#include "UI/GUIWidget/gui_PAList.h"
#include "UI/GUIWidget/gui_PAMenu.h"
#include "UI/GUIWidget/gui_PAMeter.h"
#include "UI/GUIWidget/gui_PAScrollArea.h"
#include "UI/GUIWidget/gui_PASlider2.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include "klib/Report.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <iterator>
#include <new>

namespace UIWidgets {

namespace {
    // Where a record that made no widget is reported.
    constexpr const char* kReportFile = "gui_PAWidgetFactory";
    constexpr int32_t kReportLine = 89;

    // Reads the bytes as Latin-1, so record texts in another encoding come out wrong. Null gives a
    // null QString, which lets the builders pass optional texts straight through.
    QString textOf(const char* text)
    {
        return text != nullptr ? QString::fromLatin1(text) : QString();
    }

    // A hold time or interval below 0 means none.
    int32_t notNegative(int32_t milliseconds)
    {
        return std::max(0, milliseconds);
    }

    PAWidget* makeBase(QWidget* parent, const PABaseProperty* block)
    {
        auto* base = new PABase(parent);
        // Unlike the other builders, this one also sets a value without a block: it states
        // explicitly that there is no background.
        if (block != nullptr)
            base->setBackground(block->backgroundValue, block->backgroundType, block->background);
        else
            base->setBackground(KVariant(static_cast<int32_t>(0)), BackgroundNone, nullptr);
        return base;
    }

    PAWidget* makeLabel(QWidget* parent, const PALabelProperty* block)
    {
        auto* label = new PALabel(parent);
        if (block == nullptr)
            return label;
        label->setShowParameterValue(block->showParameterValue);
        label->setText(textOf(block->text));
        label->setFontKey(block->fontKey);
        label->setAlignment(block->alignment);
        // A null or unknown colour name yields an invalid QColor.
        label->setTextColor(QColor(textOf(block->textColor)));
        label->setBackground(block->backgroundValue, block->backgroundType, block->background);
        return label;
    }

    PAWidget* makeButton(QWidget* parent, const PAButtonProperty* block)
    {
        auto* button = new PAButton(parent, 0, QString(), 0);
        if (block == nullptr)
            return button;
        // Without a block the button keeps the constructor's values and has no states added here.
        button->setUseModelState(block->useModelState);
        // A mode outside 0..4 is refused and the button stays a push button.
        (void)button->setButtonMode(static_cast<uint32_t>(block->mode));
        button->setText(textOf(block->caption));
        button->setAlignment(block->alignment);
        // A count above kMaxStates is cut, so only the first kMaxStates faces are read from the
        // block.
        const uint32_t count = std::min(block->stateCount, PAButtonProperty::kMaxStates);
        for (uint32_t index = 0; index < count; ++index) {
            const PAButtonStateProperty& face = block->states[index];
            button->addState(face.value, face.fontKey, face.textColor, face.icon, face.iconWhenHandled,
                face.backgroundType, face.background, face.backgroundWhenHandled);
        }
        button->setHoldTime(notNegative(block->holdTime));
        return button;
    }

    PAWidget* makeContainer(QWidget* parent, const PAContainerProperty* block)
    {
        auto* container = new PAContainer(parent);
        if (block != nullptr)
            container->setLineWidth(block->lineWidth);
        return container;
    }

    PAWidget* makeLineEdit(QWidget* parent, const PALineEditProperty* block)
    {
        auto* edit = new PALineEdit(parent);
        if (block != nullptr) {
            edit->setBindText(block->bindText);
            edit->setAlignment(block->alignment);
        }
        return edit;
    }

    PAWidget* makeDial(QWidget* parent, const PADialProperty* block)
    {
        auto* dial = new PADial(parent);
        // A mode above 4 leaves the dial in its mode 0.
        if (block != nullptr && block->operationMode <= PADial::OperateRelativeRotation)
            dial->setOperationMode(static_cast<int32_t>(block->operationMode));
        return dial;
    }

    // One row: the item's text in a label with the block's font and alignment.
    QWidget* makeListRow(const PAListProperty& block, const PAListItemProperty& item, bool showLabel)
    {
        auto* row = new QWidget;
        auto* label = new QLabel(textOf(item.text), row);
        label->setAlignment(Qt::Alignment(block.alignment));
        label->setFont(ResourceCache::instance().font(static_cast<uint32_t>(block.fontKey)));
        auto* layout = new QHBoxLayout(row);
        layout->addWidget(label);
        if (showLabel)
            label->show();
        return row;
    }

    // Fills both lists and menus, since the caller allocates the widget and passes it in. When
    // items is null, itemCount is ignored and the list comes back empty.
    PAWidget* makeList(PAList* list, const PAListProperty* block, bool showLabels)
    {
        if (block == nullptr || block->items == nullptr)
            return list;
        for (uint32_t index = 0; index < block->itemCount; ++index)
            list->addItemWidget(makeListRow(*block, block->items[index], showLabels));
        return list;
    }

    // Sets only the scrolling behaviour. The content is attached later by attachScrollContent,
    // because the children need the area as their parent first.
    PAWidget* makeScrollArea(QWidget* parent, const PAScrollAreaProperty* block)
    {
        auto* area = new PAScrollArea(parent);
        if (block == nullptr)
            return area;
        area->setOrientation(block->orientation);
        // A negative snap unit or duration is refused and the default stays.
        (void)area->setSnapUnit(block->snapUnit);
        (void)area->setAnimationDuration(block->animationDuration);
        return area;
    }
} // namespace

PAWidgetFactory::~PAWidgetFactory() = default;

// The block is cast without a check, so a block of the wrong kind would be read as the wrong
// struct. An unknown type and a failed allocation both give null, which buildLevel handles alike;
// other exceptions pass through.
PAWidget* PAWidgetFactory::create(QWidget* parent, uint32_t type, const void* block)
{
    try {
        switch (type) {
        case TypeBase:
            return makeBase(parent, static_cast<const PABaseProperty*>(block));
        case TypeLabel:
            return makeLabel(parent, static_cast<const PALabelProperty*>(block));
        case TypeButton:
            return makeButton(parent, static_cast<const PAButtonProperty*>(block));
        case TypeContainer:
            return makeContainer(parent, static_cast<const PAContainerProperty*>(block));
        case TypeLineEdit:
            return makeLineEdit(parent, static_cast<const PALineEditProperty*>(block));
        case TypeDial:
            return makeDial(parent, static_cast<const PADialProperty*>(block));
        case TypeSlider:
            return createSlider(parent, static_cast<const PASlider2Property*>(block));
        case TypeMeter:
            return createMeter(parent, static_cast<const PAMeterProperty*>(block));
        case TypeList:
            // Lists and menus share one property block; only the widget class and the explicit
            // showing of the labels differ.
            return makeList(new PAList(parent), static_cast<const PAListProperty*>(block), true);
        case TypeMenu:
            return makeList(new PAMenu(parent), static_cast<const PAListProperty*>(block), false);
        case TypeScrollArea:
            return makeScrollArea(parent, static_cast<const PAScrollAreaProperty*>(block));
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// A null block returns the slider as constructed, so the settings below, including the opaque
// paint flag, apply only to sliders that have a block.
PASlider2* PAWidgetFactory::createSlider(QWidget* parent, const PASlider2Property* block)
{
    auto* slider = new PASlider2(parent, 0);
    if (block == nullptr)
        return slider;
    slider->setOrientation(block->orientation);
    slider->setValueBar(block->valueBarType, block->valueBarImage);
    slider->setGroove(block->grooveType, block->grooveImage);
    slider->setKnobSize(block->knobWidth, block->knobHeight);
    // A negative hold time reaches the slider as 0.
    slider->setHoldTime(notNegative(block->holdTime));
    slider->setFineControl(block->fineControl);
    slider->setStepScale(block->stepScale);
    slider->setKnobStyle(block->knobFontKey, block->knobTextColor, block->knobIcon, block->knobIconWhenHandled,
        block->knobBackgroundType, block->knobBackground, block->knobBackgroundWhenHandled);
    slider->setUseModel(block->useModel);
    slider->setKnobText(textOf(block->knobText));
    slider->setKnobTextAlignment(block->knobTextAlignment);
    slider->setOpaquePaintEvent(true);
    slider->setKnobInside(block->knobInside);
    slider->setBarMode(block->barMode);
    return slider;
}

PAMeter* PAWidgetFactory::createMeter(QWidget* parent, const PAMeterProperty* block)
{
    auto* meter = new PAMeter(parent);
    if (block == nullptr)
        return meter;
    meter->setOrientation(block->orientation);
    meter->setInverted(block->inverted);
    // An interval of 0 (or below) leaves the meter without a timer, which the setter reports.
    (void)meter->setUpdateInterval(notNegative(block->updateInterval));
    meter->setSegments(block->segments);
    meter->setLevelImage(block->levelType, block->levelImage);
    meter->setBackgroundImage(block->backgroundType, block->backgroundImage);
    meter->setOpaquePaintEvent(true);
    // The size is forced to 0 when there is no table, so the meter is never given a length without
    // data.
    meter->setPositionTable(block->positionTable, block->positionTable != nullptr ? block->positionTableSize : 0);
    return meter;
}

// Does nothing for other types or when no child was built; both count as success. The cast
// confirms that the widget really is a scroll area before its content is set.
int32_t PAWidgetFactory::attachScrollContent(PAWidget* widget, uint32_t type, PAWidget* child)
{
    if (type != TypeScrollArea || child == nullptr)
        return kResultOk;
    auto* area = qobject_cast<PAScrollArea*>(widget);
    if (area == nullptr)
        return kResultBadArgument;
    return area->setContent(child);
}

int32_t PAWidgetFactory::build(QWidget* parent, const PAWidgetRecord* records)
{
    // Only nested levels need the last widget built, so the top level's is dropped.
    PAWidget* lastBuilt = nullptr;
    return buildLevel(parent, records, 0, lastBuilt);
}

// The array carries no count, so it must finish with a TypeEnd record. One failing record does not
// stop its siblings: the loop goes on and the failure shows in the result. lastBuilt is left
// untouched when the level makes no widget.
int32_t PAWidgetFactory::buildLevel(QWidget* parent, const PAWidgetRecord* records, int depth, PAWidget*& lastBuilt)
{
    if (parent == nullptr || records == nullptr)
        return kResultFailed;
    // The top level has depth 0, so levels 0 to kMaxDepth are built. The limit also ends the
    // recursion when records refer back to themselves as children.
    if (depth > kMaxDepth) {
        K_DBGBRK();
        return kResultFailed;
    }
    // Result codes are combined with OR. 0x80000000 and 0x80000001 together give 0x80000001, so
    // compare the result with kResultOk and don't read a single cause from it.
    int32_t result = kResultOk;
    for (const PAWidgetRecord* record = records; record->type != TypeEnd; ++record) {
        PAWidget* widget = create(parent, record->type, record->properties);
        if (widget == nullptr) {
            debugBreakReport(kReportFile, kReportLine);
            // Skips the record's children as well, since they would have no parent, and leaves the
            // result as it was.
            continue;
        }
        // Done before the children are built, so they are created under a parent that already has
        // its name and geometry.
        applyRecord(*widget, *record);
        if (record->children != nullptr) {
            PAWidget* lastChild = nullptr;
            // If a nested level fails, its scroll area gets no content here, though the children
            // already made stay under it.
            if (buildLevel(widget, record->children, depth + 1, lastChild) != kResultOk)
                result |= kResultFailed;
            else
                result |= attachScrollContent(widget, record->type, lastChild);
        }
        // With several children in a scroll area, the last one built becomes its content. If the
        // final record made no widget, the one before it counts.
        lastBuilt = widget;
    }
    return result;
}

// Runs after the type's own builder, so a field set in both places ends up with the value given
// here.
void PAWidgetFactory::applyRecord(PAWidget& widget, const PAWidgetRecord& record) const
{
    // A record without a name leaves any name set by the widget's constructor in place, whereas
    // the tool tip and help id below are always overwritten.
    if (record.objectName != nullptr)
        widget.setObjectName(QString::fromLatin1(record.objectName));
    // Qt's largest widget size is 16777215, so an x of 20000000 becomes 16777215, and a width of
    // -5 becomes 0.
    widget.setGeometry(std::clamp(record.x, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
        std::clamp(record.y, -QWIDGETSIZE_MAX, QWIDGETSIZE_MAX), std::clamp(record.width, 0, QWIDGETSIZE_MAX),
        std::clamp(record.height, 0, QWIDGETSIZE_MAX));
    // Every slot is handed to the widget, including those without a name. A slot that cannot be
    // bound is only reported; the remaining slots and fields are still applied.
    for (uint32_t slot = 0; slot < std::size(record.parameterNames); ++slot) {
        const char* name = record.parameterNames[slot];
        const QString parameter = name != nullptr ? QString::fromLatin1(name) : QString(QLatin1String(""));
        if (widget.setParameterName(parameter, slot, true) < 0)
            reportErrorAt(KLIB::sourceBaseName(__FILE__), __LINE__, "[W] PAWidgetFactory: cannot bind \"%s\"",
                qPrintable(parameter));
    }
    widget.setToolTip(textOf(record.toolTip));
    widget.setHelpId(textOf(record.helpId));
    widget.setTag(record.tag);
    widget.setClickable(record.clickable);
    // Not taken from the record: every widget built here starts with this off.
    widget.setDebuggable(false);
}

} // namespace UIWidgets
