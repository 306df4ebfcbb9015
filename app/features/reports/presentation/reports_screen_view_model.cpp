/*
 * Loads all five reports of one date range into a single ReportPdfData, shows it to the screen as
 * a loading, loaded or failed state, and turns it into CSV files, PDFs or a thermal printout.
 * reload works out the range through the repository, makes a promise whose future becomes
 * current_, numbers the load with generation_, and starts load. Exports and the printout await
 * current_, so they use the latest load that was started, even while it is still running. After
 * each await, the coroutines check a QPointer to the view model before they touch members or emit
 * signals.
 */
#include "features/reports/presentation/reports_screen_view_model.h"

#include "core/domain/date_formats.h"
#include "core/domain/error_text.h"
#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/hardware/latin1_line_writer.h"
#include "core/hardware/pos_hardware.h"
#include "core/pdf/pdf_files.h"
#include "features/reports/application/report_pdf_builder.h"
#include "features/reports/application/reports_repository.h"
#include "features/reports/application/till_audit_report.h"

#include <qcoro/qcorofuture.h>
#include <QPointer>
#include <QSaveFile>

#include <array>

namespace quillo {

namespace {

// The earliest day the custom picker offers; its last day and its default start are counted from
// today() using the two constants below.
const QDate kPickerFirstDay(2020, 1, 1);
constexpr int kPickerDaysAhead = 365;
constexpr int kPickerDaysBack = 7;

// Turns a picked day into 00:00 of that day in local time, which is QDateTime's default time spec,
// so the repository receives datetimes rather than bare days.
QDateTime localMidnight(QDate day) {
    return QDateTime(day, QTime(0, 0));
}

// Picks the exporter method for the section and gives it only that section's part of the loaded
// data. The empty return after the switch is reached only for a value outside the enum.
QString csvOf(const ReportCsvExporter& csv, ReportSection section, const ReportPdfData& data) {
    switch (section) {
        case ReportSection::endOfDay:
            return csv.exportEodCsv(data.endOfDay);
        case ReportSection::profitAndLoss:
            return csv.exportProfitAndLossCsv(data.profitAndLoss);
        case ReportSection::drawerAudit:
            return csv.exportDrawerAuditCsv(data.drawerAudit);
        case ReportSection::productPerformance:
            return csv.exportProductPerformanceCsv(data.products);
        case ReportSection::voidsAndDiscounts:
            return csv.exportVoidsCsv(data.voids);
    }
    return {};
}

// The file name stem of each section's CSV; proposedFileName adds the yyyyMMdd day and ".csv".
QString csvPrefix(ReportSection section) {
    switch (section) {
        case ReportSection::endOfDay:
            return QStringLiteral("QUILLO_EOD_ZReport_");
        case ReportSection::profitAndLoss:
            return QStringLiteral("QUILLO_PnL_Statement_");
        case ReportSection::drawerAudit:
            return QStringLiteral("QUILLO_Drawer_Audit_");
        case ReportSection::productPerformance:
            return QStringLiteral("QUILLO_Product_Performance_");
        case ReportSection::voidsAndDiscounts:
            return QStringLiteral("QUILLO_Voids_");
    }
    return {};
}

// Replaces whatever file is there only once the whole text is on disk.
void writeUtf8(const QString& path, const QString& text) {
    QSaveFile file(path);
    const QByteArray bytes = text.toUtf8();
    // A short write also counts as a failure. Any failure throws StateError with the file's error
    // text, and a QSaveFile that is never committed leaves the existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw StateError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
}

}  // namespace

ReportsScreenViewModel::ReportsScreenViewModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {}

// The custom days are passed only when they are set, and the repository's dateRange combines them
// with the preset. current_ is replaced before load starts, so an export or printout asked for
// from now on waits for this load, not the previous one.
void ReportsScreenViewModel::reload() {
    std::optional<QDateTime> first;
    std::optional<QDateTime> last;
    if (customFirst_) first = localMidnight(*customFirst_);
    if (customLast_) last = localMidnight(*customLast_);
    const auto [start, end] = services_.reports.dateRange(preset_, first, last);
    auto promise = std::make_shared<QPromise<ReportPdfData>>();
    promise->start();
    current_ = promise->future();
    state_ = State::loading;
    errorText_.clear();
    emit changed();
    // ++generation_ numbers this load. Example: two quick reloads start loads 1 and 2; if load 1
    // finishes last, it still completes its own promise but leaves data_ and state_ as load 2 set
    // them.
    load(promise, start, end, ++generation_);
}

QCoro::Task<> ReportsScreenViewModel::load(std::shared_ptr<QPromise<ReportPdfData>> promise,
                                           QDateTime start, QDateTime end, int generation) {
    QPointer self(this);
    // The repositories outlive the screen; the load finishes its promise even when the screen
    // has gone, so nobody waits on it for ever.
    const ReportsRepository& reports = services_.reports;
    const TillAuditReport& audit = services_.audit;
    // The six fetches run one after another, not in parallel. The first one that throws skips the
    // rest and goes to the catch.
    try {
        ReportPdfData data;
        data.start = start;
        data.end = end;
        QFuture<EndOfDayReport> endOfDay = reports.getEndOfDayReport(start, end);
        data.endOfDay = co_await endOfDay;
        QFuture<ProfitAndLossReport> profit = reports.getProfitAndLossReport(start, end);
        data.profitAndLoss = co_await profit;
        QFuture<std::vector<ShiftDrawerAuditRow>> drawer = reports.getCashDrawerAudit(start, end);
        data.drawerAudit = co_await drawer;
        QFuture<std::vector<ProductSalesMetric>> products =
            reports.getProductPerformance(start, end);
        data.products = co_await products;
        QFuture<std::vector<CartVoidEntry>> voids =
            audit.voids(TillAuditReport::VoidFilter{.start = start, .end = end});
        data.voids = co_await voids;
        QFuture<std::vector<Sale>> discounted = audit.discountedSales(start, end);
        data.discountedSales = co_await discounted;
        // The promise is completed before the generation check. An export that copied this future
        // before a newer reload still gets the range it was asked for.
        promise->addResult(data);
        promise->finish();
        // Only the newest load of a view model that still exists may change data_ and state_;
        // older loads stop here.
        if (!self || generation != generation_) co_return;
        data_ = std::move(data);
        state_ = State::loaded;
        emit changed();
    } catch (const std::exception& error) {
        // Hands the exception to whatever awaits this future, so exportReport and printout end up
        // in their own catch blocks.
        promise->setException(std::current_exception());
        promise->finish();
        if (!self || generation != generation_) co_return;
        qCWarning(lcQuillo).noquote() << "financial reports failed to load:" << error.what();
        state_ = State::failed;
        errorText_ = QStringLiteral("Error loading financial reports: ") + staffTextOf(error);
        emit changed();
    }
}

// Custom is ignored here because it needs days, which only applyCustomRange supplies. Picking the
// preset that is already current still reloads.
void ReportsScreenViewModel::selectPreset(ReportDatePreset preset) {
    if (preset == ReportDatePreset::custom) return;
    preset_ = preset;
    reload();
}

// The days are kept as given. Choosing a preset afterwards does not clear them, so presetLabel and
// pickerInitialRange still use them.
void ReportsScreenViewModel::applyCustomRange(QDate first, QDate last) {
    preset_ = ReportDatePreset::custom;
    customFirst_ = first;
    customLast_ = last;
    reload();
}

QString ReportsScreenViewModel::presetLabel(ReportDatePreset preset) const {
    switch (preset) {
        case ReportDatePreset::today:
            return QStringLiteral("Today");
        case ReportDatePreset::yesterday:
            return QStringLiteral("Yesterday");
        case ReportDatePreset::thisWeek:
            return QStringLiteral("This Week");
        case ReportDatePreset::thisMonth:
            return QStringLiteral("This Month");
        case ReportDatePreset::custom:
            // The custom chip names its days only when both are set, as "first - last" in
            // formatDate form; otherwise it reads "Custom".
            if (customFirst_ && customLast_)
                return formatDate(*customFirst_) + QStringLiteral(" - ") + formatDate(*customLast_);
            return QStringLiteral("Custom");
    }
    return {};
}

QDate ReportsScreenViewModel::pickerFirstDay() const {
    return kPickerFirstDay;
}

QDate ReportsScreenViewModel::pickerLastDay() const {
    return today().addDays(kPickerDaysAhead);
}

std::pair<QDate, QDate> ReportsScreenViewModel::pickerInitialRange() const {
    // Example: if no range has been picked, the picker opens on the seven days before today, with
    // today as its end.
    if (customFirst_ && customLast_) return {*customFirst_, *customLast_};
    const QDate day = today();
    return {day.addDays(-kPickerDaysBack), day};
}

QDate ReportsScreenViewModel::today() const {
    // By the repository's clock, so the picker and the loads agree on the date.
    return services_.reports.dateRange(ReportDatePreset::today).first.toLocalTime().date();
}

void ReportsScreenViewModel::setCurrentTab(int index) {
    // Indices outside kReportSections are ignored, and so is the tab that is already current, so
    // changed fires only on a real switch.
    if (index < 0 || index >= static_cast<int>(kReportSections.size()) || index == currentTab_)
        return;
    currentTab_ = index;
    emit changed();
}

ReportSection ReportsScreenViewModel::currentSection() const {
    // currentTab_ always indexes kReportSections, because setCurrentTab rejects any other value.
    return kReportSections[static_cast<std::size_t>(currentTab_)];
}

QString ReportsScreenViewModel::proposedFileName(ExportChoice choice, ReportSection section,
                                                 const QDateTime& start) {
    // The stamp is the start's local day as yyyyMMdd. A start just after local midnight is named
    // by that local day, even where its UTC date is the day before.
    const QString day = start.toLocalTime().date().toString(QStringLiteral("yyyyMMdd"));
    switch (choice) {
        case ExportChoice::csvThis:
            return csvPrefix(section) + day + QStringLiteral(".csv");
        case ExportChoice::pdfAll:
            return QStringLiteral("QUILLO_All_Reports_") + day + QStringLiteral(".pdf");
        case ExportChoice::pdfThis:
            // For pdfThis the name is "QUILLO_", then the section's identifier, an underscore, the
            // day and ".pdf".
            return QStringLiteral("QUILLO_") + reportSectionIdentifier(section) + QLatin1Char('_') +
                   day + QStringLiteral(".pdf");
    }
    return {};
}

QCoro::Task<> ReportsScreenViewModel::exportReport(ExportChoice choice) {
    QPointer self(this);
    // The section is taken before the first await, so switching tabs while the load finishes does
    // not change which report is exported.
    const ReportSection section = currentSection();
    try {
        // This copy keeps the future that was current when the export was asked for; a reload
        // during the wait does not swap it.
        QFuture<ReportPdfData> loading = current_;
        const ReportPdfData data = co_await loading;
        if (!self) co_return;
        if (choice == ExportChoice::csvThis) {
            QCoro::Task<> saving = exportCsv(data, section);
            co_await std::move(saving);
        } else {
            // pdfThis builds one section, and pdfAll replaces it with every section in
            // kReportSections order. The current section is still passed, but the pdfAll name does
            // not use it.
            std::vector<ReportSection> sections{section};
            if (choice == ExportChoice::pdfAll)
                sections.assign(kReportSections.begin(), kReportSections.end());
            QCoro::Task<> saving =
                exportPdf(data, std::move(sections), proposedFileName(choice, section, data.start));
            co_await std::move(saving);
        }
    } catch (const std::exception& error) {
        // Failures of the load, the dialog, the file write or the PDF build all end here. Nothing
        // is emitted once the view model is gone.
        if (self)
            emit notify(failureNotice(error, lcQuillo(), QStringLiteral("report export failed:"),
                                      QStringLiteral("Export failed: ")));
    }
}

QCoro::Task<> ReportsScreenViewModel::exportCsv(ReportPdfData data, ReportSection section) {
    QPointer self(this);
    // The CSV text is built before the save dialog opens, from the data this export awaited.
    const QString text = csvOf(csv_, section, data);
    QCoro::Task<std::optional<QString>> choosing = services_.fileDialogs.saveFile(
        {.title = QStringLiteral("Save CSV Report"),
         .proposedName = proposedFileName(ExportChoice::csvThis, section, data.start),
         .filterName = {},
         .extensions = {}});
    const std::optional<QString> path = co_await std::move(choosing);
    // Cancelling the dialog (no path) ends quietly, with no notice.
    if (!self || !path) co_return;
    writeUtf8(*path, text);
    emit notify({QStringLiteral("Report exported successfully: ") + *path, MessageKind::Success});
}

QCoro::Task<> ReportsScreenViewModel::exportPdf(ReportPdfData data,
                                                std::vector<ReportSection> sections,
                                                QString proposedName) {
    QPointer self(this);
    // The store name is fetched before the PDF is built, because the builder puts it into the
    // document.
    QCoro::Task<QString> naming = storeName();
    const QString store = co_await std::move(naming);
    if (!self) co_return;
    QFuture<QByteArray> building = ReportPdfBuilder::build(data, sections, store);
    const QByteArray bytes = co_await building;
    if (!self) co_return;
    QCoro::Task<std::optional<QString>> choosing =
        services_.fileDialogs.saveFile({.title = QStringLiteral("Save PDF Report"),
                                        .proposedName = proposedName,
                                        .filterName = QStringLiteral("PDF"),
                                        .extensions = {QStringLiteral("pdf")}});
    const std::optional<QString> path = co_await std::move(choosing);
    if (!self || !path) co_return;
    // The path returned by PdfFiles::save, not the one picked in the dialog, goes into pdfSaved
    // and is the file offered for opening.
    const QString saved = PdfFiles::save(bytes, *path);
    emit pdfSaved(QStringLiteral("PDF saved: ") + saved, saved);
}

QCoro::Task<QString> ReportsScreenViewModel::storeName() {
    // Without a loader the name is empty and nothing is awaited.
    if (!services_.configLoader) co_return QString();
    try {
        QFuture<std::optional<StoreConfig>> loading = services_.configLoader();
        const std::optional<StoreConfig> config = co_await loading;
        // A configuration that turns out absent also gives an empty name.
        co_return config ? config->storeName : QString();
    } catch (const std::exception& error) {
        // The document is still worth having without the store's name.
        qCWarning(lcQuillo).noquote() << "store name for the report PDF:" << error.what();
        co_return QString();
    }
}

QCoro::Task<> ReportsScreenViewModel::openSaved(QString path) {
    QPointer self(this);
    try {
        std::shared_ptr<UrlOpener> opener =
            services_.urlOpener ? services_.urlOpener : desktopUrlOpener();
        QCoro::Task<> opening = PdfFiles::open(path, opener);
        co_await std::move(opening);
    } catch (const std::exception& error) {
        if (self)
            emit notify(
                failureNotice(error, lcQuillo(), QStringLiteral("opening the report failed:")));
    }
}

QCoro::Task<std::optional<QByteArray>> ReportsScreenViewModel::printout() {
    QPointer self(this);
    try {
        QFuture<ReportPdfData> loading = current_;
        const ReportPdfData data = co_await loading;
        if (!self) co_return std::nullopt;
        // Only the end-of-day part is encoded, and the encoder's optional result is passed on as
        // it is.
        std::optional<QByteArray> bytes = zReport_.encode(data.endOfDay);
        co_return bytes;
    } catch (const std::exception&) {
        // The failed load already shows in place of the tabs.
        co_return std::nullopt;
    }
}

QString ReportsScreenViewModel::previewText(const QByteArray& bytes) {
    return Latin1LineWriter::previewText(bytes);
}

QCoro::Task<> ReportsScreenViewModel::sendToPrinter(PosHardware* hardware, QByteArray bytes) {
    QPointer self(this);
    // A missing or unconfigured printer is reported as an error notice; nothing is thrown and
    // nothing is sent.
    if (!hardware || !hardware->isConfigured()) {
        emit notify({QStringLiteral("No receipt printer set up. Go to Settings > Printers."),
                     MessageKind::Error});
        co_return;
    }
    try {
        QFuture<void> printing = hardware->send(std::move(bytes));
        // The success notice comes only after the hardware's future completes without an
        // exception.
        co_await printing;
        if (self)
            emit notify(
                {QStringLiteral("Z-Report sent to the receipt printer."), MessageKind::Success});
    } catch (const std::exception& error) {
        if (self)
            emit notify(failureNotice(error, lcQuillo(),
                                      QStringLiteral("end-of-day printout failed:"),
                                      QStringLiteral("Z-Report not printed: ")));
    }
}

}  // namespace quillo
