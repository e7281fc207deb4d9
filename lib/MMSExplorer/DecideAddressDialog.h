#pragma once

#include <QDialog>
#include <QStringList>

#include <cstdint>

class QBoxLayout;
class QHBoxLayout;

namespace UI {

// Asks which array elements of a node path to watch: per level the node name, its index range
// and a FROM and a TO box; accepted, the ranges expand into one address per combination, the
// first level varying slowest.
class DecideAddressDialog : public QDialog {
    Q_OBJECT
public:
    // The range mode is the only one the explorer asks for.
    static constexpr int32_t kRangeMode = 1;

    // highest and current hold one index per level. The result becomes 0x80000000 without index
    // arrays, 0 once the levels are built; it is left alone when the path does not have exactly
    // `levels` parts (no level is built then).
    DecideAddressDialog(int32_t mode, const QString& path, const uint32_t* highest, const uint32_t* current,
        uint32_t levels, QWidget* parent, int32_t* result);

    QStringList getAddresses() const;

public slots:
    void changedFromSpinBox(int i);
    void changedToSpinBox(int i);

private:
    void buildForm();
    int32_t buildLevels(const QString& path, const uint32_t* highest, const uint32_t* current, uint32_t levels);
    // False when a widget of the level is missing: the expansion stops there.
    bool expand(int level, const QString& prefix, QStringList* addresses) const;

    QHBoxLayout* m_nodeLayout = nullptr;
    QHBoxLayout* m_numberRangeLayout = nullptr;
    QHBoxLayout* m_numberLayout = nullptr;
    QHBoxLayout* m_fromNumberLayout = nullptr;
    QHBoxLayout* m_toNumberLayout = nullptr;
};

} // namespace UI
