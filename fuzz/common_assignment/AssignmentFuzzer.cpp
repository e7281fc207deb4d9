// Stored key assignments and key-in values come from projects and consoles. Whatever they hold,
// the lookups stay within their lists and every name is at most 20 bytes of valid UTF-8.
//
// Input, one field per line: function key, parameter-1 key, parameter-2 value, bookmark text,
// then "f i free" (function and parameter-1 indexes; an odd third number looks up with the
// run-time lists freed) and "channel value" (a packed channel id and a key-in source value).
#include "ZephraGUI/Common/util_keyInSource.h"
#include "ZephraGUI/Common/util_userDefinedKey.h"
#include "ZephraGUI/Common/util_userDefinedLists.h"

#include "TMS/tms.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraCore/ZephraProductInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int32_t kTZ8 = 6;
constexpr int kNameBytes = 20;

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void checkName(const QString& name)
{
    const QByteArray bytes = name.toUtf8();
    check(bytes.size() <= kNameBytes);
    check(QString::fromUtf8(bytes).toUtf8() == bytes);
}

void buildLists()
{
    check(ZEPHRA::buildLists() == 0);
    check(ZEPHRA::buildKnobLists() == 0);
}

bool setUp()
{
    check(tmsInitialize() == 0);
    check(ZEPHRA::ZephraProductInfo::getInstance().initialize() == 0);
    check(ZEPHRA::ZephraProductInfo::getInstance().setMixerType(kTZ8) == 0);
    buildLists();
    return true;
}

QString field(const QList<QByteArray>& fields, int index)
{
    return index < fields.size() ? QString::fromUtf8(fields.at(index)) : QString();
}

int64_t number(const QList<QByteArray>& words, int index)
{
    return index < words.size() ? words.at(index).toLongLong() : 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = setUp();
    check(ready);
    const QList<QByteArray> fields
        = QByteArray(reinterpret_cast<const char*>(data), static_cast<int>(size)).split('\n');
    const QString functionKey = field(fields, 0);
    const QString parameter1Key = field(fields, 1);
    const QString parameter2Value = field(fields, 2);
    const QString bookmark = field(fields, 3);
    const QList<QByteArray> indexes = fields.value(4).simplified().split(' ');
    const QList<QByteArray> keyIn = fields.value(5).simplified().split(' ');
    const auto f = static_cast<int32_t>(number(indexes, 0));
    const auto i = static_cast<int32_t>(number(indexes, 1));
    const bool freed = (number(indexes, 2) & 1) != 0;
    if (freed)
        ZEPHRA::freeItemLists();

    QString functionName;
    QString parameter1Name;
    QString parameter2Name;
    (void)ZEPHRA::describeAssignment(
        functionKey, parameter1Key, parameter2Value, bookmark, functionName, parameter1Name, parameter2Name);
    checkName(functionName);
    checkName(parameter1Name);
    checkName(parameter2Name);

    const int32_t j = ZEPHRA::parameter2Index(f, i, parameter2Value);
    check(j >= -1);
    if (j >= 0)
        check(ZEPHRA::Util_userDefinedKey::instance().parameter2Value(f, i, j) == parameter2Value);
    checkName(ZEPHRA::parameter2DisplayName(f, i, parameter2Value));
    checkName(ZEPHRA::functionDisplayName(f));

    const ZEPHRA::ZephraChInfo channel(static_cast<uint32_t>(number(keyIn, 0)));
    checkName(ZEPHRA::Util_keyInSource::name(channel, static_cast<uint32_t>(number(keyIn, 1))));

    if (freed)
        buildLists();
    return 0;
}
