/*
 * Draws a small picture of one channel's sends, a horizontal bar per mix bus and matrix. The
 * constructor lays the bars out, setThumbChInfo resolves a table of model paths for the channel's
 * collection, and painting then reads levels, switches and colours afresh through those addresses.
 * Bars share the addresses: a read first sets the channel, bus or DCA index and then takes the
 * value, so the order matters. computeSendItem turns the values into pixel geometry, which
 * paintSendItem draws. For mix and stereo channels the picture shrinks to its matrix part.
 */
#include "ZephraGUI/Common/widget_ModuleThumbAUX.h"

#include "MMSFunc/mmsf_FieldInfo.h"
#include "UI/GUISystem/gui_LinearConversion.h"
#include "UI/GUISystem/gui_ResourceCache.h"
#include "UI/GUISystem/gui_Result.h"
#include "ZephraGUI/ZephraGUIUtil.h"
#include "expression/IExpression.h"
#include "expression/ValueInfo.h"

#include <QPainter>
#include <QRegularExpression>

#include <algorithm>

namespace ZEPHRA {

namespace {
    constexpr int kThumbWidth = 97;
    constexpr int kThumbHeight = 126;
    constexpr int kBarLeft = 30;
    constexpr int kBarHeight = 4;
    constexpr int kFirstMixRow = 6;
    constexpr int kFirstMatrixRow = 74;
    // Bars follow their group's first row at this distance: mix 2, counted from 0, starts at 6 +
    // 16 = 22 and matrix 1 at 74 + 8 = 82.
    constexpr int kRowPitch = 8;
    // The post total never goes above +10 dB, whatever the fader's own maximum.
    constexpr int32_t kPostCeiling = 1000;

    // Row by row: level, pre, the DCA and fader levels, bus types, bus colours, on, DCA assignment.
    const char* const kSendTable[Widget_ModuleThumbAUX::kRowCount] = {
        "#SEL_CH/ToMix/Level",
        "#SEL_CH/ToStMix/Level",
        "#SEL_CH/ToMatrix/Level",
        "#SEL_CH/ToMix/Pre",
        "#SEL_CH/ToStMix/Pre",
        "#SEL_CH/ToMatrix/Pre",
        "/Mixing/DCA/Fader/Level",
        "#SEL_CH/Fader/Level",
        "/Mixing/Mix/BusType",
        "",
        "",
        "/Mixing/Mix/Label/Color",
        "/Mixing/StMix/Label/Color",
        "/Mixing/Matrix/Label/Color",
        "#SEL_CH/ToMix/On",
        "#SEL_CH/ToStMix/On",
        "#SEL_CH/ToMatrix/On",
        "#SEL_CH/DCAGroup/Assign",
    };
    // Entries follow the order of AUXSendItem::Column: level in row 0, channel fader in row 7, pre
    // in row 3 and so on. Moving a row of kSendTable means renumbering both arrays and the row
    // constants in the class.
    const std::array<int32_t, AUXSendItem::ColumnCount> kMixRows = { 0, 7, 3, 6, 8, 11, 14, 17 };
    // Rows 7, 6 and 17 are the same as for a mix because the fader and the DCA data do not depend
    // on the bus.
    const std::array<int32_t, AUXSendItem::ColumnCount> kMatrixRows = { 2, 7, 5, 6, 10, 13, 16, 17 };

    const QString kChannelToken = QStringLiteral("#SEL_CH");

    // "/Field/Rest/Of/Path" as the field's row and the rest; -1 for a field the collection lacks.
    int32_t fieldRowOf(const MMSFUNC::FieldCollection& fields, const QString& name, QByteArray& rest)
    {
        // The search starts at 1 to skip the leading slash. "/Mixing/DCA/Fader/Level" has its next
        // slash at 7, which gives the field "Mixing" and the rest "DCA/Fader/Level"; a name
        // without a second slash is refused.
        const int slash = name.indexOf(QLatin1Char('/'), 1);
        if (!name.startsWith(QLatin1Char('/')) || slash < 0)
            return -1;
        const QByteArray field = name.mid(1, slash - 1).toLatin1();
        rest = name.mid(slash + 1).toLatin1();
        for (int32_t row = 0; row < fields.fieldCount(); ++row) {
            const MMSFUNC::FieldInfo* info = fields.fieldInfo(row);
            if (info != nullptr && info->fieldName != nullptr && field == info->fieldName)
                return row;
        }
        return -1;
    }

    int32_t integerOf(const KVariant& value)
    {
        // A missing or non-numeric value counts as 0, so it adds nothing to a sum of levels and
        // reads as a switch that is off.
        bool ok = false;
        const int32_t number = value.toInt(&ok);
        return ok ? number : 0;
    }

    bool isNonZero(const KVariant& value)
    {
        return integerOf(value) != 0;
    }

    QString textOf(const KVariant& value)
    {
        // A failed conversion and a null text both end as an empty string, so callers need no
        // separate check.
        bool ok = false;
        const char* text = value.getString(&ok);
        return ok && text != nullptr ? QString::fromUtf8(text) : QString();
    }

    Expression::ValueInfo valueInfoOf(const MMSFUNC::MMSAddress& address)
    {
        // The conversions from a value to a bar step need the ends of the scale, which belong to
        // the address and not to the value.
        Expression::ValueInfo info;
        info.minimum = address.minimum();
        info.maximum = address.maximum();
        info.nominal = address.nominal();
        info.defaultValue = address.defaultValue();
        info.step = address.step();
        info.scaling = static_cast<uint32_t>(address.scaling());
        return info;
    }

    bool isCompactKind(int32_t kind)
    {
        return kind == ZephraChInfo::kMix || kind == ZephraChInfo::kStereo;
    }
} // namespace

Widget_ModuleThumbAUX::Widget_ModuleThumbAUX(QWidget* parent)
    : Widget_AbstractModuleThumb(parent, 0)
    , m_background(UIWidgets::ResourceCache::instance().pixmap(QStringLiteral(":/ModuleThumb/ToAux/aux_bg_base_TROV")))
{
    setObjectName(QStringLiteral("AUX"));
    resize(kThumbWidth, kThumbHeight);
    createItems();
    setModuleViewName(QStringLiteral("View_SelChToAUX"));
    (void)setPixmapCache(true);
}

Widget_ModuleThumbAUX::~Widget_ModuleThumbAUX() = default;

void Widget_ModuleThumbAUX::createItems()
{
    const auto add
        = [this](int32_t kind, int32_t number, int row, const std::array<int32_t, AUXSendItem::ColumnCount>& rows) {
              auto item = std::make_unique<AUXSendItem>();
              item->dot = QRect(24, row + 1, 3, 3);
              // The bar is kBarSteps pixels wide, one pixel per step, so a converted position
              // serves directly as a length or an offset.
              item->bar = QRect(kBarLeft, row, kBarSteps, kBarHeight);
              item->busKind = kind;
              item->busNumber = number;
              item->rows = rows;
              m_items.push_back(std::move(item));
          };
    for (int32_t n = 0; n < ZephraChInfo::getMixChCount(); ++n)
        add(ZephraChInfo::kMix, n, kFirstMixRow + kRowPitch * n, kMixRows);
    for (int32_t n = 0; n < ZephraChInfo::getMatrixChCount(); ++n)
        add(ZephraChInfo::kMatrix, n, kFirstMatrixRow + kRowPitch * n, kMatrixRows);
}

// The names carry no indexes, so a later channel of the same kind only changes the index maps;
// a channel of another kind reads another collection and is bound anew.
void Widget_ModuleThumbAUX::bindSendTable(const QString& collection)
{
    // The rows are refilled with push_back and found by position, so the old ones must go first.
    m_addresses.clear();
    for (int32_t row = 0; row < kRowCount; ++row) {
        // A name is used twice: for the parameter slot numbered like the row, whose expression
        // converts values to steps, and for the address the values are read through.
        QString name = QString::fromLatin1(kSendTable[row]);
        // With an input collection "#SEL_CH/ToMix/Level" becomes
        // "/Mixing/InputChannel/ToMix/Level"; names without the token stay as they are.
        name.replace(kChannelToken, collection);
        (void)setParameterName(name, static_cast<uint32_t>(row), false);
        QByteArray rest;
        const int32_t field = fieldRowOf(m_fields, name, rest);
        std::unique_ptr<MMSFUNC::MMSAddress> address;
        if (field >= 0) {
            // The address is built on m_fields, which is declared before m_addresses and therefore
            // outlives it on destruction. Keep that order.
            address = std::make_unique<MMSFUNC::MMSAddress>(&m_fields, field, nullptr, rest.constData());
            // Depth 0 is taken as a path that did not resolve, and the row is then treated as
            // missing.
            if (address->depth() == 0)
                address.reset();
        }
        // Null entries are stored too; leaving one out would shift all later rows.
        m_addresses.push_back(std::move(address));
    }
    m_boundCollection = collection;
    m_namesBound = true;
}

void Widget_ModuleThumbAUX::applyLayout(int32_t kind)
{
    if (!isCompactKind(kind)) {
        for (const auto& item : m_items)
            item->visible = true;
        return;
    }
    // At this height the compact form is already set up, and going on would move the items up a
    // second time.
    if (height() == kCompactShift)
        return;
    resize(kThumbWidth, kCompactShift);
    // Background and items move by the same 63 pixels and so stay aligned: the first matrix bar
    // goes from y 74 to 11.
    m_backgroundY = -kCompactShift;
    for (const auto& item : m_items) {
        item->dot.translate(0, -kCompactShift);
        item->bar.translate(0, -kCompactShift);
        item->visible = item->busKind == ZephraChInfo::kMatrix;
    }
    (void)setPixmapCache(true);
}

int32_t Widget_ModuleThumbAUX::setThumbChInfo(const ZephraChInfo& channel)
{
    if (channel.isValid()) {
        QString collection = QString::fromStdString(channel.getName(ZephraChInfo::kNameAddress));
        // "/Mixing/InputChannel:4" and "/Mixing/InputChannel:5" both shorten to
        // "/Mixing/InputChannel" and share one binding. An invalid channel leaves the last binding
        // in place.
        collection.remove(QRegularExpression(QStringLiteral(":\\d+")));
        if (!m_namesBound || collection != m_boundCollection)
            bindSendTable(collection);
    }
    applyLayout(channel.getKind());
    return Widget_AbstractModuleThumb::setThumbChInfo(channel);
}

// Points the row's shared address at the mapped indexes and returns it, or null for a row out of
// range, an unresolved row or a refused index. The address stays owned by m_addresses and keeps
// its indexes until the next call for that row, so read from it before asking for the row again,
// and do not hold it across bindSendTable.
MMSFUNC::MMSAddress* Widget_ModuleThumbAUX::indexedAddress(int32_t row, const IndexMap& map) const
{
    if (row < 0 || static_cast<size_t>(row) >= m_addresses.size() || m_addresses[static_cast<size_t>(row)] == nullptr)
        return nullptr;
    MMSFUNC::MMSAddress* address = m_addresses[static_cast<size_t>(row)].get();
    // The map is sorted by level, so level 0, the outermost index, is set before level 1.
    for (const auto& level : map) {
        if (address->setIndex(level.first, level.second) < 0)
            return nullptr;
    }
    return address;
}

KVariant Widget_ModuleThumbAUX::readIndexed(int32_t row, const IndexMap& map) const
{
    const MMSFUNC::MMSAddress* address = indexedAddress(row, map);
    return address != nullptr ? address->value() : KVariant();
}

// Returns the raw value even when no step can be found for it; the position is then 0. A slot
// without an expression is converted linearly between the address's minimum and maximum.
KVariant Widget_ModuleThumbAUX::readIndexedPosition(
    int32_t row, const IndexMap& map, uint32_t steps, uint32_t& position) const
{
    position = 0;
    const MMSFUNC::MMSAddress* address = indexedAddress(row, map);
    if (address == nullptr)
        return KVariant();
    const KVariant value = address->value();
    const Expression::ValueInfo info = valueInfoOf(*address);
    const Expression::IExpression* conversion = expression(static_cast<uint32_t>(row));
    if (conversion == nullptr)
        position = UIWidgets::LinearConversion::toIndex(value, steps, info.minimum, info.maximum);
    else if (conversion->toIndex(position, steps, value, info) != UIWidgets::kResultOk)
        position = 0;
    return value;
}

int32_t Widget_ModuleThumbAUX::sumAssignedDCALevels() const
{
    const int32_t own = chInfo().getNumber();
    int32_t sum = 0;
    for (int32_t dca = 0; dca < ZephraChInfo::getDCAChCount(); ++dca) {
        // The assignment is indexed by channel and then DCA, the level by DCA alone. Two assigned
        // DCAs at -500 and 200 give -300; without an assigned DCA the sum is 0.
        if (integerOf(readIndexed(kDcaAssignRow, { { 0, own }, { 1, dca } })) == 1)
            sum += integerOf(readIndexed(kDcaLevelRow, { { 0, dca } }));
    }
    return sum;
}

uint32_t Widget_ModuleThumbAUX::faderPosition(int32_t total, uint32_t steps) const
{
    const MMSFUNC::MMSAddress* fader = indexedAddress(kChannelFaderRow, { { 0, chInfo().getNumber() } });
    if (fader == nullptr)
        return 0;
    const Expression::ValueInfo info = valueInfoOf(*fader);
    // The sum of several levels can leave the fader's scale, so it is clamped before conversion:
    // 1500 becomes 1000, and a total below the fader's minimum becomes that minimum.
    total = std::max(total, integerOf(info.minimum));
    total = std::min(total, kPostCeiling);
    const Expression::IExpression* conversion = expression(kChannelFaderRow);
    if (conversion == nullptr)
        return UIWidgets::LinearConversion::toIndex(KVariant(total), steps, info.minimum, info.maximum);
    uint32_t index = 0;
    return conversion->toIndex(index, steps, KVariant(total), info) == UIWidgets::kResultOk ? index : 0;
}

int32_t Widget_ModuleThumbAUX::computeSendItem(AUXSendItem& item) const
{
    AUXSendGeometry& geometry = item.geometry;
    // The reset also sets preDot back to true; the post branch below clears it.
    geometry = AUXSendGeometry();
    const int32_t own = chInfo().getNumber();
    const IndexMap send = { { 0, own }, { 1, item.busNumber } };
    const int32_t levelRow = item.rows[AUXSendItem::Level];
    const bool fixed
        = textOf(readIndexed(item.rows[AUXSendItem::BusType], { { 0, item.busNumber } })) == QLatin1String("FIXED");

    uint32_t marker = 0;
    const KVariant level = readIndexedPosition(levelRow, send, kBarSteps, marker);
    geometry.marker = static_cast<int32_t>(marker);
    const MMSFUNC::MMSAddress* levelAddress = indexedAddress(levelRow, send);
    const KVariant nominal = levelAddress != nullptr ? levelAddress->nominal() : KVariant();
    // For a fixed bus the nominal level stands in for the send level and pre is not read, so the
    // bar takes the post branch. The marker position still comes from the level that was read.
    int32_t postLevel = integerOf(nominal);
    bool pre = false;
    if (fixed) {
        geometry.markerAtNominal = true;
    } else {
        // Without the validity check, an empty level could match the empty nominal of a missing
        // address.
        geometry.markerAtNominal = level.isValid() && level == nominal;
        pre = isNonZero(readIndexed(item.rows[AUXSendItem::Pre], send));
        postLevel = integerOf(level);
    }
    if (pre) {
        // A pre send does not depend on the fader, so the bar ends at the send level itself.
        geometry.barLength = geometry.marker;
    } else {
        geometry.preDot = false;
        const int32_t fader = integerOf(readIndexed(kChannelFaderRow, { { 0, own } }));
        // A post send adds up in level units before conversion: DCAs at -300, a send at -600 and a
        // fader at 200 give -700, placed on the channel fader's scale and not on the send's.
        const int32_t total = sumAssignedDCALevels() + postLevel + fader;
        geometry.barLength = static_cast<int32_t>(faderPosition(total, kBarSteps));
    }
    geometry.barLength = std::min(geometry.barLength, kBarSteps);
    geometry.marker = std::min(geometry.marker, kBarSteps);
    geometry.on = isNonZero(readIndexed(item.rows[AUXSendItem::On], send));
    return UIWidgets::kResultOk;
}

void Widget_ModuleThumbAUX::paintSendItem(QPainter& painter, const AUXSendItem& item) const
{
    const AUXSendGeometry& geometry = item.geometry;
    if (geometry.preDot) {
        const QColor dot(QStringLiteral("#92D800"));
        // Saving and restoring keeps antialiasing, pen and brush from reaching the rectangles
        // drawn afterwards.
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(QPen(dot, 1));
        painter.setBrush(dot);
        painter.drawEllipse(item.dot);
        painter.restore();
    }
    if (!geometry.on)
        painter.fillRect(QRect(kBarLeft, item.bar.top() + 1, kBarSteps, 3), QColor(QStringLiteral("#1e1e1e")));
    QColor colour(QStringLiteral("#5a5a5a"));
    if (geometry.on) {
        // This grey remains for a bus without a colour name.
        colour = QColor(QStringLiteral("#6e6e6e"));
        const QString name = textOf(readIndexed(item.rows[AUXSendItem::BusColour], { { 0, item.busNumber } }));
        if (!name.isEmpty())
            (void)ZephraGUIUtil::channelColor(colour, name, 0);
    }
    // The bar starts one pixel below the item's top while the marker takes the full height, so the
    // marker stands out above it. It is painted last to lie over the bar.
    painter.fillRect(QRect(item.bar.left(), item.bar.top() + 1, geometry.barLength, item.bar.height() - 1), colour);
    painter.fillRect(QRect(item.bar.left() + geometry.marker, item.bar.top(), 2, item.bar.height()),
        geometry.markerAtNominal ? QColor(Qt::yellow) : QColor(Qt::white));
}

int32_t Widget_ModuleThumbAUX::paintContent(QPainter& painter)
{
    painter.drawPixmap(0, m_backgroundY, m_background);
    if (!m_namesBound)
        return UIWidgets::kResultOk;
    // Geometry is computed for hidden items as well, so what items() exposes is current for all of
    // them after a paint.
    for (const auto& item : m_items) {
        (void)computeSendItem(*item);
        if (item->visible)
            paintSendItem(painter, *item);
    }
    return UIWidgets::kResultOk;
}

} // namespace ZEPHRA
