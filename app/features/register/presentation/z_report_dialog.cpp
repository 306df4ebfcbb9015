/*
 * Shows a shift's Z report in a card. show finds the dialog host, builds the dialog in the host's
 * factory, and returns a void future that finishes when the dialog closes. The constructor creates
 * a ZReportDialogViewModel owned by the dialog and hands it a function that finds the printer. It
 * then lays out the error box, the loading spinner, the paper preview, the print status and the
 * action row. Loading starts on the first show rather than at construction, and each changed
 * signal re-renders every widget from the view model's state.
 */
#include "features/register/presentation/z_report_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/paper_preview.h"
#include "core/widgets/pos_hardware_scope.h"
#include "core/widgets/progress_spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace quillo {

namespace {

Q_LOGGING_CATEGORY(lcZReportDialog, "quillo.register.zreport")

constexpr QSize kContentSize(460, 560);

}  // namespace

QFuture<void> ZReportDialog::show(QWidget* context, ConfigLoader configLoader,
                                  ZReportService service, QString shiftId, bool printOnOpen) {
    // Without a host, the failure is logged and the caller gets a future that is already finished.
    DialogHost* host = DialogHost::of(context);
    if (!host) {
        qCWarning(lcZReportDialog) << "no dialog host above the screen; report not shown";
        return QtFuture::makeReadyFuture();
    }
    QFuture<std::optional<bool>> closed = host->show<bool>(
        [=](DialogResult<bool> result) -> QWidget* {
            return new ZReportDialog(service, shiftId, configLoader, printOnOpen,
                                     [result] { result.dismiss(); });
        },
        DialogHost::Options{.barrierDismissible = true});
    // Dismissal and completion are treated alike; only the close is reported.
    return closed.then([](const std::optional<bool>&) {});
}

ZReportDialog::ZReportDialog(ZReportService service, QString shiftId, ConfigLoader configLoader,
                             bool printOnOpen, std::function<void()> close, QWidget* parent)
    : QFrame(parent) {
    setObjectName(QStringLiteral("zReportDialog"));
    setAccessibleName(QStringLiteral("Shift Z Report"));
    setProperty("card", true);
    const AppTheme& theme = AppTheme::lightTheme();

    // The printer is looked up when printing, so it is the one of the screen at that moment.
    QPointer<ZReportDialog> self(this);
    // The view model is a child of the dialog. self.data() becomes null once the dialog is gone,
    // and printerOf is called with whatever it holds at that moment.
    viewModel_ = new ZReportDialogViewModel(
        std::move(service), std::move(shiftId), std::move(configLoader), printOnOpen,
        [self] { return PosHardwareScope::printerOf(self.data()); }, this);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(12);

    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::document, MessageKind::Accent,
                                  QStringLiteral("Shift Z Report"), {});
    heading.title->setObjectName(QStringLiteral("zReportTitle"));
    heading.badge->setAccessibleName(QStringLiteral("Summary"));

    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("zReportContent"));
    // The content area can shrink to 320×240 but starts at 460×560.
    content->setMinimumSize(320, 240);
    content->resize(kContentSize);
    auto* contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(8);

    error_ = new NoticeBox(QStringLiteral("zReportError"), content);
    error_->textLabel()->setAccessibleDescription(QStringLiteral("Report error"));
    // Error, spinner and preview each take a stretch of 1, so whichever one is visible fills the
    // content area.
    contentColumn->addWidget(error_, 1, Qt::AlignVCenter);

    loading_ = new ProgressSpinner(36, 4, content);
    loading_->setObjectName(QStringLiteral("zReportLoading"));
    loading_->setAccessibleName(QStringLiteral("Loading report"));
    loading_->setColor(theme.primary);
    contentColumn->addWidget(loading_, 1, Qt::AlignCenter);

    preview_ = new PaperPreview(QStringLiteral("zReportPreview"), QStringLiteral("Report preview"),
                                content);
    contentColumn->addWidget(preview_, 1);

    status_ = new NoticeBox(QStringLiteral("zReportStatus"), content);
    status_->textLabel()->setAccessibleDescription(QStringLiteral("Print status"));
    contentColumn->addWidget(status_);
    column->addWidget(content, 1);

    QPushButton* closeButton =
        form_parts::button(QStringLiteral("Close"), QStringLiteral("zReportCloseButton"),
                           QStringLiteral("text"), this);
    connect(closeButton, &QPushButton::clicked, this, [close] { close(); });
    // The small spinner sits in the action row and stands in for the printer icon while a print
    // runs.
    printing_ = new ProgressSpinner(18, 2.5, this);
    printing_->setObjectName(QStringLiteral("zReportPrinting"));
    printing_->setAccessibleName(QStringLiteral("Printing"));
    printing_->setColor(theme.primary);
    print_ = form_parts::button({}, QStringLiteral("zReportPrintButton"), QStringLiteral("filled"),
                                this);
    print_->setIcon(LineIcons::printer(AppTheme::lightTheme().onFill));
    // With the view model as the connection's context, a click does nothing once the view model is
    // gone.
    connect(print_, &QPushButton::clicked, viewModel_, [this] { viewModel_->print(); });
    column->addLayout(form_parts::actionRow(closeButton, printing_, print_));

    connect(viewModel_, &ZReportDialogViewModel::changed, this, &ZReportDialog::render);
    render();
}

void ZReportDialog::showEvent(QShowEvent* event) {
    QFrame::showEvent(event);
    // showEvent runs on every show, but the report is loaded only once.
    if (started_) return;
    started_ = true;
    // Measured again now that the theme's style has reached the print button: the width taken
    // before it would let the row move once the report shows.
    render();
    viewModel_->load();
}

QSize ZReportDialog::sizeHint() const {
    // Example: the minimum hint is 460+48 by 560+150, that is 508×710, even before any content has
    // loaded.
    return QFrame::sizeHint().expandedTo(kContentSize + QSize(48, 150));
}

void ZReportDialog::render() {
    const ZReportDialogViewModel& vm = *viewModel_;
    // A load error hides both the spinner and the preview, leaving only the error box in the
    // content area.
    const bool failed = vm.loadError().has_value();
    error_->setNotice(MessageKind::Error, vm.loadError().value_or(QString()));
    loading_->setVisible(!failed && !vm.isLoaded());
    preview_->setVisible(!failed && vm.isLoaded());
    // The paper is set only once the report is loaded, so the preview never receives text before
    // then.
    if (vm.isLoaded()) preview_->setPaper(vm.previewText());

    status_->setNotice(vm.statusIsFailure() ? MessageKind::Error : MessageKind::Success,
                       failed ? QString() : vm.statusMessage().value_or(QString()));

    // The button keeps the width of its longest label, so the retry is never cut.
    int widest = 0;
    // The icon is set before measuring, so the measured widths include it.
    print_->setIcon(LineIcons::printer(AppTheme::lightTheme().onFill));
    for (const QString& label :
         {ZReportDialogViewModel::kPrintLabel, ZReportDialogViewModel::kRetryLabel}) {
        print_->setText(label);
        widest = qMax(widest, print_->sizeHint().width());
    }
    print_->setMinimumWidth(widest);
    print_->setText(vm.printLabel());
    print_->setEnabled(vm.canPrint());
    // While printing, the icon is removed and the spinner beside the button shows progress
    // instead.
    print_->setIcon(vm.isPrinting() ? QIcon() : LineIcons::printer(AppTheme::lightTheme().onFill));
    printing_->setVisible(vm.isPrinting());
}

}  // namespace quillo
