/*
 * Builds the catalogue import page and keeps it in step with a CatalogImportScreenViewModel.
 * Button clicks start the view model's coroutines through TaskLauncher. Each `changed` signal runs
 * refresh, which rewrites every widget from the view model's state. That state covers the file
 * name, the error line, the stacked placeholder or preview page, the count line, the import button
 * and the issue list. Refused rows are painted by IssueDelegate, whose row height follows the
 * wrapped message at the viewport's current width. On resize, wrapButtons stacks the three top
 * buttons once they no longer fit side by side.
 */
#include "features/catalog/presentation/catalog_import_screen.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/messenger.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/page_navigator.h"
#include "core/widgets/row_list_view.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/presentation/catalog_import_issue_list_model.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>

namespace quillo {

namespace {

// The margin is split: half (8) above the icon and title, the full 16 below the message.
constexpr int kMargin = 16;
constexpr int kIconSize = 22;
constexpr int kTitleHeight = 22;

using form_parts::button;

// Every text on this screen wraps to the panel's width.
QLabel* importLabel(const QString& text, const QString& role, QWidget* parent) {
    QLabel* shown = form_parts::label(text, role, parent);
    shown->setWordWrap(true);
    return shown;
}

// One refused row: a red error mark, "Row N" and every problem of the row below, wrapped to
// the list's width.
class IssueDelegate : public QStyledItemDelegate {
public:
    // The view is both the delegate's parent and the source of the width that sizeHint wraps text
    // to.
    explicit IssueDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width comes from the viewport, not from option.rect, so the height reflects what
        // paint will get. For a 600 px viewport, messageRect gives left 50 and width 599 − 16 − 50
        // = 533.
        const QRect text = messageRect(QRect(0, 0, view_->viewport()->width(), 0));
        // The 10'000 height is only a tall box, so line breaks depend on the width alone.
        const QRect needed = option.fontMetrics.boundingRect(
            QRect(0, 0, text.width(), 10'000), Qt::TextWordWrap,
            index.data(CatalogImportIssueListModel::MessageRole).toString());
        // Title band plus wrapped message plus margins: two 17 px lines give 8 + 22 + 34 + 16 = 80
        // px.
        return QSize(0, kMargin / 2 + kTitleHeight + needed.height() + kMargin);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const QRect r = option.rect;
        // save/restore keeps the pen, brush and font changes below from reaching the next row
        // painted.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // Each row is filled and given a bottom border line, which is what separates rows in the
        // list.
        painter->fillRect(r, theme.surface);
        painter->setPen(theme.border);
        painter->drawLine(r.bottomLeft(), r.bottomRight());

        // The icon sits at the same top as the title band, so the "!" lines up with "Row N".
        const QRect icon(r.left() + kMargin, r.top() + kMargin / 2, kIconSize, kIconSize);
        painter->setPen(Qt::NoPen);
        painter->setBrush(theme.error);
        painter->drawEllipse(icon);
        QFont bold = option.font;
        bold.setBold(true);
        painter->setFont(bold);
        painter->setPen(AppTheme::lightTheme().onFill);
        // The bold font set for the "!" also stays in place for the title drawn next.
        painter->drawText(icon, Qt::AlignCenter, QStringLiteral("!"));

        // The row number places the issue; the message, what to fix, is the text to read.
        const QRect text = messageRect(r);
        painter->setPen(theme.secondaryText);
        // The title gets its own band of kTitleHeight, and the message rect starts right below it.
        painter->drawText(QRect(text.left(), r.top() + kMargin / 2, text.width(), kTitleHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
        // The message goes back to the regular font after the bold title.
        painter->setFont(option.font);
        painter->setPen(theme.text);
        painter->drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                          index.data(CatalogImportIssueListModel::MessageRole).toString());
        painter->restore();
    }

private:
    static QRect messageRect(const QRect& row) {
        // The 12 px is the gap between the icon and the text. The text left edge is kMargin +
        // kIconSize + 12 = 50 px from the row's left.
        const int left = row.left() + kMargin + kIconSize + 12;
        return QRect(left, row.top() + kMargin / 2 + kTitleHeight,
                     std::max(1, row.right() - kMargin - left), row.height());
    }

    QListView* view_;
};

}  // namespace

// The view model is a child of this screen, so it is deleted with the screen, and its destructor
// stops any file still being read.
CatalogImportScreen::CatalogImportScreen(Services services, QWidget* parent)
    : PageFrame(QStringLiteral("Import catalogue"), nullptr, parent),
      viewModel_(new CatalogImportScreenViewModel(services, this)) {
    setObjectName(QStringLiteral("catalogImportScreen"));
    setAccessibleName(QStringLiteral("Import catalogue"));

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(8);
    column->addWidget(
        importLabel(QStringLiteral("Choose a CSV or .xlsx file. Required columns: "
                                   "product_name, category, cost_price, selling_price."),
                    QStringLiteral("body"), body));
    column->addWidget(importLabel(QStringLiteral("Optional: barcode, opening_stock, reorder_level, "
                                                 "is_taxable."),
                                  QStringLiteral("hint"), body));

    choose_ = button(QStringLiteral("Choose catalogue file"), QStringLiteral("chooseCatalogFile"),
                     QStringLiteral("filled"), body);
    csvTemplate_ = button(QStringLiteral("Download CSV template"),
                          QStringLiteral("downloadCsvTemplate"), QStringLiteral("outlined"), body);
    excelTemplate_ =
        button(QStringLiteral("Download Excel (.xlsx) template"),
               QStringLiteral("downloadExcelTemplate"), QStringLiteral("outlined"), body);
    // The row starts left to right; wrapButtons turns it top to bottom when the window is too
    // narrow.
    buttonRow_ = new QBoxLayout(QBoxLayout::LeftToRight);
    buttonRow_->setSpacing(8);
    for (QPushButton* b : {choose_, csvTemplate_, excelTemplate_}) buttonRow_->addWidget(b);
    buttonRow_->addStretch(1);
    column->addSpacing(4);
    column->addLayout(buttonRow_);

    fileName_ = importLabel({}, QStringLiteral("body"), body);
    fileName_->setObjectName(QStringLiteral("importFileName"));
    fileName_->setAccessibleName(QStringLiteral("Chosen file"));
    // A tinted box: a refused file or import must not be missed.
    error_ = new NoticeBox(QStringLiteral("importError"), body);
    error_->textLabel()->setAccessibleName(QStringLiteral("Import error"));
    column->addWidget(fileName_);
    column->addWidget(error_);

    // Page 0 holds the placeholder and page 1 the preview; refresh picks the page by whether a
    // preview exists.
    previewArea_ = new QStackedWidget(body);
    previewArea_->setObjectName(QStringLiteral("importPreviewArea"));
    auto* placeholder =
        importLabel(QStringLiteral("Choose a CSV or .xlsx file to validate it before import."),
                    QStringLiteral("state"), previewArea_);
    placeholder->setObjectName(QStringLiteral("importPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    previewArea_->addWidget(placeholder);

    auto* shown = new QWidget(previewArea_);
    auto* previewColumn = new QVBoxLayout(shown);
    previewColumn->setContentsMargins(0, 8, 0, 0);
    auto* top = new QHBoxLayout;
    count_ = importLabel({}, QStringLiteral("body"), shown);
    count_->setObjectName(QStringLiteral("importCount"));
    count_->setAccessibleName(QStringLiteral("Preview summary"));
    // The import button starts without text; refresh fills in "Import N products" or "Importing…".
    import_ = button({}, QStringLiteral("importCatalogue"), QStringLiteral("filled"), shown);
    top->addWidget(count_, 1);
    top->addWidget(import_);
    previewColumn->addLayout(top);
    noImport_ = new NoticeBox(QStringLiteral("importBlockedReason"), shown);
    previewColumn->addWidget(noImport_);
    // The list shows the view model's own issue model, which setPreview refills each time a file
    // is read.
    issues_ = makeRowListView(QStringLiteral("importIssues"), QStringLiteral("Rows with issues"),
                              viewModel_->issues(), shown);
    issues_->setItemDelegate(new IssueDelegate(issues_));
    // Rows differ in height with their wrapped messages, and a file can bring thousands of them,
    // so they are laid out in batches.
    issues_->setLayoutMode(QListView::Batched);
    previewColumn->addWidget(issues_, 1);
    previewColumn->addStretch(0);
    previewArea_->addWidget(shown);
    column->addWidget(previewArea_, 1);
    setBody(body);

    // Each click passes the button itself and a short label of the action along with the member to
    // run.
    connect(choose_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, choose_, &CatalogImportScreen::pickFile, "choose catalogue file");
    });
    connect(csvTemplate_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, csvTemplate_, &CatalogImportScreen::downloadCsvTemplate,
                          "save CSV catalogue template");
    });
    connect(excelTemplate_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, excelTemplate_, &CatalogImportScreen::downloadExcelTemplate,
                          "save Excel catalogue template");
    });
    connect(import_, &QPushButton::clicked, this, [this] {
        TaskLauncher::run(this, import_, &CatalogImportScreen::importPreview, "import catalogue");
    });
    // refresh is the one place where widgets follow the view model; any state change must emit
    // `changed` to show.
    connect(viewModel_, &CatalogImportScreenViewModel::changed, this,
            &CatalogImportScreen::refresh);
    connect(viewModel_, &CatalogImportScreenViewModel::templateSaved, this,
            [this](const QString& text) {
                if (Messenger* messenger = Messenger::of(this))
                    messenger->showMessage(text, MessageKind::Success);
            });
    // After a successful import, a success message is shown when a Messenger is found, and the
    // page is closed when a PageNavigator is found.
    connect(viewModel_, &CatalogImportScreenViewModel::imported, this, [this](int count) {
        if (Messenger* messenger = Messenger::of(this))
            messenger->showMessage(QStringLiteral("Imported %1 products.").arg(count),
                                   MessageKind::Success);
        if (PageNavigator* navigator = PageNavigator::of(this)) navigator->close(this);
    });
    // This first refresh sets up the widgets before any signal has come.
    refresh();
}

void CatalogImportScreen::refresh() {
    const bool busy = viewModel_->busy();
    // A button whose own task TaskLauncher still reports as running keeps its state; the others
    // follow the view model's busy flag.
    for (QPushButton* b : {choose_, csvTemplate_, excelTemplate_})
        if (!TaskLauncher::isBusy(b)) b->setEnabled(!busy);
    fileName_->setText(viewModel_->fileName().value_or(QString()));
    fileName_->setVisible(viewModel_->fileName().has_value());
    error_->setNotice(MessageKind::Error, viewModel_->errorText().value_or(QString()));
    // A preview, even one with issues, shows page 1; no preview shows the placeholder.
    previewArea_->setCurrentIndex(viewModel_->preview() ? 1 : 0);
    count_->setText(viewModel_->countText());
    import_->setText(viewModel_->importButtonText());
    // The import button shows only while the view model's canImport holds; otherwise noImport_
    // carries the reason.
    import_->setVisible(viewModel_->canImport());
    noImport_->setNotice(MessageKind::Warning, viewModel_->noImportReason().value_or(QString()));
    // Once there is a preview, its import is the one step that matters.
    form_parts::restyle(
        choose_, "variant",
        viewModel_->preview() ? QStringLiteral("outlined") : QStringLiteral("filled"));
    // No empty frame under a clean file's count line.
    issues_->setVisible(viewModel_->issues()->rowCount() > 0);
    // The import button follows the same busy rule as the top buttons.
    if (!TaskLauncher::isBusy(import_)) import_->setEnabled(!busy);
}

void CatalogImportScreen::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    // The buttons are checked after the frame has taken its new size, since wrapButtons compares
    // against width().
    wrapButtons();
}

// Side by side while they fit, one under the other on a narrow window.
void CatalogImportScreen::wrapButtons() {
    // The count starts with 40 px of slack and adds each button's preferred width plus the
    // spacing. For widths 180, 190 and 240 with spacing 8 this gives 40 + 188 + 198 + 248 = 674,
    // so a 650 px screen stacks them.
    int needed = 40;
    for (QPushButton* b : {choose_, csvTemplate_, excelTemplate_})
        needed += b->sizeHint().width() + buttonRow_->spacing();
    const auto direction = needed > width() ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // The direction is set only when it changes, so a resize that keeps it does not relayout the
    // row.
    if (buttonRow_->direction() != direction) buttonRow_->setDirection(direction);
}

QCoro::Task<> CatalogImportScreen::pickFile() {
    // This wrapper and the three below hand TaskLauncher a member of this screen that awaits the
    // view model's task.
    QCoro::Task<> picking = viewModel_->pickFile();
    co_await std::move(picking);
}

QCoro::Task<> CatalogImportScreen::importPreview() {
    QCoro::Task<> importing = viewModel_->importPreview();
    co_await std::move(importing);
}

QCoro::Task<> CatalogImportScreen::downloadCsvTemplate() {
    QCoro::Task<> saving =
        viewModel_->downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Csv);
    co_await std::move(saving);
}

QCoro::Task<> CatalogImportScreen::downloadExcelTemplate() {
    QCoro::Task<> saving =
        viewModel_->downloadTemplate(CatalogImportScreenViewModel::TemplateKind::Excel);
    co_await std::move(saving);
}

}  // namespace quillo
