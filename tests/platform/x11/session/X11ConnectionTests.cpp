/*
 * Checks X11Connection: interning the atom table, reading properties as values, turning replies
 * for vanished windows into X11Error::gone, and dropping errors of requests nobody waits for
 * without losing the connection. Events from the server reach listeners only on turns of the main
 * queue, never inside the call whose reply brought them along. A large batch is handled a budget
 * of time at a time, and a listener may stop another during the same event.
 */
#include "X11Session.h"

#include <algorithm>
#include <set>

namespace quillmere {
namespace {

using X11ConnectionTests = X11Session;

TEST_F(X11ConnectionTests, InternsEveryAtomOfTheTableAsADistinctAtom) {
    std::set<XAtom> atoms;
    // Each index of x11AtomNames is taken as an X11Atom; each atom must be nonzero and name itself
    // back, and the set must end as large as the table, so no two are alike.
    for (std::size_t index = 0; index < x11AtomNames.size(); ++index) {
        const XAtom atom = connection->atom(static_cast<X11Atom>(index));
        EXPECT_NE(atom, 0u) << x11AtomNames[index];
        atoms.insert(atom);
        EXPECT_EQ(connection->atomName(atom), x11AtomNames[index]);
    }
    EXPECT_EQ(atoms.size(), x11AtomNames.size());
    EXPECT_EQ(connection->intern("_NET_WM_NAME"), connection->atom(X11Atom::netWmName));
}

TEST_F(X11ConnectionTests, ReadsTheWindowManagersPropertiesAsValues) {
    // The root's _NET_SUPPORTING_WM_CHECK holds a window id as a cardinal; that window's
    // _NET_WM_NAME names the window manager.
    const auto check =
        connection->property(connection->root(), connection->atom(X11Atom::netSupportingWmCheck));
    ASSERT_TRUE(check.ok());
    ASSERT_TRUE(check->cardinal());
    const auto name = connection->property(*check->cardinal(), connection->atom(X11Atom::netWmName));
    ASSERT_TRUE(name.ok());
    EXPECT_EQ(name->text(), "Openbox");
    // An unset property reads successfully but does not exist; absence is no error.
    const auto missing = connection->property(connection->root(), connection->intern("QUILLMERE_NOTHING"));
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->exists());
}

TEST_F(X11ConnectionTests, AVanishedWindowReadsAsGoneAndAFailedWriteCostsNothing) {
    TestClient client({"--title", "short-lived"});
    const XWindow window = client.window();
    client.stop();
    ASSERT_TRUE(waitUntilGone(window));
    const auto title = connection->property(window, connection->atom(X11Atom::netWmName));
    ASSERT_FALSE(title.ok());
    EXPECT_EQ(title.error(), X11Error::gone);
    const XWindow windows[] = {window, connection->root()};
    // Results come back per window in order: the vanished window fails and the root still
    // succeeds.
    const auto both = connection->properties(windows, connection->atom(X11Atom::netSupportingWmCheck));
    EXPECT_FALSE(both[0].ok());
    EXPECT_TRUE(both[1].ok());
    const auto geometry =
        connection->reply(xcb_get_geometry_reply, xcb_get_geometry(connection->raw(), window));
    ASSERT_FALSE(geometry.ok());
    EXPECT_EQ(geometry.error(), X11Error::gone);

    // Writes nobody waits for come back as errors among the events, which are dropped.
    xcb_map_window(connection->raw(), window);
    connection->sendToClient(window, connection->atom(X11Atom::wmProtocols), {});
    connection->sync();
    EXPECT_TRUE(waitFor([] { return true; }));
    EXPECT_TRUE(connection->connected());
    EXPECT_TRUE(connection->property(connection->root(), connection->atom(X11Atom::netSupported)).ok());
}

// A storm of events is handled a budget's worth at a time, so that what else waits on the main queue (a
// command above all) is not held up until the storm ends; the rest follow on the next turns.
TEST_F(X11ConnectionTests, HandlesAStormOfEventsABudgetAtATime) {
    const XAtom marker = connection->intern("QUILLMERE_TEST_STORM");
    std::size_t seen = 0;
    bool slow = true;
    const auto id = connection->listen([&](const xcb_generic_event_t& event) {
        // Masking with 0x7f clears the bit X sets on events sent by a client, so those count as
        // the type too.
        if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY ||
            reinterpret_cast<const xcb_property_notify_event_t&>(event).atom != marker)
            return;
        ++seen;
        // Each event of the first turn takes a millisecond to handle (nothing else is due meanwhile).
        if (slow)
            queue.advance(std::chrono::milliseconds(1));
    });
    connection->selectInput(connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    constexpr std::size_t storm = 200;
    for (std::uint32_t value = 0; value < storm; ++value)
        xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(), marker,
                            XCB_ATOM_CARDINAL, 32, 1, &value);
    // A round trip of xcb's own, which leaves the storm in xcb's queue and schedules nothing.
    free(xcb_get_input_focus_reply(connection->raw(), xcb_get_input_focus(connection->raw()), nullptr));
    // Nothing is scheduled yet, so dispatchPending below is the first turn of the storm.
    ASSERT_EQ(queue.scheduledCount(), 0u);

    connection->dispatchPending();
    const auto budget = static_cast<std::size_t>(X11Connection::dispatchBudget.count());
    EXPECT_GE(seen, 1u);
    // One more than the budget allows for the event during which the budget ran out; with a budget
    // of 5 a turn could handle 6.
    EXPECT_LE(seen, budget + 1) << "one turn handled more than its budget";
    // From here on events take no clock time, so later turns handle the rest of the 200.
    slow = false;
    EXPECT_TRUE(waitFor([&] { return seen == storm; })) << "the rest of the storm was not handled";
    connection->stopListening(id);
}

TEST_F(X11ConnectionTests, DeliversEventsOnTheMainQueueNeverInsideTheCallThatCausedThem) {
    const XAtom marker = connection->intern("QUILLMERE_TEST_MARKER");
    std::vector<XAtom> changed;
    const auto id = connection->listen([&](const xcb_generic_event_t& event) {
        if ((event.response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            changed.push_back(reinterpret_cast<const xcb_property_notify_event_t&>(event).atom);
    });
    connection->selectInput(connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const std::uint32_t value = 7;
    xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(), marker,
                        XCB_ATOM_CARDINAL, 32, 1, &value);
    // The read's reply brings the event along; it still waits for the main queue.
    const auto read = connection->property(connection->root(), marker);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read->cardinal(), 7u);
    EXPECT_TRUE(changed.empty());
    EXPECT_TRUE(waitFor([&] { return std::ranges::find(changed, marker) != changed.end(); }));

    connection->stopListening(id);
    changed.clear();
    xcb_delete_property(connection->raw(), connection->root(), marker);
    // The sync makes the server send the delete's notification before the turn of the queue, which
    // the stopped listener must not see.
    connection->sync();
    waitFor([] { return true; });
    EXPECT_TRUE(changed.empty());
}

TEST_F(X11ConnectionTests, AListenerMayStopAnotherWhileAnEventGoesRound) {
    int secondHeard = 0;
    X11Connection::ListenerId second = 0;
    bool stopped = false;
    // Registered first, this listener is expected to run before the second for the same event and
    // stop it.
    connection->listen([&](const xcb_generic_event_t&) {
        if (!stopped) {
            connection->stopListening(second);
            stopped = true;
        }
    });
    second = connection->listen([&](const xcb_generic_event_t&) { ++secondHeard; });
    connection->selectInput(connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE);
    const XAtom marker = connection->intern("QUILLMERE_TEST_MARKER");
    xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(), marker, XCB_ATOM_STRING,
                        8, 1, "x");
    connection->flush();
    EXPECT_TRUE(waitFor([&] { return stopped; }));
    // The stopped listener is not called even for the event that stopped it.
    EXPECT_EQ(secondHeard, 0);
}

} // namespace
} // namespace quillmere
