/*
 * Checks the menu bar that mainMenu builds: each menu's title, items, separators and shortcuts,
 * and which items drop out or are renamed with the actions struct and the desktop's words. The
 * first fixture wires each of the six application actions to a counter kept under its own name, so
 * triggering an item shows which callback ran. Other tests focus a QLineEdit to see Edit items act
 * on it and Window items act on the active window. A second fixture gives the menu an UndoManager
 * on a ManualMainQueue holding one registered step, to see how the Undo item is named and how it
 * takes turns with a field's own typing.
 */
#include "shell/MainMenu.h"

#include "platform/ManualMainQueue.h"
#include "support/ActiveWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <map>

namespace quillmere {
namespace {

// Each menu as "Title: item, item Ctrl+Key, -, ...".
std::vector<std::string> described(const QMenuBar& bar) {
    std::vector<std::string> menus;
    for (QAction* title : bar.actions()) {
        std::string line = title->text().toStdString() + ":";
        for (QAction* item : title->menu()->actions()) {
            line += item->isSeparator() ? " -" : " " + item->text().toStdString();
            // A shortcut whose key is the comma shows in the expected text as "Settings… Ctrl+,,":
            // the key itself, then the comma that ends the item.
            if (!item->shortcut().isEmpty())
                line += " " + item->shortcut().toString().toStdString();
            line += ",";
        }
        // Drops the comma after the last item; a menu with no items would lose its colon instead.
        line.pop_back();
        menus.push_back(line);
    }
    return menus;
}

// Matches the menu title and the item text exactly and returns the first such item, or nullptr
// when none matches, as when the Undo item carries a step's name.
QAction* item(const QMenuBar& bar, const QString& menu, const QString& text) {
    for (QAction* title : bar.actions())
        if (title->text() == menu)
            for (QAction* action : title->menu()->actions())
                if (action->text() == text)
                    return action;
    return nullptr;
}

class MainMenuTest : public testing::Test {
  protected:
    MainMenuTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        // Positional braces fill the actions struct's fields in declaration order, so this order
        // must match it.
        bar = mainMenu({count("settings"), count("updates"), count("spaces"), count("profiles"), count("welcome"),
                        count("quit")},
                       &window);
        layout->setMenuBar(bar);
    }

    // The name is captured by value, so each lambda keeps its own key after count returns; calls
    // starts empty, so a key appears only once its item has fired.
    std::function<void()> count(std::string name) {
        return [this, name] { ++calls[name]; };
    }

    // window is declared before field, so it exists when field is made its child, and as the
    // parent it deletes field when destroyed.
    QWidget window;
    QLineEdit* field = new QLineEdit("some text", &window);
    QMenuBar* bar = nullptr;
    std::map<std::string, int> calls;
};

TEST_F(MainMenuTest, OffersTheFourMenusWithTheirKeys) {
    EXPECT_THAT(described(*bar),
                testing::ElementsAre(
                    "Quillmere: About Quillmere, Check for Updates…, -, Settings… Ctrl+,, -, Quit Quillmere Ctrl+Q",
                    "Edit: Undo Ctrl+Z, Redo Ctrl+Shift+Z, -, Cut Ctrl+X, Copy Ctrl+C, Paste Ctrl+V, Select All Ctrl+A",
                    "Window: Close Ctrl+W, Minimize Ctrl+M, -, Spaces, Profiles Ctrl+Shift+P",
                    "Help: Welcome Guide"));
}

// Where updates come with the package the delegate gives no check, and the menu offers none.
TEST(MainMenu, WithoutAnUpdateCheckLeavesItsItemOut) {
    QWidget window;
    // Only the Check for Updates item goes; the separator after it stays, between About and
    // Settings.
    QMenuBar* bar = mainMenu({.checkForUpdates = {}}, &window);
    EXPECT_EQ(described(*bar).front(), "Quillmere: About Quillmere, -, Settings… Ctrl+,, -, Quit Quillmere Ctrl+Q");
}

// A Linux program has File › Quit and Help › About; the Mac's first menu is the application's own.
TEST(MainMenu, OnLinuxTheMenusFollowALinuxProgram) {
    QWidget window;
    // With the Linux words the first menu becomes File, Quit loses the application's name, Spaces
    // becomes Desktops, and About moves to the end of Help after a separator.
    QMenuBar* bar = mainMenu({.words = DesktopWords::linuxDesktop}, &window);
    EXPECT_THAT(described(*bar),
                testing::ElementsAre(
                    "File: Settings… Ctrl+,, -, Quit Ctrl+Q",
                    "Edit: Undo Ctrl+Z, Redo Ctrl+Shift+Z, -, Cut Ctrl+X, Copy Ctrl+C, Paste Ctrl+V, Select All Ctrl+A",
                    "Window: Close Ctrl+W, Minimize Ctrl+M, -, Desktops, Profiles Ctrl+Shift+P",
                    "Help: Welcome Guide, -, About Quillmere"));
}

TEST_F(MainMenuTest, TheApplicationsItemsReachItsActions) {
    const std::pair<const char*, const char*> items[] = {
        {"Quillmere", "Check for Updates…"}, {"Quillmere", "Settings…"}, {"Quillmere", "Quit Quillmere"},
        {"Window", "Spaces"},                {"Window", "Profiles"},     {"Help", "Welcome Guide"},
    };
    // Each pair must name an existing item, since item's result is triggered without a check.
    for (const auto& [menu, text] : items)
        item(*bar, menu, text)->trigger();
    // Each counter reads 1, so each item reaches its own callback and none reaches another's.
    EXPECT_EQ(calls, (std::map<std::string, int>{{"profiles", 1},
                                                 {"quit", 1},
                                                 {"settings", 1},
                                                 {"spaces", 1},
                                                 {"updates", 1},
                                                 {"welcome", 1}}));
}

TEST_F(MainMenuTest, EditItemsActOnTheFocusedFieldAndWindowItemsOnTheActiveWindow) {
    window.show();
    // Edit items act on the focused widget, so the window must be active and the field focused
    // first; the ASSERTs stop the test if either was not granted.
    ASSERT_TRUE(activate(window));
    field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), field);

    item(*bar, "Edit", "Select All")->trigger();
    EXPECT_EQ(field->selectedText(), "some text");
    item(*bar, "Edit", "Cut")->trigger();
    EXPECT_EQ(field->text(), "");
    // Undo brings back the cut text, so the Edit items go through the field's own undo history.
    item(*bar, "Edit", "Undo")->trigger();
    EXPECT_EQ(field->text(), "some text");

    item(*bar, "Window", "Close")->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MainMenuTest, EditItemsDoNothingWithoutAFieldThatCanDoThem) {
    // other can take focus but holds no text, so with it focused every Edit item, Paste and Undo
    // included, must leave field untouched.
    QWidget other;
    other.setFocusPolicy(Qt::StrongFocus);
    other.show();
    ASSERT_TRUE(activate(other));
    other.setFocus();
    for (const char* text : {"Undo", "Redo", "Cut", "Copy", "Paste", "Select All"})
        item(*bar, "Edit", text)->trigger();
    EXPECT_EQ(field->text(), "some text");
}


// A window whose menus undo on a stack, holding one step that sets `value` back to 0.
class UndoStackMenuTest : public testing::Test {
  protected:
    UndoStackMenuTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        MainMenuActions actions;
        actions.undo = &undo;
        bar = mainMenu(actions, &window);
        layout->setMenuBar(bar);
        value = 5;
        // The step sets value from 5 back to 0, so the tests read value to see whether the stack's
        // step ran.
        undo.registerUndo(this, [this] { value = 0; });
        undo.setActionName("Change Setting");
        queue.advance(std::chrono::seconds(1));
        window.show();
        EXPECT_TRUE(activate(window));
        field->setFocus();
    }

    // queue is declared before undo, which is built from it.
    ManualMainQueue queue;
    UndoManager undo{queue};
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    QMenuBar* bar = nullptr;
    int value = 0;
};

TEST_F(UndoStackMenuTest, UndoIsNamedAfterTheStepAndTakesItWhileTheFieldHasNothingToUndo) {
    QAction* undoItem = item(*bar, "Edit", "Undo Change Setting");
    ASSERT_NE(undoItem, nullptr);
    // The field has no typing of its own, so Ctrl+Z takes the stack's step: value drops to 0, the
    // item loses the step's name and the stack is empty.
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(undoItem->text(), "Undo");
    EXPECT_FALSE(undo.canUndo());
}

TEST_F(UndoStackMenuTest, AFieldWithTypingOfItsOwnUndoesThatFirst) {
    // Typing gives the field its own history, so Ctrl+Z removes "ab" and value stays at 5.
    QTest::keyClicks(field, "ab");
    QTest::keyClick(field, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(value, 5);
}

} // namespace
} // namespace quillmere
