#pragma once

#include "ZephraGUI/Setting/view_AbstractSetting.h"

#include <QString>

#include <cstdint>

class QMouseEvent;
class QPaintEvent;

namespace UIWidgets {
class PAButton;
class PAWidget;
} // namespace UIWidgets

namespace ZEPHRA {

// "View_SettingMenu", the SETUP screen: icon buttons that open the setup screens by name, the
// "+48V Active" switch (changed only through its confirmation), the console lock and the "Time"
// button that follows the user's right. In the editor the buttons of the console's own hardware
// and storage stay disabled. GUI thread only.
class View_SettingMenu : public View_AbstractSetting {
    Q_OBJECT
public:
    static constexpr int32_t kPhantomMasterTag = 15;
    static constexpr int32_t kConsoleLockTag = 22;

    View_SettingMenu(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t title(QString& text) const override;
    int32_t setDefaultFocus() override;

    // The view a menu tag opens; empty for none.
    static QString viewOfTag(int32_t tag);
    // The icon a menu tag paints; empty for none.
    static QString iconOfTag(int32_t tag);

public slots:
    void pressButton(UIWidgets::PAButton* pButton);
    void paintButton(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mousePhantomMaster(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void mouseConsoleLock(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void wireButtons();
    void refreshTimeButton();
    void disableEditorButtons();
};

} // namespace ZEPHRA
