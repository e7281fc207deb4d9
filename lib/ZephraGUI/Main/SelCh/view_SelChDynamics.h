#pragma once

#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraCore/ZephraChInfo.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>

namespace UIWidgets {
class PAWidget;
}

namespace ZEPHRA {

class Widget_Meter;

// What the two dynamics pages share: the key-in, input, gain-reduction and output meters that
// follow the channel's stereo pairing, the threshold mark beside the key-in meter, the menu of
// Copy, Paste, Compare and Default for one copy kind, and the control that keeps the focus
// between openings. GUI thread only.
class View_SelChDynamics : public View_AbstractSelCh {
    Q_OBJECT
public:
    enum MeterIndex : int32_t {
        KeyInMono = 0,
        KeyInLeft,
        KeyInRight,
        InMono,
        InLeft,
        InRight,
        GainReduction,
        OutMono,
        OutLeft,
        OutRight,
        kMeterCount
    };
    struct MeterEntry {
        const char* name;
        int32_t point;
    };
    static constexpr int32_t kNoGroup = -1;
    // The user right to change a channel's dynamics.
    static constexpr int32_t kModuleRightClass = 4;

    struct Identity {
        int32_t module;
        const char* name;
        int32_t copyKind;
        const MeterEntry* meters; // kMeterCount entries
    };

    View_SelChDynamics(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const Identity& identity);

    bool hasContextMenu() const override;
    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    // The meter group of a channel kind, kNoGroup for the kinds without these meters.
    static int32_t meterGroupOf(int32_t kind);
    // Pixels above the key-in meter's bottom that a threshold of `decibels` stands at.
    static int32_t thresholdHeight(int32_t decibels);

    bool isLinked() const { return m_linked; }
    const ZephraChInfo& partner() const { return m_partner; }
    Widget_Meter* meter(int32_t index) const;
    UIWidgets::PAWidget* lastFocus() const { return m_lastFocus; }
    // The first PAWidget of tag `tag` below the view, at any depth.
    UIWidgets::PAWidget* findByTag(int32_t tag) const;

public slots:
    void menuCopy();
    void menuPaste();
    void menuCompare();
    virtual void menuDefault() = 0;

protected:
    // The name the copy, paste and compare warnings carry.
    virtual QString copyName() const = 0;
    virtual QString compareName() const = 0;
    // Runs after a paste or a compare changed the model.
    virtual int32_t refreshModule() = 0;
    // The control that takes the focus whatever had it before (the depth slider of the one-knob
    // mode), else null.
    virtual UIWidgets::PAWidget* forcedFocus() const;
    // Whether a focused control is remembered for the next opening.
    virtual bool remembers(const UIWidgets::PAWidget& widget) const;

    // The ten meters of the table, once the page has built its layout.
    void findMeters();
    void setDefaultFocusWidget(UIWidgets::PAWidget* widget) { m_defaultFocus = widget; }

    // Pairing and meter positions from the channel; with `ownKeyIn` the key-in meter stays the
    // mono one at the channel's own position. 0x80000000 for a kind without meters.
    int32_t updateMeters(bool ownKeyIn);
    // Moves `mark` beside the key-in meter to the threshold of `thresholdSlot`.
    int32_t moveThresholdMark(uint32_t thresholdSlot, UIWidgets::PAWidget* mark);
    int32_t updateGrMeterImage(bool on);
    // Menu entries by the user's rights and the copy buffer, then the menu shown again.
    int32_t updateMenu();
    // "_MenuCommand" notifications: "_Copy" and "_Paste" run as the menu's entries.
    void runMenuCommand(const QVariantMap& properties);
    // Opens the confirmation that returns the module to its defaults.
    int32_t confirmDefault(int32_t copyType);

    ZephraMMSLinkControl& linkControl() { return m_linkControl; }

    void rememberFocus();
    void forgetFocus() { m_lastFocus.clear(); }
    int32_t focusTarget();

private:
    bool canPasteHere() const;

    int32_t m_copyKind;
    const MeterEntry* m_meterTable;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;
    bool m_linked = false;
    ZephraChInfo m_partner;
    std::array<Widget_Meter*, kMeterCount> m_meters {};
    QPointer<UIWidgets::PAWidget> m_lastFocus;
    QPointer<UIWidgets::PAWidget> m_defaultFocus;
};

} // namespace ZEPHRA
