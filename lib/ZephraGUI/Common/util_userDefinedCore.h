#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace ZEPHRA {

// One choice of a picker: the stored text and the shown text, as bounded UTF-8.
struct UserDefinedChoice {
    static constexpr int kKeyBytes = 16;
    static constexpr int kDisplayNameBytes = 20;
    char key[kKeyBytes + 1] = {};
    char displayName[kDisplayNameBytes + 1] = {};
};

// The names a picker shows. Parameter-1 builders take the function index; parameter-2 builders
// ignore their argument. Each call returns a list of its own.
using NameListBuilder = QStringList (*)(int32_t index);

// The choices of one picker. A keyed list stores a choice as its item key; another stores the
// display name from its builder's list.
struct UserDefinedChoiceList {
    NameListBuilder builder = nullptr;
    int32_t count = 0;
    const UserDefinedChoice* items = nullptr;
    bool keyed = false;
};

struct UserDefinedVocabulary;

// The assignment vocabulary of one kind of user-defined control (keys, knobs, foot switch): its
// functions, for each the parameter-1 choices and for each of those the parameter-2 choices.
// Every operation checks its indexes first and answers an invalid request with an empty text,
// no builder or false. GUI thread only.
class Util_userDefinedCore {
public:
    virtual ~Util_userDefinedCore();
    Util_userDefinedCore(const Util_userDefinedCore&) = delete;
    Util_userDefinedCore& operator=(const Util_userDefinedCore&) = delete;

    virtual QStringList functionNames() const;
    virtual NameListBuilder parameter1NameBuilder(int32_t function) const;
    // None also when the function has no parameter-2 choices.
    virtual NameListBuilder parameter2NameBuilder(int32_t function, int32_t parameter1) const;
    virtual bool isValidFunction(int32_t function) const;
    virtual bool isValidParameter1(int32_t function, int32_t parameter1) const;
    virtual bool isValidParameter2(int32_t function, int32_t parameter1, int32_t parameter2) const;
    virtual QString functionKey(int32_t function) const;
    virtual QString parameter1Key(int32_t function, int32_t parameter1) const;
    // The text to store for a parameter-2 choice.
    virtual QString parameter2Value(int32_t function, int32_t parameter1, int32_t parameter2) const;
    // Whether the assignment is a page-change bookmark that also selects a channel.
    virtual bool isBookmarkWithSel(const QString& functionKey, const QString& parameter1Key) const;

protected:
    explicit Util_userDefinedCore(const UserDefinedVocabulary& vocabulary);

private:
    // Null for an invalid (function, parameter 1) or a function without parameter-2 choices.
    const UserDefinedChoiceList* parameter2List(int32_t function, int32_t parameter1) const;

    const UserDefinedVocabulary& m_vocabulary;
};

} // namespace ZEPHRA
