#pragma once

#include "ZephraGUI/Common/view_AbstractConfirmationSelCh.h"

#include <QString>

#include <cstdint>

namespace ZEPHRA {

// "View_ConfirmInput": asks before a run of input channels ("_StartCh", "_ChNumber") switches its
// input selector to "_Select", and switches every channel of the run the user may change.
class View_ConfirmInput : public View_AbstractConfirmationSelCh {
    Q_OBJECT
public:
    View_ConfirmInput(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t executeOk() override;

    uint32_t startChannel() const { return m_start; }
    uint32_t channelCount() const { return m_count; }
    uint32_t selection() const { return m_selection; }

protected:
    // The selection as the message names it.
    virtual QString selectionName() const;

private:
    uint32_t m_start = 0;
    uint32_t m_count = 0;
    uint32_t m_selection = 0;
};

// "View_ConfirmInputTrov" (also registered as "View_ConfirmInputFlip"): asks before a run of
// input channels is patched to consecutive sources 0, 1, 2 ... of the built-in, USB or Dante
// inputs, and patches them.
class View_ConfirmInputTrov : public View_ConfirmInput {
    Q_OBJECT
public:
    View_ConfirmInputTrov(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    // Another selection writes nothing and keeps the dialog open: 0x80000000.
    int32_t executeOk() override;

protected:
    QString selectionName() const override;
};

} // namespace ZEPHRA
