#pragma once

#include "core/domain/notice.h"
#include "core/platform/file_dialogs.h"
#include "core/platform/url_opener.h"
#include "features/reports/application/report_csv_exporter.h"
#include "features/reports/application/report_pdf_data.h"
#include "features/reports/application/thermal_z_report_encoder.h"
#include "features/reports/domain/report_date_preset.h"
#include "features/reports/domain/report_section.h"
#include "features/settings/domain/store_config.h"

#include <qcoro/qcorotask.h>
#include <QByteArray>
#include <QDate>
#include <QFuture>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quillo {

class PosHardware;
class ReportsRepository;
class TillAuditReport;

// The rules of the reports screen: the range (a preset or a picked pair of days), the load of
// all five reports for it, in which the newest load wins, the selected tab, the three exports,
// and the end-of-day printout. A load is exactly what a report PDF is made from, so one
// ReportPdfData carries it.
class ReportsScreenViewModel : public QObject {
    Q_OBJECT
public:
    using ConfigLoader = std::function<QFuture<std::optional<StoreConfig>>()>;

    struct Services {
        ReportsRepository& reports;
        TillAuditReport& audit;
        // The store's configuration, for the name a PDF carries; none or a failure gives "".
        ConfigLoader configLoader = {};
        FileDialogs& fileDialogs;
        std::shared_ptr<UrlOpener> urlOpener;
    };

    enum class State { loading, failed, loaded };
    enum class ExportChoice { pdfThis, pdfAll, csvThis };

    explicit ReportsScreenViewModel(Services services, QObject* parent = nullptr);

    // Starts a load of the current range; the one before it is dropped.
    void reload();

    ReportDatePreset preset() const { return preset_; }
    // Makes a preset other than custom current and reloads.
    void selectPreset(ReportDatePreset preset);
    // Makes the picked days the custom range and reloads.
    void applyCustomRange(QDate first, QDate last);
    // "Today" … "Custom"; the custom chip names its days once a range was picked.
    QString presetLabel(ReportDatePreset preset) const;
    // What the custom range picker offers: from 1 January 2020 to 365 days after today, starting
    // at the last picked range or the last seven days.
    QDate pickerFirstDay() const;
    QDate pickerLastDay() const;
    std::pair<QDate, QDate> pickerInitialRange() const;

    int currentTab() const { return currentTab_; }
    void setCurrentTab(int index);
    ReportSection currentSection() const;

    State state() const { return state_; }
    QString errorText() const { return errorText_; }
    // Only while loaded.
    const ReportPdfData& data() const { return data_; }
    // Counts the loads started; the data shown belongs to the latest.
    int loadNumber() const { return generation_; }

    // "QUILLO_" names offered in the save dialog, dated by the range's first local day.
    static QString proposedFileName(ExportChoice choice, ReportSection section,
                                    const QDateTime& start);

    // Waits for the current load, then saves the current report (or all five) where the person
    // chooses. Every failure is told as "Export failed: " and its text.
    QCoro::Task<> exportReport(ExportChoice choice);
    // Opens a saved PDF with the desktop's viewer; a failure is told.
    QCoro::Task<> openSaved(QString path);

    // The end-of-day printout of the current load, once it is in; none when the load failed.
    QCoro::Task<std::optional<QByteArray>> printout();
    static QString previewText(const QByteArray& bytes);
    // Hands the printout to the receipt printer of the hardware service (none: not set up).
    QCoro::Task<> sendToPrinter(PosHardware* hardware, QByteArray bytes);

signals:
    void changed();
    void notify(const Notice& notice);
    // A saved PDF: a green bar that stays until dismissed, offering to open it.
    void pdfSaved(const QString& text, const QString& path);

private:
    QDate today() const;
    QCoro::Task<> load(std::shared_ptr<QPromise<ReportPdfData>> promise, QDateTime start,
                       QDateTime end, int generation);
    QCoro::Task<QString> storeName();
    QCoro::Task<> exportCsv(ReportPdfData data, ReportSection section);
    QCoro::Task<> exportPdf(ReportPdfData data, std::vector<ReportSection> sections,
                            QString proposedName);

    Services services_;
    ReportCsvExporter csv_;
    ThermalZReportEncoder zReport_;
    ReportDatePreset preset_ = ReportDatePreset::today;
    std::optional<QDate> customFirst_;
    std::optional<QDate> customLast_;
    int currentTab_ = 0;
    State state_ = State::loading;
    QString errorText_;
    ReportPdfData data_;
    QFuture<ReportPdfData> current_;
    int generation_ = 0;
};

}  // namespace quillo
