#pragma once

#include "UI/GUIWidget/gui_PABase.h"
#include "ZephraGUI/Main/SelCh/view_SelChSendPage.h"

#include <array>
#include <cstdint>

namespace ZEPHRA {

// The strip of one source channel on the "SEND FROM" page.
class sendfromNativePABase : public UIWidgets::PABase {
    Q_OBJECT
public:
    // Without a background of its own: the strip's "ChBase" paints it.
    explicit sendfromNativePABase(QWidget* parent);
};

// "SEND FROM": the sends of every source channel towards the selected mix, matrix or effect bus,
// with commands that set all of them at once. GUI thread only.
class View_SelChSendFrom : public View_SelChSendPage {
    Q_OBJECT
public:
    static constexpr int32_t kModule = 2;
    static constexpr int32_t kCopyKind = 13;
    static constexpr int32_t kMatrixStartOffset = 2600;
    // Context-menu places.
    enum MenuPlace : int { MenuAllPre = 0, MenuAllPost = 1, MenuAllNominal = 3, MenuDupStereo = 4, MenuCopy = 6,
        MenuPaste = 7 };

    View_SelChSendFrom(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SelChSendFrom() override;

    // Whether a source of `sourceKind` sends to a selected bus of `selectedKind`.
    static bool isVisibleSource(int32_t selectedKind, int32_t sourceKind);

    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventRefresh() override;
    bool hasContextMenu() const override;
    int32_t title(QString& text) const override;

    // Whether the copy buffer's send set may be pasted on the selected bus.
    bool canPasteSends() const;
    // Paste enabled by the buffer, the set commands enabled, the shown menu refreshed. 0.
    int32_t updateMenu();

public slots:
    void menuCopy();
    void menuPaste();
    void menuAllPost();
    void menuAllPre();
    void menuAllNominal();
    void menuCopyFader();

protected:
    ZephraChInfo defaultFocusChannel() const override;

private:
    // The row, the bus type's controls, the pre/post switches and the pan look.
    int32_t relayoutPage();
    int32_t updatePanLook();
    bool isFixedMix(const ZephraChInfo& mix) const;
    // Relayout keeping each selected kind's own scroll offset.
    int32_t followSelection(bool rememberOffset);
    // Runs `write` on every visible control beginning with `prefix` whose source the user may
    // operate, then reports the outcome.
    template <typename Write>
    void setAllSends(const char* prefix, Write write);

    std::array<int32_t, ZephraChInfo::kKindCount> m_offsets {};
    int32_t m_appliedKind = ZephraChInfo::kKindCount;
};

} // namespace ZEPHRA
