#pragma once

#include "features/catalog/presentation/barcode_label_dialog_view_model.h"

#include <QFrame>
#include <QFuture>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QStandardItemModel;

namespace quillo {

class ProgressSpinner;

// Prints shelf labels for the chosen products, on the receipt printer or as an A4 sticker sheet.
class BarcodeLabelDialog : public QFrame {
    Q_OBJECT
public:
    using Ports = BarcodeLabelDialogViewModel::Ports;
    static inline const QString kStoreName = QStringLiteral("QUILLO Store");

    // Shown through the dialog host above `context`; a click outside closes it. The future
    // completes when it has closed. The print queue is the one of `context`'s screen.
    static QFuture<void> show(QWidget* context, std::vector<BarcodeLabelItem> items,
                              std::shared_ptr<const Clock> clock,
                              std::shared_ptr<UrlOpener> urlOpener, QString documentFolder);

    BarcodeLabelDialog(std::vector<BarcodeLabelItem> items, Ports ports,
                       std::function<void()> close, QWidget* parent = nullptr);

    BarcodeLabelDialogViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QCoro::Task<> printThermal();
    QCoro::Task<> openSheet();
    void render();
    QWidget* buildPreview();

    BarcodeLabelDialogViewModel* viewModel_;
    QLabel* header_;
    QWidget* bulkBar_;
    QLabel* previewStore_;
    QLabel* previewName_;
    QLabel* previewPrice_;
    QLabel* previewCode_;
    QLabel* previewCategory_;
    QListView* list_;
    QStandardItemModel* rows_;
    QComboBox* sheet_;
    QPushButton* sheetButton_;
    QPushButton* thermalButton_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
