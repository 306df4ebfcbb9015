#pragma once

#include "features/reports/application/report_pdf_data.h"
#include "features/reports/domain/report_section.h"

#include <QByteArray>
#include <QDateTime>
#include <QFuture>
#include <QString>

#include <cstdint>
#include <vector>

namespace quillo {

// The management reports as one A4 document: one report, or several under "Financial Reports".
// Every page carries the store, the title, the period and "Page N of M".
class ReportPdfBuilder {
public:
    // The document's bytes, laid out and painted on a worker over copies of the values. Fails
    // with ArgumentError "Choose at least one report." when no section is given.
    static QFuture<QByteArray> build(ReportPdfData data, std::vector<ReportSection> sections,
                                     QString storeName);
    // The same on the calling thread; `generatedAt` is the time the footer names.
    static QByteArray buildNow(const ReportPdfData& data,
                               const std::vector<ReportSection>& sections, const QString& storeName,
                               const QDateTime& generatedAt = QDateTime::currentDateTime());

    // The document's only date and money texts.
    static QString date(const QDateTime& t);
    static QString dateTime(const QDateTime& t);
    // One date, or the first and last day covered joined by " - "; an end at midnight is the
    // start of a day not covered.
    static QString period(const QDateTime& start, const QDateTime& end);
    // "NGN 1,234.56"; a negative amount in parentheses.
    static QString ngn(std::int64_t kobo);
};

}  // namespace quillo
