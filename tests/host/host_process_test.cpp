// Starts the real quillo_desktop, as a till and as a customer display, on a display of the
// test's own and with a settings portal of the test's own.

#include "core/database/app_database.h"
#include "features/auth/application/staff_repository.h"
#include "support/await.h"
#include "support/fake_settings_portal.h"
#include "support/private_home.h"
#include "support/private_session_bus.h"
#include "support/store_peek.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <xcb/xcb.h>

#include <sys/stat.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>

namespace quillo::test {
namespace {

constexpr int kWaitMs = 15000;
const QString kFailureMessage = QStringLiteral("Failed to create view controller.\n");

// An X server of the test's own on a free display number, which it picks itself. It listens on
// its abstract socket only, leaving no socket file behind, and does not reset when its last
// client leaves: a reset refuses the next till for a moment.
class XvfbDisplay {
public:
    XvfbDisplay() {
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                              QStringLiteral("-nolisten"), QStringLiteral("unix"),
                              QStringLiteral("-noreset"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("1920x1080x24")});
        server_.setProcessChannelMode(QProcess::SeparateChannels);
        server_.setStandardErrorFile(QProcess::nullDevice());
        server_.start();
        if (!server_.waitForStarted(kWaitMs)) return;
        while (!server_.canReadLine() && server_.waitForReadyRead(kWaitMs)) {
        }
        const QByteArray number = server_.readLine().trimmed();
        if (number.isEmpty()) return;
        const QString name = QStringLiteral(":") + QString::fromLatin1(number);
        if (acceptsClients(name)) name_ = name;
    }
    ~XvfbDisplay() {
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
        server_.waitForFinished(5000);
    }
    QString name() const { return name_; }

private:
    bool acceptsClients(const QString& name) {
        QElapsedTimer clock;
        clock.start();
        while (server_.state() == QProcess::Running && clock.elapsed() < kWaitMs) {
            xcb_connection_t* connection = xcb_connect(name.toLatin1().constData(), nullptr);
            const bool connected = xcb_connection_has_error(connection) == 0;
            xcb_disconnect(connection);
            if (connected) return true;
            QTest::qWait(25);
        }
        return false;
    }

    QProcess server_;
    QString name_;
};

// Runs a small X tool against the display and returns what it printed.
QString runXTool(const QString& display, const QString& program, const QStringList& arguments) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    tool.setProcessEnvironment(env);
    tool.start(program, arguments);
    if (!tool.waitForFinished(kWaitMs)) {
        tool.kill();
        tool.waitForFinished();
        return {};
    }
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// Polls until check() holds, letting this process's event loop (the fake portal) run meanwhile.
template <typename Check>
bool eventually(Check check, int timeoutMs = kWaitMs) {
    QElapsedTimer clock;
    clock.start();
    while (!check()) {
        if (clock.elapsed() > timeoutMs) return false;
        QTest::qWait(25);
    }
    return true;
}

// Asks a window to close the way a window manager does: WM_DELETE_WINDOW.
bool requestClose(const QString& display, xcb_window_t window) {
    xcb_connection_t* connection = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t atom =
            reply != nullptr ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // Checked, so the server has delivered the message before this connection goes away.
    xcb_generic_error_t* error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char*>(&event)));
    const bool sent = error == nullptr;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
}

// The till's controls on screen, as its widget report (QUILLO_TEST_REPORT_WIDGETS) tells them:
// a line per control that appeared, changed or went, with its accessible name and its place.
class ReportedControls {
public:
    struct Control {
        QString kind;
        QString name;
        QRect rect;
    };

    explicit ReportedControls(QProcess& till) : till_(till) {}

    // The controls of that name now on screen; with `within`, only those inside a control of
    // that name (a dialog, a list).
    QList<Control> named(const QString& name, const QString& within = {}) {
        readReports();
        QList<QRect> scopes;
        for (const Control& c : std::as_const(shown_))
            if (c.name == within) scopes << c.rect;
        QList<Control> found;
        for (const Control& c : std::as_const(shown_)) {
            if (c.name != name) continue;
            if (within.isEmpty() ||
                std::any_of(scopes.cbegin(), scopes.cend(),
                            [&](const QRect& scope) { return scope.contains(c.rect); }))
                found << c;
        }
        return found;
    }

    // Every control on screen, a line each, for a failure's message.
    std::string describe() {
        readReports();
        QStringList lines;
        for (const Control& c : std::as_const(shown_))
            lines << QStringLiteral("%1 \"%2\" at %3,%4 %5x%6")
                         .arg(c.kind, c.name)
                         .arg(c.rect.x())
                         .arg(c.rect.y())
                         .arg(c.rect.width())
                         .arg(c.rect.height());
        lines.sort();
        return QStringLiteral("\non screen:\n  %1")
            .arg(lines.join(QStringLiteral("\n  ")))
            .toStdString();
    }

private:
    void readReports() {
        while (till_.canReadLine()) {
            const QStringList fields =
                QString::fromUtf8(till_.readLine()).chopped(1).split(QLatin1Char('\t'));
            if (fields.size() != 6 || fields.at(0) != QLatin1String("quillo-widget")) continue;
            if (fields.at(1) == QLatin1String("hidden")) {
                shown_.remove(fields.at(2));
                continue;
            }
            const QStringList box = fields.at(4).split(QLatin1Char(','));
            if (box.size() != 4) continue;
            shown_.insert(fields.at(2), {fields.at(3), fields.at(5),
                                         QRect(box.at(0).toInt(), box.at(1).toInt(),
                                               box.at(2).toInt(), box.at(3).toInt())});
        }
    }

    QProcess& till_;
    QHash<QString, Control> shown_;
};

// How a test starts the till.
struct Launch {
    QString program = QStringLiteral(QUILLO_DESKTOP_PATH);
    // Empty: no session bus at all.
    QString busAddress = {};
    QString displayPort = {};
    // The till reports its controls, for a test that drives it by their names.
    bool reportControls = false;
};

class HostProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = new XvfbDisplay; }
    static void TearDownTestSuite() {
        delete display_;
        display_ = nullptr;
    }

    void SetUp() override { ASSERT_FALSE(display_->name().isEmpty()) << "Xvfb did not start"; }

    void TearDown() override {
        if (till_.state() != QProcess::NotRunning) {
            till_.kill();
            till_.waitForFinished(kWaitMs);
        }
    }

    // The till's environment: this test's display, fresh data, settings and home folders, and a
    // session bus that is either the test's own or none at all.
    void startTill(const Launch& launch = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display_->name());
        home_.pinIn(env);
        env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                   launch.busAddress.isEmpty()
                       ? QStringLiteral("unix:path=") + scratch_.file(QStringLiteral("no-bus"))
                       : launch.busAddress);
        env.remove(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"));
        if (!launch.displayPort.isEmpty())
            env.insert(QStringLiteral("QUILLO_CUSTOMER_DISPLAY_PORT"), launch.displayPort);
        env.remove(QStringLiteral("QUILLO_TEST_REPORT_WIDGETS"));
        if (launch.reportControls)
            env.insert(QStringLiteral("QUILLO_TEST_REPORT_WIDGETS"), QStringLiteral("1"));
        till_.setProcessEnvironment(env);
        till_.start(launch.program, {});
        ASSERT_TRUE(till_.waitForStarted(kWaitMs)) << till_.errorString().toStdString();
    }

    QString dataHome() const { return dataHome_.path(); }
    QStringList dataHomeEntries() const {
        return QDir(dataHome()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    // The running till's visible top-level window titled exactly "quillo_desktop", or 0. Asked
    // by process, since the window of a till killed a moment ago may not be gone yet.
    xcb_window_t findTillWindow() const {
        if (till_.state() != QProcess::Running) return 0;
        const QString found =
            runXTool(display_->name(), QStringLiteral("xdotool"),
                     {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                      QStringLiteral("--pid"), QString::number(till_.processId()),
                      QStringLiteral("--name"), QStringLiteral("^quillo_desktop$")});
        const QStringList ids = found.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return ids.size() == 1 ? ids.first().toUInt() : 0;
    }

    QString themeVariant(xcb_window_t window) const {
        return runXTool(display_->name(), QStringLiteral("xprop"),
                        {QStringLiteral("-id"), QString::number(window),
                         QStringLiteral("_GTK_THEME_VARIANT")})
            .trimmed();
    }

    bool finishes(int timeoutMs = kWaitMs) {
        return eventually([&] { return till_.state() == QProcess::NotRunning; }, timeoutMs);
    }

    // A copy of the program in a folder of its own, with the given file as data/app.so.
    QString lonelyTill(const QString& appLibrary) {
        const QString program = scratch_.file(QStringLiteral("quillo_desktop"));
        EXPECT_TRUE(QFile::copy(QStringLiteral(QUILLO_DESKTOP_PATH), program));
        if (!appLibrary.isEmpty()) {
            EXPECT_TRUE(QDir(scratch_.path()).mkpath(QStringLiteral("data")));
            EXPECT_TRUE(QFile::copy(appLibrary, scratch_.file(QStringLiteral("data/app.so"))));
        }
        return program;
    }

    // Waits for the one control of that name (inside `within`) and clicks its middle.
    bool click(const QString& name, const QString& within = {}) {
        QList<ReportedControls::Control> found;
        if (!eventually([&] { return (found = controls_.named(name, within)).size() == 1; }))
            return false;
        const QPoint middle = found.first().rect.center();
        runXTool(display_->name(), QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(middle.x()),
                  QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("1")});
        return true;
    }
    bool shows(const QString& name) {
        return eventually([&] { return !controls_.named(name).isEmpty(); });
    }
    bool hides(const QString& name) {
        return eventually([&] { return controls_.named(name).isEmpty(); });
    }

    static inline XvfbDisplay* display_ = nullptr;
    PrivateHome home_;
    TempFolder dataHome_;
    TempFolder scratch_;
    QProcess till_;
    ReportedControls controls_{till_};
};

TEST_F(HostProcessTest, ShowsItsWindowAndFollowsThePortalsColourScheme) {
    PrivateSessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << "dbus-daemon did not start";
    FakeSettingsPortal portal;
    portal.setColorScheme(1);
    ASSERT_TRUE(portal.publishOn(bus.connect(QStringLiteral("portal"))));

    startTill({.busAddress = bus.address()});
    xcb_window_t window = 0;
    ASSERT_TRUE(eventually([&] { return (window = findTillWindow()) != 0; }))
        << "no window titled quillo_desktop; till said: "
        << till_.readAllStandardError().toStdString();

    const QString geometry =
        runXTool(display_->name(), QStringLiteral("xdotool"),
                 {QStringLiteral("getwindowgeometry"), QString::number(window)});
    EXPECT_TRUE(geometry.contains(QStringLiteral("Position: 10,10"))) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains(QStringLiteral("Geometry: 1280x720"))) << geometry.toStdString();

    EXPECT_TRUE(eventually([&] {
        return themeVariant(window).endsWith(QStringLiteral("\"dark\""));
    })) << themeVariant(window).toStdString();
    portal.announceColorScheme(2);
    EXPECT_TRUE(eventually([&] {
        return themeVariant(window).endsWith(QStringLiteral("\"light\""));
    })) << themeVariant(window).toStdString();

    // The till itself made its support folder, private to the user.
    const QFileInfo support(dataHome() + QStringLiteral("/Quillo Retail/quillo_desktop"));
    EXPECT_TRUE(support.isDir());
    EXPECT_EQ(support.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser |
                                        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::Permissions());
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

TEST_F(HostProcessTest, WithoutAPortalTheFrameKeepsItsDefault) {
    startTill();
    xcb_window_t window = 0;
    ASSERT_TRUE(eventually([&] { return (window = findTillWindow()) != 0; }));
    EXPECT_FALSE(themeVariant(window).contains(QLatin1Char('=')))
        << themeVariant(window).toStdString();
}

TEST_F(HostProcessTest, ClosingTheWindowEndsTheProgramWithCodeZero) {
    startTill();
    xcb_window_t window = 0;
    ASSERT_TRUE(eventually([&] { return (window = findTillWindow()) != 0; }));
    ASSERT_TRUE(requestClose(display_->name(), window));
    ASSERT_TRUE(finishes());
    EXPECT_EQ(till_.exitStatus(), QProcess::NormalExit)
        << till_.readAllStandardError().toStdString();
    EXPECT_EQ(till_.exitCode(), 0);
}

TEST_F(HostProcessTest, AnApplicationThatCannotStartEndsTheProgramWithCodeOne) {
    QFile garbage(scratch_.file(QStringLiteral("garbage.so")));
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("this is not a shared library");
    garbage.close();
    // The line after the failure says why the loader refused the library; a library that
    // loaded and whose entry point refused has nothing to add.
    struct Case {
        const char* what;
        QString appLibrary;
        QString loaderSays;
    };
    const Case cases[] = {
        {"data/app.so missing", QString(), QStringLiteral("No such file or directory")},
        {"data/app.so not a library", garbage.fileName(), QStringLiteral("file too short")},
        {"entry point refuses the window", QStringLiteral(QUILLO_REFUSING_APP_PATH), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(scratch_.file(QStringLiteral("data"))).removeRecursively();
        QFile::remove(scratch_.file(QStringLiteral("quillo_desktop")));
        startTill({.program = lonelyTill(c.appLibrary)});
        ASSERT_TRUE(finishes());
        EXPECT_EQ(till_.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(till_.exitCode(), 1);
        const QString errors = QString::fromUtf8(till_.readAllStandardError());
        if (c.loaderSays.isEmpty()) {
            EXPECT_TRUE(errors.endsWith(kFailureMessage)) << errors.toStdString();
            continue;
        }
        const qsizetype at = errors.lastIndexOf(kFailureMessage);
        ASSERT_GE(at, 0) << errors.toStdString();
        const QString why = errors.mid(at + kFailureMessage.size());
        EXPECT_TRUE(why.endsWith(QLatin1Char('\n')) && why.count(QLatin1Char('\n')) == 1)
            << errors.toStdString();
        EXPECT_TRUE(why.contains(QStringLiteral("data/app.so"))) << why.toStdString();
        EXPECT_TRUE(why.contains(c.loaderSays)) << why.toStdString();
    }
}

TEST_F(HostProcessTest, DisplayModeWithNothingListeningEndsWithCodeZeroAndTouchesNoFile) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 closedPort = probe.serverPort();
    probe.close();

    startTill({.displayPort = QString::number(closedPort)});
    ASSERT_TRUE(finishes(5000)) << "still running after 5 s";
    EXPECT_EQ(till_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(till_.exitCode(), 0);
    EXPECT_TRUE(dataHomeEntries().isEmpty()) << dataHomeEntries().join(u' ').toStdString();
}

TEST_F(HostProcessTest, DisplayModeEndsWithCodeZeroWhenTheSellingProcessClosesTheLink) {
    QTcpServer seller;
    ASSERT_TRUE(seller.listen(QHostAddress::LocalHost));
    startTill({.displayPort = QString::number(seller.serverPort())});
    ASSERT_TRUE(eventually([&] { return seller.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> link(seller.nextPendingConnection());
    link->write("{\"mode\":\"idle\",\"storeName\":\"Corner Shop\"}\n");
    ASSERT_TRUE(link->waitForBytesWritten(kWaitMs));
    EXPECT_EQ(till_.state(), QProcess::Running);

    link->disconnectFromHost();
    ASSERT_TRUE(finishes());
    EXPECT_EQ(till_.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(till_.exitCode(), 0);
    EXPECT_TRUE(dataHomeEntries().isEmpty()) << dataHomeEntries().join(u' ').toStdString();
}

// A store with two stocked products, made before the till's first start.
void prepareStore(const QString& folder) {
    QDir().mkpath(folder);
    std::unique_ptr<AppDatabase> db = AppDatabase::inFolder(folder);
    await(db->openForWriting());
    await(db->run([](Conn& c) {
        const QDateTime t = QDateTime::currentDateTimeUtc();
        int n = 0;
        const std::vector<std::optional<QString>> barcodes{std::nullopt,
                                                           QStringLiteral("5901234123457")};
        for (const auto& [id, name, price] : {std::tuple{"bread", "Agege Bread", 150'000},
                                              std::tuple{"milk", "Peak Milk", 90'000}}) {
            c.insert(ProductsCompanion::insert({.id = id,
                                                .barcode = barcodes.at(n),
                                                .name = name,
                                                .costPriceKobo = price / 2,
                                                .sellingPriceKobo = price,
                                                .createdAt = t,
                                                .updatedAt = t}));
            c.insert(StockMovementsCompanion::insert({.id = QStringLiteral("open-%1").arg(++n),
                                                      .productId = id,
                                                      .movementType = "IN",
                                                      .quantityDelta = 20,
                                                      .referenceType = "OPENING_STOCK",
                                                      .referenceId = id,
                                                      .occurredAt = t}));
        }
    }));
    await(db->close());
}

// The first start of a till, driven through its window as staff would, finding each control by
// its accessible name: the sign-in prompt with the cashier's published PIN, the forced change of
// that PIN, the opening float, then a cash sale of a product tapped in the grid and one read by a
// keyboard-wedge scanner, charged with F12. Each step shows in the store.
TEST_F(HostProcessTest, ACashierSignsInOpensAShiftAndSellsThroughTheWindow) {
    const QString folder = dataHome() + QStringLiteral("/Quillo Retail/quillo_desktop");
    prepareStore(folder);
    startTill({.reportControls = true});
    auto xdotool = [&](QStringList arguments) {
        return runXTool(display_->name(), QStringLiteral("xdotool"), arguments);
    };
    const QString file = folder + QStringLiteral("/quillo.sqlite");
    auto query = [&](const QString& sql) { return queryStore(file, sql.toUtf8()).value_or(-1); };
    const QString cashierHash = QStringLiteral(
        "SELECT count(*) FROM staff_users WHERE username = 'cashier1' AND pin_hash = '%1'");

    // The sign-in prompt comes once the default accounts exist.
    const QString signIn = QStringLiteral("Staff Sign-in");
    ASSERT_TRUE(shows(signIn)) << "no sign-in prompt; till said: "
                               << till_.readAllStandardError().toStdString()
                               << controls_.describe();
    ASSERT_TRUE(
        eventually([&] { return query(cashierHash.arg(StaffRepository::hashPin("7381"))) == 1; }));
    for (QChar digit : QStringLiteral("7381"))
        ASSERT_TRUE(click(digit, signIn)) << "no key " << digit.toLatin1() << controls_.describe();

    // A published PIN must be replaced before the sign-in completes.
    const QString changePin = QStringLiteral("Choose a new PIN");
    ASSERT_TRUE(click(QStringLiteral("New 4-digit PIN"), changePin)) << controls_.describe();
    xdotool({"type", "--delay", "40", "4826"});
    ASSERT_TRUE(click(QStringLiteral("Confirm new PIN"), changePin)) << controls_.describe();
    xdotool({"type", "--delay", "40", "4826"});
    ASSERT_TRUE(click(QStringLiteral("Save PIN"), changePin)) << controls_.describe();
    ASSERT_TRUE(eventually([&] {
        return query(cashierHash.arg(StaffRepository::hashPin("4826"))) == 1;
    })) << "the change-PIN dialog did not take the new PIN";
    EXPECT_TRUE(hides(changePin)) << controls_.describe();
    EXPECT_TRUE(hides(signIn)) << controls_.describe();

    // Then the shift prompt, with its opening float filled in.
    const QString openShift = QStringLiteral("Open Register Shift");
    ASSERT_TRUE(click(QStringLiteral("Open Shift & Start Sales"), openShift))
        << controls_.describe();
    ASSERT_TRUE(eventually([&] {
        return query(QStringLiteral(
                   "SELECT count(*) FROM register_shifts WHERE status = 'OPEN'")) == 1;
    })) << "no shift was opened";
    ASSERT_TRUE(hides(openShift)) << controls_.describe();

    // A tap on the grid's tile of Agege Bread; then the milk's code typed as a scanner types it,
    // a burst of keys ending in Enter, with padding zeros that only the scan lookup strips (the
    // search box would find nothing); then F12 charges the cart in cash.
    ASSERT_TRUE(click(QStringLiteral("Agege Bread"), QStringLiteral("Product grid")))
        << controls_.describe();
    ASSERT_TRUE(shows(QStringLiteral("Remove Agege Bread"))) << controls_.describe();
    xdotool({"type", "--delay", "15", "005901234123457"});
    xdotool({"key", "Return"});
    ASSERT_TRUE(shows(QStringLiteral("Remove Peak Milk"))) << controls_.describe();
    xdotool({"key", "F12"});
    ASSERT_TRUE(eventually([&] {
        return query(QStringLiteral("SELECT count(*) FROM sales WHERE payment_method = 'cash' "
                                    "AND total_kobo = 240000")) == 1;
    })) << "no sale was stored";
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM sale_lines WHERE product_id = 'bread'")),
              1);
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM sale_lines WHERE product_id = 'milk'")),
              1);
}

}  // namespace
}  // namespace quillo::test
