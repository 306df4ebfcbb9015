#pragma once

#include "core/widgets/page_frame.h"
#include "features/catalog/presentation/catalog_import_screen_view_model.h"

#include <qcoro/qcorotask.h>

class QBoxLayout;
class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;

namespace quillo {

class NoticeBox;

// "Import catalogue": choose a CSV or Excel price list, see how many products are ready and
// which rows are wrong, import only a list without issues, download either template. The store
// hub's "Import CSV / Excel" entry and the catalogue home screen push it with the product
// repository and the platform's file dialogs.
class CatalogImportScreen : public PageFrame {
    Q_OBJECT
public:
    using Services = CatalogImportScreenViewModel::Services;

    explicit CatalogImportScreen(Services services, QWidget* parent = nullptr);

    CatalogImportScreenViewModel* viewModel() const { return viewModel_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void wrapButtons();

    QCoro::Task<> pickFile();
    QCoro::Task<> importPreview();
    QCoro::Task<> downloadCsvTemplate();
    QCoro::Task<> downloadExcelTemplate();

    CatalogImportScreenViewModel* viewModel_;
    QBoxLayout* buttonRow_;
    QPushButton* choose_;
    QPushButton* csvTemplate_;
    QPushButton* excelTemplate_;
    QLabel* fileName_;
    NoticeBox* error_;
    QStackedWidget* previewArea_;
    NoticeBox* noImport_ = nullptr;
    QLabel* count_;
    QPushButton* import_;
    QListView* issues_;
};

}  // namespace quillo
