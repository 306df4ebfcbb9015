#pragma once

#include "core/domain/catalogue_rows.h"
#include "core/widgets/dialog_host.h"

#include <QFrame>
#include <QFuture>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QPushButton;

namespace quillo {

// Offers to tie a scanned code that matched nothing to a product of the catalogue. It only picks
// the product; the caller writes the barcode and adds the product to the cart.
class UnknownBarcodeDialog : public QFrame {
    Q_OBJECT
public:
    // The product chosen to carry the code; none for "Dismiss" or a tap outside.
    static QFuture<std::optional<CatalogProduct>> show(QWidget* context, QString code,
                                                       CatalogueRows catalogue);

    UnknownBarcodeDialog(QString code, CatalogueRows catalogue, DialogResult<CatalogProduct> result,
                         QWidget* parent = nullptr);

    // A product's line in the drop-down: its name and the barcode it carries now, "none" when
    // it has none (absent or blank), so the cashier sees what the new code would replace.
    static QString productItemText(const CatalogProduct& product);

private:
    void assign();

    CatalogueRows catalogue_;
    DialogResult<CatalogProduct> result_;
    QComboBox* product_;
    QPushButton* assign_;
};

}  // namespace quillo
