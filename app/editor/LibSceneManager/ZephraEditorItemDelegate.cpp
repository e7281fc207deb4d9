/*
 * Paints and edits the table cells of the manager. The delegates here draw the cell's panel
 * through paintBackground first and then put their own picture, box or colour on top. Combo
 * editors follow one path: createEditor fills a combo made by makeComboBox, setEditorData selects
 * the cell's value, and a pick comes back through onCurrentIndexChanged, which commits and then
 * closes. Check boxes and ratings have no editor widget and write to the model straight from
 * editorEvent. The delegates keep no cell state, so what they show is read from the model on each
 * call.
 */
#include "editor/LibSceneManager/ZephraEditorItemDelegate.h"

#include "ZephraGUI/Service/LibraryItemCacheList.h"
#include "editor/ChNames/ChNamesIconTable.h"
#include "editor/LibSceneManager/ZephraEditorComboBox.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <vector>

namespace ZEPHRA {

namespace {
    // Both roles are read from the edited index: the path decides between a file and a folder name
    // editor, the channel type picks the list of categories.
    constexpr int kEntryPathRole = Qt::UserRole + 1;
    constexpr int kChTypeRole = Qt::UserRole + 3;
    constexpr int kInset = 5;
    constexpr int kMaxRating = 3;

    struct NamedColor {
        const char* name;
        const char* color;
    };
    // The last entry (no name) stands for no colour.
    constexpr NamedColor kColors[] = { { "Purple", "#63188c" }, { "Pink", "#ff309c" }, { "Red", "#e70000" },
        { "Orange", "#ff7500" }, { "Yellow", "#ceba00" }, { "Blue", "#0000ff" }, { "SkyBlue", "#009aff" },
        { "Green", "#21aa73" }, { "", "#4f4f4f" } };
    const char* const kNoColor = "#4f4f4f";

    // The category codes a channel type offers, in their order; none for the others.
    std::vector<int32_t> categoryCodes(uint chType)
    {
        // The type is unsigned, so a row without one, whose QVariant converts to 0, gets this
        // first list too.
        if (chType <= 3)
            return { 9, 1, 2, 3, 4, 5, 6, 7, 8 };
        if ((chType >= 4 && chType <= 7) || chType == 11)
            return { 13, 11, 12 };
        if (chType == 8)
            return { 20 };
        if (chType == 12)
            return { 18, 15, 16, 17 };
        return {};
    }

    QRect centred(const QSize& size, const QRect& cell)
    {
        QRect rect(QPoint(), size);
        rect.moveCenter(cell.center());
        return rect;
    }

    // The cast holds only for mouse events, so callers must have checked the event's type first.
    bool isLeftButton(const QEvent* event)
    {
        return static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
    }
} // namespace

QColor colorFromName(const QString& name)
{
    // An empty name matches the last entry, which has the same colour as the fallback below, so
    // "no colour" and unknown names look alike.
    for (const NamedColor& entry : kColors) {
        if (name == QLatin1String(entry.name))
            return QColor(QLatin1String(entry.color));
    }
    return QColor(QLatin1String(kNoColor));
}

void ZephraEditorItemDelegate::paintBackground(
    QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The panel is drawn from a copy with text and decoration taken out, so the style paints only
    // the background and the caller's own content is not drawn twice.
    QStyleOptionViewItem background(option);
    background.text.clear();
    background.features &= ~(QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasDecoration);
    if (background.state & QStyle::State_Selected) {
        // With the selected flag set the style would paint its own highlight, so the flag is
        // dropped and a brush takes its place: blue for an active cell, light grey for an inactive
        // one.
        background.state &= ~QStyle::State_Selected;
        if (background.state & QStyle::State_Active) {
            background.state &= ~QStyle::State_Active;
            background.backgroundBrush = QColor(9, 80, 208);
            background.palette.setColor(QPalette::Text, Qt::white);
        } else {
            background.backgroundBrush = QColor(240, 240, 240);
        }
    } else {
        // Without a background colour from the model the variant cannot convert, and the brush of
        // the incoming option stays.
        const QVariant colour = index.data(Qt::BackgroundRole);
        if (colour.canConvert<QColor>())
            background.backgroundBrush = colour.value<QColor>();
    }
    const QWidget* widget = option.widget;
    // An option may come without a widget; the application's style then draws the cell.
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
}

void ZephraEditorItemDelegate::paintPixmap(QPainter* painter, const QRect& cell, const QString& resource)
{
    QPixmap picture(resource);
    if (picture.isNull())
        return;
    // The tighter side sets the scale: a 100 by 50 picture in a 60 by 20 cell becomes 40 by 20.
    picture = picture.scaled(cell.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawPixmap(centred(picture.size(), cell), picture);
    painter->restore();
}

void ZephraEditorComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    // The combo's items keep the model's value under UserRole while the cell gives it under
    // DisplayRole. A value that is not in the list yields -1, which leaves the combo with nothing
    // selected.
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo != nullptr)
        combo->setCurrentIndex(combo->findData(index.data(Qt::DisplayRole), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void ZephraEditorComboBoxDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    // Writes the item's data and not its visible text, so a subclass must store in the data what
    // its model expects in setData.
    if (combo != nullptr)
        model->setData(index, combo->currentData(Qt::UserRole), Qt::DisplayRole);
}

void ZephraEditorComboBoxDelegate::updateEditorGeometry(
    QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}

// Runs for the combo that sent the signal, since one delegate serves the editors of many cells.
// The picked index is set first because commitData makes the view call setModelData, which reads
// the combo's current item. The close comes last, as the view gives the editor up then.
void ZephraEditorComboBoxDelegate::onCurrentIndexChanged(int index)
{
    auto* combo = qobject_cast<ZephraEditorComboBox*>(sender());
    if (combo == nullptr)
        return;
    combo->setCurrentIndex(index);
    emit commitData(combo);
    emit closeEditor(combo, QAbstractItemDelegate::NoHint);
}

bool ZephraEditorComboBoxDelegate::eventFilter(QObject* object, QEvent* event)
{
    // The view installs its delegate as event filter on the editors it opens, so the first focus
    // arrives here and opens the popup.
    if (event->type() == QEvent::FocusIn) {
        auto* combo = qobject_cast<QComboBox*>(object);
        if (combo != nullptr) {
            combo->showPopup();
            // Opens the popup just once: focus that returns to the combo when the popup closes
            // would otherwise open it again. The delegate sees none of the combo's later events.
            combo->removeEventFilter(this);
        }
    }
    return ZephraEditorItemDelegate::eventFilter(object, event);
}

ZephraEditorComboBox* ZephraEditorComboBoxDelegate::makeComboBox(QWidget* parent) const
{
    auto* combo = new ZephraEditorComboBox(parent);
    // Queued, so the commit and the close run from the event loop after the combo has finished
    // handling the pick, and not while it is still inside its own signal.
    connect(combo, &ZephraEditorComboBox::finishEditMode, this, &ZephraEditorComboBoxDelegate::onCurrentIndexChanged,
        Qt::QueuedConnection);
    return combo;
}

void ZephraEditorCheckBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    const QWidget* widget = option.widget;
    QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    QStyleOptionButton box;
    // Only the size of the indicator is taken from the style; the position comes from centring it
    // in the cell.
    box.rect = centred(style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget).size(), option.rect);
    box.state = QStyle::State_Enabled | (index.data(Qt::CheckStateRole).toBool() ? QStyle::State_On : QStyle::State_Off)
        | (option.state & QStyle::State_MouseOver);
    style->drawControl(QStyle::CE_CheckBox, &box, painter, widget);
}

// Toggles on the release of the left button or on Space or Select. Returning true tells the view
// that the event is used up, so the remaining event types start nothing else in this cell, while
// other buttons and keys are handed back with false.
bool ZephraEditorCheckBoxDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem&, const QModelIndex& index)
{
    bool toggle = false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (!isLeftButton(event))
            return false;
        toggle = true;
        break;
    case QEvent::MouseButtonDblClick:
        // Consumed: a double click neither toggles twice nor opens an editor.
        return isLeftButton(event);
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        toggle = true;
        break;
    }
    default:
        return true;
    }
    // The model receives a plain bool and not a Qt::CheckState: a checked cell, whether stored as
    // 1 or 2, is written as false. The result is that of setData, so a refused write counts as not
    // handled.
    return toggle && model->setData(index, !index.data(Qt::CheckStateRole).toBool(), Qt::CheckStateRole);
}

ZephraEditorLockDelegate::ZephraEditorLockDelegate(int mode, QObject* parent)
    : ZephraEditorItemDelegate(parent)
    , m_mode(mode)
{
}

void ZephraEditorLockDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    // A cell without a number reads as 0, which neither mode shows as locked.
    const uint value = index.data(Qt::DisplayRole).toUInt();
    const uint first = m_mode == 0 ? 1 : 2;
    if (value == first || value == first + 1)
        paintPixmap(painter, option.rect, QStringLiteral(":/Editor/LibSceneManager/scn_lock_editor"));
}

void ZephraEditorRatingDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    static const char* const kImages[] = { "none", "low", "mid", "high" };
    paintBackground(painter, option, index);
    const uint rating = index.data(Qt::DisplayRole).toUInt();
    // The value is unsigned, so this one test keeps the index inside the four pictures. A missing
    // rating reads as 0 and shows "none".
    if (rating <= kMaxRating) {
        paintPixmap(painter, option.rect,
            QStringLiteral(":/Editor/LibSceneManager/lib_rate_%1_editor").arg(QLatin1String(kImages[rating])));
    }
}

bool ZephraEditorRatingDelegate::editorEvent(
    QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option, const QModelIndex& index)
{
    // The library bank model gives the protect flag as the rating's EditRole.
    if (event->type() == QEvent::MouseButtonPress && parent() != nullptr && index.data(Qt::EditRole).toUInt() == 0) {
        // The rating is read under DisplayRole but written under EditRole. A rating of 2 becomes
        // 3, and 3 becomes (3 + 1) % 4 = 0; a value above 3 is left as it is.
        const uint rating = index.data(Qt::DisplayRole).toUInt();
        if (rating <= kMaxRating)
            model->setData(index, (rating + 1) % (kMaxRating + 1), Qt::EditRole);
    }
    // The press still goes to the base class, whose answer is what the view gets.
    return ZephraEditorItemDelegate::editorEvent(event, model, option, index);
}

QWidget* ZephraEditorCategoryComboBoxDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    const std::vector<int32_t> codes = categoryCodes(index.data(kChTypeRole).toUInt());
    // A null editor tells the view that the cell cannot be edited.
    if (codes.empty())
        return nullptr;
    ZephraEditorComboBox* combo = makeComboBox(parent);
    // The user sees the name, but the code is the item's data, so the code is what setModelData
    // hands to the model.
    for (int32_t code : codes)
        combo->addItem(QIcon(), QString::fromUtf8(getLibraryCategoryName(code)), code);
    return combo;
}

// Replaces the base's search by data: the cell displays the category's name while the items' data
// are numeric codes, so the match has to be made on the text.
void ZephraEditorCategoryComboBoxDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (combo != nullptr)
        combo->setCurrentIndex(combo->findText(index.data(Qt::DisplayRole).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QWidget* ZephraEditorIconComboBoxDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    ZephraEditorComboBox* combo = makeComboBox(parent);
    combo->setMaxVisibleItems(10);
    // The label is what the popup shows; the value is the item's data and so what is stored and
    // later matched against the cell.
    for (int position = 0; position < ChNamesIconTable::count(); ++position) {
        const ChNamesIconTable::Icon& icon = ChNamesIconTable::at(position);
        combo->addItem(QIcon(ChNamesIconTable::imagePath(position)), QLatin1String(icon.label),
            QLatin1String(icon.value));
    }
    return combo;
}

void ZephraEditorIconComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    const int position = ChNamesIconTable::find(index.data(Qt::DisplayRole).toString());
    // A negative position means that the table has no such icon, and the cell then shows its
    // background alone.
    if (position >= 0)
        paintPixmap(painter, option.rect, ChNamesIconTable::imagePath(position));
}

QWidget* ZephraEditorColorComboBoxDelegate::createEditor(
    QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    ZephraEditorComboBox* combo = makeComboBox(parent);
    // A view does not own its delegate, so the combo is made the parent and deletes it along with
    // itself.
    combo->view()->setItemDelegate(new ZephraEditorColorListItemDelegate(combo));
    const int side = combo->style()->pixelMetric(QStyle::PM_SmallIconSize);
    for (const NamedColor& entry : kColors) {
        const QString name = QLatin1String(entry.name);
        QIcon icon;
        if (!name.isEmpty()) {
            QPixmap square(side, side);
            square.fill(QColor(QLatin1String(entry.color)));
            icon = QIcon(square);
        }
        // The item has no text; its name travels as data, from which the popup's delegate paints
        // the row and setEditorData finds the current colour. The last entry has an empty name and
        // a null icon.
        combo->addItem(icon, QString(), name);
    }
    return combo;
}

void ZephraEditorColorComboBoxDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    const QString name = index.data(Qt::DisplayRole).toString();
    if (name.isEmpty())
        return;
    // A row 30 high gives a square of 30 - 2 * 5 = 20. The clip below trims it where the column is
    // narrower than that.
    const int side = option.rect.height() - 2 * kInset;
    painter->save();
    painter->setClipRect(option.rect.adjusted(kInset, kInset, -kInset, -kInset));
    painter->fillRect(centred(QSize(side, side), option.rect), colorFromName(name));
    painter->restore();
}

void ZephraEditorColorListItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    paintBackground(painter, option, index);
    const QString name = index.data(Qt::UserRole).toString();
    const QRect inner = option.rect.adjusted(kInset, kInset, -kInset, -kInset);
    if (name.isEmpty())
        painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("OFF"));
    else
        painter->fillRect(inner, colorFromName(name));
}

QSize ZephraEditorColorListItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // Of these 30, the inset in paint leaves 20 for the colour bar.
    return QSize(option.rect.width(), 30);
}

ZephraEditorStringDelegate::ZephraEditorStringDelegate(int maxLength, bool allowEmpty, QObject* parent)
    : ZephraEditorItemDelegate(parent)
    , m_maxLength(maxLength)
    , m_allowEmpty(allowEmpty)
{
}

QWidget* ZephraEditorStringDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setMaxLength(m_maxLength);
    // QLineEdit emits this on Return and on losing focus, so both ways of leaving the field commit
    // the text.
    connect(edit, &QLineEdit::editingFinished, this, &ZephraEditorStringDelegate::onEditingFinished);
    return edit;
}

// Unchanged text is not written, which spares the model a needless write, and a forbidden empty
// text is dropped so that the cell keeps its old value.
void ZephraEditorStringDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    const auto* edit = qobject_cast<QLineEdit*>(editor);
    if (edit == nullptr)
        return;
    const QString text = edit->text();
    if (text == index.data(Qt::DisplayRole).toString() || (text.isEmpty() && !m_allowEmpty))
        return;
    model->setData(index, text, Qt::DisplayRole);
}

void ZephraEditorStringDelegate::onEditingFinished()
{
    auto* edit = qobject_cast<QWidget*>(sender());
    if (edit == nullptr)
        return;
    // The commit must precede the close, since the view reads the text from the editor while it is
    // still open.
    emit commitData(edit);
    emit closeEditor(edit);
}

QWidget* ZephraEditorFileNameDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const
{
    auto* edit = new ZephraEditorFileNameLineEdit(parent);
    edit->setFrame(false);
    const QVariant path = index.data(kEntryPathRole);
    // An index that gives no path counts as a file. With a path the disk decides: a folder, or a
    // path that no longer exists, is not a file.
    edit->setIsFile(!path.isValid() || QFileInfo(path.toString()).isFile());
    return edit;
}

} // namespace ZEPHRA
