#pragma once

#include "MMSFunc/config/mmsf_FieldCollectionForPZ.h"
#include "MMSFunc/mmsf_MMSAddress.h"
#include "ZephraGUI/Common/widget_AbstractModuleThumb.h"

#include <QPixmap>
#include <QRect>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ZEPHRA {

// What one send bar shows, recomputed at every paint.
struct AUXSendGeometry {
    int32_t barLength = 0;
    int32_t marker = 0;
    bool on = false;
    bool preDot = true;
    bool markerAtNominal = false;
};

// One bar of the send thumbnail: a send of the channel to one mix bus or matrix.
struct AUXSendItem {
    // The send-table rows an item reads.
    enum Column : size_t { Level, FaderLevel, Pre, DcaLevel, BusType, BusColour, On, DcaAssign, ColumnCount };

    QRect dot;
    QRect bar;
    bool visible = true;
    int32_t busKind = 0;
    int32_t busNumber = 0;
    std::array<int32_t, ColumnCount> rows {};
    AUXSendGeometry geometry;
};

// The module thumbnail of a channel's sends to the mix buses and matrices: one bar per bus with
// send level, on/off, pre/post and the bus colour. Its 18 generic send-table rows carry no
// indexes; every read sets the levels it needs first, so 18 slots cover every bus, matrix and
// DCA. GUI thread only.
class Widget_ModuleThumbAUX : public Widget_AbstractModuleThumb {
    Q_OBJECT
public:
    static constexpr int32_t kRowCount = 18;
    static constexpr int32_t kBarSteps = 53;
    static constexpr int kCompactShift = 63;
    // Send-table rows the items do not name themselves.
    static constexpr int32_t kDcaLevelRow = 6;
    static constexpr int32_t kChannelFaderRow = 7;
    static constexpr int32_t kDcaAssignRow = 17;

    // Level number to index; levels not named keep their index.
    using IndexMap = std::map<uint32_t, int32_t>;

    explicit Widget_ModuleThumbAUX(QWidget* parent);
    ~Widget_ModuleThumbAUX() override;

    // Binds the send table to the channel's kind of collection (again only when that changes),
    // then the compact layout of a mix or stereo channel.
    int32_t setThumbChInfo(const ZephraChInfo& channel) override;
    int32_t paintContent(QPainter& painter) override;

    // The row's value with the mapped indexes; empty for a row without address.
    KVariant readIndexed(int32_t row, const IndexMap& map) const;
    // The same, and the value's step out of `steps` through the row slot's expression.
    KVariant readIndexedPosition(int32_t row, const IndexMap& map, uint32_t steps, uint32_t& position) const;
    // The item's bar, marker, dot and on state. 0.
    int32_t computeSendItem(AUXSendItem& item) const;
    // The fader levels of the DCAs the channel is assigned to (assignment exactly 1).
    int32_t sumAssignedDCALevels() const;

    const std::vector<std::unique_ptr<AUXSendItem>>& items() const { return m_items; }
    bool namesBound() const { return m_namesBound; }
    // The channel collection the send table is bound to ("/Mixing/InputChannel").
    const QString& boundCollection() const { return m_boundCollection; }
    int backgroundOffset() const { return m_backgroundY; }

private:
    void createItems();
    void bindSendTable(const QString& collection);
    void applyLayout(int32_t kind);
    void paintSendItem(QPainter& painter, const AUXSendItem& item) const;
    MMSFUNC::MMSAddress* indexedAddress(int32_t row, const IndexMap& map) const;
    // The total's step through the channel fader's expression, with its value information.
    uint32_t faderPosition(int32_t total, uint32_t steps) const;

    int m_backgroundY = 0;
    bool m_namesBound = false;
    QPixmap m_background;
    std::vector<std::unique_ptr<AUXSendItem>> m_items;
    MMSFUNC::FieldCollectionForPZ m_fields;
    // One per send-table row, by row; null for a row without name or that does not resolve.
    std::vector<std::unique_ptr<MMSFUNC::MMSAddress>> m_addresses;
    QString m_boundCollection;
};

} // namespace ZEPHRA
