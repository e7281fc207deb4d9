/*
 * Tests the event table as a view sees it: selected row, jumps between marks, cell colours, time
 * texts and a play request outside the list. Each test makes the models first, then loads a
 * recording through the contents table, whose selection makes the event table read the event file.
 * Results are read back from data(), the current row and the emitted signals.
 */
#include "RecorderFixture.h"

#include "TestRecPlay/MMSEventAsyncPlayer.h"

#include <QColor>
#include <QDateTime>
#include <QFile>

#include <algorithm>

namespace {

using RecPlayTest::RecorderFixture;
using UI::MMSEventTableModel;

class EventList : public RecorderFixture {
protected:
    // Ten events 0-9, a second apart from t0 plus the given gaps; marks on the rows listed.
    void loadTen(const std::vector<int>& marks)
    {
        QByteArray lines;
        for (int row = 0; row < 10; ++row) {
            const bool mark = std::find(marks.begin(), marks.end(), row) != marks.end();
            // The address alone turns a row into a mark. The value is the row number, and the
            // times lie 1000 ms apart.
            lines += QByteArray::number(1765776000000LL + row * 1000) + ","
                + (mark ? "/Mixing/TestRecPlay:0" : "/Mixing/Setting:0/Delay:0") + ",0," + QByteArray::number(row) + "\r\n";
        }
        m_contents->addContents(QFileInfo(writeRecording("ten", lines)));
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_EQ(m_events->count(), 10);
    }
    QVariant cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_events->data(m_events->index(row, column), role);
    }
};

TEST_F(EventList, LoadingSelectsTheFirstRowOrNone)
{
    makeModels();
    m_contents->addContents(QFileInfo(writeRecording("one", "1,/Mixing/Setting:0/Delay:0,0,5\r\n")));
    EXPECT_EQ(m_events->currentRow(), 0);
    EXPECT_TRUE(m_events->hasContents());

    const QString empty = writeRecording("none", "");
    QFile::resize(empty, 0);
    QFile file(empty);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // writeRecording() names an event file in the second line of the contents file, so the file is
    // rewritten here with that line left empty.
    file.write("none.tz8s\r\n\r\n");
    // Closing flushes the text to disk before addContents() gets the file.
    file.close();
    m_contents->addContents(QFileInfo(empty));
    EXPECT_EQ(m_events->count(), 0);
    EXPECT_EQ(m_events->currentRow(), -1);
    EXPECT_FALSE(m_events->hasContents()) << "an empty second line names no event file";
}

TEST_F(EventList, MarkButtonsJumpBetweenMarksButNeverToTheLastRow)
{
    makeModels();
    loadTen({ 2, 9 });
    struct Case {
        int from;
        bool down;
        int selected; // -1: nothing selected
    };
    // The marks are rows 2 and 9. Down from 2 finds only row 9, which is the last row and so no
    // target; up from 9 goes to 2, and up from 2 finds nothing. With no current row (-1) the
    // search down still reaches row 2.
    const Case cases[] = {
        { 0, true, 2 }, { 2, true, -1 }, { 9, false, 2 }, { 2, false, -1 }, { 1, true, 2 }, { -1, true, 2 },
    };
    for (const Case& c : cases) {
        selectEventRow(c.from);
        ASSERT_EQ(m_events->currentRow(), c.from);
        // A list rather than a single number, so that a jump without a target is seen to emit
        // nothing and a successful one to emit exactly once.
        std::vector<int> selected;
        const auto connection = QObject::connect(m_events.get(), &MMSEventTableModel::selectRow,
            [&selected](int row) { selected.push_back(row); });
        c.down ? m_events->moveMarkDown() : m_events->moveMarkUp();
        // The lambda refers to a vector that lives for this round only, so the connection must go
        // before the round ends.
        QObject::disconnect(connection);
        EXPECT_EQ(selected, c.selected < 0 ? std::vector<int>() : std::vector<int> { c.selected })
            << "from " << c.from << (c.down ? " down" : " up");
    }
}

TEST_F(EventList, MarksAreRedAndFailedWritesMagenta)
{
    makeModels();
    loadTen({ 2 });
    EXPECT_EQ(cell(2, 2, Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(cell(3, 2, Qt::ForegroundRole).isValid());
    m_events->setMMSEventError(3);
    // Row 99 is past the ten loaded rows; the call must not disturb the error set on row 3.
    m_events->setMMSEventError(99);
    EXPECT_EQ(cell(3, 1, Qt::ForegroundRole).value<QColor>(), QColor(Qt::magenta));
    selectEventRow(3);
    EXPECT_TRUE(cell(3, 0, Qt::DecorationRole).isValid()) << "the current row carries an image";
    EXPECT_FALSE(cell(4, 0, Qt::DecorationRole).isValid());
}

TEST_F(EventList, TimeColumnFollowsTheTimeFormat)
{
    makeModels();
    m_contents->addContents(QFileInfo(writeRecording("times",
        "1765776000000,/Mixing/Setting:0/Delay:0,0,1\r\n"
        "1765776001000,/Mixing/Setting:0/Delay:0,0,2\r\n"
        "1765776002500,/Mixing/Setting:0/Delay:0,3,0.5\r\n")));
    // Beginning counts from the first event: row 2 lies 2500 ms after row 0 and shows 0:00:02.500.
    // PreEvent shows the gap to the row before in plain milliseconds, here 2500 - 1000 = 1500, and
    // 0 for the first row.
    m_model->setTimeFormat(UI::TestRecPlayModel::Beginning);
    EXPECT_EQ(cell(1, 1).toString(), QStringLiteral("0:00:01.000"));
    EXPECT_EQ(cell(2, 1).toString(), QStringLiteral("0:00:02.500"));
    m_model->setTimeFormat(UI::TestRecPlayModel::PreEvent);
    EXPECT_EQ(cell(0, 1).toString(), QStringLiteral("0"));
    EXPECT_EQ(cell(1, 1).toString(), QStringLiteral("1000"));
    EXPECT_EQ(cell(2, 1).toString(), QStringLiteral("1500"));
    m_model->setTimeFormat(UI::TestRecPlayModel::DateTime);
    // The expected text is computed, not written out, because it depends on the local time zone of
    // the machine.
    EXPECT_EQ(cell(1, 1).toString(),
        QDateTime::fromMSecsSinceEpoch(1765776001000LL).toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz")));
    EXPECT_EQ(cell(2, 2).toString(), QStringLiteral("/Mixing/Setting:0/Delay:0"));
    EXPECT_EQ(cell(2, 3), QVariant(0.5f));
    EXPECT_EQ(m_events->headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("Address"));
}

TEST_F(EventList, RequestsOutsideTheListGetAPlaceholderThatFails)
{
    makeModels();
    m_contents->addContents(QFileInfo(writeRecording("one", "1,/Mixing/Setting:0/Delay:0,0,5\r\n")));
    std::vector<int> errors;
    QObject::connect(m_events->player(), &UI::MMSEventAsyncPlayer::setMMSEventError, [&errors](int p) { errors.push_back(p); });
    selectEventRow(0);
    m_model->setPlayMode(UI::TestRecPlayModel::Sequence);
    // A run past the list's end, as a stale request would make it.
    QMetaObject::invokeMethod(m_events->player(), [this] { m_events->player()->playAsync(1, 1); }, Qt::QueuedConnection);
    ASSERT_TRUE(ExplorerTest::spinUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<int> { 1 });
}

} // namespace
