#pragma once

// What the tests of both bridges inside a real compositor share: Quillmere's side played by the test,
// real Wayland clients, and the stories each compositor tells alike once its bridge has said hello.

#include "kwin/support/FakeQuillmere.h"
#include "kwin/support/WaylandClients.h"

#include <QStringList>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <utility>

namespace quillmere {

class BridgeStories : public testing::Test {
  protected:
    // Long enough for a client to start on a loaded machine; the waits end as soon as what they wait for
    // holds.
    static constexpr int patience = 15000;

    static void SetUpTestSuite() {
        quillmere_ = new FakeQuillmere;
        ASSERT_TRUE(quillmere_->registerOnBus()) << "Quillmere's name on the bus is taken";
    }

    static FakeQuillmere& quillmere() { return *quillmere_; }

    static QJsonObject rect(int x, int y, int width, int height) {
        return {{"x", x}, {"y", y}, {"width", width}, {"height", height}};
    }

    bool waitFor(const std::function<bool()>& holds) { return QTest::qWaitFor(holds, patience); }

    // The window of a client as the bridge told it, once it did.
    QJsonObject windowOf(qint64 pid) {
        EXPECT_TRUE(waitFor([&] { return quillmere().windowOf(pid).has_value(); }))
            << "no window of process " << pid << " was told";
        return quillmere().windowOf(pid).value_or(QJsonObject{});
    }

    // The latest Hello, of a session on the first of its two desktops. Their ids are the compositor's own:
    // numbers on KWin 5 and GNOME, UUIDs on KWin 6.
    static const FakeQuillmere::Hello& helloOnTheFirstOfTwoDesktops() {
        const FakeQuillmere::Hello& hello = quillmere().hellos().back();
        EXPECT_EQ(hello.protocolVersion, QString::fromUtf8(bridge::protocolVersion.data()));
        const QJsonObject& snapshot = hello.snapshot;
        const QStringList ids = desktopsOf(snapshot);
        EXPECT_EQ(ids.size(), 2);
        if (ids.size() == 2) {
            EXPECT_FALSE(ids[0].isEmpty());
            EXPECT_NE(ids[0], ids[1]);
            EXPECT_EQ(snapshot["currentDesktop"].toString(), ids[0]);
        }
        EXPECT_TRUE(snapshot["pointer"].isObject());
        return hello;
    }

    // The id of a desktop by its place from 1, as the latest Hello told it.
    static QString desktop(int number) {
        return desktopsOf(quillmere().hellos().back().snapshot).value(number - 1);
    }

    struct Told {
        qint64 pid;
        QJsonObject window;
    };

    // Two terminals opened while the bridge runs, told as they come as normal windows of their processes.
    std::pair<Told, Told> twoTerminalsTold() {
        const qint64 first = clients_.open("weston-terminal");
        const qint64 second = clients_.open("weston-terminal");
        const Told one{first, windowOf(first)};
        const Told two{second, windowOf(second)};
        for (const QJsonObject& window : {one.window, two.window}) {
            EXPECT_TRUE(window["normal"].toBool());
            EXPECT_FALSE(window["dialog"].toBool());
            EXPECT_FALSE(window["transient"].toBool());
            EXPECT_FALSE(window["special"].toBool());
            EXPECT_TRUE(window["closeable"].toBool());
            EXPECT_EQ(window["desktops"].toArray(), QJsonArray{desktop(1)});
            EXPECT_GT(window["frame"]["width"].toDouble(), 0);
        }
        EXPECT_NE(one.window["id"].toString(), two.window["id"].toString());
        return {one, two};
    }

    // The windows of the latest Hello's snapshot: id -> process.
    static std::map<QString, qint64> snapshotted() {
        std::map<QString, qint64> windows;
        for (const QJsonValue& window : quillmere().hellos().back().snapshot["windows"].toArray())
            windows[window.toObject()["id"].toString()] = window.toObject()["pid"].toInteger();
        return windows;
    }

    void putsAWindowExactlyWhereItIsAsked(const QJsonObject& window, const QJsonObject& frame) {
        quillmere().request({{"type", "setFrame"}, {"window", window["id"]}, {"frame", frame}});
        const qint64 pid = window["pid"].toInteger();
        EXPECT_TRUE(waitFor([&] {
            return quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame") == frame;
        })) << "the frame told is "
            << QJsonDocument(quillmere().windowOf(pid).value_or(QJsonObject{}).value("frame").toObject())
                   .toJson()
                   .data();
    }

    // Each switch of a window's state, asked for and told back; and back again.
    void switchesAWindowsStatesAsAsked() {
        const QJsonObject window = windowOf(clients_.openResizable("Switched"));
        const qint64 pid = window["pid"].toInteger();
        for (const auto& [request, field] : {std::pair{"setMinimized", "minimized"},
                                             {"setFullScreen", "fullScreen"},
                                             {"setKeepAbove", "keepAbove"}})
            for (const bool on : {true, false}) {
                quillmere().request({{"type", request}, {"window", window["id"]}, {field, on}});
                EXPECT_TRUE(waitFor([&] {
                    return quillmere().windowOf(pid).value_or(QJsonObject{}).value(field) == on;
                })) << request
                    << " " << on << " was not told back";
            }
    }

    void movesAWindowToAnotherDesktopAndShowsThatDesktop() {
        const QJsonObject window = windowOf(clients_.openResizable("Traveller"));
        const qint64 pid = window["pid"].toInteger();
        quillmere().request(
            {{"type", "setDesktops"}, {"window", window["id"]}, {"desktops", QJsonArray{desktop(2)}}});
        quillmere().request({{"type", "showDesktop"}, {"desktop", desktop(2)}});
        EXPECT_TRUE(waitFor([&] {
            return quillmere().windowOf(pid).value_or(QJsonObject{}).value("desktops") ==
                   QJsonArray{desktop(2)};
        }));
        EXPECT_TRUE(waitFor([&] { return currentDesktopTold() == desktop(2); }));
        quillmere().request({{"type", "showDesktop"}, {"desktop", desktop(1)}});
        EXPECT_TRUE(waitFor([&] { return currentDesktopTold() == desktop(1); }));
    }

    // The desktop added comes last, and removing it leaves the others' ids; where the compositor numbers
    // them, the new one is numbered next.
    void addsADesktopAtTheEndAndRemovesIt() {
        const QStringList before{desktop(1), desktop(2)};
        quillmere().request({{"type", "addDesktop"}});
        EXPECT_TRUE(waitFor([&] { return desktopsTold().size() == 3 && desktopsTold().mid(0, 2) == before; }))
            << desktopsTold().join(" ").toStdString();
        const QString added = desktopsTold().value(2);
        EXPECT_FALSE(before.contains(added));
        if (before == QStringList{"1", "2"}) {
            EXPECT_EQ(added, "3");
        }
        quillmere().request({{"type", "removeDesktop"}, {"desktop", added}});
        EXPECT_TRUE(waitFor([&] { return desktopsTold() == before; }))
            << desktopsTold().join(" ").toStdString();
    }

    // A window titled as Quillmere's panels are opens while another has the focus: the compositor focuses
    // it, as any new window, and the bridge hands the focus back before Quillmere hears of it.
    void aPanelLeavesTheFocusWhereItWas() {
        const auto focusTold = [] {
            return quillmere().last("activeWindow").value_or(QJsonObject{})["id"].toString();
        };
        const QString worked = windowOf(clients_.openResizable("Worked in"))["id"].toString();
        quillmere().request({{"type", "activate"}, {"window", worked}});
        ASSERT_TRUE(waitFor([&] { return focusTold() == worked; }));

        const QString panelTitle =
            QString::fromUtf8(bridge::panelTitlePrefix.data(), bridge::panelTitlePrefix.size()) + "1";
        const QString panel = windowOf(clients_.openResizable(panelTitle))["id"].toString();

        EXPECT_EQ(focusTold().toStdString(), worked.toStdString());
        for (const QJsonObject& event : quillmere().events())
            EXPECT_FALSE(event["type"] == "activeWindow" && event["id"] == panel)
                << "the panel was told focused";
    }

    // A window focused and a ping asked together: the focus is told before the ping is answered, so that
    // Quillmere, once answered, knows everything the compositor did before.
    void aResultComesAfterTheEventsOfWhatCameBeforeIt() {
        const QString first = windowOf(clients_.openResizable("First"))["id"].toString();
        const QString second = windowOf(clients_.openResizable("Second"))["id"].toString();
        int request = 70;
        for (const QString& window : {first, second, first}) {
            ++request;
            quillmere().requests(
                {{{"type", "activate"}, {"window", window}}, {{"type", "ping"}, {"request", request}}});
            const auto answered = [&] {
                return std::ranges::find_if(quillmere().arrivals(), [&](const QJsonObject& arrival) {
                    return arrival["request"] == request;
                });
            };
            ASSERT_TRUE(waitFor([&] { return answered() != quillmere().arrivals().end(); }))
                << "ping " << request << " was not answered";
            QString focused;
            for (auto arrival = quillmere().arrivals().begin(); arrival != answered(); ++arrival)
                if ((*arrival)["type"] == "activeWindow")
                    focused = (*arrival)["id"].toString();
            EXPECT_EQ(focused.toStdString(), window.toStdString())
                << "ping " << request << " was answered before the focus was told";
        }
    }

    // The desktops' ids as the last desktops event told them.
    static QStringList desktopsTold() {
        return desktopsOf(quillmere().last("desktops").value_or(QJsonObject{}));
    }

    // The ids of the desktops a snapshot or a desktops event tells, in order.
    static QStringList desktopsOf(const QJsonObject& told) {
        QStringList ids;
        for (const QJsonValue& desktop : told["desktops"].toArray())
            ids << desktop.toObject()["id"].toString();
        return ids;
    }

    WaylandClients clients_;

  private:
    static QString currentDesktopTold() {
        return quillmere().last("desktops").value_or(QJsonObject{})["currentDesktop"].toString();
    }

    static inline FakeQuillmere* quillmere_ = nullptr;
};

} // namespace quillmere
