#include "TestRecPlay/MMSEvent.h"

namespace UI {

namespace {

constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
constexpr QChar kSeparator = QLatin1Char(',');

bool holdsLineBreak(const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\r' || *p == '\n')
            return true;
    }
    return false;
}

// The value field of a line; false when the value has no line form.
bool formatValue(const KVariant& value, QString* text)
{
    switch (value.getType()) {
    case KVariant::TypeInt32:
        *text = QString::number(value.getInteger());
        return true;
    case KVariant::TypeUInt32:
        *text = QString::number(static_cast<uint32_t>(value.getInteger()));
        return true;
    case KVariant::TypeString:
        if (holdsLineBreak(value.getString()))
            return false;
        *text = QString::fromUtf8(value.getString());
        return true;
    case KVariant::TypeFloat:
        // Qt's own formatter: printf's %g without the process locale's decimal comma.
        *text = QString::asprintf("%g", value.toDouble());
        return true;
    default:
        return false;
    }
}

bool parseValue(uint32_t type, const QString& text, KVariant* value)
{
    bool ok = false;
    switch (type) {
    case KVariant::TypeInt32:
        value->setInt32(text.toInt(&ok, 10));
        return ok;
    case KVariant::TypeUInt32:
        value->setUInt32(text.toUInt(&ok, 10));
        return ok;
    case KVariant::TypeString: {
        const QByteArray bytes = text.toUtf8();
        value->setString(bytes.constData(), static_cast<uint32_t>(bytes.size()));
        return true;
    }
    case KVariant::TypeFloat:
        value->setFloat(text.toFloat(&ok));
        return ok;
    default:
        return false;
    }
}

} // namespace

void MMSEvent::updateMark()
{
    isMark = address.contains(QLatin1String(kMarkText));
}

QString formatMMSEventLine(const MMSEvent& event, bool* ok)
{
    QString value;
    if (!formatValue(event.value, &value)) {
        *ok = false;
        return QString();
    }
    *ok = true;
    return QString::number(event.time) + kSeparator + event.address + kSeparator
        + QString::number(event.value.getType()) + kSeparator + value;
}

int32_t parseMMSEventLine(const QString& line, MMSEvent* event)
{
    *event = MMSEvent();
    const int timeEnd = line.indexOf(kSeparator);
    const int addressEnd = timeEnd < 0 ? -1 : line.indexOf(kSeparator, timeEnd + 1);
    const int typeEnd = addressEnd < 0 ? -1 : line.indexOf(kSeparator, addressEnd + 1);
    if (typeEnd < 0)
        return kFailed;

    bool timeOk = false;
    const int64_t time = line.leftRef(timeEnd).toLongLong(&timeOk, 10);
    if (!timeOk)
        return kFailed;
    bool typeOk = false;
    uint32_t type = line.midRef(addressEnd + 1, typeEnd - addressEnd - 1).toUInt(&typeOk, 10);
    if (!typeOk)
        type = KVariant::TypeInt32;

    const QString rest = line.mid(typeEnd + 1);
    const QString valueText = type == KVariant::TypeString ? rest : rest.section(kSeparator, 0, 0);
    KVariant value;
    if (!parseValue(type, valueText, &value))
        return kFailed;

    event->time = time;
    event->address = line.mid(timeEnd + 1, addressEnd - timeEnd - 1);
    event->value = value;
    event->updateMark();
    return 0;
}

QVariant toDisplayValue(const KVariant& value)
{
    switch (value.getType()) {
    case KVariant::TypeInt32:
        return QVariant(static_cast<qint32>(value.getInteger()));
    case KVariant::TypeUInt32:
        return QVariant(static_cast<quint32>(value.getInteger()));
    case KVariant::TypeString:
        return QVariant(QString::fromUtf8(value.getString()));
    case KVariant::TypeFloat:
        return QVariant(value.toFloat());
    default:
        return QVariant();
    }
}

} // namespace UI
