/*
 * Declares the edit-product dialog, a QFrame that owns its view model and builds all its widgets
 * in the constructor. It also declares the static show(), which opens the dialog through the
 * DialogHost of a given widget. The widget pointers below are filled while building and read by
 * render() after every change of the view model.
 */
#pragma once

#include "core/domain/catalog_product.h"
#include "core/widgets/dialog_host.h"
#include "features/catalog/domain/update_product_command.h"
#include "features/catalog/presentation/edit_product_view_model.h"
#include "features/catalog/presentation/product_dialog_services.h"
#include "features/catalog/presentation/product_form_field.h"

#include <qcoro/qcorotask.h>
#include <QFrame>
#include <QFuture>

#include <map>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quillo {

class CategorySuggestionField;
class ProductImagePickerField;

// "Edit Product": changes a product's details, prices and stock rule; the catalogue screen
// saves them. The barcode is shown, not edited.
class EditProductDialog : public QFrame {
    Q_OBJECT
public:
    // Serves both as the dialog's maximum width and as the width in its size hint.
    static constexpr int kMaxWidth = 880;
    using Field = EditProductViewModel::Field;

    // The command to save, or none when the dialog was closed.
    static QFuture<std::optional<UpdateProductCommand>> show(QWidget* context,
                                                             CatalogProduct product,
                                                             ProductDialogServices services);

    EditProductDialog(CatalogProduct product, ProductDialogServices services,
                      DialogResult<UpdateProductCommand> result, QWidget* parent = nullptr);

    // Gives outside code access to the dialog's view model.
    EditProductViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QWidget* buildDetails();
    QWidget* buildPricing();
    ProductFormField* addField(Field field, const QString& name,
                               ProductFormField::Kind kind = ProductFormField::Kind::Text);
    QCoro::Task<> newCategory();
    void render();

    // A copy of the services; the category repository, file dialogs, HTTP access and support
    // folder are handed on to child widgets.
    ProductDialogServices services_;
    EditProductViewModel* viewModel_;
    // newCategory() checks this so that a category made after the dialog closed is dropped.
    DialogResult<UpdateProductCommand> result_;
    // Filled by addField while building; keyed by Field for render() and the initial focus.
    std::map<Field, ProductFormField*> fields_;
    CategorySuggestionField* category_;
    QPushButton* newCategory_;
    ProductImagePickerField* picture_;
    QFrame* marginPanel_;
    QLabel* marginHint_;
    QLabel* marginIcon_;
    QLabel* marginCaption_;
    QLabel* marginAmount_;
    QLabel* marginPercent_;
    QCheckBox* taxable_;
    // The scrolling body; its height plus the header and footer allowance makes the size hint.
    QWidget* body_;
};

}  // namespace quillo
