/*
 * Declares the add-product dialog widget. show() opens it above a context widget, and its future
 * yields the create command, or none when the dialog was closed. The widget holds its view model,
 * the DialogResult it answers through, a map from each Field to its form field widget, and
 * separate pointers to the category, picture, margin card, taxable, body and scroll widgets.
 */
#pragma once

#include "core/widgets/dialog_host.h"
#include "features/catalog/domain/create_product_command.h"
#include "features/catalog/presentation/add_product_view_model.h"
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
class QScrollArea;

namespace quillo {

class NoticeBox;
class CategorySuggestionField;
class ProductImagePickerField;

// "Add New Product": collects and checks a new product; the catalogue screen saves it.
class AddProductDialog : public QFrame {
    Q_OBJECT
public:
    static constexpr int kWidth = 640;
    using Field = AddProductViewModel::Field;

    // The command to save, or none when the dialog was closed.
    static QFuture<std::optional<CreateProductCommand>> show(
        QWidget* context, ProductDialogServices services,
        AddProductViewModel::RandomInt random = {});

    // `random` has the view model's RandomInt type. show() defaults it to an empty function.
    // `result` is the channel through which the dialog hands back its command.
    AddProductDialog(ProductDialogServices services, AddProductViewModel::RandomInt random,
                     DialogResult<CreateProductCommand> result, QWidget* parent = nullptr);

    AddProductViewModel* viewModel() const { return viewModel_; }
    QSize sizeHint() const override;

private:
    QWidget* buildIdentity();
    QWidget* buildPricing();
    ProductFormField* addField(Field field, const QString& name,
                               ProductFormField::Kind kind = ProductFormField::Kind::Text);
    QCoro::Task<> newCategory();
    void render();

    ProductDialogServices services_;
    AddProductViewModel* viewModel_;
    DialogResult<CreateProductCommand> result_;
    // Keyed by the view model's Field enum, so iteration follows the enum's declared order.
    std::map<Field, ProductFormField*> fields_;
    CategorySuggestionField* category_;
    QPushButton* newCategory_;
    ProductImagePickerField* picture_;
    NoticeBox* marginCard_;
    QCheckBox* taxable_;
    QWidget* body_;
    QScrollArea* bodyScroll_;
};

}  // namespace quillo
