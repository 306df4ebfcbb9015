// The look checks that every saved screenshot is held to, each shown failing on a planted case
// beside the same widgets laid out well: a check that never fails would hold nothing.
#include "support/look_checks.h"
#include "support/screenshots.h"

#include "core/domain/timer_factory.h"
#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QStringListModel>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace quillo;

namespace {

QStringList findingsMatching(const QStringList& findings, const QString& part) {
    return findings.filter(part);
}

// An 800 × 600 window whose dialog host holds an empty page.
struct HostWindow {
    QWidget window;
    DialogHost* host = new DialogHost(&window);

    HostWindow() {
        host->setChild(new QWidget);
        window.resize(800, 600);
        host->resize(800, 600);
    }
};

}  // namespace

TEST(LookChecksTest, ClippedAndSmallTextIsFound) {
    QWidget window;
    auto* total = new QLabel(QStringLiteral("Total Due ₦21,172.50"), &window);
    total->setObjectName(QStringLiteral("totalLabel"));
    auto* charge = new QPushButton(QStringLiteral("Charge ₦21,172.50 (F12)"), &window);
    charge->setObjectName(QStringLiteral("chargeButton"));
    auto* note = new QLabel(QStringLiteral("Prices include VAT"), &window);
    note->setObjectName(QStringLiteral("noteLabel"));
    window.resize(600, 300);
    total->setGeometry(10, 10, 400, 40);
    charge->setGeometry(10, 60, 400, 40);
    note->setGeometry(10, 110, 400, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::clippedTextFindings(window), QStringList());

    total->setGeometry(10, 10, 40, 40);
    charge->setGeometry(10, 60, 60, 40);
    QFont small = note->font();
    small.setPixelSize(10);
    note->setFont(small);
    const QStringList findings = test::clippedTextFindings(window);
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("label totalLabel")).size(), 1)
        << findings.join(u'\n').toStdString();
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("button chargeButton")).size(), 1)
        << findings.join(u'\n').toStdString();
    EXPECT_EQ(findingsMatching(findings, QStringLiteral("is 10 px text")).size(), 1)
        << findings.join(u'\n').toStdString();
}

// A screenshot shows the window as staff see it: a change deep in nested layouts has reached the
// window's own layout before the grab, not only the innermost panel's.
TEST(LookChecksTest, AScreenshotWaitsForNestedLayoutsToSettle) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    QWidget* panel = &window;
    for (int depth = 0; depth < 2; ++depth) {
        auto* inner = new QWidget;
        panel->layout()->addWidget(inner);
        new QVBoxLayout(inner);
        panel = inner;
    }
    column->addStretch(1);
    auto* lines = new QLabel(QStringLiteral("Receipt R-1"));
    lines->setObjectName(QStringLiteral("receiptLines"));
    panel->layout()->addWidget(lines);
    window.resize(600, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // Taller text: the innermost panel grows only once each layout around it has run.
    lines->setText(QStringList(6, QStringLiteral("Peak Milk Tin 400g  x2  N2,150.00")).join(u'\n'));
    const QString state =
        QStringLiteral("nested_layouts_%1").arg(QCoreApplication::applicationPid());
    const QString path = test::saveScreenshot(window, QStringLiteral("look_checks"), state);
    ASSERT_FALSE(path.isEmpty());
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    QFile::remove(path);
    test::flushLayouts();
    EXPECT_EQ(saved, window.grab().toImage().convertToFormat(QImage::Format_RGB32))
        << "the picture was taken before the layouts settled";
}

TEST(LookChecksTest, AMessageBarOverAButtonIsFound) {
    QWidget window;
    auto* save = new QPushButton(QStringLiteral("Save"), &window);
    save->setObjectName(QStringLiteral("saveButton"));
    auto* bar = new QLabel(QStringLiteral("Saved."), &window);
    bar->setObjectName(QStringLiteral("messageBar"));
    window.resize(600, 300);
    save->setGeometry(400, 240, 120, 40);
    bar->setGeometry(20, 240, 300, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::coveredByBarFindings(window), QStringList());

    bar->setGeometry(20, 240, 420, 40);
    EXPECT_EQ(test::coveredByBarFindings(window),
              QStringList{QStringLiteral(
                  "message bar covers 40 px x 40 px of button saveButton \"Save\"")});
}

// While a dialog is open, the bar stands off it by the messenger's gap: never on its blank body or
// its edge, still less on a line of its text or a part of a field.
TEST(LookChecksTest, AMessageBarOnADialogOrNearerThanItsGapIsFound) {
    HostWindow planted;
    QWidget& window = planted.window;
    DialogHost* host = planted.host;
    auto* bar = new QLabel(QStringLiteral("Saved."), &window);
    bar->setObjectName(QStringLiteral("messageBar"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    host->show<bool>([](DialogResult<bool>) {
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("plantedDialog"));
        auto* target =
            new QLabel(QStringLiteral("Cloud Sync Target: http://127.0.0.1/api/v1"), box);
        target->setObjectName(QStringLiteral("syncTargetText"));
        target->setGeometry(20, 20, 400, 20);
        auto* note = new QLineEdit(box);
        note->setObjectName(QStringLiteral("noteField"));
        note->setGeometry(20, 120, 400, 36);
        box->setFixedSize(440, 220);
        return box;
    });
    QCoreApplication::sendPostedEvents();
    bar->raise();
    const QPoint dialog = host->topRoute()->content()->mapTo(&window, QPoint(0, 0));
    struct Case {
        const char* where;
        QRect box;  // in the dialog's coordinates
        QStringList findings;
    };
    const QString on = QStringLiteral("message bar lies on %1 of dialog plantedDialog");
    const Case cases[] = {
        {"its gap under it", QRect(20, 228, 400, 40), {}},
        {"its gap left of it", QRect(-108, 60, 100, 40), {}},
        {"3 px under it",
         QRect(20, 223, 400, 40),
         {QStringLiteral("message bar stands 3 px from dialog plantedDialog, needs 8 px")}},
        {"on its lower edge", QRect(20, 214, 400, 40), {on.arg("400 px x 6 px")}},
        {"on the blank padding between text and field",
         QRect(20, 60, 400, 40),
         {on.arg("400 px x 40 px")}},
        {"over the text",
         QRect(20, 30, 400, 40),
         {on.arg("400 px x 40 px"),
          QStringLiteral("message bar covers text \"Cloud Sync Target: http://127.0.0.1/api/v1\" "
                         "of syncTargetText")}},
        {"over the field",
         QRect(20, 150, 400, 40),
         {on.arg("400 px x 40 px"),
          QStringLiteral("message bar covers 400 px x 6 px of control noteField")}},
    };
    for (const Case& c : cases) {
        bar->setGeometry(c.box.translated(dialog));
        EXPECT_EQ(test::coveredByBarFindings(window), c.findings) << c.where;
    }
    host->topRoute()->dismiss();
}

TEST(LookChecksTest, ADialogOffCentreOrOutsideTheWindowOrAStripLeftUndimmedIsFound) {
    HostWindow planted;
    QWidget& window = planted.window;
    DialogHost* host = planted.host;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto shown = host->show<bool>([](DialogResult<bool>) {
        auto* box = new QWidget;
        box->setObjectName(QStringLiteral("plantedDialog"));
        box->setFixedSize(240, 120);
        return box;
    });
    ASSERT_FALSE(shown.isFinished());
    QWidget* box = host->topRoute()->content();
    EXPECT_EQ(test::dialogPlacementFindings(window), QStringList());

    box->move(box->x() + 30, box->y());
    EXPECT_EQ(test::dialogPlacementFindings(window),
              QStringList{QStringLiteral(
                  "dialog plantedDialog at 800x600 is 30 px across and 0 px down off centre")});

    box->move(700, 500);
    EXPECT_EQ(
        findingsMatching(test::dialogPlacementFindings(window), QStringLiteral("leaves the window"))
            .size(),
        1);

    // The host 6 px down the window, as under a stray empty strip: the dialog centres itself
    // again, and the strip above its barrier stays undimmed.
    host->setGeometry(0, 6, 800, 594);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(test::dialogPlacementFindings(window),
              QStringList{QStringLiteral(
                  "dialog plantedDialog at 800x600 leaves 0,0 800x6 of the window undimmed")});
}

TEST(LookChecksTest, AWindowLargerThanAskedIsFound) {
    // The page's own minimum is what grows a window past a small till screen.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    page->setMinimumHeight(560);
    column->addWidget(page);
    window.resize(1024, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::windowSizeFindings(window, QSize(1024, 600)), QStringList());
    EXPECT_EQ(test::lookFindings(window, QSize(1024, 600)), QStringList());

    page->setMinimumHeight(622);
    window.resize(1024, 600);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ASSERT_EQ(window.height(), 622);
    EXPECT_EQ(test::windowSizeFindings(window, QSize(1024, 600)),
              QStringList{
                  QStringLiteral("window asked for 1024x600 is 1024x622: its layout needs 0x622")});
    // Asked at the larger till size, the window is still tried at the small one.
    window.resize(1280, 720);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(findingsMatching(test::lookFindings(window, QSize(1280, 720)),
                               QStringLiteral("window asked for 1024x600 is 1024x622"))
                  .size(),
              1);
    EXPECT_EQ(window.size(), QSize(1280, 720)) << "put back to its size";
}

TEST(LookChecksTest, APagePushedByTheMessageBarIsFound) {
    // The messenger lays its bar over the page.
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    auto* messenger = new Messenger(std::make_shared<FakeTimerFactory>());
    column->addWidget(messenger);
    auto* page = new QPushButton(QStringLiteral("Save"));
    page->setObjectName(QStringLiteral("pageButton"));
    messenger->setChild(page);
    window.resize(600, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    messenger->showMessage(QStringLiteral("Printer error: the printer at 192.168.0.50 did not "
                                          "answer in time; check its cable and power."),
                           MessageKind::Error);
    EXPECT_EQ(test::barMoveFindings(window), QStringList());

    // A bar laid out above the page pushes it down.
    QWidget pushed;
    auto* stack = new QVBoxLayout(&pushed);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto* bar = new QLabel(QStringLiteral("Saved."));
    bar->setObjectName(QStringLiteral("messageBar"));
    bar->setFixedHeight(40);
    stack->addWidget(bar);
    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("pushedPage"));
    stack->addWidget(body, 1);
    pushed.resize(600, 300);
    pushed.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pushed));
    EXPECT_EQ(test::barMoveFindings(pushed),
              QStringList{
                  QStringLiteral("message bar moves pushedPage from 0,0 600x300 to 0,40 600x260")});
    EXPECT_TRUE(bar->isVisible()) << "the bar shows again";
}

TEST(LookChecksTest, AFieldAndAButtonOfDifferentHeightsOnOneRowAreFound) {
    QWidget window;
    auto* amount = new QLineEdit(&window);
    amount->setObjectName(QStringLiteral("cashAmount"));
    auto* fillRest = new QPushButton(QStringLiteral("Fill Rest"), &window);
    fillRest->setObjectName(QStringLiteral("cashFillRest"));
    auto* category = new QComboBox(&window);
    category->setObjectName(QStringLiteral("category"));
    auto* create = new QPushButton(QStringLiteral("New"), &window);
    create->setObjectName(QStringLiteral("newCategory"));
    // A button on the next row is not beside the field above it, whatever its height; nor is a
    // field of the next column, each column laid out in a panel of its own.
    auto* column = new QWidget(&window);
    auto* save = new QPushButton(QStringLiteral("Save"), column);
    save->setObjectName(QStringLiteral("saveButton"));
    auto* nextColumn = new QWidget(&window);
    auto* wholesale = new QLineEdit(nextColumn);
    wholesale->setObjectName(QStringLiteral("wholesale"));
    window.resize(600, 300);
    amount->setGeometry(10, 10, 300, 36);
    fillRest->setGeometry(320, 10, 100, 36);
    category->setGeometry(10, 60, 300, 36);
    create->setGeometry(316, 60, 80, 36);
    column->setGeometry(10, 100, 120, 44);
    save->setGeometry(0, 0, 120, 44);
    nextColumn->setGeometry(140, 100, 200, 40);
    wholesale->setGeometry(0, 0, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::unevenRowFindings(window), QStringList());

    amount->setGeometry(10, 13, 300, 30);
    create->setGeometry(316, 57, 80, 42);
    const QStringList findings = test::unevenRowFindings(window);
    EXPECT_EQ(findings,
              QStringList({QStringLiteral("button cashFillRest is 36 px high beside field "
                                          "cashAmount of 30 px"),
                           QStringLiteral("button newCategory is 42 px high beside field "
                                          "category of 36 px")}))
        << findings.join(u'\n').toStdString();
}

TEST(LookChecksTest, TextThatDoesNotReadOnItsGroundIsFound) {
    QWidget window;
    AppTheme::lightTheme().applyTo(&window);
    auto* bar = new QWidget(&window);
    bar->setObjectName(QStringLiteral("messageBar"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(bar);
    auto* text = new QLabel(QStringLiteral("Adjustment would reduce stock below zero."), bar);
    text->setObjectName(QStringLiteral("messageText"));
    row->addWidget(text, 1);
    row->addWidget(new QPushButton(QStringLiteral("Open"), bar));
    // Pale on purpose, and exempt: a disabled button and a placeholder.
    auto* off = new QPushButton(QStringLiteral("Charge"), &window);
    off->setEnabled(false);
    auto* search = new QLineEdit(&window);
    search->setPlaceholderText(QStringLiteral("Search products"));
    window.resize(700, 200);
    bar->setGeometry(20, 20, 640, 56);
    off->setGeometry(20, 100, 120, 38);
    search->setGeometry(160, 100, 240, 38);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::textContrastFindings(window), QStringList());

    // The fault planted: the bar's tone set on the bar alone, after its text took its look, so
    // the page's dark ink lands on the dark bar.
    bar->setProperty("messageBar", QStringLiteral("neutral"));
    bar->style()->unpolish(bar);
    bar->style()->polish(bar);
    const QStringList findings = test::textContrastFindings(window);
    EXPECT_EQ(findings, QStringList{QStringLiteral(
                            "text \"Adjustment would reduce stock below zero.\" of messageText "
                            "reads 1.2 : 1 (#0f172a on #1e293b), needs 4.5 : 1")})
        << findings.join(u'\n').toStdString();

    bar->setProperty("messageBar", QVariant());
    form_parts::restyle(bar, "messageBar", QStringLiteral("neutral"));
    EXPECT_EQ(test::textContrastFindings(window), QStringList());
}

namespace {

// A status badge painted by a row's delegate in the ink it is given, on a pale tint of amber.
class BadgeDelegate : public QStyledItemDelegate {
public:
    QColor ink;
    QColor ground;

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        p->save();
        p->fillRect(option.rect, Qt::white);
        const QRect badge(option.rect.left() + 12, option.rect.top() + 8, 90, 22);
        p->setPen(Qt::NoPen);
        p->setBrush(ground);
        p->drawRoundedRect(badge, 10, 10);
        QFont font = option.font;
        font.setPixelSize(12);
        font.setBold(true);
        p->setFont(font);
        p->setPen(ink);
        p->drawText(badge, Qt::AlignCenter, QStringLiteral("ORDERED"));
        p->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return {200, 38};
    }
};

}  // namespace

TEST(LookChecksTest, PaintedTextThatDoesNotReadOnItsBadgeIsFound) {
    const AppTheme& theme = AppTheme::lightTheme();
    QWidget window;
    theme.applyTo(&window);
    QStringListModel rows(QStringList{QStringLiteral("PO-1")});
    auto* list = new QListView(&window);
    list->setObjectName(QStringLiteral("orders"));
    list->setModel(&rows);
    BadgeDelegate delegate;
    // A shade derived in the delegate: darkened amber on a thin amber tint.
    QColor tint = theme.warning;
    tint.setAlpha(40);
    delegate.ink = theme.warning.darker(130);
    delegate.ground = tint;
    list->setItemDelegate(&delegate);
    window.resize(400, 200);
    list->setGeometry(10, 10, 380, 180);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QStringList findings = test::textContrastFindings(window);
    ASSERT_EQ(findings.size(), 1) << findings.join(u'\n').toStdString();
    EXPECT_TRUE(findings[0].startsWith(QStringLiteral("text \"ORDERED\" of orders reads 3.1 : 1")))
        << findings[0].toStdString();

    // The theme's badge ink for the tone reads.
    delegate.ink = theme.badgeInk(Tone::warning).text;
    delegate.ground = theme.badgeInk(Tone::warning).ground;
    list->viewport()->update();
    EXPECT_EQ(test::textContrastFindings(window), QStringList());
    list->setItemDelegate(nullptr);
}

// The kit's heading keeps its title level with the icon however tall the dialog grows; a title
// laid below its icon, as a heading that takes the dialog's spare height would, is found.
TEST(LookChecksTest, ADialogTitleOffItsIconIsFound) {
    QWidget window;
    window.resize(800, 600);
    auto* card = new QFrame(&window);
    auto* column = new QVBoxLayout(card);
    form_parts::dialogHeading(card, column, &LineIcons::scanner, MessageKind::Warning,
                              QStringLiteral("Unknown Barcode"), {});
    column->addWidget(new QLabel(QStringLiteral("Scanned Code:"), card));
    // Much taller than its content: the spare height must not move the title.
    card->setGeometry(100, 50, 480, 420);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(test::headingLevelFindings(window), QStringList());

    auto* planted = new QWidget(&window);
    auto* badge = new QLabel(planted);
    badge->setProperty("headingBadge", true);
    badge->setGeometry(0, 0, 44, 44);
    auto* title =
        form_parts::label(QStringLiteral("Sunk Title"), QStringLiteral("dialogTitle"), planted);
    title->setObjectName(QStringLiteral("sunkTitle"));
    title->setGeometry(56, 30, 200, 24);
    planted->setGeometry(100, 500, 400, 60);
    planted->show();
    const QStringList findings = test::headingLevelFindings(window);
    EXPECT_EQ(findings, QStringList{QStringLiteral(
                            "dialog title sunkTitle \"Sunk Title\" stands 20 px below its icon")})
        << findings.join(u'\n').toStdString();
}

// A wrapped title breaks only at a space: never after the hyphen of "Z-Report" or inside
// "PO-MM7IRHC0". The kit's heading holds such words together; a bare label does not.
TEST(LookChecksTest, ADialogTitleBrokenInsideAWordIsFound) {
    const QString text = QStringLiteral("80mm Thermal Z-Report Preview");
    QWidget window;
    window.resize(800, 400);
    auto* kit = new QFrame(&window);
    auto* column = new QVBoxLayout(kit);
    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(kit, column, &LineIcons::printer, MessageKind::Accent, text, {});
    auto* planted = form_parts::label(text, QStringLiteral("dialogTitle"), &window);
    planted->setObjectName(QStringLiteral("plantedTitle"));
    planted->setWordWrap(true);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Just room for "80mm Thermal Z-" on the first line.
    const int width =
        heading.title->fontMetrics().horizontalAdvance(QStringLiteral("80mm Thermal Z-")) + 4;
    planted->setFont(heading.title->font());
    planted->setGeometry(20, 300, width, 80);
    kit->setGeometry(20, 20, width + 44 + 12 + 36 + 12 + 24, 160);
    kit->layout()->activate();
    ASSERT_GT(heading.title->height(), heading.title->fontMetrics().height())
        << "the kit's title wraps too";
    const QStringList findings = test::brokenTitleFindings(window);
    EXPECT_EQ(findings,
              QStringList{QStringLiteral("dialog title plantedTitle breaks inside a word: "
                                         "\"80mm Thermal Z-\" / \"Report Preview\"")})
        << findings.join(u'\n').toStdString();
}
