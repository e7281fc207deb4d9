#pragma once

#include "ZephraGUI/Setting/util_UserDefinedListsLease.h"
#include "ZephraGUI/Setting/view_AbstractUserSetting.h"

#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAButton;
class PALabel;
} // namespace UIWidgets

namespace ZEPHRA {

// "USER DEFINED KEYS": the assignments of the six user-defined keys of the selected bank, the
// switch that gives the keys to DAW remote control, and the way to a key's assignment page
// (touching any part of a key's panel). Holds the run-time choice lists while it lives. GUI
// thread only.
class View_SettingUserDefined : public View_AbstractUserSetting {
    Q_OBJECT
public:
    enum Slot : uint32_t {
        PageSlot = 1,
        BankSlot = 2,
        DawRemoteSlot = 3,
        FirstAssignmentSlot = 4,
        LastAssignmentSlot = 7,
    };
    static constexpr int32_t kKeyCount = 6;
    static constexpr int32_t kCheckBoxTag = 2;
    static constexpr int32_t kKeyAreaTag = 4;
    static constexpr int32_t kFirstJumpTag = 6;
    static constexpr int32_t kFirstNumberTag = 12;
    static constexpr int32_t kFirstFrameTag = 18;
    static constexpr int32_t kFirstFunctionTag = 24;
    static constexpr int32_t kFirstParameter1Tag = 30;
    static constexpr int32_t kFirstParameter2Tag = 36;
    static constexpr int32_t kLastTextTag = 41;

    View_SettingUserDefined(UIWidgets::ViewInfo* viewInfo, QWidget* parent);
    ~View_SettingUserDefined() override;

    int32_t eventOpen(const QRect& rect, const QVariantMap& properties) override;
    int32_t eventRefresh() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;
    int32_t title(QString& text) const override;
    int32_t bookmarkProperties(QVariantMap& properties) const override;

    int32_t page() const { return m_page; }
    // The jump button a key-panel child stands for; 0 for any other tag.
    static int32_t jumpTagOf(int32_t tag);
    // Refreshes the three texts of every key panel from the model. 0x80000000 when a panel
    // lacks one of its labels.
    int32_t updateKeyTexts();

private slots:
    void paintEventBase(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void paintEventNonDraw(UIWidgets::PAWidget& widget, QPaintEvent& event, bool& returnConsumed);
    void mouseEventKeyLabel(UIWidgets::PAWidget& widget, QMouseEvent& event, bool& returnConsumed);
    void releaseButtonSetup(UIWidgets::PAButton* pButton);

private:
    int32_t updatePage();
    void wireKeyArea();
    QString assignmentText(int32_t bank, int32_t key, const char* item) const;
    void paintKeyChild(QPainter& painter, UIWidgets::PAWidget& child) const;

    UserDefinedListsLease m_lists;
    int32_t m_page = 255;
    UIWidgets::PAWidget* m_keyArea = nullptr;
    UIWidgets::PALabel* m_dawImage = nullptr;
};

} // namespace ZEPHRA
