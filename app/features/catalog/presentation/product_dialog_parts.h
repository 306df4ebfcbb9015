#pragma once

#include "core/widgets/dialog_host.h"
#include "core/widgets/messenger.h"
#include "features/catalog/presentation/category_suggestion_field.h"
#include "features/catalog/presentation/product_form_field.h"
#include "features/catalog/presentation/product_form_view_model.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>

#include <map>
#include <optional>

class QFrame;
class QScrollArea;
class QWidget;

namespace quillo {

// The frame the add and edit product dialogs share (a header with the close button, a
// scrolling body, Cancel and Save below) and the wiring between their fields and models.
namespace product_dialog_parts {

struct Texts {
    // Names the dialog and its parts: "<prefix>Dialog", "<prefix>Close", "<prefix>Body", ...
    QString objectPrefix;
    QIcon (*icon)(const QColor&) = nullptr;
    QString iconName;
    QString title;
    QString subtitle;
    QString closeName;
    QString saveText;
    QString saveName;
};

struct Frame {
    // Empty, to be laid out by the dialog; it scrolls when the window is short.
    QWidget* body;
    QScrollArea* scroll;
    QPushButton* close;
    QPushButton* cancel;
    QPushButton* save;
};

Frame build(QFrame* dialog, const Texts& texts);

// Close and Cancel dismiss; Save closes with the model's command when its checks pass; the
// model's refusals show through the window's messenger.
template <class ViewModel, class Command>
void connectActions(QWidget* dialog, ViewModel* viewModel, DialogResult<Command> result,
                    const Frame& frame) {
    QObject::connect(frame.close, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    QObject::connect(frame.cancel, &QPushButton::clicked, dialog, [result] { result.dismiss(); });
    QObject::connect(frame.save, &QPushButton::clicked, dialog, [viewModel, result] {
        if (std::optional<Command> command = viewModel->submit()) result.complete(*command);
    });
    QObject::connect(viewModel, &ProductFormViewModel::notify, dialog,
                     [dialog](const QString& shown) {
                         if (Messenger* messenger = Messenger::of(dialog))
                             messenger->showMessage(shown, MessageKind::Error);
                     });
}

// A labelled field that writes what is typed into the model and is shown by showFields.
template <class ViewModel>
ProductFormField* bindField(QWidget* dialog, ViewModel* viewModel,
                            std::map<typename ViewModel::Field, ProductFormField*>& fields,
                            typename ViewModel::Field field, const QString& name,
                            ProductFormField::Kind kind) {
    auto* shown = new ProductFormField(name, ViewModel::label(field), dialog, kind);
    shown->setText(viewModel->text(field));
    QObject::connect(
        shown->edit(), &QLineEdit::textEdited, viewModel,
        [viewModel, field](const QString& typed) { viewModel->setText(field, typed); });
    fields[field] = shown;
    return shown;
}

// Every field's text and error, and the category, as the model has them.
template <class ViewModel>
void showFields(const ViewModel& viewModel,
                const std::map<typename ViewModel::Field, ProductFormField*>& fields,
                CategorySuggestionField* category) {
    using Field = typename ViewModel::Field;
    for (const auto& [field, shown] : fields) {
        shown->setText(viewModel.text(field));
        shown->setError(viewModel.error(field));
    }
    if (category->text() != viewModel.text(Field::Category))
        category->setText(viewModel.text(Field::Category));
}

}  // namespace product_dialog_parts

}  // namespace quillo
