#pragma once

#include "ZephraCore/ZephraChInfo.h"
#include "editor/ChNames/PeelParameterObserver.h"

#include <QPushButton>

#include <cstdint>

namespace ZEPHRA {

// The link mark over the boundary between the two rows of a stereo pair. It hears of every
// change of the mixes' and matrices' stereo relation and tells the table, which sets the state.
class ZephraEditorChNamesStLinkIcon : public QPushButton, public PEEL::IParameterObserver {
    Q_OBJECT
public:
    static constexpr int32_t kFailed = static_cast<int32_t>(0x80000000u);
    // Link states: a pair that is always stereo, linked, not linked, and one more never drawn.
    enum LinkState : int32_t { kAlwaysStereo = 0, kLinked = 1, kNotLinked = 2, kHidden = 3 };
    static constexpr int kWidth = 9;
    static constexpr int kHeight = 31;

    explicit ZephraEditorChNamesStLinkIcon(QWidget* parent = nullptr);
    ~ZephraEditorChNamesStLinkIcon() override;

    // 0 when `second` is the channel after `first`; kFailed and nothing changed otherwise.
    int32_t setChannels(const ZephraChInfo& first, const ZephraChInfo& second);
    const ZephraChInfo& firstChannel() const { return m_first; }
    const ZephraChInfo& secondChannel() const { return m_second; }
    int32_t setLinkState(int32_t state);
    int32_t linkState() const { return m_linkState; }
    int32_t setRow(int row);
    int row() const { return m_row; }

    void onParameterChanged(PEEL::ParameterAccessor accessor) override;

signals:
    void linkStatusChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_row = 0;
    int32_t m_linkState = kNotLinked;
    ZephraChInfo m_first;
    ZephraChInfo m_second;
};

} // namespace ZEPHRA
