#pragma once

#include "UI/GUIWidget/gui_PAButton.h"
#include "ZephraCore/ZephraChInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class QPixmap;

namespace ModelFramework {
class IModelData;
}

namespace ZEPHRA {

class Widget_Slider;

// The button that shows one channel's identity: off/on background, colour strip, icon, label
// (kind and number), user name and, on the large plate with pan, the pan or balance slider. It
// binds the channel's label parameters itself; its own button parameter (slot 0) is bound by the
// view that owns it. It paints into a cached image that is redrawn only when stale. GUI thread
// only.
class Widget_ChNamePlate : public UIWidgets::PAButton {
    Q_OBJECT
public:
    enum PlateSize : int32_t { Small = 0, Normal = 1, WithPan = 2, Expansion = 3, ExpansionOmni = 4 };
    // Parameter slots.
    static constexpr uint32_t kCategorySlot = 1;
    static constexpr uint32_t kNameSlot = 2;
    static constexpr uint32_t kColorSlot = 3;
    static constexpr uint32_t kIconSlot = 4;
    static constexpr uint32_t kRelationSlot = 5;

    Widget_ChNamePlate(QWidget* parent, const ZephraChInfo& channel, int32_t size, int32_t cornerMask, int32_t popup,
        uint8_t focusFlag, const QString& imageStem, int32_t pressDelay);
    ~Widget_ChNamePlate() override;

    // The console widget factory's creator of type-9 records.
    static UIWidgets::PAWidget* create(QWidget* parent, const ZephraChInfo& channel, int32_t size, int32_t cornerMask,
        int32_t popup, bool focusFlag, const QString& imageStem, int32_t pressDelay);

    // The plate's mode follows from its size: refused with 0x80000000.
    int32_t setButtonMode(uint32_t mode) override;
    int32_t press(uint32_t sources) override;
    int32_t release(uint32_t sources) override;
    int32_t clearChangedFlag() override;
    int32_t modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData) override;

    virtual QString colorName() const;
    virtual QString iconName() const;
    virtual QString nameText() const;
    // The name as the plate writes it: whole, in a slightly smaller face, or cut with "..".
    QString shownName() const;
    virtual int32_t bindChannel();
    virtual int32_t createPanSlider();
    virtual int32_t onMatrixRelation(ModelFramework::IModelData* relation);

    int32_t setChInfo(const ZephraChInfo& channel);
    const ZephraChInfo& chInfo() const { return m_channel; }
    int32_t refreshName();
    int32_t invalidate();
    int32_t setNameFormat(bool withoutSide);
    int32_t setCornerMask(int32_t mask);
    int32_t cornerMask() const { return m_cornerMask; }
    int32_t setFocusFlag(bool on);
    bool focusFlag() const { return m_focusFlag != 0; }
    int32_t takeFocus();
    bool hasPlateFocus() const;
    int32_t setPanVisible(bool on);
    bool isPanVisible() const { return m_panVisible != 0; }
    int32_t updatePanVisibility();
    int32_t updatePanStereo();
    int32_t plateSize() const { return m_size; }
    Widget_Slider* panSlider() const { return m_panSlider; }
    bool isStale() const { return m_stale != 0; }
    // The text colour of label and name for the current state.
    QColor textColor() const;

    // A copy of the text kept while the plate lives; equal texts share one copy.
    const char* internString(const QString& text);

public slots:
    void panFocusEvent(UIWidgets::PAWidget& widget, QFocusEvent& event, bool& returnConsumed);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Layout;
    static const Layout& layoutOf(int32_t size);

    void markStale();
    bool isStereoRelation() const;
    // The slot's text when bound, else the kind's default.
    QString slotText(uint32_t slot, const char* monitorDefault, const char* mainDefault) const;
    void restoreFocus(bool hadFocus);
    void paintPlate(QPainter& painter);
    void paintLabel(QPainter& painter);
    QString plateName() const;
    QRect nameArea(const QRect& viewport) const;
    uint32_t nameFont(const QString& name, int32_t width) const;
    void paintName(QPainter& painter);
    void paintCorners(QPainter& painter, int32_t state);
    bool showsJumpMark() const;
    // The dark unlit face of a toggling plate shows: its writing is light there.
    bool onUnlitFace() const;
    QString stateSetName() const;

    std::list<QByteArray> m_strings;
    ZephraChInfo m_channel;
    int32_t m_size;
    Widget_Slider* m_panSlider = nullptr;
    uint8_t m_panVisible = 0;
    int32_t m_cornerMask;
    int32_t m_popup;
    uint8_t m_focusFlag;
    QString m_stem;
    std::unique_ptr<QPixmap> m_cache;
    uint8_t m_stale = 1;
    int32_t m_paintedState = -1;
    uint8_t m_nameFormat = 0;
    std::vector<const char*> m_stateImages;
};

// Appends every channel name plate below `widget`, at any depth.
void collectChNamePlates(QList<Widget_ChNamePlate*>& plates, QWidget* widget);

} // namespace ZEPHRA
