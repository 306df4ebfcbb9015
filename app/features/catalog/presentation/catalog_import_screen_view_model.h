#pragma once

#include "features/catalog/application/catalog_csv_import_service.h"
#include "features/catalog/application/catalog_xlsx_import_service.h"
#include "features/catalog/domain/catalog_import_preview.h"

#include <qcoro/qcorotask.h>
#include <QObject>
#include <QString>

#include <optional>
#include <stop_token>

namespace quillo {

class CatalogImportIssueListModel;
class FileDialogs;
class ProductRepository;

// The rules of the catalogue import screen: the chosen file read into a preview, the import of
// a preview without issues, and the two template files. Files that cannot be read show their
// message in the screen's error line and remove the preview; a failed import keeps it.
class CatalogImportScreenViewModel : public QObject {
    Q_OBJECT
public:
    enum class TemplateKind { Csv, Excel };

    // Chosen files larger than this are refused before they are read.
    static constexpr qint64 kMaxFileBytes = qint64(64) * 1024 * 1024;

    struct Services {
        ProductRepository& products;
        FileDialogs& fileDialogs;
    };

    explicit CatalogImportScreenViewModel(Services services, QObject* parent = nullptr);
    // Stops a preview still being made: nobody is left to see it.
    ~CatalogImportScreenViewModel() override;

    QCoro::Task<> pickFile();
    // Only when a preview is shown; the import's own checks refuse one with issues.
    QCoro::Task<> importPreview();
    QCoro::Task<> downloadTemplate(TemplateKind kind);

    const std::optional<QString>& fileName() const { return fileName_; }
    const std::optional<QString>& errorText() const { return errorText_; }
    const std::optional<CatalogImportPreview>& preview() const { return preview_; }
    bool busy() const { return busy_; }
    CatalogImportIssueListModel* issues() const { return issues_; }

    // "12 products ready · 3 issues"; empty without a preview.
    QString countText() const;
    bool canImport() const { return preview_ && preview_->canImport(); }
    QString importButtonText() const;
    // Why a shown preview offers no import, so nobody looks for the button; none otherwise.
    std::optional<QString> noImportReason() const;

    // Reads a chosen file as the import does: a workbook when its extension is "xlsx" in any
    // letter case, otherwise strict UTF-8 text. Throws FormatError, also once `stop` is
    // requested and when the file needs more memory than there is.
    static CatalogImportPreview previewFile(const CatalogCsvImportService& csv,
                                            const QString& fileName, const QByteArray& bytes,
                                            std::stop_token stop = {});

signals:
    void changed();
    // A template was saved; the text is the message bar's.
    void templateSaved(const QString& text);
    // The import created `count` products; the screen closes.
    void imported(int count);

private:
    void setPreview(std::optional<CatalogImportPreview> preview);

    Services services_;
    CatalogCsvImportService importer_;
    CatalogXlsxImportService xlsxImporter_;
    CatalogImportIssueListModel* issues_;
    std::optional<QString> fileName_;
    std::optional<QString> errorText_;
    std::optional<CatalogImportPreview> preview_;
    bool busy_ = false;
    // Requested when the screen closes or the program quits.
    std::stop_source stopReading_;
};

}  // namespace quillo
