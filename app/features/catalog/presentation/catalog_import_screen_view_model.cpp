/*
 * Holds the state of the catalogue import screen and changes it in response to the screen's calls.
 * pickFile opens a file dialog, then reads and checks the file on a worker thread. When it
 * finishes, it sets the file name, error text and preview, and feeds the issue model through
 * setPreview. importPreview marks the model busy, runs the repository import on the current
 * preview and then emits `imported`. downloadTemplate asks for a path and writes one of the two
 * templates. Every change the screen must show ends in `changed`. A stop_source shared with the
 * worker lets reading end early when the model is destroyed or the program quits.
 */
#include "features/catalog/presentation/catalog_import_screen_view_model.h"

#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/platform/durable_file.h"
#include "core/platform/file_dialogs.h"
#include "features/catalog/application/product_repository.h"
#include "features/catalog/presentation/catalog_import_issue_list_model.h"

#include <qcoro/qcorofuture.h>
#include <QCoreApplication>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>

namespace quillo {

namespace {

struct TemplateFile {
    QString title;
    QString proposedName;
    QString filterName;
    QString extension;
};

// Any kind other than Csv gives the Excel file.
TemplateFile templateFileOf(CatalogImportScreenViewModel::TemplateKind kind) {
    if (kind == CatalogImportScreenViewModel::TemplateKind::Csv)
        return {QStringLiteral("Save CSV Catalogue Template"),
                QStringLiteral("quillo_catalogue_template.csv"), QStringLiteral("CSV files"),
                QStringLiteral("csv")};
    return {QStringLiteral("Save Excel Catalogue Template"),
            QStringLiteral("quillo_catalogue_template.xlsx"), QStringLiteral("Excel workbooks"),
            QStringLiteral("xlsx")};
}

// What reading a chosen file gave: none when no content came back.
std::optional<CatalogImportPreview> readChosen(PickedFile& picked,
                                               const CatalogCsvImportService& csv,
                                               std::stop_token stop) {
    // The read is capped at kMaxFileBytes, 64 × 1024 × 1024 = 67,108,864 bytes.
    const PickedFileContent content = picked.read(CatalogImportScreenViewModel::kMaxFileBytes);
    if (content.status == PickedFileContent::Status::TooLarge)
        throw FormatError(QStringLiteral("The file is too large to import."));
    // A status other than Read or TooLarge gives no preview and no error, and pickFile then leaves
    // the screen as it was.
    if (content.status != PickedFileContent::Status::Read) return std::nullopt;
    return CatalogImportScreenViewModel::previewFile(csv, picked.fileName(), content.bytes,
                                                     std::move(stop));
}

}  // namespace

CatalogImportScreenViewModel::CatalogImportScreenViewModel(Services services, QObject* parent)
    : QObject(parent),
      services_(services),
      importer_(services.products),
      xlsxImporter_(importer_),
      issues_(new CatalogImportIssueListModel(this)) {
    // The thread pool waits for its work when the program ends; a preview must not hold it up.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this,
                [this] { stopReading_.request_stop(); });
}

CatalogImportScreenViewModel::~CatalogImportScreenViewModel() {
    // The worker holds its own copy of the token, so requesting a stop here still reaches a read
    // in progress.
    stopReading_.request_stop();
}

CatalogImportPreview CatalogImportScreenViewModel::previewFile(const CatalogCsvImportService& csv,
                                                               const QString& fileName,
                                                               const QByteArray& bytes,
                                                               std::stop_token stop) {
    // The extension is the text after the last dot, in lower case. "Stock.XLSX" reads as a
    // workbook, while "list" or "prices.xlsx.csv" read as CSV text.
    const qsizetype dot = fileName.lastIndexOf(u'.');
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toLower();
    try {
        if (extension == QLatin1String("xlsx"))
            return CatalogXlsxImportService(csv).preview(bytes, std::move(stop));
        return csv.previewUtf8(bytes, std::move(stop));
    } catch (const std::bad_alloc&) {
        qCWarning(lcQuillo) << "catalogue file needs more memory than there is:" << fileName;
        throw FormatError(QStringLiteral("The file needs more memory than the till can spare."));
    }
}

QCoro::Task<> CatalogImportScreenViewModel::pickFile() {
    // The QPointer is checked after each co_await, since the model can be deleted while the
    // coroutine is suspended.
    QPointer<CatalogImportScreenViewModel> self(this);
    QCoro::Task<std::shared_ptr<PickedFile>> choosing =
        services_.fileDialogs.openFile({QStringLiteral("Choose catalogue file"),
                                        QStringLiteral("CSV or Excel files"),
                                        {QStringLiteral("csv"), QStringLiteral("xlsx")}});
    const std::shared_ptr<PickedFile> picked = co_await std::move(choosing);
    // A cancelled dialog gives a null file, and nothing is changed.
    if (!self || !picked) co_return;

    // Reading and checking thousands of rows stays off the UI thread.
    QFuture<std::optional<CatalogImportPreview>> reading =
        QtConcurrent::run([picked, csv = importer_, stop = stopReading_.get_token()](
                              QPromise<std::optional<CatalogImportPreview>>& promise) {
            try {
                promise.addResult(readChosen(*picked, csv, stop));
            } catch (...) {
                // An exception is carried by the promise and rethrown at the co_await below. Only
                // FormatError is caught there; any other exception leaves pickFile.
                promise.setException(std::current_exception());
            }
        });
    std::optional<CatalogImportPreview> preview;
    std::optional<QString> failure;
    try {
        preview = co_await reading;
        if (!preview) qCInfo(lcQuillo) << "catalogue file gave no content";
    } catch (const FormatError& error) {
        failure = error.message();
    }
    if (!self) co_return;
    // A file that gave no content keeps the previous file name, error and preview.
    if (!preview && !failure) co_return;
    fileName_ = picked->fileName();
    // A failure leaves `preview` empty, so setPreview clears the old preview and its issues; a
    // success clears the error line.
    errorText_ = failure;
    setPreview(std::move(preview));
}

QCoro::Task<> CatalogImportScreenViewModel::importPreview() {
    // A call without a preview, or during a running import, does nothing, so a second click cannot
    // import twice.
    if (!preview_ || busy_) co_return;
    QPointer<CatalogImportScreenViewModel> self(this);
    busy_ = true;
    // `changed` is emitted before the await so the screen shows "Importing…" and disables its
    // buttons during the import.
    emit changed();
    QCoro::Task<int> importing = importer_.import(*preview_);
    std::optional<int> count;
    try {
        count = co_await std::move(importing);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "catalogue import failed:" << error.what();
        // A failed import shows its message but keeps the preview, so it can be imported again.
        if (self) errorText_ = staffTextOf(error);
    }
    if (!self) co_return;
    busy_ = false;
    // The busy flag is cleared before `imported`, since the screen closes when it receives that
    // signal.
    emit changed();
    if (count) emit imported(*count);
}

QCoro::Task<> CatalogImportScreenViewModel::downloadTemplate(TemplateKind kind) {
    QPointer<CatalogImportScreenViewModel> self(this);
    const TemplateFile file = templateFileOf(kind);
    QCoro::Task<std::optional<QString>> choosing = services_.fileDialogs.saveFile(
        {file.title, file.proposedName, file.filterName, {file.extension}});
    std::optional<QString> chosen = co_await std::move(choosing);
    if (!self || !chosen) co_return;
    try {
        QString path = *chosen;
        const QString suffix = u'.' + file.extension;
        // The suffix is added when missing, ignoring case: "prices" becomes "prices.csv", while
        // "PRICES.CSV" is kept as it is.
        if (!path.endsWith(suffix, Qt::CaseInsensitive)) path += suffix;
        const QByteArray bytes = kind == TemplateKind::Csv
                                     ? CatalogCsvImportService::templateCsv().toUtf8()
                                     : CatalogXlsxImportService::templateBytes();
        writeFileDurably(path, bytes);
        emit templateSaved(QStringLiteral("Template saved: ") + path);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo) << "catalogue template not saved:" << error.what();
        // A failed save goes to the error line; a successful one is only reported through
        // templateSaved and leaves errorText_ as it is.
        errorText_ = staffTextOf(error);
        emit changed();
    }
}

QString CatalogImportScreenViewModel::countText() const {
    if (!preview_) return {};
    // 12 commands and 3 issues give "12 products ready · 3 issues".
    return QStringLiteral("%1 products ready · %2 issues")
        .arg(preview_->commands.size())
        .arg(preview_->issues.size());
}

QString CatalogImportScreenViewModel::importButtonText() const {
    if (busy_) return QStringLiteral("Importing…");
    // Without a preview the text reads "Import 0 products".
    return QStringLiteral("Import %1 products").arg(preview_ ? preview_->commands.size() : 0);
}

std::optional<QString> CatalogImportScreenViewModel::noImportReason() const {
    // A reason is given only for a preview that cannot be imported: rows with issues ask for a
    // corrected file, and otherwise the file had no rows.
    if (!preview_ || preview_->canImport()) return std::nullopt;
    if (!preview_->issues.empty())
        return QStringLiteral("Correct the rows below in the file, then choose it again.");
    return QStringLiteral("The file holds no product rows to import.");
}

void CatalogImportScreenViewModel::setPreview(std::optional<CatalogImportPreview> preview) {
    preview_ = std::move(preview);
    // The issue model gets its own copy of the issues; the preview keeps its list for the import.
    issues_->setIssues(preview_ ? preview_->issues : std::vector<CatalogImportIssue>());
    emit changed();
}

}  // namespace quillo
