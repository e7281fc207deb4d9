/*
 * Lets other code create the expression for a fixed choice without seeing its texts: no
 * constructor takes an argument, and the tables stay private to the source file. None of the
 * classes overrides a method or adds a field, so they differ only in the table given to
 * StringTableExpression, and a change of behaviour there reaches all of them.
 */
#pragma once

#include "expression/StringTableExpression.h"

namespace Expression {

// The enumerations that are nothing but a string table (positions 30..330); each class
// only names its table.

class ABSelectExpression : public StringTableExpression {
public:
    ABSelectExpression();
};

class BusTypeExpression : public StringTableExpression {
public:
    BusTypeExpression();
};

class DynamicsDeEsserFilterTypeExpression : public StringTableExpression {
public:
    DynamicsDeEsserFilterTypeExpression();
};

class DynamicsKeyinSourceExpression : public StringTableExpression {
public:
    DynamicsKeyinSourceExpression();
};

class DynamicsKeyinSurroundLinkExpression : public StringTableExpression {
public:
    DynamicsKeyinSurroundLinkExpression();
};

class DynamicsKneeExpression : public StringTableExpression {
public:
    DynamicsKneeExpression();
};

// Selects the dynamics processor itself, whereas the knee, key-in and de-esser classes above list
// settings.
class DynamicsTypeExpression : public StringTableExpression {
public:
    DynamicsTypeExpression();
};

class EffectTypeExpression : public StringTableExpression {
public:
    EffectTypeExpression();
};

class IconNameExpression : public StringTableExpression {
public:
    IconNameExpression();
};

class PanModeExpression : public StringTableExpression {
public:
    PanModeExpression();
};

class PEQTypeExpression : public StringTableExpression {
public:
    PEQTypeExpression();
};

class SignalStereoInputTypeExpression : public StringTableExpression {
public:
    SignalStereoInputTypeExpression();
};

class SignalTypeExpression : public StringTableExpression {
public:
    SignalTypeExpression();
};

} // namespace Expression
