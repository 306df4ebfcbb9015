/*
 * Tests for the customer display process, which connects over TCP to the selling process and shows
 * the sale it is sent. CustomerDisplayApp reads its port, connects, may send a token line first,
 * and then reads newline-ended JSON states. CustomerDisplayLineReader cuts those states into UTF-8
 * lines, and the view model turns each state into texts and rows. Unreadable lines are skipped,
 * while closing the link, bytes that are not UTF-8 or an unusable port end the app through its end
 * callback. Seller plays the selling end as a local TCP server, and Ends counts how often the app
 * ends.
 */
#include "features/customer_display/presentation/customer_display_app.h"

#include "features/customer_display/application/customer_display_client.h"
#include "features/customer_display/application/customer_display_line_reader.h"
#include "features/customer_display/presentation/customer_display_view.h"
#include "features/customer_display/presentation/customer_display_view_model.h"
#include "support/await.h"
#include "support/screenshots.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace quillo {
namespace {

using test::pumpUntil;
using ViewModel = CustomerDisplayViewModel;

// Accepts only decimal integers with an optional sign and surrounding whitespace. Hex, fractions,
// inner spaces and values too large for qint64 give nothing, while 0 and −1 still parse and are
// refused later as ports.
TEST(CustomerDisplayApp, TheEnvironmentSelectsDisplayModeOnlyForADecimalInteger) {
    struct Case {
        const char* value;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"5000", 5000},
        {" 5000\n", 5000},
        {"+12", 12},
        {"-1", -1},
        {"0", 0},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"0x10", std::nullopt},
        {"+", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CustomerDisplayApp::portFromEnvironment(QByteArray(c.value)), c.expected)
            << '"' << c.value << '"';
}

// Each chunk is fed in turn and finish flushes an unfinished last line. A CR at the end of one
// chunk and an LF at the start of the next make a single line end, while LF followed by CR makes
// two ends and so an empty line. A UTF-8 character split across chunks is joined before decoding.
TEST(CustomerDisplayLineReader, SplitsAtLineFeedCarriageReturnOrBothAcrossChunks) {
    struct Case {
        const char* name;
        std::vector<QByteArray> chunks;
        QStringList lines;
    };
    const Case cases[] = {
        {"line feeds", {"a\nb\n"}, {"a", "b"}},
        {"CR LF", {"a\r\nb\r\n"}, {"a", "b"}},
        {"lone CR", {"a\rb\r"}, {"a", "b"}},
        {"CR then LF in the next chunk", {"a\r", "\nb\n"}, {"a", "b"}},
        {"CR LF CR LF is one empty line", {"a\r\n\r\nb\n"}, {"a", "", "b"}},
        {"LF CR is two ends", {"a\n\rb\n"}, {"a", "", "b"}},
        {"a line over three chunks", {"{\"mo", "de\":", "1}\n"}, {"{\"mode\":1}"}},
        {"a character split between chunks",
         {"\xE2\x82",
          "\xA6"
          "5\n"},
         {"\u20A65"}},
        {"an unfinished last line", {"a\nb"}, {"a", "b"}},
    };
    for (const Case& c : cases) {
        CustomerDisplayLineReader reader;
        QStringList lines;
        for (const QByteArray& chunk : c.chunks) ASSERT_TRUE(reader.feed(chunk, lines)) << c.name;
        ASSERT_TRUE(reader.finish(lines)) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

// Once a feed meets a byte that is not UTF-8 it fails, and every later feed fails too. A stream
// that stops partway through a character fails at finish.
TEST(CustomerDisplayLineReader, BytesThatAreNotUtf8EndTheReading) {
    CustomerDisplayLineReader broken;
    QStringList lines;
    EXPECT_FALSE(broken.feed(QByteArray("ok\n\xFF\n"), lines));
    EXPECT_FALSE(broken.feed(QByteArray("more\n"), lines));

    CustomerDisplayLineReader cutShort;
    EXPECT_TRUE(cutShort.feed(QByteArray("\xE2\x82"), lines));
    EXPECT_FALSE(cutShort.finish(lines)) << "the stream ended inside a character";
}

// Four halves of the cap make a line twice the cap with no end. It is dropped up to its LF, and
// the next line, plus one of exactly the cap, are kept.
TEST(CustomerDisplayLineReader, ALineLongerThanTheCapIsDroppedWholeAndTheNextIsRead) {
    const qsizetype cap = CustomerDisplayLineReader::kMaxLineChars;
    CustomerDisplayLineReader reader;
    QStringList lines;
    // Fed in pieces, as a sender without line ends would send it.
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(reader.feed(QByteArray(cap / 2, 'x'), lines));
    ASSERT_TRUE(reader.feed(QByteArray("\nnext\n") + QByteArray(cap, 'y') + '\n', lines));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("next"), QString(cap, u'y')}));
}

// A sale-mode state with a store name and the given lines. Totals are left at their defaults for
// each test to set.
CustomerDisplayState saleOf(std::vector<CustomerDisplayLine> lines) {
    CustomerDisplayState state;
    state.mode = CustomerDisplayMode::sale;
    state.storeName = QStringLiteral("Corner Shop");
    state.lines = std::move(lines);
    return state;
}

// Flattens the total rows to label and value pairs so a whole list compares in one check.
std::vector<std::pair<QString, QString>> rowsOf(const CustomerDisplayState& state) {
    std::vector<std::pair<QString, QString>> rows;
    for (const auto& row : ViewModel::totalRows(state)) rows.emplace_back(row.label, row.value);
    return rows;
}

TEST(CustomerDisplayViewModel, WritesNairaRatesAndTheLinesNewestFirst) {
    EXPECT_EQ(ViewModel::displayNaira(-150), QStringLiteral("-\u20A61.50"));
    EXPECT_EQ(ViewModel::displayNaira(123456789), QStringLiteral("\u20A61,234,567.89"));
    EXPECT_EQ(ViewModel::displayNaira(0), QStringLiteral("\u20A60.00"));
    EXPECT_EQ(ViewModel::rateText(7.0), QStringLiteral("7"));
    EXPECT_EQ(ViewModel::rateText(7.5), QStringLiteral("7.5"));
    EXPECT_EQ(ViewModel::rateText(0.125), QStringLiteral("0.125"));

    const auto rows = ViewModel::lineRows(saleOf({{QStringLiteral("Rice"), 1, 100},
                                                  {QStringLiteral("Beans"), 1, 200},
                                                  {QStringLiteral("Milk"), 3, 1250}}));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, QStringLiteral("Milk"));
    EXPECT_EQ(rows[0].detail, QStringLiteral("3 \u00D7 \u20A612.50"));
    EXPECT_EQ(rows[0].amount, QStringLiteral("\u20A637.50"));
    EXPECT_TRUE(rows[0].highlighted);
    EXPECT_EQ(rows[2].name, QStringLiteral("Rice"));
    EXPECT_FALSE(rows[1].highlighted || rows[2].highlighted);
}

TEST(CustomerDisplayViewModel, ShowsOnlyTheTotalRowsThatApply) {
    // One line with quantity 2 gives "Items 2". With no VAT rate, discount or customer, only the
    // items and subtotal rows show.
    CustomerDisplayState plain = saleOf({{QStringLiteral("Rice"), 2, 100}});
    plain.vatRatePercent = 0;
    plain.subtotalKobo = 200;
    EXPECT_EQ(rowsOf(plain), (std::vector<std::pair<QString, QString>>{
                                 {"Items", "2"}, {"Subtotal", "\u20A62.00"}}));

    CustomerDisplayState full = plain;
    full.customerName = QStringLiteral("Chidi");
    full.discountKobo = 12345;
    full.vatRatePercent = 7.5;  // with no VAT the row still shows
    full.salesTaxKobo = 40;     // with a rate of 0 the row still shows
    full.salesTaxLabel = QStringLiteral("Levy");
    // A customer adds a greeting first and a discount shows as a negative saving. The VAT row
    // appears for a non-zero rate and the levy row for a non-zero amount.
    EXPECT_EQ(rowsOf(full),
              (std::vector<std::pair<QString, QString>>{{"Hello, Chidi!", ""},
                                                        {"Items", "2"},
                                                        {"Subtotal", "\u20A62.00"},
                                                        {"You save", "-\u20A6123.45"},
                                                        {"VAT (7.5%)", "\u20A60.00"},
                                                        {"Levy (0%)", "\u20A60.40"}}));
    // Row 3 is the saving, marked with its own kind for styling.
    EXPECT_EQ(ViewModel::totalRows(full)[3].kind, ViewModel::TotalRow::Kind::saving);
}

// A store name of spaces counts as none: a plain welcome, no invitation to come back and a thanks
// without a store name.
TEST(CustomerDisplayViewModel, ABlankStoreNameGreetsPlainlyAndInvitesNobodyBack) {
    CustomerDisplayState blank;
    blank.storeName = QStringLiteral("   ");
    EXPECT_EQ(ViewModel::welcomeTitle(blank), QStringLiteral("Welcome"));
    EXPECT_EQ(ViewModel::thanksInvitation(blank), std::nullopt);
    EXPECT_EQ(ViewModel::thanksTitle(blank), QStringLiteral("Thank you!"));

    CustomerDisplayState named;
    named.storeName = QStringLiteral("Corner Shop");
    named.customerName = QStringLiteral("Ada");
    named.totalKobo = 450000;
    EXPECT_EQ(ViewModel::welcomeTitle(named), QStringLiteral("Welcome to Corner Shop"));
    EXPECT_EQ(ViewModel::thanksInvitation(named),
              QStringLiteral("Please come again to Corner Shop."));
    EXPECT_EQ(ViewModel::thanksTitle(named), QStringLiteral("Thank you, Ada!"));
    EXPECT_EQ(ViewModel::thanksTotal(named), QStringLiteral("Total paid: \u20A64,500.00"));
}

// The callback captures this, so an Ends must outlive the app it is given to.
struct Ends {
    int count = 0;
    std::function<void()> callback() {
        return [this] { ++count; };
    }
};

// The selling end of one display link.
class Seller {
public:
    // Listens on an ephemeral localhost port, which the app under test is told to connect to.
    Seller() { EXPECT_TRUE(server_.listen(QHostAddress::LocalHost)); }
    quint16 port() const { return server_.serverPort(); }
    // Waits for the app's connection and keeps the socket, deleting any earlier one.
    QTcpSocket& accept() {
        pumpUntil([&] { return server_.hasPendingConnections(); });
        link_.reset(server_.nextPendingConnection());
        return *link_;
    }
    // Returns only once every byte has left the socket, so the app can be awaited for what was
    // sent.
    void send(const QByteArray& bytes) {
        link_->write(bytes);
        pumpUntil([&] { return link_->bytesToWrite() == 0; });
    }

private:
    QTcpServer server_;
    std::unique_ptr<QTcpSocket> link_;
};

TEST(CustomerDisplayApp, ShowsTheWelcomeUntilAStateArrivesAndSkipsUnreadableLines) {
    Seller seller;
    Ends ends;
    CustomerDisplayApp display(seller.port(), ends.callback());
    EXPECT_EQ(display.state(), CustomerDisplayState{});
    EXPECT_EQ(display.findChild<QLabel*>(QStringLiteral("welcomeTitle"))->text(),
              QStringLiteral("Welcome"));
    seller.accept();

    const CustomerDisplayState first = saleOf({{QStringLiteral("Rice"), 1, 100}});
    CustomerDisplayState second = first;
    second.lines.push_back({QStringLiteral("Garri"), 2, 50});
    // The first state ends with CR LF and is followed by broken JSON, an array, an empty line and
    // a store name of the wrong type, none of which may replace it.
    seller.send(first.toJsonText() + "\r\n{not json\n[1,2]\n\n{\"storeName\":5}\n");
    pumpUntil([&] { return display.state() == first; });
    // Gives the bad lines time to be handled before checking that the state did not change.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(display.state(), first) << "unreadable lines keep the state shown";
    seller.send(second.toJsonText() + '\n');
    pumpUntil([&] { return display.state() == second; });
    EXPECT_EQ(ends.count, 0);
}

TEST(CustomerDisplayApp, PresentsItsTokenFirstAndShowsOnlyTheNewestOfStatesArrivingTogether) {
    Seller seller;
    Ends ends;
    // The app's link is found as its child CustomerDisplayClient, whose stateReceived signal is
    // counted.
    CustomerDisplayApp display(seller.port(), ends.callback(), nullptr, QByteArray("t0ken"));
    QSignalSpy received(display.findChild<CustomerDisplayClient*>(),
                        &CustomerDisplayClient::stateReceived);
    QTcpSocket& link = seller.accept();
    pumpUntil([&] { return link.canReadLine(); });
    // The token goes out first, as its own newline-ended line, before any state is read.
    EXPECT_EQ(link.readLine(), QByteArray("t0ken\n"));

    QByteArray burst;
    // Fifty states sent in one write, each with a larger price, so only the last has a price of
    // 50.
    for (qint64 total = 1; total <= 50; ++total)
        burst += saleOf({{QStringLiteral("Rice"), 1, total}}).toJsonText() + '\n';
    seller.send(burst + "{not json\n");
    const CustomerDisplayState newest = saleOf({{QStringLiteral("Rice"), 1, 50}});
    pumpUntil([&] { return display.state() == newest; });
    EXPECT_EQ(display.state(), newest);
    // States read in the same burst are passed over, so fewer than fifty reach stateReceived.
    EXPECT_LT(received.count(), 50) << "states painted over unseen are not shown";
}

TEST(CustomerDisplayApp, EndsOnceWhenTheSellingProcessClosesTheLink) {
    Seller seller;
    Ends ends;
    CustomerDisplayApp display(seller.port(), ends.callback());
    QTcpSocket& link = seller.accept();
    seller.send("{\"mode\":\"idle\",\"storeName\":\"Corner Shop\"}\n");
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.count, 0);

    // Closing the link from the seller's side ends the app exactly once and keeps the last state
    // it showed.
    link.disconnectFromHost();
    pumpUntil([&] { return ends.count > 0; });
    QCoreApplication::processEvents();
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(display.state().storeName, QStringLiteral("Corner Shop"));
}

TEST(CustomerDisplayApp, EndsWhenTheBytesAreNotUtf8) {
    Seller seller;
    Ends ends;
    CustomerDisplayApp display(seller.port(), ends.callback());
    seller.accept();
    // The 0xC3 0x28 pair is not valid UTF-8, so reading stops and the app ends.
    seller.send("\xC3\x28\n");
    pumpUntil([&] { return ends.count > 0; });
    EXPECT_EQ(ends.count, 1);
}

TEST(CustomerDisplayApp, EndsWhenNothingListens) {
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    // A port that was just listened on and then closed, so nothing accepts the connection.
    const quint16 closedPort = probe.serverPort();
    probe.close();
    Ends ends;
    CustomerDisplayApp display(closedPort, ends.callback());
    // The end callback is not run inside the constructor; it arrives later through the event loop.
    EXPECT_EQ(ends.count, 0) << "ends from the event loop, not inside the constructor";
    pumpUntil([&] { return ends.count > 0; });
    EXPECT_EQ(ends.count, 1);
}

TEST(CustomerDisplayApp, ANumberThatIsNoPortEndsWithoutConnectingAnywhere) {
    QTcpServer seller;
    ASSERT_TRUE(seller.listen(QHostAddress::LocalHost));
    // The seller's port plus 65536 must not wrap round to the seller.
    for (const qint64 port : {qint64(0), qint64(-1), qint64(seller.serverPort()) + 65536}) {
        Ends ends;
        CustomerDisplayApp display(port, ends.callback());
        pumpUntil([&] { return ends.count > 0; });
        EXPECT_EQ(ends.count, 1) << port;
    }
    QCoreApplication::processEvents();
    // No connection reached the seller, which shows that none of the bad numbers was turned into
    // its port.
    EXPECT_FALSE(seller.hasPendingConnections());
}

// A crowded sale with long names and every total row. The totals are set directly and not
// computed, so only the layout is under test.
CustomerDisplayState busySale() {
    CustomerDisplayState state = saleOf({
        {QStringLiteral("Golden Penny Semovita 1kg"), 2, 185000},
        {QStringLiteral(
             "Peak Full Cream Evaporated Milk, tin of 160 g, carton of twenty-four tins"),
         1, 1620000},
        {QStringLiteral("Indomie Instant Noodles Chicken 70g"), 10, 25000},
        {QStringLiteral("Milo 500g refill"), 3, 1250},
    });
    state.storeName = QStringLiteral("Mama Nkechi Stores");
    state.subtotalKobo = 2238750;
    state.discountKobo = 12345;
    state.vatKobo = 167906;
    state.salesTaxKobo = 22388;
    state.salesTaxRatePercent = 1;
    state.salesTaxLabel = QStringLiteral("Lagos Levy");
    state.totalKobo = 2429044;
    state.customerName = QStringLiteral("Adaeze");
    return state;
}

TEST(CustomerDisplayApp, FillsTheHostWindowAndKeepsItsTitle) {
    Seller seller;
    const QString displayName = QGuiApplication::applicationDisplayName();
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("quillo_desktop"));
    // Given a host window, the app becomes its child and leaves the window title, the
    // application's display name and the host's settings alone. It uses English (United States) as
    // its own locale.
    CustomerDisplayApp* display = CustomerDisplayApp::connect(seller.port(), window.get());
    seller.accept();
    EXPECT_EQ(display->parentWidget(), window.get());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("quillo_desktop"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), displayName);
    EXPECT_EQ(display->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
    window.reset();  // before the link ends, which would end the test program
}

// The three screens as the customer sees them, at the till's size and on a narrow display.
TEST(CustomerDisplayApp, SavesTheScreens) {
    Seller seller;
    Ends ends;
    CustomerDisplayApp display(seller.port(), ends.callback());
    display.resize(1280, 720);
    display.show();
    seller.accept();

    // Sends the state, waits until it is applied, lets the layout settle and then saves the
    // screenshot under the given name.
    auto showAndSave = [&](const CustomerDisplayState& state, const QString& name) {
        seller.send(state.toJsonText() + '\n');
        pumpUntil([&] { return display.state() == state; });
        QCoreApplication::processEvents();
        EXPECT_FALSE(
            test::saveScreenshot(display, QStringLiteral("customer_display"), name).isEmpty())
            << name.toStdString();
    };
    CustomerDisplayState welcome;
    welcome.storeName = QStringLiteral("Mama Nkechi Stores");
    showAndSave(welcome, QStringLiteral("welcome"));
    const CustomerDisplayState sale = busySale();
    showAndSave(sale, QStringLiteral("sale"));
    // Row 0 is the line added last, since the list runs newest first.
    EXPECT_EQ(display.findChild<QWidget*>(QStringLiteral("lineRow0"))->accessibleName(),
              QStringLiteral("Milo 500g refill"));
    auto* list = display.findChild<QWidget*>(QStringLiteral("lineList"));
    auto* totals = display.findChild<QWidget*>(QStringLiteral("totalsColumn"));
    // The list takes three fifths of the width and the totals two fifths, a ratio of 1.5, and both
    // start at the same height.
    EXPECT_NEAR(double(list->width()) / totals->width(), 1.5, 0.05) << "three fifths to two";
    EXPECT_EQ(list->y(), totals->y());

    CustomerDisplayState thanks = sale;
    thanks.mode = CustomerDisplayMode::thanks;
    showAndSave(thanks, QStringLiteral("thanks"));

    // At 800×600 the columns stack, with the line list above the totals.
    display.resize(800, 600);
    showAndSave(sale, QStringLiteral("sale_narrow"));
    EXPECT_LT(list->geometry().bottom(), totals->y()) << "stacked, the list above";
}

}  // namespace
}  // namespace quillo
