#pragma once

#include "FaderBank/faderbank_DCAChList.h"
#include "ZephraGUI/ZephraView.h"
#include "editor/Widget_EditorChStripUnit.h"

#include <cstdint>
#include <vector>

namespace ZEPHRA {

class ZephraChStripCollection;

// The base of the editor's strip views: one strip unit that follows the selected fader bank
// and is rebuilt on every bank change, shown or not. Without the GUI system's strip collection
// it refuses to open.
class View_EditorAbstractChStrip : public ZephraView, public FaderBank::DCAChList::IFaderBankChangedCallback {
    Q_OBJECT
public:
    View_EditorAbstractChStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_EditorAbstractChStrip() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    // 0; 0x80000000 when the strips cannot be built (nothing changed then).
    virtual int32_t rebuildStrips();
    void onFaderBankChanged(int32_t bank) override;

    Widget_EditorChStripUnit& stripUnit() { return m_stripUnit; }
    int32_t currentBank() const { return m_currentBank; }

protected:
    void paintEvent(QPaintEvent* event) override;
    ZephraChStripCollection* collection() const { return m_collection; }
    // The entry of strip `index` of the current bank.
    ChStripEntry entryAt(uint32_t index) const;
    // The entries of strips first..last of the current bank, ascending.
    std::vector<ChStripEntry> entriesOf(uint32_t first, uint32_t count) const;

private:
    Widget_EditorChStripUnit m_stripUnit;
    ZephraChStripCollection* m_collection = nullptr;
    int32_t m_currentBank = 0;
};

// The editor's strip row: every strip of the selected bank but the last eight, which are the
// master strip's. The group bank adds its eight group strips at the right edge.
class View_EditorChStrip : public View_EditorAbstractChStrip {
    Q_OBJECT
public:
    static constexpr int32_t kGroupBank = 7;
    static constexpr int kGroupUnitWidth = 416;

    View_EditorChStrip(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t rebuildStrips() override;

    Widget_EditorChStripUnit& groupUnit() { return m_groupUnit; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Widget_EditorChStripUnit m_groupUnit;
};

} // namespace ZEPHRA
