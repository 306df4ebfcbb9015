#pragma once

#include "features/catalog/application/catalog_xlsx_import_service.h"
#include "features/catalog/application/product_repository.h"
#include "support/sequence_id_generator.h"
#include "support/test_store.h"

#include <gtest/gtest.h>

namespace quillo::test {

// The workbook import over a throwaway store, as the import screen builds it.
class XlsxImportFixture : public ::testing::Test {
protected:
    XlsxImportFixture()
        : repo(store.db(), std::make_unique<SequenceIdGenerator>(QStringLiteral("id-"))),
          csv(repo),
          xlsx(csv) {}

    // The preview's issues, each as "row: message".
    QStringList issuesOf(const QByteArray& workbook) {
        QStringList out;
        for (const CatalogImportIssue& issue : xlsx.preview(workbook).issues)
            out << QStringLiteral("%1: %2").arg(issue.rowNumber).arg(issue.message);
        return out;
    }

    TestStore store;
    ProductRepository repo;
    CatalogCsvImportService csv;
    CatalogXlsxImportService xlsx;
};

}  // namespace quillo::test
