#include "core/widgets/task_launcher.h"

#include "core/domain/errors.h"
#include "core/platform/platform_services.h"
#include "core/widgets/messenger.h"
#include "core/widgets/page_frame.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/system_sound.h"
#include "support/await.h"
#include "support/fake_platform.h"
#include "support/log_capture.h"
#include "support/screen_fixture.h"
#include "support/widget_driver.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>
#include <vector>

using namespace quillo;
using namespace quillo::test;

namespace {

// A sample page in the house style: an export that asks where to save, waits for the store, and
// offers to open the file; a beep button.
class ExportPage : public PageFrame {
public:
    struct Services {
        FileDialogs& fileDialogs;
        Sound& sound;
    };

    ExportPage(Services services, QFuture<void> storeReply)
        : PageFrame(QStringLiteral("Reports")), services_(services), storeReply_(storeReply) {
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        exportButton = new QPushButton(QStringLiteral("Export CSV"), body);
        exportButton->setObjectName(QStringLiteral("exportButton"));
        layout->addWidget(exportButton, 0, Qt::AlignLeft);
        auto* beep = new QPushButton(QStringLiteral("Test Beep"), body);
        beep->setObjectName(QStringLiteral("testBeepButton"));
        layout->addWidget(beep, 0, Qt::AlignLeft);
        layout->addStretch(1);
        setBody(body);
        connect(exportButton, &QPushButton::clicked, this, [this] {
            TaskLauncher::run(this, exportButton, &ExportPage::exportCsv, "export");
        });
        connect(beep, &QPushButton::clicked, this, [this] { services_.sound.beep(); });
    }

    QCoro::Task<> exportCsv() {
        QPointer<ExportPage> self(this);
        QCoro::Task<std::optional<QString>> choosing = services_.fileDialogs.saveFile(
            {QStringLiteral("Export report"), QStringLiteral("report.csv"), QStringLiteral("CSV"),
             QStringList{"csv"}});
        const std::optional<QString> path = co_await std::move(choosing);
        if (!self || !path) co_return;
        QFuture<void> writing = storeReply_;
        co_await writing;
        if (!self) co_return;
        ++*exports;
        Messenger::of(this)->showAction(QStringLiteral("Saved ") + *path, QStringLiteral("Open"),
                                        [opened = opened] { ++*opened; });
    }

    // The same export under a name chosen by the press, with the rows it chose.
    QCoro::Task<> exportAs(QString fileName, std::vector<int> rows) {
        QPointer<ExportPage> self(this);
        QFuture<void> writing = storeReply_;
        co_await writing;
        if (!self) co_return;
        exported.push_back({fileName, rows});
    }

    QPushButton* exportButton;
    std::vector<std::pair<QString, std::vector<int>>> exported;
    std::shared_ptr<int> exports = std::make_shared<int>(0);
    std::shared_ptr<int> opened = std::make_shared<int>(0);

private:
    Services services_;
    QFuture<void> storeReply_;
};

class TaskLauncherTest : public ScreenFixture {
protected:
    TaskLauncherTest() {
        showRoot(new QWidget);
        platform.fileDialogs->nextSavePath = QStringLiteral("/exports/report.csv");
        reply.start();
        page = new ExportPage(servicesFor(), reply.future());
        navigator().push(page);
        settle();
    }

    // The page's services take what it uses from the platform record.
    ExportPage::Services servicesFor() {
        const PlatformServices services = platform.services();
        return {*services.fileDialogs, *services.sound};
    }

    FakePlatform platform;
    FakeFileDialogs& dialogsFake = *platform.fileDialogs;
    FakeSound& sound = *platform.sound;
    QPromise<void> reply;
    QPointer<ExportPage> page;
};

}  // namespace

TEST_F(TaskLauncherTest, AnActionIsBusyUntilItEndsThenOffersToOpenTheFile) {
    std::shared_ptr<int> exports = page->exports;
    ASSERT_TRUE(click(page, QStringLiteral("exportButton")));
    ASSERT_EQ(dialogsFake.saveRequests.size(), 1u);
    EXPECT_EQ(dialogsFake.saveRequests[0].proposedName, "report.csv");
    EXPECT_TRUE(TaskLauncher::isBusy(page->exportButton));
    EXPECT_FALSE(page->exportButton->isEnabled()) << "a second press cannot start it twice";

    reply.finish();
    pumpUntil([&] { return !TaskLauncher::isBusy(page->exportButton); });
    EXPECT_TRUE(page->exportButton->isEnabled());
    EXPECT_EQ(*exports, 1);
    EXPECT_EQ(messenger().currentText(), "Saved /exports/report.csv");
    screenshot(QStringLiteral("message_bar"), QStringLiteral("with-action"));

    // The bar stays however long it waits, until its action is pressed.
    timers().advance(std::chrono::minutes(5));
    ASSERT_TRUE(messenger().isShowing());
    ASSERT_TRUE(click(&messenger(), QStringLiteral("messageAction")));
    EXPECT_EQ(*page->opened, 1);
    EXPECT_FALSE(messenger().isShowing());
}

TEST_F(TaskLauncherTest, AFailureReachesTheMessengerAndAClosedPageIsLeftAlone) {
    LogCapture log;
    ASSERT_TRUE(click(page, QStringLiteral("exportButton")));
    reply.setException(std::make_exception_ptr(StateError(QStringLiteral("disk full"))));
    reply.finish();
    pumpUntil([&] { return !TaskLauncher::isBusy(page->exportButton); });
    // Staff read the message; the log has the kind, under the action's name.
    EXPECT_EQ(messenger().currentText(), "disk full");
    EXPECT_TRUE(log.holds("failed: Bad state: disk full")) << log.lines().join('\n').toStdString();
    EXPECT_EQ(messenger().currentKind(), MessageKind::Error);
    EXPECT_EQ(*page->exports, 0);

    // Started, then the page closes while the store works: nothing runs on.
    QPromise<void> slow;
    slow.start();
    auto* second = new ExportPage(servicesFor(), slow.future());
    std::shared_ptr<int> exports = second->exports;
    navigator().push(second);
    ASSERT_TRUE(click(second, QStringLiteral("exportButton")));
    messenger().hideCurrent();
    navigator().back();
    settle();
    slow.finish();
    settle();
    EXPECT_EQ(*exports, 0);
    EXPECT_FALSE(messenger().isShowing());
}

TEST_F(TaskLauncherTest, ArgumentsReachTheCoroutineAfterTheCallersValuesAreGone) {
    {
        QString fileName = QStringLiteral("orders.csv");
        std::vector<int> rows{3, 5};
        TaskLauncher::run(page.data(), page->exportButton, &ExportPage::exportAs, "export",
                          fileName, rows);
        // The caller reuses its variables, then they go out of scope, all while the coroutine
        // waits for the store.
        fileName = QStringLiteral("reused.csv");
        rows.assign(1000, 0);
    }
    ASSERT_TRUE(TaskLauncher::isBusy(page->exportButton));
    // A second press while the first runs starts nothing, arguments and all.
    TaskLauncher::run(page.data(), page->exportButton, &ExportPage::exportAs, "export", "twice.csv",
                      std::vector<int>{9});

    reply.finish();
    pumpUntil([&] { return !TaskLauncher::isBusy(page->exportButton); });
    using Exported = std::vector<std::pair<QString, std::vector<int>>>;
    EXPECT_EQ(page->exported, (Exported{{"orders.csv", {3, 5}}}));

    // Temporaries die at the end of the call; the store has answered, so this one runs through.
    TaskLauncher::run(page.data(), page->exportButton, &ExportPage::exportAs, "export",
                      QStringLiteral("later.csv"), std::vector<int>{7});
    pumpUntil([&] { return !TaskLauncher::isBusy(page->exportButton); });
    EXPECT_EQ(page->exported, (Exported{{"orders.csv", {3, 5}}, {"later.csv", {7}}}));
}

TEST_F(TaskLauncherTest, TheBeepGoesThroughTheSoundPort) {
    ASSERT_TRUE(click(page, QStringLiteral("testBeepButton")));
    EXPECT_EQ(sound.beeps, 1);
    SystemSound system;
    system.beep();  // offscreen there is no speaker; it must simply not fail
}
