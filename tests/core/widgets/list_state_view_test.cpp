/*
 * Checks ListStateView, which shows a list or a loading, empty or failed panel depending on what
 * its model reports. The fixture builds a LiveListModel of customers, runs it through a
 * PredicateFilterModel into a table, and pushes it in a PageFrame onto the navigator. The model is
 * fed by a Broadcaster stream or by a stream that fails at once. The tests follow the states in
 * order and check each state's text, the custom empty widget, the failure prefix, the retry button
 * and the log. They also drive a view that has no model by calling its show methods directly.
 */
#include "core/widgets/list_state_view.h"

#include "core/domain/errors.h"
#include "core/models/live_list_model.h"
#include "core/models/predicate_filter_model.h"
#include "core/widgets/page_frame.h"
#include "core/widgets/page_navigator.h"
#include "support/await.h"
#include "support/log_capture.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace quillo;
using namespace quillo::test;

namespace {

// Row type for the model; the defaulted == compares all three fields.
struct Customer {
    QString id;
    QString name;
    QString phone;
    bool operator==(const Customer&) const = default;
};

using CustomerModel = LiveListModel<Customer>;

// Cells give data for the display role only; every other role gets an empty QVariant.
QVariant text(const QString& value, int role) {
    return role == Qt::DisplayRole ? QVariant(value) : QVariant();
}

class ListStateViewTest : public ScreenFixture {
protected:
    ListStateViewTest() {
        showRoot(new QWidget);
        // The first lambda gives each row its key, the id. The list then pairs each column title
        // with the function that renders its cell.
        model = new CustomerModel([](const Customer& c) { return c.id; },
                                  {{QStringLiteral("Name"),
                                    [](const Customer& c, int role) { return text(c.name, role); }},
                                   {QStringLiteral("Phone"), [](const Customer& c, int role) {
                                        return text(c.phone, role);
                                    }}});
        filter = new PredicateFilterModel(model);
        filter->setSourceModel(model);
        auto* table = new QTableView;
        table->setObjectName(QStringLiteral("customerTable"));
        table->setModel(filter);
        table->horizontalHeader()->setStretchLastSection(true);
        table->verticalHeader()->hide();
        // The view gets the table, the source model and the filter; the test below shows that
        // filtering every row out counts as empty.
        view = new ListStateView(table, model, filter);
        view->setEmptyText(QStringLiteral("No customers yet"));
        auto* page = new PageFrame(QStringLiteral("Customers"), view);
        // Parented to the page, the model is deleted along with it.
        model->setParent(page);
        navigator().push(page);
        settle();
    }

    CustomerModel* model;
    PredicateFilterModel* filter;
    ListStateView* view;
    // Pushes customer lists to whatever listens on its stream.
    Broadcaster<std::vector<Customer>> live;
};

}  // namespace

TEST_F(ListStateViewTest, ShowsLoadingThenTheListThenEmptyThenTheFailure) {
    // Listening starts before any list arrives, so the view shows Loading.
    model->listen(live.stream());
    EXPECT_EQ(view->showing(), ListStateView::Showing::Loading);
    screenshot(QStringLiteral("list_state"), QStringLiteral("loading"));

    live.add({{"c1", "Ada Obi", "0803 000 0001"}, {"c2", "Bayo Musa", "0803 000 0002"}});
    // The list reaches the model through the event loop, so the test pumps until both rows are in.
    pumpUntil([&] { return model->rowCount() == 2; });
    EXPECT_EQ(view->showing(), ListStateView::Showing::List);
    screenshot(QStringLiteral("list_state"), QStringLiteral("list"));

    // rowPredicate turns a Customer test into a row test for the filter. No customer is named Zed
    // yet, so no row passes and the empty text shows.
    filter->setPredicate(model->rowPredicate([](const Customer& c) { return c.name == "Zed"; }));
    EXPECT_EQ(view->showing(), ListStateView::Showing::Empty);
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("listStateText"))->text(),
              "No customers yet");
    screenshot(QStringLiteral("list_state"), QStringLiteral("empty"));

    // A stream that fails as soon as it is subscribed, with a StateError, and returns an empty
    // Subscription.
    Stream<std::vector<Customer>> failing([](std::shared_ptr<StreamSink<std::vector<Customer>>> s) {
        s->fail(
            std::make_exception_ptr(StateError(QStringLiteral("The store could not be read."))));
        return Subscription();
    });
    // Captures log output from here on, so the failure's log line can be checked.
    LogCapture log;
    model->listen(failing);
    // The retry is set before the failure shows; the Try again button then calls this lambda,
    // which listens to live again.
    view->setRetry([&] { model->listen(live.stream()); });
    pumpUntil([&] { return view->showing() == ListStateView::Showing::Failed; });
    // Staff read the message; its kind goes to the log.
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("listStateText"))->text(),
              "The store could not be read.");
    // The log line puts the error's kind, "Bad state", in front of its message.
    EXPECT_TRUE(log.holds("Bad state: The store could not be read."))
        << log.lines().join('\n').toStdString();
    screenshot(QStringLiteral("list_state"), QStringLiteral("failed"));

    // "Try again" asks for the list once more.
    ASSERT_TRUE(click(view, QStringLiteral("listStateRetry")));
    // Listening again with no new list yet sends the view back to Loading.
    EXPECT_EQ(view->showing(), ListStateView::Showing::Loading);
    // The earlier Zed predicate still filters, so this single Zed row passes and the list shows.
    live.add({{"c3", "Zed", "0803 000 0003"}});
    pumpUntil([&] { return view->showing() == ListStateView::Showing::List; });
}

TEST_F(ListStateViewTest, AScreenCanNameTheFailureAndShowItsOwnEmptyPanel) {
    auto* empty = new QLabel(QStringLiteral("Nothing here: add one"));
    // The screen's own widget stands in for the empty text panel. The prefix goes in front of
    // every failure message.
    view->setEmptyWidget(empty);
    view->setFailurePrefix(QStringLiteral("Could not load customers: "));

    model->listen(live.stream());
    // An empty list is data, not loading, so the view moves to Empty.
    live.add({});
    pumpUntil([&] { return view->showing() == ListStateView::Showing::Empty; });
    EXPECT_EQ(view->currentWidget(), empty);

    Stream<std::vector<Customer>> failing([](std::shared_ptr<StreamSink<std::vector<Customer>>> s) {
        s->fail(std::make_exception_ptr(StateError(QStringLiteral("Disk is full."))));
        return Subscription();
    });
    model->listen(failing);
    pumpUntil([&] { return view->showing() == ListStateView::Showing::Failed; });
    EXPECT_EQ(view->findChild<QLabel*>(QStringLiteral("listStateText"))->text(),
              "Could not load customers: Disk is full.");
    // No retry offered: no button.
    EXPECT_FALSE(view->findChild<QPushButton*>(QStringLiteral("listStateRetry"))->isVisible());
}

TEST_F(ListStateViewTest, AListWhoseViewModelSaysWhatItShowsHasTheSameStates) {
    auto* list = new QLabel(QStringLiteral("rows"));
    // Built from a list widget alone, the view starts in Loading and changes state only through
    // its show methods.
    ListStateView manual(list);
    EXPECT_EQ(manual.showing(), ListStateView::Showing::Loading);

    manual.setEmptyText(QStringLiteral("No access events yet."));
    manual.showEmpty();
    EXPECT_EQ(manual.showing(), ListStateView::Showing::Empty);
    auto* text = manual.findChild<QLabel*>(QStringLiteral("listStateText"));
    EXPECT_EQ(text->text(), "No access events yet.");
    // Every empty list has a picture, named by the screen or the kit's own.
    EXPECT_FALSE(
        manual.findChild<QLabel*>(QStringLiteral("listStateEmptyIcon"))->pixmap().isNull());

    manual.showFailed(QStringLiteral("Could not load staff accounts."));
    EXPECT_EQ(manual.showing(), ListStateView::Showing::Failed);
    EXPECT_EQ(text->text(), "Could not load staff accounts.");
    // The failure reuses the same label as the empty text, now with the error role.
    EXPECT_EQ(text->property("role").toString(), "error");

    manual.showList();
    // showList brings back the very widget given at construction.
    EXPECT_EQ(manual.currentWidget(), list);
}
