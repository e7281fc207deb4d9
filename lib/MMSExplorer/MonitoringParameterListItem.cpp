/*
 * Shows one model parameter as a tree row and turns edits of that row into model writes. Values
 * come from the model data as cell texts, and a change notice re-reads the Current cell and marks
 * it red. In the other direction, commitText and the stepping calls end in setValue. The type code
 * kept in a cell picks the parser for typed text, while the hex flag is one variable shared by all
 * rows.
 */
#include "MMSExplorer/MonitoringParameterListItem.h"

#include "MMSExplorer/ExplorerTypes.h"
#include "MMSExplorer/IExplorerModelData.h"
#include "MMSExplorer/MonitoringParameterList.h"
#include "klib/KVariant.h"
#include "klib/NumberText.h"

#include <QBrush>

#include <limits>

namespace UI {

namespace {

bool g_hexDisplay = false;

// A typed number, held to the 32 bits of its kind: the model clamps it to the parameter's range.
bool parseTypedValue(const QString& text, uint32_t code, KVariant* value)
{
    // Stays false for a type code that no branch below handles, so such a text is refused.
    bool ok = false;
    if ((code & ExplorerType::kSignedMask) != 0) {
        // Parsing in 64 bits lets an oversized number be clamped instead of refused: 3000000000
        // becomes 2147483647.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        *value = static_cast<int32_t>(
            qBound<qlonglong>(std::numeric_limits<int32_t>::min(), number, std::numeric_limits<int32_t>::max()));
    } else if ((code & ExplorerType::kUnsignedMask) != 0) {
        // Signed parsing accepts a minus sign, so -5 becomes 0, and 5000000000 becomes 4294967295.
        const qlonglong number = text.trimmed().toLongLong(&ok);
        *value = static_cast<uint32_t>(qBound<qlonglong>(0, number, std::numeric_limits<uint32_t>::max()));
    } else if (code == ExplorerType::kString) {
        const QByteArray bytes = text.toUtf8();
        value->setString(bytes.constData(), static_cast<uint32_t>(bytes.size()));
        ok = true;
    } else if (code == ExplorerType::kFloat) {
        *value = text.trimmed().toFloat(&ok);
    }
    return ok;
}

} // namespace

MonitoringParameterListItem::MonitoringParameterListItem(
    IExplorerModelData* modelData, MonitoringParameterList* list, int32_t* result)
    : QTreeWidgetItem(list)
    , m_modelData(modelData)
{
    // The base constructor has already put the row into the list, so a row without model data
    // still exists and the other methods have to test the pointer.
    if (m_modelData == nullptr) {
        if (result != nullptr)
            *result = kExplorerFailed;
        return;
    }
    update();
    setToolTip(Address, text(Address));
    setToolTip(Current, text(Current));
    m_modelData->addObserver(this);
    if (result != nullptr)
        *result = 0;
}

MonitoringParameterListItem::~MonitoringParameterListItem()
{
    if (m_modelData == nullptr)
        return;
    // The registration is removed while the model data is still held; after release the pointer
    // must not be used.
    m_modelData->removeObserver(this);
    m_modelData->release();
}

bool MonitoringParameterListItem::isHexDisplay()
{
    return g_hexDisplay;
}

uint32_t MonitoringParameterListItem::typeCode() const
{
    bool ok = false;
    const uint32_t code = text(TypeCode).toUInt(&ok);
    return ok ? code : ExplorerType::kNone;
}

int32_t MonitoringParameterListItem::update()
{
    if (m_modelData == nullptr)
        return kExplorerFailed;
    int32_t result = 0;
    setText(Address, QString::fromStdString(m_modelData->getPath(&result)));
    const uint32_t code = m_modelData->getType(&result);
    setText(Type, explorerTypeName(code));
    setText(TypeCode, QString::number(code));
    setText(Current, explorerValueText(m_modelData->getValue(&result)));
    // Takes the type code and the Current text from their cells, so both have to be written before
    // this call.
    setHexDisplay(g_hexDisplay);
    setText(Max, explorerValueText(m_modelData->getMaximum(&result)));
    setText(Min, explorerValueText(m_modelData->getMinimum(&result)));
    setText(Default, explorerValueText(m_modelData->getDefault(&result)));
    setText(State, QString::number(m_modelData->getNodeKind()));
    return result;
}

void MonitoringParameterListItem::setCurrentText(const QString& text)
{
    setText(Current, text);
    setToolTip(Current, text);
}

void MonitoringParameterListItem::setHexDisplay(bool on)
{
    g_hexDisplay = on;
    const uint32_t code = typeCode();
    // The hex form is built from the text now in the cell, whereas the plain form is read from the
    // model again.
    if (on && ExplorerType::isInteger(code))
        setCurrentText(explorerHexText(text(Current), code));
    else if (m_modelData != nullptr)
        setCurrentText(explorerValueText(m_modelData->getValue(nullptr)));
}

void MonitoringParameterListItem::showCurrentValue()
{
    if (m_modelData == nullptr)
        return;
    setCurrentText(explorerValueText(m_modelData->getValue(nullptr)));
    setHexDisplay(g_hexDisplay);
}

int32_t MonitoringParameterListItem::onExplorerModelDataChanged(IExplorerModelData* modelData, int32_t reason)
{
    if (modelData != m_modelData)
        return kExplorerFailed;
    if (reason == 1) {
        showCurrentValue();
        setForeground(Current, QBrush(Qt::red, Qt::SolidPattern));
    }
    return 0;
}

int32_t MonitoringParameterListItem::commitText(const QString& text)
{
    if (m_modelData == nullptr)
        return kExplorerFailed;
    const uint32_t code = typeCode();
    KVariant value;
    bool parsed = false;
    // With hex display on, an integer text goes to parseNumberText instead of parseTypedValue; an
    // empty text or a negative return counts as not parsed.
    if (ExplorerType::isInteger(code) && g_hexDisplay) {
        const QByteArray bytes = text.toLocal8Bit();
        uint32_t kind = 0;
        parsed = !bytes.isEmpty()
            && parseNumberText(&value, &kind, bytes.constData(), static_cast<uint32_t>(bytes.size())) >= 0;
    } else {
        parsed = parseTypedValue(text, code, &value);
    }
    // A text that does not read as a value writes nothing.
    const int32_t result = parsed ? m_modelData->setValue(value) : kExplorerFailed;
    // After a success the cell is left alone here; a change notice is what redraws it.
    if (result < 0)
        showCurrentValue();
    return result;
}

int32_t MonitoringParameterListItem::increment()
{
    return step(1);
}

int32_t MonitoringParameterListItem::decrement()
{
    return step(-1);
}

int32_t MonitoringParameterListItem::step(int32_t delta)
{
    if (m_modelData == nullptr)
        return kExplorerFailed;
    const uint32_t code = m_modelData->getType(nullptr);
    if (code == ExplorerType::kNone)
        return 0;
    const KVariant current = m_modelData->getValue(nullptr);
    const KVariant limit = delta > 0 ? m_modelData->getMaximum(nullptr) : m_modelData->getMinimum(nullptr);
    if ((code & ExplorerType::kSignedMask) != 0) {
        const int32_t value = current.getInteger();
        const int32_t bound = limit.getInteger();
        // Testing before adding keeps the result within the limit and rules out overflow: with a
        // maximum of 10, 9 becomes 10, while 10 writes nothing and returns 0.
        if (delta > 0 ? value < bound : bound < value)
            return m_modelData->setValue(KVariant(static_cast<int32_t>(value + delta)));
    } else if ((code & ExplorerType::kUnsignedMask) != 0) {
        // Comparing as unsigned keeps values above 2147483647 in the right order against the
        // limit.
        const uint32_t value = static_cast<uint32_t>(current.getInteger());
        const uint32_t bound = static_cast<uint32_t>(limit.getInteger());
        // A delta of -1 casts to 4294967295 and the sum wraps around, so 5 becomes 4.
        if (delta > 0 ? value < bound : bound < value)
            return m_modelData->setValue(KVariant(static_cast<uint32_t>(value + static_cast<uint32_t>(delta))));
    }
    return 0;
}

} // namespace UI
