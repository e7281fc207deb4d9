/*
 * Builds one table row from its record: a channel plate, a SAFE switch and a button for each
 * column that has one. Construction runs in two steps that must keep their order: buildFields
 * makes empty tagged fields, then addButtons finds them by tag and fills them from the record's
 * masks. Model addresses are put together from the channel word and number, under one prefix for
 * the safe settings and another for the plate's label data. The plate paints from a cached image,
 * which model changes and showing mark as stale.
 */
#include "ZephraGUI/Setting/widget_RecallSafeCell.h"

#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PALabel.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraGUI/Setting/widget_ButtonForMultiBits.h"
#include "ZephraGUI/ZephraGUIUtil.h"

#include <QPainter>
#include <QPixmap>

namespace ZEPHRA {

namespace {
    // addButtons recognises the fields by these tags, so another PABase child carrying one of them
    // would be given a button too.
    constexpr int32_t kSafeTag = 2;
    constexpr int32_t kColumnTag = 3;
    constexpr int32_t kColumnCount = 9;
    constexpr int32_t kColumnLeft = 169;
    constexpr int32_t kColumnWidth = 60;
    constexpr int32_t kFieldHeight = 48;
    constexpr int32_t kSafeButtonWidth = 38;
    constexpr int32_t kSafeButtonHeight = 49;
    constexpr int32_t kColumnButtonHeight = 42;
    constexpr int32_t kHoldTime = 300;
    constexpr int32_t kSafeLook = 2;
    constexpr int32_t kColumnLook = 4;
    constexpr int32_t kLabelFont = 6;
    constexpr int32_t kNameFont = 10;
    constexpr int32_t kIconSize = 0;
    constexpr int32_t kLightShade = 1;
    const QPoint kIconPlace(58, 2);
    const char* const kTextColour = "#dfdfdf";
    const char* const kPrefix = "/Setup/RecallSafe:0/PZ:0/";
    // The position in this list is the channelWord of a row. The switch in labelText and the range
    // of bus words below depend on the same order.
    const char* const kChannelWords[]
        = { "InputChannel", "StInChannel", "FxRtnChannel", "FxBus", "Mix", "StMix", "Matrix", "Stereo", "Mono", "DCA" };
    constexpr int32_t kWordCount = static_cast<int32_t>(sizeof(kChannelWords) / sizeof(kChannelWords[0]));
    // Rows of these words (effect buses to mono) take the second cell background.
    constexpr int32_t kFirstBusWord = 3;
    constexpr int32_t kLastBusWord = 8;

    // The result ends in a slash so that a leaf can follow directly: word 4 with number 2 gives
    // "Mix:2/".
    QString channelPart(int32_t word, int32_t number)
    {
        if (word < 0 || word >= kWordCount)
            return QString();
        return QStringLiteral("%1:%2/").arg(QString::fromLatin1(kChannelWords[word])).arg(number);
    }

    QString kindName(int32_t kind)
    {
        return QString::fromLatin1(ZephraChInfo::getKindName(kind, true));
    }
} // namespace

// Word 4, number 2 and leaf "SafeOn:0" give "/Setup/RecallSafe:0/PZ:0/Mix:2/SafeOn:0".
QString recallSafePath(const RecallSafeRowInfo& row, const char* leaf)
{
    return QString::fromLatin1(kPrefix) + channelPart(row.channelWord, row.number) + QString::fromLatin1(leaf);
}

Widget_RecallSafeCell::WidgetChID::WidgetChID(QWidget* parent, int32_t channelWord, int32_t number)
    : UIWidgets::PABase(parent)
    , m_channelWord(channelWord)
    , m_number(number)
{
    // Slots 0, 1 and 2 hold name, colour and icon, and paintContent reads them by these numbers.
    // For word 4 and number 2 the base is "/Mixing/Mix:2/Label:0".
    const QString base = QStringLiteral("/Mixing/") + channelPart(channelWord, number) + QStringLiteral("Label:0");
    setParameterName(base + QStringLiteral("/Name:0"), 0, false);
    setParameterName(base + QStringLiteral("/Color:0"), 1, false);
    setParameterName(base + QStringLiteral("/Icon:0"), 2, false);
}

// Defined here because the header only forward-declares QPixmap, and destroying the unique_ptr
// needs the complete type.
Widget_RecallSafeCell::WidgetChID::~WidgetChID() = default;

QString Widget_RecallSafeCell::WidgetChID::labelText() const
{
    // Numbers count from 0 in the model and from 1 on the plate.
    const QString number = QString::number(m_number + 1);
    switch (m_channelWord) {
    // Inputs past the input channel count take the kInput2 name but keep counting: with 32 input
    // channels, number 32 shows as that name followed by 33.
    case 0:
        return kindName(m_number < ZephraChInfo::getInputChCount() ? ZephraChInfo::kInput : ZephraChInfo::kInput2)
            + number;
    case 1:
        return kindName(ZephraChInfo::kStereoInput);
    // Two returns share one plate number: 0 and 1 both give 1, 2 and 3 give 2.
    case 2:
        return kindName(ZephraChInfo::kFxReturn) + QString::number(m_number / 2 + 1);
    case 3:
        return kindName(ZephraChInfo::kFxBus) + number;
    case 4:
        return kindName(ZephraChInfo::kMix) + number;
    case 5: {
        // Stereo mixes are numbered on from the mono ones, and m_number counts single channels,
        // not pairs. With 6 mono mixes, number 0 shows "7/8" and number 2 shows "9/10".
        const int32_t first = ZephraChInfo::getMixChCount() + m_number + 1;
        return kindName(ZephraChInfo::kStereoMix) + QStringLiteral("%1/%2").arg(first).arg(first + 1);
    }
    case 6:
        return kindName(ZephraChInfo::kMatrix) + number;
    case 7:
        return kindName(ZephraChInfo::kStereo);
    case 8:
        return kindName(ZephraChInfo::kMono);
    case 9:
        return kindName(ZephraChInfo::kDCA) + number;
    default:
        return QString();
    }
}

int32_t Widget_RecallSafeCell::WidgetChID::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    UIWidgets::PABase::modelValueChanged(slot, modelData);
    // All three slots are part of the image, so a change in whichever slot makes it stale.
    return invalidate();
}

int32_t Widget_RecallSafeCell::WidgetChID::invalidate()
{
    // Both steps are needed: update() alone would draw the old image again, and the flag alone
    // would not cause a painting.
    m_dirty = true;
    update();
    return UIWidgets::kResultOk;
}

void Widget_RecallSafeCell::WidgetChID::showEvent(QShowEvent* event)
{
    UIWidgets::PABase::showEvent(event);
    // Each showing draws the image anew from the current model values instead of reusing the old
    // one.
    invalidate();
}

void Widget_RecallSafeCell::WidgetChID::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The image follows the plate's size. A new pixmap has no defined content, so it must be
    // marked dirty before it can be drawn.
    if (!size().isEmpty() && (m_cache == nullptr || m_cache->size() != size())) {
        m_cache = std::make_unique<QPixmap>(size());
        m_dirty = true;
    }
    // With no usable image, because the plate has no size yet or the pixmap could not be made, the
    // content is painted straight onto the widget.
    if (m_cache == nullptr || m_cache->isNull()) {
        paintContent(painter);
        return;
    }
    if (m_dirty) {
        // Clearing removes the previous text and lets the row background show through. It comes
        // before the painter is opened, since a pixmap must not be filled while it is being
        // painted on.
        m_cache->fill(Qt::transparent);
        QPainter cachePainter(m_cache.get());
        paintContent(cachePainter);
        m_dirty = false;
    }
    // The painter on the image has gone out of scope by now, so the image is finished before it is
    // copied.
    painter.drawPixmap(0, 0, *m_cache);
}

void Widget_RecallSafeCell::WidgetChID::paintContent(QPainter& painter)
{
    QColor colour;
    QPixmap icon;
    const QString iconName = QString::fromUtf8(parameterValue(2).getString());
    // The colour has to be known before the icon can be tinted. If either step fails the icon is
    // left out, but label and name are still drawn.
    if (ZephraGUIUtil::channelColor(colour, QString::fromUtf8(parameterValue(1).getString()), kLightShade)
            == UIWidgets::kResultOk
        && ZephraGUIUtil::colorizeImage(icon, iconName, kIconSize, colour) == UIWidgets::kResultOk)
        painter.drawPixmap(kIconPlace, icon);
    const QColor text(QString::fromLatin1(kTextColour));
    UIWidgets::paintText(painter, QRect(2, 3, width(), 46), labelText(), kLabelFont, text, Qt::AlignLeft | Qt::AlignTop,
        -1, nullptr, false);
    UIWidgets::paintText(painter, QRect(2, 23, width(), 26), QString::fromUtf8(parameterValue(0).getString()),
        kNameFont, text, Qt::AlignLeft | Qt::AlignTop, -1, nullptr, false);
}

Widget_RecallSafeCell::Widget_RecallSafeCell(QWidget* parent, int32_t row, const RecallSafeRowInfo& record)
    : UIWidgets::PATableCell(parent)
    , m_row(row)
    , m_record(record)
{
    setFixedSize(kWidth, kHeight);
    setObjectName(QStringLiteral("Widget_RecallSafeCell"));
    // The row itself takes no clicks; the buttons inside it are made clickable one by one.
    setClickable(false);
    auto* base = new UIWidgets::PABase(this);
    base->setObjectName(QStringLiteral("CellBase"));
    base->setGeometry(0, 0, kWidth, kHeight);
    connect(base, &UIWidgets::PAWidget::delegatePaintEvent, this, &Widget_RecallSafeCell::paintBase);
    buildFields(*base);
    addButtons();
}

// The plate takes x 0 to 100, the SAFE field 100 to 168 and the columns start at 169. The ninth
// begins at 169 + 60 * 8 = 649 and ends at 709, inside the width of 713. All nine fields are made,
// even when the record has fewer masks.
void Widget_RecallSafeCell::buildFields(UIWidgets::PABase& base)
{
    auto* label = new UIWidgets::PALabel(&base);
    label->setObjectName(QStringLiteral("ChID"));
    label->setGeometry(0, 0, 100, kFieldHeight);
    label->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    m_plate = new WidgetChID(label, m_record.channelWord, m_record.number);
    // The label already has its geometry here, so the plate fills it exactly.
    m_plate->setGeometry(label->rect());
    auto* safe = new UIWidgets::PABase(&base);
    safe->setTag(kSafeTag);
    safe->setGeometry(100, 0, 68, kFieldHeight);
    safe->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    for (int32_t column = 0; column < kColumnCount; ++column) {
        // The fields must be created from left to right, because addButtons hands out the masks in
        // the order findChildren returns them.
        auto* field = new UIWidgets::PABase(&base);
        field->setTag(kColumnTag);
        field->setGeometry(kColumnLeft + kColumnWidth * column, 0, kColumnWidth, kFieldHeight);
        field->setBackground(KVariant(), UIWidgets::BackgroundNone, nullptr);
    }
}

void Widget_RecallSafeCell::addButtons()
{
    int32_t column = 0;
    // The list is taken once before the loop, so the buttons created inside it are not visited.
    for (UIWidgets::PABase* field : findChildren<UIWidgets::PABase*>()) {
        const int32_t w = field->width();
        const int32_t h = field->height();
        if (field->tag() == kSafeTag) {
            auto* button = new WidgetButtonForMultiBits(field, kSafeLook, kHoldTime);
            // Centres the button in its field: x is (68 - 38) / 2 = 15, and y is (48 - 49) / 2,
            // which integer division rounds to 0.
            button->setGeometry(
                (w - kSafeButtonWidth) / 2, (h - kSafeButtonHeight) / 2, kSafeButtonWidth, kSafeButtonHeight);
            button->addParameter(recallSafePath(m_record, "SafeOn:0"), 1, 0, false);
            button->setClickable(true);
        } else if (field->tag() == kColumnTag && column < m_record.maskCount) {
            // The column advances before the mask is tested, so a column without a button keeps
            // its place: masks 1, 0x8000, 2 fill the first and third fields. Fields beyond
            // maskCount stay empty.
            const uint32_t mask = m_record.masks[column++];
            if (mask == RecallSafeRowInfo::kNoButton)
                continue;
            auto* button = new WidgetButtonForMultiBits(field, kColumnLook, kHoldTime);
            button->setGeometry(
                (w - kColumnWidth) / 2 + 1, (h - kColumnButtonHeight) / 2, kColumnWidth, kColumnButtonHeight);
            // WithSend is a parameter of its own. The other columns, mask 0 included, share
            // "Target:0" and differ only in the mask.
            if (mask == RecallSafeRowInfo::kWithSend)
                button->addParameter(recallSafePath(m_record, "WithSend:0"), 1, 0, false);
            else
                button->addParameter(recallSafePath(m_record, "Target:0"), mask, 0, false);
            button->setClickable(true);
            // Only column buttons are forwarded as pressedCell; the SAFE switch is not connected.
            connect(button, &UIWidgets::PAButton::pressed, this, &Widget_RecallSafeCell::pressedCell);
        }
    }
}

bool Widget_RecallSafeCell::evaluateParameterAddress(UIWidgets::PAWidget&, QString&)
{
    return true;
}

void Widget_RecallSafeCell::paintBase(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    // Words 0 to 2 and the DCA word 9 fall outside the range and take the first background.
    const bool bus = m_record.channelWord >= kFirstBusWord && m_record.channelWord <= kLastBusWord;
    QPainter painter(&widget);
    UIWidgets::paintImage(painter, QPoint(0, 0),
        bus ? QStringLiteral(":/Setting/RecallSafe/rcs_bg_cell2")
            : QStringLiteral(":/Setting/RecallSafe/rcs_bg_cell1"));
}

} // namespace ZEPHRA
