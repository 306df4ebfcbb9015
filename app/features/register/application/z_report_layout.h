#pragma once

#include "features/register/domain/z_line.h"
#include "features/register/domain/z_report.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quillo {

// Lays an X or Z report out in fixed-width lines and turns them into the on-screen preview and
// the ESC/POS bytes of the receipt printer. No state beyond the width; no input or output.
class ZReportLayout {
public:
    static constexpr int kWideColumns = 42;
    static constexpr int kNarrowColumns = 32;

    explicit ZReportLayout(int columns = kWideColumns) : columns_(columns) {}

    // 58 mm paper and narrower hold 32 characters a line, wider paper 42.
    static ZReportLayout forPaperWidth(int paperWidthMm);

    int columns() const { return columns_; }

    // The store name heads the report ("QUILLO" when missing or blank), then the header lines
    // that are not blank.
    QList<ZLine> lines(const ZReport& report, const QStringList& headerLines,
                       const std::optional<QString>& storeName) const;
    // Initialise, the lines, feed and full cut; never a drawer kick. Texts are folded to
    // printable ASCII, so no data text can carry a printer command.
    QByteArray escPos(const QList<ZLine>& lines) const;
    // The lines as one text, joined by line feeds, without one after the last.
    QString preview(const QList<ZLine>& lines) const;

private:
    int columns_;
};

}  // namespace quillo
