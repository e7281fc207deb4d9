#pragma once

#include <cstdint>

namespace UIWidgets {

// Identifier of one console panel control, packed into one signed word: kind in bits 28..31,
// group in bits 24..27, first index in bits 16..23, second in 8..15, third in 0..7. The kind
// tells the GUI system where to route the control's events (0 its own handlers, 1 the views of
// a course from the top layer down, 2 the focus widget of a course's window); the group is the
// course number. -1 means no control.
class PanelId {
public:
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kKindSystem = 0;
    static constexpr int32_t kKindViews = 1;
    static constexpr int32_t kKindFocusWidget = 2;

    PanelId() = default;
    explicit PanelId(int32_t id)
        : m_id(id)
    {
    }
    PanelId(const PanelId&) = default;
    PanelId& operator=(const PanelId&) = default;
    virtual ~PanelId() = default;

    // Clears the id, then packs the parts: 0, or 0x80000000 (id left at -1) for a kind outside
    // 0..2, a group outside 0..15 or an index outside 0..255.
    virtual int32_t set(int32_t kind, int32_t group, int32_t index1, int32_t index2, int32_t index3);
    virtual int32_t clear();
    // -1 for no control.
    virtual int32_t kind() const;
    virtual int32_t group() const;
    virtual int32_t index1() const;
    virtual int32_t index2() const;
    virtual int32_t index3() const;
    virtual bool isValid() const;
    virtual bool operator==(const PanelId& other) const;
    virtual bool operator<(const PanelId& other) const;
    virtual bool operator>(const PanelId& other) const;

    int32_t value() const { return m_id; }

private:
    int32_t m_id = kNone;
};

} // namespace UIWidgets
