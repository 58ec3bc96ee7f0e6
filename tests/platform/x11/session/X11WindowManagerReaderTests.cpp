/*
 * Tests that run against a live X session with Openbox and check what the window manager reader
 * reports: the manager's name, which hints are missing from the root's supported list, its desktop
 * count, and whether any window holds the screen's compositing selection. Each test changes root
 * properties or selections through the shared connection and syncs, so the server has the change
 * before the reader asks. It then puts back what it changed before its expectations, so a failing
 * check leaves the session as later tests need it.
 */
#include "X11Session.h"
#include "platform/x11/X11WindowManagerReader.h"

namespace quillmere {
namespace {

class X11WindowManagerReaderTests : public X11Session {
  protected:
    void SetUp() override {
        X11Session::SetUp();
        // The reader borrows the connection, which exists only once the base SetUp has opened it,
        // so it is built after.
        reader = std::make_unique<X11WindowManagerReader>(*connection);
    }

    void setRootAtoms(X11Atom name, const std::vector<XAtom>& atoms) {
        // Replaces the whole property; the count is in atoms, not bytes, as the format is 32.
        xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(),
                            connection->atom(name), XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        // Without the round trip the reader's next query could reach the server before this
        // change.
        connection->sync();
    }

    std::unique_ptr<X11WindowManagerReader> reader;
};

TEST_F(X11WindowManagerReaderTests, OpenboxNamesItselfSupportsEveryHintAndHasItsDesktops) {
    const WindowManagerFacts facts = reader->read();
    EXPECT_EQ(facts.name, "Openbox");
    EXPECT_EQ(facts.missingHints, std::vector<std::string>{});
    EXPECT_EQ(facts.desktops, 4) << "as the session's Openbox configuration has it";
    EXPECT_FALSE(facts.compositing) << "the session runs no compositing manager";
}

TEST_F(X11WindowManagerReaderTests, HintsTheWindowManagerStopsAnnouncingAreMissingInTheirOrder) {
    const auto supported = connection->property(connection->root(), connection->atom(X11Atom::netSupported));
    ASSERT_TRUE(supported);
    const std::vector<XAtom> announced = supported->cardinals();
    std::vector<XAtom> fewer = announced;
    std::erase_if(fewer, [this](XAtom atom) {
        return atom == connection->atom(X11Atom::netWmDesktop) ||
               atom == connection->atom(X11Atom::netFrameExtents);
    });
    // Exactly two fewer proves both hints were announced to begin with, so the expected missing
    // list is not met by chance.
    ASSERT_EQ(fewer.size(), announced.size() - 2);
    setRootAtoms(X11Atom::netSupported, fewer);
    const WindowManagerFacts facts = reader->read();
    // Restored before the checks so the session's own list is whole again even if one fails.
    setRootAtoms(X11Atom::netSupported, announced);
    // The list is the reader's own order, not the order the atoms were taken out.
    EXPECT_EQ(facts.missingHints, (std::vector<std::string>{"_NET_FRAME_EXTENTS", "_NET_WM_DESKTOP"}));
    // A second read after restoring shows the first result was not kept.
    EXPECT_EQ(reader->read().missingHints, std::vector<std::string>{});
}

TEST_F(X11WindowManagerReaderTests, ACompositingManagerIsWhoeverOwnsTheScreensSelection) {
    // A window of ours takes the selection, as a compositing manager does when it starts.
    const XWindow owner = xcb_generate_id(connection->raw());
    xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, owner, connection->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    // The selection is per screen, so screen 0 gives "_NET_WM_CM_S0".
    const XAtom selection = connection->intern("_NET_WM_CM_S" + std::to_string(connection->screenNumber()));
    xcb_set_selection_owner(connection->raw(), owner, selection, XCB_CURRENT_TIME);
    connection->sync();
    EXPECT_TRUE(reader->read().compositing);

    // No release call: destroying the owner window drops its selection.
    xcb_destroy_window(connection->raw(), owner);
    connection->sync();
    EXPECT_FALSE(reader->read().compositing) << "the selection goes with its owner's window";
}

TEST_F(X11WindowManagerReaderTests, AStaleClaimOfAWindowManagerThatDiedNamesNone) {
    const auto claim =
        connection->property(connection->root(), connection->atom(X11Atom::netSupportingWmCheck));
    // The claim must name a window so the test can point the root back at it afterwards.
    ASSERT_TRUE(claim && claim->cardinal());
    // A window that does not name itself, as when the window manager's own window is gone and its id reused.
    const XWindow other = xcb_generate_id(connection->raw());
    xcb_create_window(connection->raw(), XCB_COPY_FROM_PARENT, other, connection->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const auto point = [this](XWindow window) {
        xcb_change_property(connection->raw(), XCB_PROP_MODE_REPLACE, connection->root(),
                            connection->atom(X11Atom::netSupportingWmCheck), XCB_ATOM_WINDOW, 32, 1, &window);
        connection->sync();
    };
    point(other);
    const WindowManagerFacts facts = reader->read();
    // Put back before the checks so a failure does not leave the session without its manager's
    // claim.
    point(*claim->cardinal());
    xcb_destroy_window(connection->raw(), other);
    connection->sync();
    EXPECT_EQ(facts.name, std::nullopt);
    EXPECT_EQ(reader->read().name, "Openbox");
}

} // namespace
} // namespace quillmere
