#pragma once

#include "ZephraGUI/Common/widget_FxPages.h"
#include "ZephraGUI/ZephraWidgetRecord.h"

#include <QStringList>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ZEPHRA {

// The frame of the effect page as layout records, joined per effect type: the header, the tempo
// group (types 8..17), and the paged content area holding the type's parameter page (types up to
// 17). Each object holds its own records, so that effect pages built side by side never share a
// table. GUI thread only.
class FxLayout {
public:
    static constexpr int32_t kPageWidth = 500;
    static constexpr uint32_t kTypeCount = 18;
    static constexpr uint32_t kFirstTempoType = 8;

    // The delay and modulation types: they carry the tempo group.
    static constexpr bool hasTempoGroup(uint32_t effectType)
    {
        return effectType >= kFirstTempoType && effectType < kTypeCount;
    }

    explicit FxLayout(uint32_t effectType);
    FxLayout(const FxLayout&) = delete;
    FxLayout& operator=(const FxLayout&) = delete;

    const ZephraWidgetRecord* records() const { return m_records.data(); }
    // (content width + 250) / 500; 0 for a type without a page.
    int32_t pageCount() const { return m_pageCount; }

    // The one record of the "BackGround" panel, then the end record.
    static const ZephraWidgetRecord* backgroundTable();
    // The panel's background image of an effect type, bypassed or not; null for a type above 17.
    static const char* effectBackground(uint32_t effectType, bool bypassed);
    // The note picture of a note value 0..14; null for another value.
    static const char* noteIcon(int32_t value);

private:
    FxPageTable m_page;
    // The content panel and its end record: the scroll area's children.
    std::vector<ZephraWidgetRecord> m_content;
    std::vector<ZephraWidgetRecord> m_records;
    int32_t m_pageCount = 0;
};

// The page tab buttons of an effect page, one per label (object name and caption), centred under
// the content, as layout records; none for fewer than 2 pages. The records and their blocks live
// as long as the object.
class FxPageTabs {
public:
    explicit FxPageTabs(const QStringList& labels);
    FxPageTabs(const FxPageTabs&) = delete;
    FxPageTabs& operator=(const FxPageTabs&) = delete;

    // Null when there are no tabs.
    const ZephraWidgetRecord* records() const;

private:
    std::vector<ZephraWidgetRecord> m_records;
    std::deque<std::string> m_captions;
    std::deque<UIWidgets::PAButtonProperty> m_blocks;
};

} // namespace ZEPHRA
