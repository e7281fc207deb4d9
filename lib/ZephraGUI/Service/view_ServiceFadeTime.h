#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_ListItemHandle.h"
#include "ZephraGUI/ZephraView.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QList>

#include <memory>

namespace MMSFUNC {
class DataSnapshot;
}

namespace UIWidgets {
class PABase;
class PAButton;
class PAScrollArea;
} // namespace UIWidgets

namespace ZEPHRA {

class Widget_ChNamePlate;
class Widget_ScrollBar;

// "View_ServiceFadeTime": which channels fade when a scene is recalled. Each plate toggles the
// channel's fading flag in the scene screen's status and copies it to the stereo partner; while
// storing the partner comes from the live pairing, while editing a stored scene from the pairing
// and the labels the scene stored. GUI thread only.
class View_ServiceFadeTime : public ZephraView {
    Q_OBJECT
public:
    static constexpr int32_t kColumns = 8;
    static constexpr int32_t kRows = 5;
    static constexpr int32_t kStep = 56;

    View_ServiceFadeTime(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_ServiceFadeTime() override;

    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t eventClose() override;
    bool hasContextMenu() const override;
    bool isBookmarkable() const override;
    int32_t setDefaultFocus() override;

    bool storeMode() const { return m_storeMode; }
    const QList<Widget_ChNamePlate*>& plates() const { return m_plates; }
    const MMSFUNC::DataSnapshot* snapshot() const { return m_snapshot.get(); }
    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }
    // The stereo partner whose flag follows the channel's; not valid for none.
    ZephraChInfo partnerOf(const ZephraChInfo& channel);

public slots:
    void releaseLeftButton(UIWidgets::PAButton* pButton);
    void releaseChNamePlate(UIWidgets::PAButton* pButton);
    void menuAllOn();
    void menuAllOff();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int32_t buildGrid();
    void addPlate(int32_t position, const ZephraChInfo& channel);
    ZephraChInfo storedPartner(const ZephraChInfo& channel) const;
    void copyToPartner(Widget_ChNamePlate& plate);
    void setAll(int32_t state);
    void releaseSnapshot();

    bool m_storeMode = true;
    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_link;
    std::unique_ptr<MMSFUNC::DataSnapshot> m_snapshot;
    int32_t m_bank = 0;
    MMSFUNC::ListItemHandle m_handle;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    Widget_ScrollBar* m_scrollBar = nullptr;
    UIWidgets::PABase* m_content = nullptr;
    QList<Widget_ChNamePlate*> m_plates;
};

} // namespace ZEPHRA
