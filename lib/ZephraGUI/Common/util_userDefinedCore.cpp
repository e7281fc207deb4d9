/*
 * Answers questions about a choice made in three steps, function, parameter 1 and parameter 2,
 * from a vocabulary given at construction. A parameter-1 query tests the function first, and
 * parameter2List() tests both indexes before it reaches a parameter-2 record. The object holds a
 * reference to the vocabulary and no other state, so the vocabulary must outlive it, and a change
 * to its lists shows in the next answer.
 */
#include "ZephraGUI/Common/util_userDefinedCore.h"

#include "ZephraGUI/Common/util_userDefinedTables_p.h"

namespace ZEPHRA {

Util_userDefinedCore::Util_userDefinedCore(const UserDefinedVocabulary& vocabulary)
    : m_vocabulary(vocabulary)
{
}

Util_userDefinedCore::~Util_userDefinedCore() = default;

QStringList Util_userDefinedCore::functionNames() const
{
    QStringList names;
    for (const UserDefinedFunction& function : m_vocabulary.functions)
        names << QString::fromUtf8(function.item.displayName);
    return names;
}

bool Util_userDefinedCore::isValidFunction(int32_t function) const
{
    // The cast turns a negative index into a huge number, -1 into 4294967295, so one comparison
    // covers both ends.
    return static_cast<uint32_t>(function) < m_vocabulary.functions.size();
}

NameListBuilder Util_userDefinedCore::parameter1NameBuilder(int32_t function) const
{
    if (!isValidFunction(function))
        return nullptr;
    // The parameter1 pointer is followed without a null test, here and in isValidParameter1(), so
    // each function of a vocabulary needs a parameter-1 record.
    return m_vocabulary.functions[static_cast<size_t>(function)].parameter1->builder;
}

bool Util_userDefinedCore::isValidParameter1(int32_t function, int32_t parameter1) const
{
    return isValidFunction(function) && parameter1 >= 0
        && parameter1 < m_vocabulary.functions[static_cast<size_t>(function)].parameter1->count;
}

const UserDefinedChoiceList* Util_userDefinedCore::parameter2List(int32_t function, int32_t parameter1) const
{
    if (!isValidParameter1(function, parameter1))
        return nullptr;
    UserDefinedChoiceList* const* lists = m_vocabulary.functions[static_cast<size_t>(function)].parameter2;
    // The array runs parallel to the parameter-1 choices and needs an entry for each; a null entry
    // is passed on as "no parameter-2 choices".
    return lists == nullptr ? nullptr : lists[parameter1];
}

NameListBuilder Util_userDefinedCore::parameter2NameBuilder(int32_t function, int32_t parameter1) const
{
    const UserDefinedChoiceList* list = parameter2List(function, parameter1);
    return list == nullptr ? nullptr : list->builder;
}

bool Util_userDefinedCore::isValidParameter2(int32_t function, int32_t parameter1, int32_t parameter2) const
{
    const UserDefinedChoiceList* list = parameter2List(function, parameter1);
    // A list without a builder has no valid choice, even when its count is above 0.
    return parameter2 >= 0 && list != nullptr && list->builder != nullptr && parameter2 < list->count;
}

QString Util_userDefinedCore::functionKey(int32_t function) const
{
    if (!isValidFunction(function))
        return QString();
    return QString::fromUtf8(m_vocabulary.functions[static_cast<size_t>(function)].item.key);
}

QString Util_userDefinedCore::parameter1Key(int32_t function, int32_t parameter1) const
{
    if (!isValidParameter1(function, parameter1))
        return QString();
    const UserDefinedChoiceList& list = *m_vocabulary.functions[static_cast<size_t>(function)].parameter1;
    return list.items == nullptr ? QString() : QString::fromUtf8(list.items[parameter1].key);
}

QString Util_userDefinedCore::parameter2Value(int32_t function, int32_t parameter1, int32_t parameter2) const
{
    const UserDefinedChoiceList* list = parameter2List(function, parameter1);
    if (list == nullptr || list->items == nullptr || parameter2 < 0)
        return QString();
    if (list->keyed)
        return parameter2 < list->count ? QString::fromUtf8(list->items[parameter2].key) : QString();
    if (list->builder == nullptr)
        return QString();
    // A list that is not keyed stores the shown name, so the bound is the length of the names just
    // built and not the record's count.
    const QStringList names = list->builder(parameter2);
    return parameter2 < names.size() ? names.at(parameter2) : QString();
}

bool Util_userDefinedCore::isBookmarkWithSel(const QString& functionKey, const QString& parameter1Key) const
{
    // The flag makes a vocabulary without this combination answer false even for the same two
    // keys.
    return m_vocabulary.hasBookmarkWithSel && functionKey == QLatin1String("PAGE CHANGE")
        && parameter1Key == QLatin1String("BOOKMARK SEL");
}

} // namespace ZEPHRA
