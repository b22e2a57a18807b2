// SPDX-License-Identifier: MIT
// The run-time's start hands the project header to the platform: the version, the desktop
// entry's name and the window icon; an icon image that is not compiled in fails at start-up,
// before any window exists. It runs the program on Qt's own event dispatcher, whose full pass
// costs less than glib's.

#include "runtime/Application.h"
#include "runtime/Form.h"
#include "runtime/testing/Testing.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QIcon>
#include <QTest>
#include <QWidget>

using runtime::testing::widgetOf;

using namespace runtime;

namespace {

const FormDescription& emptyWindow()
{
    static const FormDescription description{.name = "Probe",
                                             .caption = "Probe",
                                             .clientWidth = 3000,
                                             .clientHeight = 2000,
                                             .controls = {}};
    return description;
}

// What the platform was told, as seen from the loaded window.
struct Seen {
    QString version;
    QString desktopFileName;
    QList<QSize> applicationIconSizes;
    QList<QSize> windowIconSizes;
    bool qtsOwnDispatcher = false;
};

// Records what it sees once loaded, and unloads at once.
class Probe final : public Form {
public:
    explicit Probe(Seen& seen)
        : Form(emptyWindow())
    {
        onLoad([this, &seen] {
            seen.version = QApplication::applicationVersion();
            seen.desktopFileName = QGuiApplication::desktopFileName();
            seen.applicationIconSizes = QApplication::windowIcon().availableSizes();
            seen.windowIconSizes = widgetOf(*this)->windowIcon().availableSizes();
            seen.qtsOwnDispatcher =
                QAbstractEventDispatcher::instance()->inherits("QEventDispatcherUNIX");
            Unload(*this);
        });
    }
};

// start() as the program calls it, with the icon images given.
int startWith(const std::vector<std::string>& iconImages, Seen& seen, bool& built)
{
    char name[] = "tst_application";
    char* arguments[] = {name, nullptr};
    int count = 1;
    return start(count, arguments,
                 {.title = "PROBE",
                  .version = "2.50",
                  .desktopFileName = "org.example.Probe",
                  .iconImages = iconImages,
                  .startupForm = [&] {
                      built = true;
                      return std::make_unique<Probe>(seen);
                  }});
}

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private slots:
    void handsTheHeaderToThePlatform();
    void missingIconImageFailsAtStartUp();
};

void TestApplication::handsTheHeaderToThePlatform()
{
    Seen seen;
    bool built = false;
    // Whatever the tests' environment says: start chooses.
    qunsetenv("QT_NO_GLIB");
    QCOMPARE(startWith({":/zorvanti/icon-16x16.png", ":/zorvanti/icon-32x32.png"}, seen, built), 0);
    QVERIFY(built);
    QCOMPARE(seen.version, QStringLiteral("2.50"));
    QCOMPARE(seen.desktopFileName, QStringLiteral("org.example.Probe"));
    const QList<QSize> bothSizes{{16, 16}, {32, 32}};
    QCOMPARE(seen.applicationIconSizes, bothSizes);
    QCOMPARE(seen.windowIconSizes, bothSizes);
    QVERIFY(seen.qtsOwnDispatcher);
}

void TestApplication::missingIconImageFailsAtStartUp()
{
    Seen seen;
    bool built = false;
    QCOMPARE(startWith({":/zorvanti/icon-16x16.png", ":/zorvanti/icon-64x64.png"}, seen, built),
             70);
    QVERIFY(!built);
}

QTEST_APPLESS_MAIN(TestApplication)
#include "tst_application.moc"
