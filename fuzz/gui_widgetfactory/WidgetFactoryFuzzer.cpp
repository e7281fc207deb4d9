// Builds a widget tree from layout records and property blocks decoded from untrusted bytes,
// then paints it once: every count, size, mode and text of the blocks comes from the input.
//
// Input: a record array. Each record starts with a type byte (0 ends the array; 12 and up are
// unknown types), then the name, x, y, width, height, three parameter names, clickable, tool tip,
// help id, tag, a block flag with the type's block, and a children flag with a nested array.
// Texts are a length byte (0xFF for null) and that many bytes. Missing bytes read as zero.
#include "UI/GUISystem/gui_PAWidget.h"
#include "UI/GUIWidget/gui_PAWidgetFactory.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"

#include "os/os.h"

#include <QApplication>
#include <QPixmap>

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <string>
#include <vector>

using namespace UIWidgets;

// Read by LeakSanitizer in sanitizer builds: the font library keeps a cache block for the life of
// the process that it never frees.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace {

constexpr uint8_t kNullText = 0xFF;
// Deeper than the factory builds, so its own limit is reached.
constexpr int kMaxDecodeDepth = PAWidgetFactory::kMaxDepth + 4;

void ensureApplication()
{
    static bool started = false;
    if (started)
        return;
    started = true;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    osInitialize();
    static int argc = 1;
    static char name[] = "fuzz_gui_widgetfactory";
    static char* argv[] = { name, nullptr };
    // Lives as long as the process: widgets of every input are built under it.
    static QApplication* application = new QApplication(argc, argv);
    (void)application;
}

// Owns everything the decoded records point to, at stable addresses.
class RecordArena {
public:
    template <typename T> T* make()
    {
        auto holder = std::make_shared<T>();
        T* pointer = holder.get();
        m_objects.push_back(std::move(holder));
        return pointer;
    }
    const char* text(std::string value)
    {
        m_texts.push_back(std::move(value));
        return m_texts.back().c_str();
    }

private:
    std::vector<std::shared_ptr<void>> m_objects;
    std::deque<std::string> m_texts;
};

class Decoder {
public:
    Decoder(const uint8_t* data, size_t size, RecordArena& arena)
        : m_data(data)
        , m_size(size)
        , m_arena(arena)
    {
    }

    const PAWidgetRecord* records(int depth)
    {
        std::vector<PAWidgetRecord> decoded;
        while (m_offset < m_size) {
            const uint8_t type = byte();
            if (type == 0)
                break;
            decoded.push_back(record(type, depth));
        }
        auto* stored = m_arena.make<std::vector<PAWidgetRecord>>();
        *stored = std::move(decoded);
        stored->push_back(PAWidgetRecord {});
        return stored->data();
    }

private:
    uint8_t byte() { return m_offset < m_size ? m_data[m_offset++] : 0; }
    bool flag() { return (byte() & 1) != 0; }
    uint32_t word()
    {
        uint32_t value = 0;
        for (int shift = 0; shift < 32; shift += 8)
            value |= static_cast<uint32_t>(byte()) << shift;
        return value;
    }
    int32_t number() { return static_cast<int32_t>(word()); }
    float real()
    {
        const uint32_t bits = word();
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    const char* text()
    {
        const uint8_t length = byte();
        if (length == kNullText)
            return nullptr;
        std::string value;
        for (uint8_t i = 0; i < length && m_offset < m_size; ++i)
            value.push_back(static_cast<char>(byte()));
        return m_arena.text(std::move(value));
    }
    KVariant variant()
    {
        switch (byte() % 3) {
        case 0:
            return KVariant(number());
        case 1:
            return KVariant(word());
        default:
            return KVariant(real());
        }
    }

    PAWidgetRecord record(uint8_t type, int depth)
    {
        PAWidgetRecord next {};
        next.type = type;
        next.objectName = text();
        next.x = number();
        next.y = number();
        next.width = number();
        next.height = number();
        for (const char*& name : next.parameterNames)
            name = text();
        next.clickable = flag();
        next.toolTip = text();
        next.helpId = text();
        next.tag = number();
        next.properties = flag() ? block(type) : nullptr;
        if (flag() && depth < kMaxDecodeDepth)
            next.children = records(depth + 1);
        return next;
    }

    const void* block(uint8_t type)
    {
        switch (type) {
        case PAWidgetFactory::TypeBase: {
            auto* base = m_arena.make<PABaseProperty>();
            *base = PABaseProperty { variant(), number(), text() };
            return base;
        }
        case PAWidgetFactory::TypeLabel: {
            auto* label = m_arena.make<PALabelProperty>();
            label->showParameterValue = flag();
            label->fontKey = number();
            label->textColor = text();
            label->alignment = number();
            label->text = text();
            label->backgroundValue = variant();
            label->backgroundType = number();
            label->background = text();
            return label;
        }
        case PAWidgetFactory::TypeButton:
            return button();
        case PAWidgetFactory::TypeContainer: {
            auto* container = m_arena.make<PAContainerProperty>();
            container->lineWidth = number();
            return container;
        }
        case PAWidgetFactory::TypeLineEdit: {
            auto* edit = m_arena.make<PALineEditProperty>();
            edit->bindText = flag();
            edit->alignment = number();
            return edit;
        }
        case PAWidgetFactory::TypeDial: {
            auto* dial = m_arena.make<PADialProperty>();
            dial->operationMode = word();
            return dial;
        }
        case PAWidgetFactory::TypeSlider:
            return slider();
        case PAWidgetFactory::TypeMeter:
            return meter();
        case PAWidgetFactory::TypeList:
        case PAWidgetFactory::TypeMenu:
            return list();
        case PAWidgetFactory::TypeScrollArea: {
            auto* scroll = m_arena.make<PAScrollAreaProperty>();
            scroll->orientation = number();
            scroll->snapUnit = number();
            scroll->animationDuration = number();
            return scroll;
        }
        default:
            // Unknown types get a block of bytes they must never read.
            return m_arena.text(std::string(4, '\0'));
        }
    }

    const void* button()
    {
        auto* button = m_arena.make<PAButtonProperty>();
        button->mode = number();
        button->useModelState = flag();
        button->caption = text();
        button->alignment = number();
        button->stateCount = word();
        for (PAButtonStateProperty& face : button->states) {
            face.value = variant();
            face.fontKey = number();
            face.textColor = text();
            face.icon = text();
            face.iconWhenHandled = text();
            face.backgroundType = number();
            face.background = text();
            face.backgroundWhenHandled = text();
        }
        button->holdTime = number();
        return button;
    }

    const void* slider()
    {
        auto* slider = m_arena.make<PASlider2Property>();
        slider->orientation = number();
        slider->valueBarType = number();
        slider->valueBarImage = text();
        slider->grooveType = number();
        slider->grooveImage = text();
        slider->knobWidth = number();
        slider->knobHeight = number();
        slider->holdTime = number();
        slider->fineControl = flag();
        slider->stepScale = real();
        slider->knobFontKey = number();
        slider->knobTextColor = text();
        slider->knobIcon = text();
        slider->knobIconWhenHandled = text();
        slider->knobBackgroundType = number();
        slider->knobBackground = text();
        slider->knobBackgroundWhenHandled = text();
        slider->useModel = flag();
        slider->knobText = text();
        slider->knobTextAlignment = number();
        slider->knobInside = flag();
        slider->barMode = number();
        return slider;
    }

    const void* meter()
    {
        auto* meter = m_arena.make<PAMeterProperty>();
        meter->orientation = number();
        meter->inverted = flag();
        meter->updateInterval = number();
        meter->segments = word();
        meter->levelType = number();
        meter->levelImage = text();
        meter->backgroundType = number();
        meter->backgroundImage = text();
        // A table of the size it claims, or none with a claimed size.
        const uint8_t size = byte();
        if (flag()) {
            auto* table = m_arena.make<std::vector<uint16_t>>();
            for (uint8_t i = 0; i < size; ++i)
                table->push_back(static_cast<uint16_t>(word()));
            meter->positionTable = table->data();
        }
        meter->positionTableSize = size;
        return meter;
    }

    const void* list()
    {
        auto* list = m_arena.make<PAListProperty>();
        list->itemCount = byte();
        list->fontKey = number();
        list->alignment = number();
        if (flag()) {
            auto* items = m_arena.make<std::vector<PAListItemProperty>>();
            for (uint32_t i = 0; i < list->itemCount; ++i)
                items->push_back(PAListItemProperty { text(), { 0, 0 } });
            list->items = items->data();
        }
        return list;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_offset = 0;
    RecordArena& m_arena;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    RecordArena arena;
    Decoder decoder(data, size, arena);
    const PAWidgetRecord* records = decoder.records(0);
    PAWidget root;
    root.resize(160, 120);
    PAWidgetFactory factory;
    factory.build(&root, records);
    // Paints every widget once with what the blocks set.
    (void)root.grab();
    return 0;
}
