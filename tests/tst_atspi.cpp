// SPDX-License-Identifier: MIT
// The built program read and driven through AT-SPI by a real client, as a screen reader or a
// switch user's tool reaches it: a private session bus with the accessibility bus and its
// registry, the program on a private X server, and pyatspi as the client (atspi_client.py).
// The client reads the tree and performs one action of each kind; the window is checked from
// outside, through its title, its field's text and its canvas's pixels. A listener
// (atspi_listener.py) hears the events a screen reader hears while the keys change each setting.
//
// Print the tree:  tst_atspi everyControlHasItsRoleAndName

#include "XSession.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>

using testing::ActionTimeout;
using testing::firstLine;
using testing::Program;
using testing::StartTimeout;
using testing::stop;
using testing::title;

namespace {

const QString Client = QStringLiteral(ZORVANTI_TESTS_DIR "/atspi_client.py");
const QString Listener = QStringLiteral(ZORVANTI_TESTS_DIR "/atspi_listener.py");
// Debian's interpreter, which has pyatspi, whichever python3 comes first on the path.
const QString Python = QStringLiteral("/usr/bin/python3");
const QStringList Launchers{"/usr/libexec/at-spi-bus-launcher",
                            "/usr/lib/at-spi2-core/at-spi-bus-launcher"};

// A private session bus with the accessibility bus launcher on it. The launcher starts the
// accessibility bus, on which the registry starts as soon as a client asks for it.
class AccessibilityBus {
public:
    ~AccessibilityBus()
    {
        stop(m_launcher);
        stop(m_bus);
    }

    // Empty once the launcher serves the session; otherwise what failed.
    QString start(const QProcessEnvironment& base)
    {
        m_bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
        if (!m_bus.waitForStarted(StartTimeout)) {
            return QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString();
        }
        const QByteArray address = firstLine(m_bus);
        if (address.isEmpty()) {
            return QStringLiteral("dbus-daemon gave no address");
        }
        m_environment = base;
        m_environment.insert("DBUS_SESSION_BUS_ADDRESS", QString::fromUtf8(address));
        QString launcher;
        for (const QString& candidate : Launchers) {
            if (QFileInfo(candidate).isExecutable()) {
                launcher = candidate;
            }
        }
        if (launcher.isEmpty()) {
            return QStringLiteral("no at-spi-bus-launcher (at-spi2-core)");
        }
        m_launcher.setProcessEnvironment(m_environment);
        m_launcher.start(launcher, {"--launch-immediately"});
        if (!m_launcher.waitForStarted(StartTimeout)) {
            return QStringLiteral("the launcher did not start: ") + m_launcher.errorString();
        }
        const bool serving = QTest::qWaitFor(
            [&] {
                return testing::run(m_environment, "dbus-send",
                                    {"--session", "--print-reply", "--dest=org.freedesktop.DBus",
                                     "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                                     "string:org.a11y.Bus"})
                    .contains("boolean true");
            },
            StartTimeout);
        return serving ? QString() : QStringLiteral("the launcher never took org.a11y.Bus");
    }

    const QProcessEnvironment& environment() const { return m_environment; }

private:
    QProcess m_bus;
    QProcess m_launcher;
    QProcessEnvironment m_environment;
};

// What a screen reader hears from the program: every event, as atspi_listener.py prints it.
class Events {
public:
    ~Events() { stop(m_listener); }

    bool start(const QProcessEnvironment& environment)
    {
        m_listener.setProcessEnvironment(environment);
        m_listener.start(Python, {"-u", Listener});
        if (!m_listener.waitForStarted(StartTimeout) ||
            !QTest::qWaitFor([&] { return m_listener.canReadLine(); }, StartTimeout)) {
            return false;
        }
        return m_listener.readLine().trimmed() == "ready";
    }

    // Everything heard so far.
    const QList<QJsonObject>& heard()
    {
        while (m_listener.canReadLine()) {
            m_heard << QJsonDocument::fromJson(m_listener.readLine()).object();
        }
        return m_heard;
    }
    void forget()
    {
        heard();
        m_heard.clear();
    }

    // Waits for an event that `matches`.
    bool waitFor(const std::function<bool(const QJsonObject&)>& matches)
    {
        return QTest::qWaitFor(
            [&] {
                const QList<QJsonObject>& all = heard();
                return std::any_of(all.begin(), all.end(), matches);
            },
            ActionTimeout);
    }

    // The events, one a line, for a failure's message.
    QString listing()
    {
        QStringList lines;
        for (const QJsonObject& event : heard()) {
            lines << QString::fromUtf8(QJsonDocument(event).toJson(QJsonDocument::Compact));
        }
        return lines.join('\n');
    }

private:
    QProcess m_listener;
    QList<QJsonObject> m_heard;
};

// An event a screen reader must hear: its type, its source by name, and the text it carries,
// or that the object it carries has as its name or description.
struct Heard {
    QString type;
    QString source;
    QString carries = {};
    int detail1 = -1;

    bool matches(const QJsonObject& event) const
    {
        if (!QRegularExpression('^' + type + '$').match(event["type"].toString()).hasMatch() ||
            event["source"]["name"].toString() != source ||
            (detail1 >= 0 && event["detail1"].toInt() != detail1)) {
            return false;
        }
        if (carries.isEmpty()) {
            return true;
        }
        const QJsonValue data = event["data"];
        return data.isString() ? data.toString() == carries
                               : data["name"].toString() == carries ||
                                     data["description"].toString() == carries;
    }
    QString text() const
    {
        return type + " from '" + source + "'" +
               (carries.isEmpty() ? "" : " with '" + carries + "'");
    }
};
using HeardList = QList<Heard>;

// A change told in words: on Qt 6.8 as an announcement from where the keyboard is, before it
// as a notification that appears with the words as its name.
Heard told(const QString& words, const QString& from)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    return {"object:announcement", from, words};
#else
    Q_UNUSED(from);
    return {"object:state-changed:showing", words, words, 1};
#endif
}

// What the program printed, less a notice that Qt's own AT-SPI adaptor prints in Qt 6.11
// (Debian testing) when the client asks for the application's bus address, which that adaptor
// does not offer: a line of Qt's, not of the program's, in that exact text alone.
QString withoutQtsAdaptorNotice(const QString& errors)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 9, 0)
    static const QString notice = QStringLiteral(
        "qt.accessibility.atspi: AtSpiAdaptor::applicationInterface does not implement "
        "\"GetApplicationBusAddress\" \"/org/a11y/atspi/accessible/root\"");
    QStringList kept = errors.split('\n');
    kept.removeAll(notice);
    return kept.join('\n');
#else
    return errors;
#endif
}

// The title for a spacing in millimetres on the stored canvas's interior of 813 x 602 pixels.
QString titleInMillimetres(int spacing)
{
    constexpr double PixelsPerMillimetre = 96 / 25.4;
    return title(static_cast<int>(std::floor(602 / PixelsPerMillimetre / spacing)),
                 static_cast<int>(std::floor(813 / PixelsPerMillimetre / spacing)));
}

// Where the canvas's interior starts in the window at its stored size.
const QPoint Interior(121, 1);

constexpr QRgb Black = 0xFF000000;
constexpr QRgb Navy = 0xFF000080;
constexpr QRgb White = 0xFFFFFFFF;

} // namespace

Q_DECLARE_METATYPE(Heard)

class TestAtspi : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyControlHasItsRoleAndName();
    void everyKindOfActionReachesTheWindow();
    void everyChangeIsHeard_data();
    void everyChangeIsHeard();
    void nothingToldStaysBehind();
    void fieldTellsItsCaretAndSelection_data();
    void fieldTellsItsCaretAndSelection();
    void onlyWhatChangedIsSentAsChanged();

private:
    // Presses `way` until `stop` has the keyboard; false if it never has.
    bool reach(Events& events, const QString& way, const QString& stop);
    // Runs the client and returns what it printed; fails the test when it fails.
    QJsonValue client(const QStringList& arguments);
    QRgb interiorPixel(int x, int y) const
    {
        return m_program->screenshot().pixel(Interior + QPoint(x, y));
    }

    AccessibilityBus m_bus;
    // Listening before the program starts: a program learns of a listener that comes later
    // only after a while, and sends nothing of what happens meanwhile.
    std::unique_ptr<Events> m_events;
    std::unique_ptr<Program> m_program;
    QString m_clientFailure;
};

void TestAtspi::initTestCase()
{
    const QString failure = m_bus.start(testing::session->environment());
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

void TestAtspi::init()
{
    QProcessEnvironment accessible = m_bus.environment();
    // As a desktop with a screen reader running sets it.
    accessible.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    m_events = std::make_unique<Events>();
    QVERIFY(m_events->start(m_bus.environment()));
    m_program = std::make_unique<Program>();
    QVERIFY(m_program->start({}, accessible));
    // The keyboard's first stop is heard before any key: what follows is the keys' alone.
    QVERIFY2(m_events->waitFor([](const QJsonObject& event) {
        return event["type"] == "object:state-changed:focused" && event["detail1"] == 1 &&
               event["source"]["name"] == "Grid spacing";
    }),
             qPrintable("the first stop was not heard:\n" + m_events->listing()));
    m_events->forget();
}

void TestAtspi::cleanup()
{
    m_program.reset();
    m_events.reset();
}

QJsonValue TestAtspi::client(const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(m_bus.environment());
    process.start(Python, QStringList{Client} + arguments);
    const bool finished = process.waitForFinished(3 * StartTimeout);
    const QByteArray output = process.readAllStandardOutput();
    const QString errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (!finished || process.exitCode() != 0) {
        process.kill();
        process.waitForFinished();
        qWarning("atspi_client.py %s failed:\n%s", qPrintable(arguments.join(' ')),
                 qPrintable(errors));
        return {};
    }
    return QJsonDocument::fromJson(output).isArray()
               ? QJsonValue(QJsonDocument::fromJson(output).array())
               : QJsonValue(QJsonDocument::fromJson(output).object());
}

void TestAtspi::everyControlHasItsRoleAndName()
{
    const QJsonArray tree = client({"tree"}).toArray();
    QVERIFY(!tree.isEmpty());
    // The tree as the client reads it, for the reader of this test's output.
    QMap<QString, QJsonObject> byRoleAndName;
    for (const QJsonValue& value : tree) {
        const QJsonObject node = value.toObject();
        const int depth = static_cast<int>(node["path"].toString().count('/'));
        QStringList actions;
        for (const QJsonValue& action : node["actions"].toArray()) {
            actions << action.toArray()[0].toString();
        }
        QStringList relations;
        for (const QJsonValue& relation : node["relations"].toArray()) {
            relations << relation.toArray()[0].toString() + " '" +
                             relation.toArray()[1].toString() + "'";
        }
        QStringList states;
        for (const QJsonValue& state : node["states"].toArray()) {
            states << state.toString();
        }
        QString line = QString(2 * depth, ' ') + node["roleName"].toString() + " '" +
                       node["name"].toString() + "'";
        if (!node["description"].toString().isEmpty()) {
            line += " \"" + node["description"].toString() + "\"";
        }
        if (!actions.isEmpty()) {
            line += " actions: " + actions.join(", ");
        }
        if (!relations.isEmpty()) {
            line += " relations: " + relations.join(", ");
        }
        if (node.contains("value")) {
            line += " value: " + QString::number(node["value"].toDouble());
        }
        if (node.contains("text")) {
            line += " text: '" + node["text"].toString() + "'";
        }
        line += " [" + states.join(' ') + "]";
        qInfo("%s", qPrintable(line));
        byRoleAndName.insert(node["role"].toString() + ' ' + node["name"].toString(), node);
    }

    const auto node = [&](const QString& role, const QString& name) {
        const QString key = role + ' ' + name;
        if (!byRoleAndName.contains(key)) {
            qWarning("no %s", qPrintable(key));
        }
        return byRoleAndName.value(key);
    };
    const QStringList expected{
        "frame " + title(30, 40),
        "canvas Grid",
        "panel Controls",
        "scroll_bar Grid spacing",
        "label Grid Size",
        "text Grid Size",
        "radio_button px (spacing in pixels)",
        "radio_button mm (spacing in millimetres)",
        "combo_box Line thickness",
        "label Thickness",
        "radio_button Dashed lines",
        "radio_button Solid lines",
        "push_button Exit",
    };
    for (const QString& key : expected) {
        QVERIFY2(byRoleAndName.contains(key), qPrintable(key));
    }
    const QStringList colors{"White",       "Light grey", "Grey",       "Pale yellow", "Pale green",
                             "Green",       "Lavender",   "Light blue", "Blue",        "Orange",
                             "Purple",      "Dark green", "Black",      "Navy",        "Dark grey",
                             "Dark purple", "Dark red",   "Maroon"};
    for (const QString& color : colors) {
        const QJsonObject swatch = node("push_button", color);
        QVERIFY2(!swatch.isEmpty(), qPrintable(color));
        QStringList actions;
        for (const QJsonValue& action : swatch["actions"].toArray()) {
            actions << action.toArray()[0].toString();
        }
        QVERIFY2(actions.contains("background") && actions.contains("line colour"),
                 qPrintable(color + ": " + actions.join(", ")));
    }
    // Where a swatch stands in the palette, in the keyboard's order: from Qt 6.8 in its
    // attributes, before it at the end of its description.
    const QJsonObject white = node("push_button", "White");
    const QString inUse = "In use for the background.";
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QCOMPARE(white["description"].toString(), inUse);
    QCOMPARE(white["attributes"]["posinset"].toString(), QStringLiteral("17"));
    QCOMPARE(white["attributes"]["setsize"].toString(), QStringLiteral("18"));
#else
    QCOMPARE(white["description"].toString(), inUse + " 17 of 18");
#endif
    QCOMPARE(node("radio_button", "mm (spacing in millimetres)")["description"].toString(),
             QT_VERSION >= QT_VERSION_CHECK(6, 8, 0) ? QString() : QStringLiteral("2 of 2"));
    // Nothing that the user never meets.
    for (const QJsonValue& value : tree) {
        QVERIFY(value.toObject()["name"].toString() != "Update");
    }
    // The list is labelled by its caption; the field shows its text and cannot be changed.
    QVERIFY(node("combo_box", "Line thickness")["relations"].toArray().contains(
        QJsonArray{"labelled_by", "Thickness"}));
    const QJsonObject field = node("text", "Grid Size");
    QCOMPARE(field["text"].toString(), QStringLiteral("20 px"));
    QVERIFY(!field["interfaces"].toArray().contains("EditableText"));
    QVERIFY(field["states"].toArray().contains("read only"));
    QVERIFY(!field["states"].toArray().contains("editable"));
    QCOMPARE(node("scroll_bar", "Grid spacing")["value"].toDouble(), 20.0);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // The value as a screen reader speaks it, with its unit.
    const QJsonObject bar = node("scroll_bar", "Grid spacing");
    QCOMPARE(bar["attributes"]["valuetext"].toString(), QStringLiteral("20 px"));
#endif
}

void TestAtspi::everyKindOfActionReachesTheWindow()
{
    Program& program = *m_program;
    // A swatch's two actions: black lines, on navy.
    QCOMPARE(client({"action", "Black", "push_button", "line colour"})["done"], QJsonValue(true));
    QTRY_COMPARE_WITH_TIMEOUT(interiorPixel(10, 0), Black, ActionTimeout);
    QCOMPARE(interiorPixel(10, 10), White);
    QCOMPARE(client({"action", "Navy", "push_button", "background"})["done"], QJsonValue(true));
    QTRY_COMPARE_WITH_TIMEOUT(interiorPixel(10, 10), Navy, ActionTimeout);
    QCOMPARE(interiorPixel(10, 20), Black);
    // The list's third entry: lines 3 pixels thick.
    const QJsonValue selected = client({"select", "Line thickness", "combo_box", "2"});
    qInfo("the list's entry selected through its %s interface",
          qPrintable(selected["via"].toString()));
    QCOMPARE(selected["done"], QJsonValue(true));
    QTRY_COMPARE_WITH_TIMEOUT(interiorPixel(10, 19), Black, ActionTimeout);
    QCOMPARE(interiorPixel(10, 21), Black);
    QCOMPARE(interiorPixel(10, 22), Navy);
    QCOMPARE(program.title(), title(30, 40));
    // An option toggled: millimetres.
    QCOMPARE(client({"action", "mm (spacing in millimetres)", "radio_button", "Toggle"})["done"],
             QJsonValue(true));
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), titleInMillimetres(20), ActionTimeout);
    QCOMPARE(client({"text", "Grid Size", "text"})["text"], QJsonValue("20 mm"));
    // The spacing set.
    QCOMPARE(client({"value", "Grid spacing", "scroll_bar", "30"})["value"], QJsonValue(30.0));
    QTRY_COMPARE_WITH_TIMEOUT(program.title(), titleInMillimetres(30), ActionTimeout);
    QCOMPARE(client({"text", "Grid Size", "text"})["text"], QJsonValue("30 mm"));
    // The field refuses to be written.
    QCOMPARE(client({"settext", "Grid Size", "text", "999 px"})["editable"], QJsonValue(false));
    QCOMPARE(client({"text", "Grid Size", "text"})["text"], QJsonValue("30 mm"));
    // E&xit pressed.
    QCOMPARE(client({"action", "Exit", "push_button", "Press"})["done"], QJsonValue(true));
    QVERIFY(program.finished());
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(withoutQtsAdaptorNotice(program.errors()), QString());
}

void TestAtspi::everyChangeIsHeard_data()
{
    QTest::addColumn<QString>("way");      // "Tab" or "shift+Tab", pressed until...
    QTest::addColumn<QString>("stop");     // ...this control has the keyboard ("" for none)
    QTest::addColumn<QStringList>("keys"); // then these keys
    QTest::addColumn<HeardList>("expected");

    const QString field = "Grid Size";
    const QString bar = "Grid spacing";
    HeardList spacing{{"object:(value-changed|property-change:accessible-value)", bar},
                      {"object:text-changed:delete", field, "20 px"},
                      {"object:text-changed:insert", field, "21 px"}};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt 6.4 raises no event for a new title. From 6.8 the scroll bar's value is heard with
    // its unit, and the title tells the grid: nothing more is told.
    spacing << Heard{"object:property-change:accessible-name", title(28, 38), title(28, 38)};
#else
    spacing << told("Spacing 21 px: 28 rows, 38 columns", bar);
#endif
    QTest::newRow("the spacing, by an arrow") << ""
                                              << "" << QStringList{"Right"} << spacing;
    QTest::newRow("a copy, by Ctrl+C, tells the picture's size")
        << ""
        << "" << QStringList{"ctrl+c"}
        << HeardList{told("The picture is on the clipboard: 813 by 602 pixels", bar)};
    const QString mm = "mm (spacing in millimetres)";
    // Shift+Tab stops at the chosen option of a group alone; the arrows move and choose.
    QTest::newRow("the unit, by Right from the chosen px")
        << "shift+Tab"
        << "px (spacing in pixels)" << QStringList{"Right"}
        << HeardList{{"object:state-changed:checked", mm, "", 1},
                     {"object:text-changed:insert", field, "20 mm"},
                     told("Spacing 20 mm: 7 rows, 10 columns", mm)};
    const QString dashed = "Dashed lines";
    const QString solid = "Solid lines";
    QTest::newRow("the style, by Up from the chosen Solid")
        << "shift+Tab" << solid << QStringList{"Up"}
        << HeardList{{"object:state-changed:checked", dashed, "", 1},
                     told("Dashed lines 1 pixel thick", dashed)};
    const QString list = "Line thickness";
    QTest::newRow("the thickness, by Down on the closed list")
        << "shift+Tab" << list << QStringList{"Down"}
        << HeardList{{"object:state-changed:selected", "2", "", 1},
                     told("Solid lines 2 pixels thick", list)};
    QTest::newRow("a thickness that ends dashed lines says so")
        << "shift+Tab" << solid << QStringList{"Up", "Tab", "Down"}
        << HeardList{{"object:state-changed:checked", "Solid lines", "", 1},
                     told("Solid lines 2 pixels thick: dashed lines are 1 pixel thick only", list)};
    const QString maroon = "Maroon";
    // Maroon, the palette's first stop, tells the keys.
    const QString inUse = "Space or Return for the background, Shift+Return for the lines, the "
                          "arrows to move. In use for the ";
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    const QString place;
#else
    // Where the first swatch in the keyboard's order stands, which only the description tells.
    const QString place = " 1 of 18";
#endif
    QTest::newRow("the background, by Space on a swatch")
        << "Tab" << maroon << QStringList{"space"}
        << HeardList{{"object:property-change:accessible-description", maroon,
                      inUse + "background." + place},
                     told("Maroon for the background", maroon)};
    QTest::newRow("the line colour, by Shift+Return on a swatch")
        << "Tab" << maroon << QStringList{"shift+Return"}
        << HeardList{
               {"object:property-change:accessible-description", maroon, inUse + "lines." + place},
               told("Maroon for the lines", maroon)};
    QTest::newRow("the canvas, reached by the keyboard, says what it shows")
        << "shift+Tab"
        << "Grid" << QStringList{}
        << HeardList{{"object:state-changed:focused", "Grid",
                      "red 155, green 155, blue 155 lines on White, solid, 1 pixel thick, "
                      "every 20 px: 30 rows, 40 columns",
                      1}};
    QTest::newRow("the field, reached by the keyboard, selects its text")
        << "Tab" << field << QStringList{} << HeardList{{"object:text-selection-changed", field}};
}

namespace {

// Whether the event tells that `name` has the keyboard now; any control for an empty name.
std::function<bool(const QJsonObject&)> focused(const QString& name)
{
    return [name](const QJsonObject& event) {
        return event["type"] == "object:state-changed:focused" && event["detail1"] == 1 &&
               (name.isEmpty() || event["source"]["name"] == name);
    };
}

} // namespace

bool TestAtspi::reach(Events& events, const QString& way, const QString& stop)
{
    // One stop at a time.
    constexpr int MostStops = 40;
    for (int pressed = 0; pressed < MostStops; ++pressed) {
        events.forget();
        m_program->key(way);
        if (!events.waitFor(focused({}))) {
            qWarning("no stop after %s", qPrintable(way));
            return false;
        }
        const QList<QJsonObject>& now = events.heard();
        if (std::any_of(now.begin(), now.end(), focused(stop))) {
            return true;
        }
    }
    qWarning("%s never had the keyboard", qPrintable(stop));
    return false;
}

// What a screen reader hears, the keyboard the only input: each change is told where it
// happens, with the state it leaves.
void TestAtspi::everyChangeIsHeard()
{
    QFETCH(QString, way);
    QFETCH(QString, stop);
    QFETCH(QStringList, keys);
    QFETCH(HeardList, expected);

    Events& events = *m_events;
    QVERIFY(stop.isEmpty() || reach(events, way, stop));
    // What reaching the control told stays to be heard where no key follows.
    if (!keys.isEmpty()) {
        events.forget();
    }
    for (const QString& key : keys) {
        m_program->key(key);
    }
    for (const Heard& heard : expected) {
        QVERIFY2(events.waitFor([&](const QJsonObject& event) { return heard.matches(event); }),
                 qPrintable("not heard: " + heard.text() + "\nheard:\n" + events.listing()));
    }
    // All that a screen reader was sent, for whoever reads the test's output.
    qInfo().noquote() << "heard:\n" + events.listing();
}

// A change told in words leaves nothing in the tree: before Qt 6.8 the notification that told
// it goes again once it has shown, with its words, which is when a screen reader speaks it.
void TestAtspi::nothingToldStaysBehind()
{
    Events& events = *m_events;
    const QString words = "The picture is on the clipboard: 813 by 602 pixels";
    m_program->key("ctrl+c");
    const Heard spoken = told(words, "Grid spacing");
    QVERIFY2(events.waitFor([&](const QJsonObject& event) { return spoken.matches(event); }),
             qPrintable("not heard: " + spoken.text() + "\nheard:\n" + events.listing()));
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    const Heard gone{"object:state-changed:showing", words, words, 0};
    QVERIFY2(events.waitFor([&](const QJsonObject& event) { return gone.matches(event); }),
             qPrintable("not heard: " + gone.text() + "\nheard:\n" + events.listing()));
#endif
    const QJsonArray tree = client({"tree"}).toArray();
    QVERIFY(!tree.isEmpty());
    for (const QJsonValue& value : tree) {
        const QJsonObject node = value.toObject();
        QVERIFY2(node["role"].toString() != "notification" && node["name"].toString() != words,
                 qPrintable(node["role"].toString() + " '" + node["name"].toString() + "'"));
    }
}

void TestAtspi::fieldTellsItsCaretAndSelection_data()
{
    QTest::addColumn<QStringList>("keys"); // "=N" sets the spacing through the client
    QTest::addColumn<QStringList>("told"); // the field's text events, up to Tab away from it

    // Reached by Tab, "20 px" is all selected with the caret at its end. Leaving by Tab drops a
    // selection, which is told too. What is told is what Qt's line edit tells.
    QTest::newRow("Shift+Left: the selection shrinks, told as a selection change")
        << QStringList{"shift+Left"} << QStringList{"selection-changed", "selection-changed"};
    QTest::newRow("Home: the selection goes, the caret moves")
        << QStringList{"Home"} << QStringList{"selection-changed", "caret-moved 0"};
    QTest::newRow("End at the end: the selection goes, the caret stays")
        << QStringList{"End"} << QStringList{"selection-changed"};
    QTest::newRow("Right with nothing selected: the caret alone moves")
        << QStringList{"Home", "Right"}
        << QStringList{"selection-changed", "caret-moved 0", "caret-moved 1"};
    QTest::newRow("Shift+End at the end: the same selection told again")
        << QStringList{"shift+End"} << QStringList{"selection-changed", "selection-changed"};
    QTest::newRow("a new text: the old one goes, the selection with it, the caret stays at the end")
        << QStringList{"=21"}
        << QStringList{"selection-changed", "delete '20 px' at 0", "insert '21 px' at 0"};
    QTest::newRow("a new text with the caret at its start: the caret goes to its end first")
        << QStringList{"Home", "=21"}
        << QStringList{"selection-changed", "caret-moved 0", "caret-moved 5", "delete '20 px' at 0",
                       "insert '21 px' at 0"};
}

// The field's text events as a screen reader hears them while the user moves and selects in it
// and while its text changes: what Qt's line edit tells of its selection, caret and text, in its
// order, through the field's own interface, and nothing more.
void TestAtspi::fieldTellsItsCaretAndSelection()
{
    QFETCH(QStringList, keys);
    QFETCH(QStringList, told);

    const QString field = "Grid Size";
    Events& events = *m_events;
    QVERIFY(reach(events, "Tab", field));
    // What reaching the field told is the row's above.
    QVERIFY(events.waitFor([&](const QJsonObject& event) {
        return event["type"] == "object:text-selection-changed" && event["source"]["name"] == field;
    }));
    events.forget();
    for (const QString& key : keys) {
        if (key.startsWith('=')) {
            QCOMPARE(client({"value", "Grid spacing", "scroll_bar", key.mid(1)})["value"],
                     QJsonValue(key.mid(1).toDouble()));
        } else {
            m_program->key(key);
        }
    }
    // Everything the field sent before the keyboard left it has been heard once Exit has it.
    m_program->key("Tab");
    QVERIFY(events.waitFor(focused("Exit")));
    QStringList heard;
    for (const QJsonObject& event : events.heard()) {
        const QString type = event["type"].toString();
        if (event["source"]["name"] != field || !type.startsWith("object:text-")) {
            continue;
        }
        if (type == "object:text-caret-moved") {
            heard << "caret-moved " + QString::number(event["detail1"].toInt());
        } else if (type.startsWith("object:text-changed:")) {
            heard << type.mid(QStringLiteral("object:text-changed:").size()) + " '" +
                         event["data"].toString() + "' at " +
                         QString::number(event["detail1"].toInt());
        } else {
            heard << type.mid(QStringLiteral("object:text-").size());
        }
    }
    QCOMPARE(heard, told);
}

// A new background changes the descriptions of the swatch it leaves, of the one it takes and of
// the canvas; every other swatch is described as it was, and is not sent as changed.
void TestAtspi::onlyWhatChangedIsSentAsChanged()
{
    Events& events = *m_events;
    QVERIFY(reach(events, "Tab", "Maroon"));
    events.forget();
    m_program->key("space");
    const Heard spoken = told("Maroon for the background", "Maroon");
    QVERIFY2(events.waitFor([&](const QJsonObject& event) { return spoken.matches(event); }),
             qPrintable("not heard: " + spoken.text() + "\nheard:\n" + events.listing()));
    QStringList changed;
    for (const QJsonObject& event : events.heard()) {
        const QString type = event["type"].toString();
        if (type == "object:property-change:accessible-description" ||
            type == "object:property-change:accessible-name") {
            changed << type.mid(QStringLiteral("object:property-change:accessible-").size()) +
                           " of " + event["source"]["name"].toString();
        }
    }
    QStringList expected{"description of Grid", "description of Maroon", "description of White"};
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The notification that tells it takes its words as its name.
    expected << "name of Maroon for the background";
#endif
    changed.sort();
    expected.sort();
    QCOMPARE(changed, expected);
}

int main(int argc, char* argv[])
{
    return testing::execUnderX<TestAtspi>(argc, argv, {1280, 1024});
}

#include "tst_atspi.moc"
