#pragma once

#include "ZephraGUI/ZephraView.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace UIWidgets {
class PAButton;
}

namespace ZEPHRA {

// The base of every service and setup screen: fills its layer, paints the service background
// with the nozzle of its tool-bar tab, carries the close button "RightButton" that walks back
// along the return path given as "_RightButton", tells the tool bar which service tab to mark
// and clears the dialog layers of the previous screen. Derived views call these operations
// before their own work. GUI thread only.
class View_AbstractService : public ZephraView {
    Q_OBJECT
public:
    static constexpr int32_t kTabCount = 8;

    View_AbstractService(UIWidgets::ViewInfo* viewInfo, QWidget* parent);

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventOpened() override;
    int32_t eventClose() override;
    // Aliases of the service screens: none here; setup views ask this first, then replace their
    // own.
    bool evaluateParameterAddress(UIWidgets::PAWidget& widget, QString& parameter) override;

    // Closes whatever the view's own layer shows (posted). 0.
    virtual int32_t closeView();
    // The return path followed by the view's own name: what a view passes as "_RightButton" to
    // the next service or setup view so that its close button comes back here.
    virtual QStringList returnPath() const;

    // 0x80000000 without the close button.
    int32_t updateCloseButton();
    int32_t serviceTab() const { return m_serviceTab; }
    // The x of the background nozzle for a tab; -1 for none (also outside the table).
    static int32_t nozzleX(int32_t tab);
    const QStringList& storedReturnPath() const { return m_returnPath; }
    UIWidgets::PAButton* closeButton() const;

public slots:
    void onCloseButtonReleased(UIWidgets::PAButton* pButton);

protected:
    void setServiceTab(int32_t tab) { m_serviceTab = tab; }
    void setCloseButtonShown(bool shown) { m_closeButtonShown = shown; }
    // The layer named in the view's registration; empty without one.
    QString ownLayerName() const;
    void paintEvent(QPaintEvent* event) override;

private:
    void writeServiceTab(int32_t tab);

    int32_t m_serviceTab = 0;
    bool m_closeButtonShown = true;
    QStringList m_returnPath;
};

} // namespace ZEPHRA
