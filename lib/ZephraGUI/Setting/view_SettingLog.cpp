/*
 * Shows the logger's records in a sortable two-column list and writes them to a text file on
 * request. Opening the screen loads the list, works out whether storage can take a file and starts
 * a timer; each tick compares the logger's record count with the last one seen and reloads the
 * list when it differs. Storage readiness comes from a connection parameter plus a chain of
 * operator scripts, label first and disk info second, whose completions set flags that the next
 * tick turns into the Save button's state. The table's cells hold pointers into the row list, so
 * sorting has to rebind them and the table has to be destroyed before the list.
 */
#include "ZephraGUI/Setting/view_SettingLog.h"

#include "ModelFramework/TempModelData.h"
#include "MMSFunc/config/mmsf_StorageBindingsForPZ.h"
#include "TMS/AbstractThread.h"
#include "TMS/ThreadRepository.h"
#include "UI/GUISystem/gui_FaceStyle.h"
#include "UI/GUISystem/gui_NinePatch.h"
#include "UI/GUISystem/gui_Painting.h"
#include "UI/GUISystem/gui_Result.h"
#include "UI/GUISystem/gui_TextPainting.h"
#include "UI/GUIWidget/gui_PAButton.h"
#include "UI/GUIWidget/gui_PAWidgetProperties.h"
#include "FileCache/fcache_FileAccessor.h"
#include "ZephraCore/ZephraProductInfo.h"
#include "ZephraCoreServices/ZephraStorageOperator.h"
#include "ZephraGUI/Common/widget_ScrollBar.h"
#include "ZephraGUI/ZephraGUIBridgeThread.h"
#include "ZephraGUI/ZephraGUISystem.h"
#include "ZephraGUI/ZephraWidgetFactory.h"
#include "ZephraGUI/ZephraWidgetRecord.h"
#include "ZephraGUI/Setting/util_LogText.h"
#include "ZephraGUI/Setting/widget_LogListCell.h"
#include "klib/DataLogger.h"
#include "klib/Report.h"
#include "ossupport/CalendarTime.h"
#include "wmsg/ShowWarning.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QTimerEvent>

#include <new>

namespace ZEPHRA {

namespace {
    using CF = ZephraWidgetFactory;

    // Slot numbers double as indices into kSlotPaths: the constructor binds path N to slot N, so
    // both must be reordered together.
    constexpr uint32_t kStorageSlot = 0;
    constexpr uint32_t kTransportSlot = 1;
    constexpr uint32_t kPlayContinueSlot = 2;
    const char* const kSlotPaths[] = { "/Status/USBStorage:0/ConnectStatus:0", "/Status/Recorder:0/Transport:0/State:0",
        "/Status/Recorder:0/Transport:0/PlayContinue:0" };
    // These two are not bound to slots; readFormat looks them up once per export.
    const char* const kDateFormatParameter = "/StaticSetup/DateTime:0/DateFormat:0";
    const char* const kTimeFormatParameter = "/StaticSetup/DateTime:0/TimeFormat:0";

    constexpr int32_t kListTag = 101;
    constexpr int32_t kScrollBarTag = 102;
    constexpr int32_t kConsoleFirmware = 1;
    constexpr int32_t kOtherApplication = 0;
    constexpr int32_t kEditorApplication = 3;
    // Index into the flags of a mount point, not a bit mask.
    constexpr int32_t kMountedFlag = 2;
    // Script ids as reported by the storage operator when a run finishes; onStorageOperateFinished
    // chooses its next step by them.
    constexpr int32_t kDiskInfoScript = 1;
    constexpr int32_t kFormatScript = 2;
    constexpr int32_t kLabelScript = 3;
    constexpr int32_t kFailed = UIWidgets::kResultFailed;

    constexpr int32_t kHeaderFont = 12;
    constexpr int32_t kHeaderInset = 10;
    constexpr double kDisabledOpacity = 0.3;
    const QPoint kTimeStampArrow(120, 15);
    const QPoint kCommentArrow(100, 15);

    // Splits the rectangle into the record's separate position and size fields. The property block
    // travels as an untyped pointer, so the compiler cannot check that it is the struct belonging
    // to the given widget type.
    ZephraWidgetRecord child(uint32_t type, const char* name, int32_t tag, const QRect& geometry, bool clickable,
        const void* block)
    {
        return ZephraWidgetRecord { type, name, tag, geometry.x(), geometry.y(), geometry.width(), geometry.height(),
            nullptr, nullptr, nullptr, static_cast<uint8_t>(clickable), 0, 0, nullptr, nullptr, block, nullptr };
    }

    UIWidgets::PAButtonProperty headerBlock(const char* caption)
    {
        return UIWidgets::PAButtonProperty { 2, false, caption, Qt::AlignLeft | Qt::AlignVCenter, 0, {}, 0 };
    }

    // The records refer to their property blocks by address, which is why the blocks are function
    // statics built once and kept for the life of the program. Geometry is in the view's own
    // coordinates: the list starts at x 40 and is 718 wide, so the scroll bar begins at 758. The
    // bottom shade at y 347 with height 8 ends at 355, the same as the list (115 + 240), and so
    // overlaps its last 8 pixels. The factory gets no count, so the blank record at the end marks
    // where the table stops.
    const ZephraWidgetRecord* layoutTable()
    {
        static const UIWidgets::PABaseProperty titleArea { KVariant(), UIWidgets::BackgroundImage,
            ":/Setting/Log/log_ttl_area_bg" };
        static const UIWidgets::PAButtonProperty timeStamp = headerBlock("Time Stamp");
        static const UIWidgets::PAButtonProperty comment = headerBlock("Message");
        static const UIWidgets::PAButtonProperty save { 2, false, "Save", Qt::AlignCenter, 1,
            { { KVariant(int32_t { 0 }), 13, "#dadada", nullptr, nullptr, UIWidgets::BackgroundNinePatch,
                  ":/Common/Button/bt_off", ":/Common/Button/bt_off_handled" },
                {} },
            0 };
        static const UIWidgets::PABaseProperty listBase { KVariant(), UIWidgets::BackgroundColour, "lightgray" };
        static const Widget_ScrollBarProperty bar { nullptr, UIWidgets::PAScrollArea::kVertical, KVariant(),
            UIWidgets::BackgroundColour, nullptr, KVariant(), UIWidgets::BackgroundColour, nullptr, -1, 0, 1, 1.0F,
            KVariant(), 0, "white", nullptr, nullptr, UIWidgets::BackgroundNone, nullptr, nullptr, 0 };
        static const UIWidgets::PABaseProperty bottomShade { KVariant(), UIWidgets::BackgroundImage,
            ":/Setting/Log/log_shade_btm" };
        static const UIWidgets::PABaseProperty topShade { KVariant(), UIWidgets::BackgroundImage,
            ":/Setting/Log/log_ttl_shade_top" };
        static const ZephraWidgetRecord table[] = {
            child(CF::TypeBase, "", 0, QRect(0, 74, 800, 41), false, &titleArea),
            child(CF::TypeButton, "TitleTimeStamp", View_SettingLog::kTimeStampHeaderTag, QRect(40, 76, 205, 39), true,
                &timeStamp),
            child(CF::TypeButton, "TitleComment", View_SettingLog::kCommentHeaderTag, QRect(247, 76, 513, 39), true,
                &comment),
            child(CF::TypeButton, "Save", View_SettingLog::kSaveTag, QRect(328, 367, 144, 42), true, &save),
            child(CF::TypeBase, "LogView_LogList", kListTag, QRect(40, 115, 718, 240), true, &listBase),
            child(CF::ConsoleScrollBar, "LogView_ScrollBar", kScrollBarTag, QRect(758, 115, 23, 240), true, &bar),
            child(CF::TypeBase, "ShadeBottom", 0, QRect(0, 347, 800, 8), false, &bottomShade),
            child(CF::TypeBase, "ShadeTop", 0, QRect(0, 76, 800, 9), false, &topShade),
            ZephraWidgetRecord {},
        };
        return table;
    }

    int32_t applicationType()
    {
        return ZephraProductInfo::getInstance().getApplicationType();
    }

    // Finds the GUI system by object name among the application's children. Gives null when there
    // is no application object, no child of that name, or one of another class, so callers have to
    // test the result.
    ZephraGUISystem* consoleGuiSystem()
    {
        QCoreApplication* application = QCoreApplication::instance();
        return application != nullptr
            ? qobject_cast<ZephraGUISystem*>(application->findChild<QObject*>(QStringLiteral("GUISystem")))
            : nullptr;
    }
} // namespace

// The children must be built before they are wired, because wireChildren finds them by object
// name. The storage operator is looked up once here; if the GUI system does not exist yet, the
// pointer is not set and the storage methods take their null branches.
View_SettingLog::View_SettingLog(UIWidgets::ViewInfo* viewInfo, QWidget* parent)
    : View_AbstractSetting(viewInfo, parent)
    , m_list(0, 0, 0)
{
    installEventFilter(this);
    setObjectName(QStringLiteral("View_SettingLog"));
    buildChildren();
    setTitle(QStringLiteral(":/Setting/Background/stt_ttl_log"));
    wireChildren();
    for (uint32_t slot = 0; slot < std::size(kSlotPaths); ++slot)
        setParameterName(QString::fromLatin1(kSlotPaths[slot]), slot, false);
    // Time is set last and descending, so it is the leading sort key when the screen first loads.
    m_list.setSortKey(LogItemCacheList::kColumnMessage, false);
    m_list.setSortKey(LogItemCacheList::kColumnTime, true);
    if (ZephraGUISystem* gui = consoleGuiSystem())
        m_storageOperator = gui->storageOperator();
    if (m_storageOperator != nullptr)
        connect(m_storageOperator, &ZephraStorageOperator::onFinished, this, &View_SettingLog::onStorageOperateFinished);
}

// Left to Qt, child widgets would be deleted by the base class destructor, which runs after the
// members of this class, m_list included, are already gone. A child deleted by hand detaches
// itself from its parent, so it is not deleted twice.
View_SettingLog::~View_SettingLog()
{
    // The cells point into the list; they go before it does.
    delete m_table;
    m_table = nullptr;
}

void View_SettingLog::buildChildren()
{
    ZephraWidgetFactory factory;
    if (factory.build(this, layoutTable()) != UIWidgets::kResultOk)
        K_DBGBRK();
}

// Each lookup may fail, and the part concerned is then left unwired; the other methods test
// m_table and m_saveButton for null for this reason. The event filters installed here feed
// eventFilter, which moves the focus to the table.
void View_SettingLog::wireChildren()
{
    if (auto* base = findChild<UIWidgets::PAWidget*>(QStringLiteral("LogView_LogList"), Qt::FindDirectChildrenOnly)) {
        m_table = new ZephraTable(base, UIWidgets::PAScrollArea::kVertical, m_list.rowCount(), this);
        m_table->setGeometry(base->rect());
        m_table->setFocusPolicy(Qt::ClickFocus);
        connect(m_table, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingLog::paintListBaseEvent);
        m_table->installEventFilter(this);
    }
    m_scrollBar = findChild<Widget_ScrollBar*>(QStringLiteral("LogView_ScrollBar"), Qt::FindDirectChildrenOnly);
    if (m_scrollBar != nullptr && m_table != nullptr) {
        m_scrollBar->setBuddy(m_table);
        m_scrollBar->installEventFilter(this);
    }
    for (const char* name : { "TitleTimeStamp", "TitleComment" }) {
        auto* header = findChild<UIWidgets::PAButton*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
        if (header == nullptr)
            continue;
        // Queued, so that sorting and rebinding run from the event loop after the button has
        // finished handling its own release.
        connect(header, &UIWidgets::PAButton::released, this, &View_SettingLog::releasedButtonListHeader,
            Qt::QueuedConnection);
        connect(header, &UIWidgets::PAWidget::delegatePaintEvent, this, &View_SettingLog::paintListHeaderButton);
        header->installEventFilter(this);
        m_headerButtons.push_back(header);
    }
    m_saveButton = findChild<UIWidgets::PAButton*>(QStringLiteral("Save"), Qt::FindDirectChildrenOnly);
    if (m_saveButton != nullptr) {
        // Stays disabled until updateSaveButton finds all its conditions met.
        m_saveButton->setEnabled(false);
        connect(m_saveButton, &UIWidgets::PAButton::released, this, &View_SettingLog::releasedButtonSave);
    }
    // The shades lie over the list and the headers: the top one, at y 76 with height 9, covers the
    // upper edge of the header buttons. Without this attribute they would swallow presses meant
    // for the widgets beneath.
    for (const char* name : { "ShadeBottom", "ShadeTop" }) {
        if (auto* shade = findChild<QWidget*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly))
            shade->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
}

// Picks which of the logger's two buffers is shown and saved: 1 when the bridge thread reports a
// non-zero DebugState, otherwise 0. A missing thread or a failed query also gives 0. The result
// indexes m_lastCounts, so it has to stay 0 or 1.
int32_t View_SettingLog::logBuffer()
{
    TMS::AbstractThread* bridge = TMS::ThreadRepository::findThread(ZephraGUIBridgeThread::kName);
    if (bridge == nullptr || bridge->isNull())
        return 0;
    KVariant state;
    if (bridge->getSystemInfo(state, "DebugState", 0) < 0)
        return 0;
    return state.toInt() != 0 ? 1 : 0;
}

// Refills the rows from the logger, sorts them by the current key and gives the table the new row
// count. The scroll offset is read before the change and put back last, so that a reload during
// polling does not move the user's place in the list. The count is remembered per buffer for
// timerEvent to compare against.
void View_SettingLog::reloadList(int32_t buffer)
{
    if (m_table == nullptr)
        return;
    const int32_t offset = m_table->offsetValue();
    m_list.refresh(buffer);
    m_list.sort();
    m_lastCounts[buffer] = m_list.loggedCount(buffer);
    m_table->setCellCount(m_list.rowCount());
    m_table->setOffsetValue(offset);
}

// The order matters: updateStorageStatus reads the bound parameters and fills m_storage, and
// inquireStorage relies on both the readiness and the mount point found there. Clearing the two
// read flags first makes each opening ask for label and disk info again.
int32_t View_SettingLog::eventOpen(const QRect& rect, const QVariantMap& properties)
{
    const int32_t result = View_AbstractSetting::eventOpen(rect, properties);
    // The storage and recorder states are read below, before the opening's own refresh binds.
    rebindParameters(false);
    reloadList(logBuffer());
    m_labelRead = false;
    m_diskInfoRead = false;
    if (m_saveButton != nullptr)
        m_saveButton->setEnabled(false);
    updateStorageStatus();
    inquireStorage();
    startPolling();
    updateSaveButton();
    return result;
}

int32_t View_SettingLog::eventRefresh()
{
    return View_AbstractSetting::eventRefresh();
}

// The timer is killed before the base class closes the view, so no further tick reloads the list
// of a closed screen.
int32_t View_SettingLog::eventClose()
{
    stopPolling();
    return View_AbstractSetting::eventClose();
}

// Only the storage slot needs work here. A change of the recorder's state reaches the Save button
// at the next poll tick, since updateSaveButton reads those slots afresh.
int32_t View_SettingLog::modelValueChanged(uint32_t slot, ModelFramework::IModelData* modelData)
{
    const int32_t result = View_AbstractSetting::modelValueChanged(slot, modelData);
    if (slot == kStorageSlot) {
        updateStorageStatus();
        inquireStorage();
    }
    return result;
}

// A press on the view, the table, the scroll bar or a header gives the table the keyboard focus.
// The event is not consumed here; the base class decides on it.
bool View_SettingLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && m_table != nullptr)
        m_table->setFocus(Qt::OtherFocusReason);
    return View_AbstractSetting::eventFilter(watched, event);
}

int32_t View_SettingLog::title(QString& text) const
{
    text = QStringLiteral("LOG");
    return UIWidgets::kResultOk;
}

// Zero in m_pollTimer means no timer is running, so calling this twice does not start a second
// one. stopPolling restores the zero and may likewise be called at any time.
void View_SettingLog::startPolling()
{
    if (m_pollTimer == 0)
        m_pollTimer = startTimer(kPollInterval);
}

void View_SettingLog::stopPolling()
{
    if (m_pollTimer != 0)
        killTimer(m_pollTimer);
    m_pollTimer = 0;
}

// Save needs ready storage, both inquiries done, at least one row and an idle recorder. With 12
// rows, ready storage and both flags set, a transport state of 1 still keeps it disabled; it takes
// 0 in both the transport and the play-continue slot.
void View_SettingLog::updateSaveButton()
{
    if (m_saveButton == nullptr)
        return;
    const bool idleRecorder = parameterInt(kTransportSlot) == 0 && parameterInt(kPlayContinueSlot) == 0;
    m_saveButton->setEnabled(
        m_storageReady && m_labelRead && m_diskInfoRead && m_list.rowCount() > 0 && idleRecorder);
}

// Ticks of other timers belong to the base class. The button is updated even when the count is
// unchanged, because the storage callbacks only set flags and depend on this tick to make them
// visible. It is updated again after a reload, since the row count is one of its conditions.
void View_SettingLog::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_pollTimer) {
        View_AbstractSetting::timerEvent(event);
        return;
    }
    const int32_t buffer = logBuffer();
    const uint32_t count = m_list.loggedCount(buffer);
    updateSaveButton();
    if (count == m_lastCounts[buffer])
        return;
    reloadList(buffer);
    updateSaveButton();
    // Drawn anew from the new rows.
    hide();
    show();
}

// Cells are tied to an index but show the row they were last given, so after a sort each one must
// be handed the row now at its index. Rows for which the table returns no cell are skipped.
void View_SettingLog::rebindRows()
{
    if (m_table == nullptr)
        return;
    for (int32_t row = 0; row < m_list.rowCount(); ++row) {
        if (UIWidgets::PATableCell* cell = m_table->cell(row))
            updateCell(m_table, row, cell);
    }
}

void View_SettingLog::releasedButtonListHeader(UIWidgets::PAButton* pButton)
{
    if (m_table == nullptr || pButton == nullptr)
        return;
    const int32_t tag = pButton->tag();
    if (tag != kTimeStampHeaderTag && tag != kCommentHeaderTag)
        return;
    const int32_t column
        = tag == kTimeStampHeaderTag ? LogItemCacheList::kColumnTime : LogItemCacheList::kColumnMessage;
    // A header tapped for the first time sorts ascending, and tapping it again flips the
    // direction. From time descending, a tap on the time header gives ascending and the next one
    // descending; a tap on the message header then starts with message ascending.
    const bool descending = m_list.sortColumn() == column && !m_list.sortDescending();
    m_list.setSortKey(column, descending);
    m_list.sort();
    rebindRows();
    update();
}

// Polling pauses during the save, so that if anything in it runs the event loop, no tick reloads
// the list meanwhile. Restarting begins a full new interval.
void View_SettingLog::releasedButtonSave(UIWidgets::PAButton*)
{
    stopPolling();
    saveLog();
    startPolling();
}

void View_SettingLog::paintListHeaderButton(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    auto* button = qobject_cast<UIWidgets::PAButton*>(&widget);
    if (button == nullptr)
        return;
    QPainter painter(button);
    if (!button->isEnabled())
        painter.setOpacity(kDisabledOpacity);
    const bool pressed = button->isHandled();
    painter.fillRect(button->rect(), QColor(pressed ? "#191919" : "#242424"));
    UIWidgets::paintText(painter, button->rect().adjusted(kHeaderInset, 0, 0, 0), button->text(), kHeaderFont,
        QColor(pressed ? "#585858" : "#9CA815"), Qt::AlignLeft | Qt::AlignVCenter, 0, nullptr, false);
    const bool timeStamp = button->tag() == kTimeStampHeaderTag;
    const int32_t column = timeStamp ? LogItemCacheList::kColumnTime : LogItemCacheList::kColumnMessage;
    // The arrow is drawn only on the column that leads the sort, and not while the button is held
    // down.
    if (pressed || m_list.sortKey() != column)
        return;
    UIWidgets::paintImage(painter, timeStamp ? kTimeStampArrow : kCommentArrow,
        m_list.sortDescending() ? QStringLiteral(":/Service/Scene/scn_title_sort_down")
                                : QStringLiteral(":/Service/Scene/scn_title_sort_up"));
}

void View_SettingLog::paintListBaseEvent(UIWidgets::PAWidget& widget, QPaintEvent&, bool&)
{
    QPainter painter(&widget);
    UIWidgets::paintNinePatchImage(painter, widget.rect(), QStringLiteral(":/Setting/Log/log_list_area_bg"), 0, 0, 0, 0);
}

// The cell receives a pointer to the row inside m_list, not a row of its own. Returns null for an
// index outside the list or when the allocation fails.
UIWidgets::PATableCell* View_SettingLog::createCell(UIWidgets::PATable*, int32_t index, QWidget* parent)
{
    if (index < 0 || index >= m_list.rowCount())
        return nullptr;
    return new (std::nothrow) Widget_LogListCell(parent, index, &m_list.row(index));
}

void View_SettingLog::updateCell(UIWidgets::PATable*, int32_t index, UIWidgets::PATableCell* cell)
{
    auto* logCell = qobject_cast<Widget_LogListCell*>(cell);
    if (logCell != nullptr && index >= 0 && index < m_list.rowCount())
        logCell->setItem(index, &m_list.row(index));
}

int32_t View_SettingLog::cellLength(UIWidgets::PATable*, int32_t)
{
    return kRowHeight;
}

// Selection is stored on the list row rather than on the cell, so it follows the record when
// sorting moves it to another index.
int32_t View_SettingLog::setRowSelected(ZephraTable*, int32_t row, bool selected)
{
    if (row < 0 || row >= m_list.rowCount())
        return UIWidgets::kResultFailed;
    m_list.row(row).setSelected(selected);
    return UIWidgets::kResultOk;
}

bool View_SettingLog::isRowSelected(ZephraTable*, int32_t row)
{
    return row >= 0 && row < m_list.rowCount() && m_list.row(row).isSelected();
}

// Reads one setting through a temporary binding. Falls back to format 0 when the parameter cannot
// be bound.
int32_t View_SettingLog::readFormat(const char* parameter)
{
    ModelFramework::TempModelData format;
    if (bindTempModelData(format, QString::fromLatin1(parameter)) != UIWidgets::kResultOk || format.get() == nullptr)
        return 0;
    return format.getValue(0, nullptr, nullptr).getInteger(nullptr);
}

// Chooses the target path, writes the records and reports success. The editor asks the GUI system
// for a path, and an empty answer ends the save with an OK result and no message. Other
// applications need ready storage and an existing storage folder, and return failure without a
// warning if either is lacking. Write errors are announced by writeRecords, so a negative result
// is just passed on.
int32_t View_SettingLog::saveLog()
{
    int32_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (OSSUPPORT::getLocalTime(&year, &month, &day, nullptr, &hour, &minute, &second) != 0)
        K_DBGBRK();
    const QString baseName = LogText::exportBaseName(year, month, day, hour, minute, second);
    const bool editor = applicationType() == kEditorApplication;
    ZephraGUISystem* gui = editor ? consoleGuiSystem() : nullptr;
    QString path;
    if (editor) {
        if (gui != nullptr) {
            path = gui->getLogFilePath(baseName);
            if (path.isEmpty())
                return UIWidgets::kResultOk;
        }
    } else {
        if (!m_storageReady)
            return kFailed;
        // Only the configured storage folder takes the file, under the generated name.
        const QString folder = QString::fromStdString(ZephraProductInfo::getInstance().getStoragePath());
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            return kFailed;
        path = QDir(folder).filePath(baseName + QStringLiteral(".log"));
    }
    const int32_t result = writeRecords(path, logBuffer());
    if (result < 0)
        return result;
    showWarning("WMID_FILE_SAVE_FINISH");
    // Set in the editor only; it hands the chosen folder back to the GUI system after a successful
    // save.
    if (gui != nullptr)
        gui->setLogFolder(QFileInfo(path).absolutePath());
    return result;
}

// Exports straight from the logger in record order, whatever the sort order on screen. Each record
// becomes one UTF-8 line of time stamp, comma, comment and CRLF. An empty path is treated like a
// failed open: the user is warned and nothing is written.
int32_t View_SettingLog::writeRecords(const QString& path, int32_t buffer)
{
    FILECACHE::FileAccessor file;
    const int32_t opened = path.isEmpty() ? kFailed : file.open(path.toUtf8().constData(), FILECACHE::FileAccessor::kCreateOrTruncate);
    if (opened < 0) {
        showWarning("WMID_FILE_WRITE_ERROR");
        return opened;
    }
    const int32_t dateFormat = readFormat(kDateFormatParameter);
    const int32_t timeFormat = readFormat(kTimeFormatParameter);
    DBGC::DataLogger& logger = DBGC::DataLogger::getInstance();
    // Taken once before the loop, so records logged during the export are not included.
    const uint32_t count = logger.getCount(static_cast<uint32_t>(buffer));
    int32_t result = UIWidgets::kResultOk;
    LogItemCache item;
    for (uint32_t index = 0; index < count && result >= 0; ++index) {
        DBGC::LogRecord record;
        logger.getRecord(static_cast<uint32_t>(buffer), index, record);
        m_list.setRecord(item, record, static_cast<int32_t>(index));
        const QByteArray line = (LogText::timeStamp(item, dateFormat, timeFormat) + QLatin1Char(',')
            + LogText::comment(item) + QStringLiteral("\r\n"))
                                    .toUtf8();
        uint32_t written = 0;
        result = file.write(line.constData(), static_cast<uint32_t>(line.size()), &written);
        // A short write counts as a failure even if the call itself succeeded: 32 bytes written of
        // a 40-byte line set kFailed, which ends the loop.
        if (result >= 0 && written != static_cast<uint32_t>(line.size()))
            result = kFailed;
    }
    // Closing can fail as well. Its error is reported only when the writing went well, so an
    // earlier error code is not overwritten.
    const int32_t closed = file.close();
    if (result >= 0 && closed < 0)
        result = closed;
    if (result < 0)
        showWarning("WMID_FILE_WRITE_ERROR");
    // Requested after a failed write too; if the request cannot be sent, that is logged but does
    // not change the result.
    if (MMSFUNC::requestFlushStorage() < 0)
        reportErrorAt(__FILE__, __LINE__, "[W] FlushStorage not sent");
    return result;
}

// Recomputes m_storageReady. The editor always counts as ready, because its path comes from the
// GUI system. Elsewhere the connection state must be 2 or 3 and the selected mount point must
// carry the mounted flag. Losing readiness clears both read flags, so storage that comes back is
// inquired again.
int32_t View_SettingLog::updateStorageStatus()
{
    if (applicationType() == kEditorApplication) {
        m_storageReady = true;
        return UIWidgets::kResultOk;
    }
    const int32_t selected = selectStorage();
    const int32_t connection = parameterInt(kStorageSlot);
    m_storageReady = (connection == 2 || connection == 3) && m_storage.flags[kMountedFlag] != 0;
    if (!m_storageReady) {
        m_labelRead = false;
        m_diskInfoRead = false;
    }
    return selected;
}

// Fills m_storage with the mount point of the configured storage folder. Applications other than
// the console firmware get a made-up entry that is marked as mounted. On the console the folder
// must match a reported mount point exactly; without a match the reset entry stays and the result
// is still OK, so judge by the mounted flag, not by the return value.
int32_t View_SettingLog::selectStorage()
{
    m_storage = ZephraStorageMountChecker::MountPoint();
    m_storage.flags[0] = 1;
    const std::string folder = ZephraProductInfo::getInstance().getStoragePath();
    if (applicationType() != kConsoleFirmware) {
        m_storage.device = "/dev/pc";
        m_storage.folder = folder;
        m_storage.flags[kMountedFlag] = 1;
        return UIWidgets::kResultOk;
    }
    if (m_storageOperator == nullptr)
        return kFailed;
    std::vector<ZephraStorageMountChecker::MountPoint> points;
    if (m_storageOperator->getMountPoints(points) < 0)
        return kFailed;
    for (const auto& point : points) {
        if (point.folder == folder) {
            m_storage = point;
            break;
        }
    }
    return UIWidgets::kResultOk;
}

// Starts at most one script: the label if it has not been read, otherwise the disk info. Off the
// console there is nothing to run, so both flags are set at once. The failure result also covers
// the case where both are already read, so it does not necessarily mean an error.
int32_t View_SettingLog::inquireStorage()
{
    if (applicationType() != kConsoleFirmware) {
        m_labelRead = true;
        m_diskInfoRead = true;
        return UIWidgets::kResultOk;
    }
    if (!m_storageReady || (m_labelRead && m_diskInfoRead) || m_storage.folder.empty() || m_storageOperator == nullptr)
        return kFailed;
    return m_labelRead ? m_storageOperator->readDiskInfo(m_storage) : m_storageOperator->readLabel(m_storage);
}

// Drives the inquiry onward as each script ends. A finished format makes the earlier answers
// stale, so both flags drop and the label is read again; a finished label script leads to the disk
// info, and the disk info sets the last flag. On the console the label counts as read only if the
// operator holds a valid one, yet the disk info is requested either way.
void View_SettingLog::onStorageOperateFinished(int id, int, QProcess::ExitStatus)
{
    if (id == kDiskInfoScript) {
        m_diskInfoRead = true;
    } else if (id == kFormatScript) {
        m_labelRead = false;
        m_diskInfoRead = false;
        if (m_storageReady && !m_storage.folder.empty() && m_storageOperator != nullptr)
            m_storageOperator->readLabel(m_storage);
    } else if (id == kLabelScript && m_storageReady) {
        const int32_t type = applicationType();
        if ((m_storageOperator != nullptr && m_storageOperator->isLabelValid()) || type == kOtherApplication
            || type == kEditorApplication)
            m_labelRead = true;
        if (!m_storage.folder.empty() && m_storageOperator != nullptr)
            m_storageOperator->readDiskInfo(m_storage);
    }
}

} // namespace ZEPHRA
