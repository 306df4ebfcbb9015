#pragma once

#include <QString>

namespace quillo {

// One refused row of a catalogue import: its row number counted with the header row as 1 and
// every problem it has, joined with "; ".
struct CatalogImportIssue {
    int rowNumber = 0;
    QString message;

    bool operator==(const CatalogImportIssue&) const = default;
};

}  // namespace quillo
