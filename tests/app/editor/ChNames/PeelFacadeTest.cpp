// The channel-name parameter facade on the shipped "Mixing": the key table, the dispatch of
// change notices to observers, and start and stop.
#include "ChNamesTestSupport.h"

#include "editor/ChNames/PeelParameterFacade.h"
#include "editor/ChNames/PeelParameterObserver.h"

#include <QtGlobal>

#include <string>
#include <vector>

using ZEPHRA::PeelKeySet;
using ZEPHRA::PeelParameterFacade;

namespace ChNamesTest {
namespace {

    // RecordingObserver writes through this pointer without a null check, so it may only be
    // notified between SetUp, which aims it at the fixture's m_log, and TearDown, which clears it
    // again.
    std::vector<std::string>* g_log = nullptr;

    // Appends "<name>:<group>/<item>@<level-0 index>" for each call.
    class RecordingObserver : public PEEL::IParameterObserver {
    public:
        explicit RecordingObserver(const char* name)
            : m_name(name)
        {
        }
        // The index comes from the address at level 0, which is where the channel passed to
        // changed() arrives. A change of key {1, 2} on channel 3, seen by the observer "names", is
        // logged as "names:1/2@3".
        void onParameterChanged(PEEL::ParameterAccessor accessor) override
        {
            g_log->push_back(m_name + ":" + std::to_string(accessor.getGroup()) + "/"
                + std::to_string(accessor.getItem()) + "@" + std::to_string(accessor.address().getIndex(0)));
        }

    private:
        std::string m_name;
    };

    // Lines pile up here until a test clears them, so a test that counts lines has to clear the
    // vector first.
    std::vector<std::string> g_debugLines;
    // Qt takes a plain function pointer as message handler, which cannot capture anything; that is
    // why the lines go to a variable at namespace level.
    void recordDebugLine(QtMsgType, const QMessageLogContext&, const QString& text)
    {
        g_debugLines.push_back(text.toStdString());
    }

    class PeelFacadeTest : public ChNamesFixture {
    protected:
        void SetUp() override
        {
            ChNamesFixture::SetUp();
            g_log = &m_log;
        }
        void TearDown() override
        {
            // The base fixture is torn down first, so a notice raised while it shuts down still
            // finds a valid log.
            ChNamesFixture::TearDown();
            g_log = nullptr;
        }
        // Notifies the change of one shipped element; the facade's result.
        int32_t changed(const char* path, int32_t channel)
        {
            // The facade takes an element as separate id and index arrays of the same depth.
            // MixingElement supplies both from the readable path, so the tests need no numeric
            // ids.
            const MixingElement element(path, channel);
            return facade().notifyParameterChanged(0, "Mixing", element.ids(), element.indexes(), element.depth());
        }
        static PeelKeySet keys(std::initializer_list<std::pair<int32_t, int32_t>> list)
        {
            PeelKeySet set;
            // The pairs are {group, item}. EXPECT is used because ASSERT cannot return from a
            // function with a result; a rejected key is reported and the set comes back without
            // it.
            for (const auto& key : list)
                EXPECT_EQ(facade().addObservedKey(set, key.first, key.second), 0);
            return set;
        }
        static PeelParameterFacade& facade() { return PeelParameterFacade::getInstance(); }

        std::vector<std::string> m_log;
    };

    TEST_F(PeelFacadeTest, EveryTableKeyResolvesInTheShippedMixingAndAnUnknownKeyGivesNothing)
    {
        // Starting a running facade changes nothing, so it has to be stopped for start() to build
        // the key table again. The console is cleared in between, so the text searched below comes
        // from this start alone.
        facade().stop();
        m_console.clear();
        ASSERT_EQ(facade().start(), 0);
        EXPECT_EQ(m_console.text().find("K_DBGBRK"), std::string::npos) << m_console.text();

        // Items 2, 3 and 4 are name, colour and icon in all seven groups. Item 1, the category,
        // exists for groups 4 and 7 only, and item 5, the relation, for groups 4 and 5 only. That
        // makes {1, 1} usable as the unknown key further down.
        const struct {
            int32_t group;
            int32_t item;
            const char* path;
        } table[] = {
            { 1, 2, "InputChannel/Label/Name" }, { 1, 3, "InputChannel/Label/Color" },
            { 1, 4, "InputChannel/Label/Icon" }, { 2, 2, "StInChannel/Label/Name" },
            { 2, 3, "StInChannel/Label/Color" }, { 2, 4, "StInChannel/Label/Icon" },
            { 4, 1, "Mix/Label/Category" }, { 4, 2, "Mix/Label/Name" }, { 4, 3, "Mix/Label/Color" },
            { 4, 4, "Mix/Label/Icon" }, { 5, 2, "Matrix/Label/Name" }, { 5, 4, "Matrix/Label/Icon" },
            { 5, 3, "Matrix/Label/Color" }, { 7, 1, "Stereo/Label/Category" }, { 7, 2, "Stereo/Label/Name" },
            { 7, 3, "Stereo/Label/Color" }, { 7, 4, "Stereo/Label/Icon" }, { 3, 2, "FxRtnChannel/Label/Name" },
            { 3, 4, "FxRtnChannel/Label/Icon" }, { 3, 3, "FxRtnChannel/Label/Color" }, { 6, 2, "FxBus/Label/Name" },
            { 6, 4, "FxBus/Label/Icon" }, { 6, 3, "FxBus/Label/Color" }, { 4, 5, "Mix/Signal/Relation" },
            { 5, 5, "Matrix/Signal/Relation" },
        };
        for (const auto& row : table) {
            const PEEL::ParameterAccessor accessor = facade().getParameterAccessor(row.group, row.item);
            const MixingElement element(row.path, 0);
            // The depths must agree before the ids are compared, because std::equal reads
            // element.depth() entries from the accessor's array.
            ASSERT_EQ(accessor.address().depth(), element.depth()) << row.path;
            EXPECT_TRUE(std::equal(element.ids(), element.ids() + element.depth(), accessor.address().idArray()))
                << row.path;
            EXPECT_EQ(accessor.getGroup(), row.group);
            EXPECT_EQ(accessor.getItem(), row.item);
        }

        g_debugLines.clear();
        // The handler is swapped for the one lookup only, so exactly one recorded line proves that
        // the lookup itself printed it. The previous handler goes back before any expectation can
        // print.
        const QtMessageHandler previous = qInstallMessageHandler(recordDebugLine);
        const PEEL::ParameterAccessor unknown = facade().getParameterAccessor(1, 1);
        qInstallMessageHandler(previous);
        EXPECT_TRUE(unknown.isEmpty());
        EXPECT_EQ(unknown.getGroup(), 0);
        ASSERT_EQ(g_debugLines.size(), 1u);
        EXPECT_EQ(g_debugLines[0], "Key & Valueの組み合わせはありません。");

        PeelKeySet set = keys({ { 1, 2 } });
        // A key outside the table is refused and leaves the set alone, while a key already in the
        // set counts as success but is not stored twice. So the set still holds one key after both
        // calls.
        EXPECT_EQ(facade().addObservedKey(set, 1, 1), kFailed);
        EXPECT_EQ(facade().addObservedKey(set, 1, 2), 0);
        EXPECT_EQ(set.size(), 1u);
    }

    TEST_F(PeelFacadeTest, AChangeReachesTheObserversOfItsKeyWithTheChannelIndexed)
    {
        RecordingObserver names("names");
        RecordingObserver colours("colours");
        RecordingObserver mixes("mixes");
        ASSERT_EQ(facade().addObserver(&names, keys({ { 1, 2 } })), 0);
        ASSERT_EQ(facade().addObserver(&colours, keys({ { 1, 3 } })), 0);
        ASSERT_EQ(facade().addObserver(&mixes, keys({ { 4, 2 }, { 4, 3 } })), 0);

        // The result tells whether the key is in the table, not whether anybody listened: a known
        // key without an observer gives 0 and no call, an unknown one gives kFailed.
        const struct {
            const char* path;
            int32_t channel;
            int32_t result;
            std::vector<std::string> calls;
        } table[] = {
            { "InputChannel/Label/Name", 3, 0, { "names:1/2@3" } },
            { "InputChannel/Label/Color", 15, 0, { "colours:1/3@15" } },
            { "Mix/Label/Color", 5, 0, { "mixes:4/3@5" } },
            { "Mix/Label/Category", 0, 0, {} }, // in the table, nobody observes it
            { "InputChannel/Label/Category", 0, kFailed, {} }, // not in the table
        };
        for (const auto& row : table) {
            m_log.clear();
            EXPECT_EQ(changed(row.path, row.channel), row.result) << row.path;
            EXPECT_EQ(m_log, row.calls) << row.path;
        }

        // The calls below each spoil one argument of the notice that succeeded in the first row:
        // the name, the ids, the indexes, the depth, then the leading number. The empty log shows
        // that a refused notice reaches no observer.
        const MixingElement element("InputChannel/Label/Name", 3);
        m_log.clear();
        EXPECT_EQ(facade().notifyParameterChanged(0, nullptr, element.ids(), element.indexes(), 3), kFailed);
        EXPECT_EQ(facade().notifyParameterChanged(0, "Mixing", nullptr, element.indexes(), 3), kFailed);
        EXPECT_EQ(facade().notifyParameterChanged(0, "Mixing", element.ids(), nullptr, 3), kFailed);
        EXPECT_EQ(facade().notifyParameterChanged(0, "Mixing", element.ids(), element.indexes(), 0), kFailed);
        EXPECT_EQ(facade().notifyParameterChanged(1, "Mixing", element.ids(), element.indexes(), 3), kFailed);
        EXPECT_TRUE(m_log.empty());
    }

    TEST_F(PeelFacadeTest, ObserversAreCalledInRegistrationOrderAndRemovedWithAllTheirRegistrations)
    {
        RecordingObserver first("first");
        RecordingObserver second("second");
        const PeelKeySet set = keys({ { 1, 2 } });
        facade().addObserver(&first, set);
        facade().addObserver(&second, set);
        // Registering the same observer again adds a second registration instead of replacing the
        // first, so one change calls it twice, in its first and third place.
        facade().addObserver(&first, set);
        EXPECT_EQ(facade().addObserver(nullptr, set), kFailed);
        EXPECT_EQ(facade().removeObserver(nullptr), kFailed);

        ASSERT_EQ(changed("InputChannel/Label/Name", 0), 0);
        EXPECT_EQ(m_log, (std::vector<std::string> { "first:1/2@0", "second:1/2@0", "first:1/2@0" }));

        m_log.clear();
        // One removal drops both registrations of "first"; the order of the others stays.
        EXPECT_EQ(facade().removeObserver(&first), 0);
        ASSERT_EQ(changed("InputChannel/Label/Name", 1), 0);
        EXPECT_EQ(m_log, (std::vector<std::string> { "second:1/2@1" }));
    }

    TEST_F(PeelFacadeTest, AStoppedFacadeDispatchesNothingAndStartsAgainCleanly)
    {
        RecordingObserver observer("observer");
        facade().addObserver(&observer, keys({ { 1, 2 } }));
        // A second start keeps the running facade as it is.
        EXPECT_EQ(facade().start(), 0);
        ASSERT_EQ(changed("InputChannel/Label/Name", 2), 0);
        // A single call shows that the second start neither dropped the registration nor doubled
        // it.
        EXPECT_EQ(m_log.size(), 1u);

        facade().stop();
        facade().stop();
        EXPECT_FALSE(facade().isStarted());
        m_log.clear();
        EXPECT_EQ(changed("InputChannel/Label/Name", 2), kFailed);
        // Whatever the lookup prints on the stopped facade goes to the recorder; the lines are not
        // checked here.
        const QtMessageHandler previous = qInstallMessageHandler(recordDebugLine);
        EXPECT_TRUE(facade().getParameterAccessor(1, 2).isEmpty());
        qInstallMessageHandler(previous);

        ASSERT_EQ(facade().start(), 0);
        // The key table is back after the restart, so the notice succeeds although no observer is
        // left to receive it.
        EXPECT_EQ(changed("InputChannel/Label/Name", 2), 0);
        EXPECT_TRUE(m_log.empty()) << "stop forgot the observers";
        facade().addObserver(&observer, keys({ { 1, 2 } }));
        EXPECT_EQ(changed("InputChannel/Label/Name", 2), 0);
        EXPECT_EQ(m_log, (std::vector<std::string> { "observer:1/2@2" }));
        // The observer lives on the stack of this test, so the facade must let go of it before it
        // is destroyed.
        facade().removeObserver(&observer);
    }

} // namespace
} // namespace ChNamesTest
