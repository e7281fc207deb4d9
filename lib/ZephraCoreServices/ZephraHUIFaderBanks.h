#pragma once

#include "FaderBank/faderbank_AbstractFaderBank.h"

namespace ZEPHRA {

// The panel's fader banks with their default strips (this console's mixer types only; the other
// family's rows are empty). Made on the stack where the default strips are needed: they bind to
// the GUI model only when asked.
class ZephraHUIFaderBankInput1 : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankInput1();
};

class ZephraHUIFaderBankInput2 : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankInput2();
};

class ZephraHUIFaderBankStIn : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankStIn();
};

class ZephraHUIFaderBankOutput : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankOutput();
};

class ZephraHUIFaderBankCustom : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankCustom();
};

class ZephraHUIFaderBankCustom2 : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankCustom2();
};

class ZephraHUIFaderBankRemote : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankRemote();
};

// The other family's group bank; this console has no groups.
class ZephraHUIFaderBankGroup : public FaderBank::AbstractFaderBank {
public:
    ZephraHUIFaderBankGroup();
};

} // namespace ZEPHRA
