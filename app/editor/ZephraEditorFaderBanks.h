#pragma once

#include "FaderBank/faderbank_AbstractFaderBank.h"
#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"

#include <cstdint>

namespace FaderBank {
class DCAChList;
}

namespace ZEPHRA {

// The editor's own fader banks: the strips its strip panels show for each selected bank, drawn
// from per-mixer-type default lists whose last eight entries are the master section. The last
// strip follows the sends-on-fader target, except on the remote bank. GUI thread only.

class ZephraEditorFaderBankInput : public FaderBank::AbstractFaderBank {
public:
    // Bank ids 0 to 2 share the lists.
    explicit ZephraEditorFaderBankInput(int32_t bankNumber);
    int32_t refreshStrips() override;
};

class ZephraEditorFaderBankOutput : public FaderBank::AbstractFaderBank {
public:
    ZephraEditorFaderBankOutput();
    int32_t refreshStrips() override;
};

class ZephraEditorFaderBankRemote : public FaderBank::AbstractFaderBank {
public:
    ZephraEditorFaderBankRemote();
};

// The strips in front of the master section come from the custom-bank sources of the model; a
// source of kind 2 takes the next unused member of the selected DCA.
class ZephraEditorFaderBankCustom : public FaderBank::AbstractFaderBank {
public:
    // Bank ids 4 and 5 read the same sources. The DCA lists are not owned.
    explicit ZephraEditorFaderBankCustom(int32_t bankNumber);
    ZephraEditorFaderBankCustom(int32_t bankNumber, FaderBank::DCAChList& dcaLists);
    ~ZephraEditorFaderBankCustom() override;

    int32_t refreshStrips() override;
    int32_t reloadSources();
    int32_t dcaNumber() const { return m_dcaNumber; }

private:
    MMSFUNC::FieldCollectionForPZ m_fields;
    MMSFUNC::MMSAddress m_source;
    FaderBank::DCAChList& m_dcaLists;
    int32_t m_dcaNumber = -1;
};

// The strips in front of the DCA strips and the master section are the selected DCA's members.
class ZephraEditorFaderBankGroup : public FaderBank::AbstractFaderBank {
public:
    ZephraEditorFaderBankGroup();
    // The DCA lists are not owned.
    explicit ZephraEditorFaderBankGroup(FaderBank::DCAChList& dcaLists);
    ~ZephraEditorFaderBankGroup() override;

    int32_t refreshStrips() override;
    ZephraChInfo getDefaultStripChInfo(uint32_t index) const override;
    int32_t dcaNumber() const { return m_dcaNumber; }

private:
    FaderBank::DCAChList& m_dcaLists;
    int32_t m_dcaNumber = -1;
};

} // namespace ZEPHRA
