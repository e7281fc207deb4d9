#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "ZephraGUI/Main/SelCh/view_AbstractSelCh.h"
#include "ZephraMMS/ZephraMMSLinkControl.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace UIWidgets {
class PAScrollArea;
class PAWidget;
}

namespace ZEPHRA {

class Widget_ChNamePlate;
struct ZephraWidgetRecord;

// The base of the two send pages: a horizontally scrolling row of send strips, one per channel
// at the other end of a send, built once and paged in groups of eight. The selected channel
// decides which strips show; a re-layout only shows, hides and moves them. GUI thread only.
class View_SelChSendPage : public View_AbstractSelCh {
    Q_OBJECT
public:
    static constexpr int32_t kRowStart = 30;
    static constexpr int32_t kStripPitch = 80;
    static constexpr int32_t kStripsPerPage = 8;
    static constexpr int32_t kPageGap = 10;
    static constexpr int32_t kPageWidth = 650;
    static constexpr int32_t kWindowWidth = 700;
    static constexpr int32_t kStripWidth = 78;
    static constexpr int32_t kStripHeight = 424;
    static constexpr int32_t kFollowMs = 300;
    static constexpr int32_t kCornerBottomLeft = 4;
    static constexpr int32_t kCornerBottomRight = 8;

    ~View_SelChSendPage() override;

    // The width the content takes for a row whose next strip would stand at `x`.
    static int32_t contentWidthFor(int32_t x);

    // Shows the strips of the selected channel, pages them and sizes the content; hides the row
    // for a channel without the page's module (0x80000000 then, and without a scroll area).
    int32_t relayout();
    // When the focused control begins with `prefix` and stands for the channel, scrolls to its
    // page. 0x80000000 when it does not.
    int32_t scrollFollow(int32_t kind, int32_t number, const QString& prefix);
    // The focused control again when it is shown, else the default focus.
    int32_t applyFocusRule();
    // Every plate recomputes its name and colour, then redraws.
    int32_t refreshPlates();
    // "ChPrePos", "ChPan", "ChLevel" and "ChSlider" of the strip.
    static void showControls(UIWidgets::PAWidget& strip, bool visible);
    // The strip's pan knobs, with the balance look for a linked bus.
    static void showPanKnobs(UIWidgets::PAWidget& strip, bool visible, bool balance);

    int32_t setDefaultFocus() override;
    int32_t setFocusIfTop(QWidget* widget) override;

    UIWidgets::PAScrollArea* scrollArea() const { return m_scrollArea; }
    UIWidgets::PAWidget* content() const { return m_content; }
    // In creation order.
    const QList<UIWidgets::PAWidget*>& strips() const { return m_strips; }
    const QList<Widget_ChNamePlate*>& namePlates() const { return m_plates; }
    // The strip container `widget` belongs to (itself for a container), or null.
    UIWidgets::PAWidget* stripOf(QWidget* widget) const;
    // The channel a strip stands for.
    static ZephraChInfo stripChannel(const UIWidgets::PAWidget& strip);

protected:
    struct PageRules {
        int32_t module;
        // Whether a strip of `stripKind` shows for a selected channel of `selectedKind`.
        bool (*visible)(int32_t selectedKind, int32_t stripKind);
        // Bit k: a group of kind k starts on a fresh page.
        uint32_t pageBreakKinds;
        // The plates' corners follow the visible row (else they keep those set at creation).
        bool cornersByRow;
    };

    View_SelChSendPage(UIWidgets::ViewInfo* viewInfo, QWidget* parent, const PageRules& rules,
        const ZephraWidgetRecord* frame);

    // Whether the frame's scroll area and content were found.
    bool hasFrame() const { return m_content != nullptr; }
    // Builds the cell into `container` for `channel` and puts it at `x` in the content; with
    // `tagChildren` every control also carries the channel. 0x80000000 for no container.
    int32_t addStrip(UIWidgets::PAWidget* container, const ZephraChInfo& channel, const ZephraWidgetRecord* cell,
        bool tagChildren, int32_t x);
    // Collects the plates once the strips are built.
    void collectPlates();
    // The channel whose level fader takes the focus by default.
    virtual ZephraChInfo defaultFocusChannel() const = 0;

    void paintEvent(QPaintEvent* event) override;

    MMSFUNC::FieldCollectionForPZ m_fields;
    ZephraMMSLinkControl m_linkControl;

private:
    PageRules m_rules;
    UIWidgets::PAScrollArea* m_scrollArea = nullptr;
    UIWidgets::PAWidget* m_content = nullptr;
    QList<UIWidgets::PAWidget*> m_strips;
    QList<Widget_ChNamePlate*> m_plates;
};

} // namespace ZEPHRA
