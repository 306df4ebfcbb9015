/*
 * Provides the layout shared by the product dialogs. build() turns a QFrame into a card with a
 * heading, a scrolling body and a Cancel/Save footer, and returns the pieces in a Frame. The
 * caller fills frame.body and wires the buttons. A BodyWatcher makes the dialog resize with its
 * body.
 */
#include "features/catalog/presentation/product_dialog_parts.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo::product_dialog_parts {

namespace {

using form_parts::button;
using form_parts::label;

// The dialog's size follows its body: an error line shown or hidden inside the scrolling body
// changes what the dialog asks for, which the scroll area alone would not pass on.
class BodyWatcher : public QObject {
public:
    // Parented to the body, so it is deleted with the body.
    BodyWatcher(QWidget* body, QWidget* dialog) : QObject(body), dialog_(dialog) {
        body->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A layout request from the body makes the dialog recompute its size hint. The base call
        // still lets the event through unchanged.
        if (event->type() == QEvent::LayoutRequest) dialog_->updateGeometry();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* dialog_;
};

// The close button comes back through the out-parameter, named and labelled from the texts.
QVBoxLayout* header(QFrame* dialog, const Texts& texts, QPushButton** close) {
    auto* top = new QVBoxLayout;
    top->setContentsMargins(20, 16, 12, 12);
    const form_parts::DialogHeading heading = form_parts::dialogHeading(
        dialog, top, texts.icon, MessageKind::Accent, texts.title, texts.subtitle);
    heading.badge->setAccessibleName(texts.iconName);
    *close = heading.close;
    (*close)->setObjectName(texts.objectPrefix + QStringLiteral("Close"));
    (*close)->setAccessibleName(texts.closeName);
    (*close)->setToolTip(texts.closeName);
    return top;
}

}  // namespace

Frame build(QFrame* dialog, const Texts& texts) {
    Frame frame{};
    dialog->setObjectName(texts.objectPrefix + QStringLiteral("Dialog"));
    dialog->setAccessibleName(texts.title);
    dialog->setProperty("card", true);

    auto* column = new QVBoxLayout(dialog);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addLayout(header(dialog, texts, &frame.close));

    auto* scroll = new QScrollArea(dialog);
    scroll->setObjectName(texts.objectPrefix + QStringLiteral("Body"));
    // A resizable widget with horizontal scrolling off keeps the body at the viewport's width, so
    // only vertical scrolling happens.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frame.scroll = scroll;
    frame.body = new QWidget(scroll);
    scroll->setWidget(frame.body);
    // The watcher belongs to the body and needs no other owner.
    new BodyWatcher(frame.body, dialog);
    // The card's own ground shows through the scrolling body.
    scroll->viewport()->setAutoFillBackground(false);
    frame.body->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    frame.cancel = button(QStringLiteral("Cancel"), texts.objectPrefix + QStringLiteral("Cancel"),
                          QStringLiteral("text"), dialog);
    frame.save = button(texts.saveText, texts.objectPrefix + QStringLiteral("Save"),
                        QStringLiteral("filled"), dialog);
    frame.save->setAccessibleName(texts.saveName);
    frame.save->setIcon(LineIcons::check(AppTheme::lightTheme().surface));
    frame.save->setDefault(true);
    // Saving checks every field again, edited or not.
    QObject::connect(frame.save, &QPushButton::pressed, dialog,
                     [dialog] { FieldError::recheck(dialog); });
    // Cancel and Save go into the shared action row, with margins matching the body's 20-pixel
    // sides.
    QHBoxLayout* footer = form_parts::actionRow(frame.cancel, frame.save);
    footer->setContentsMargins(20, 12, 20, 16);
    column->addLayout(footer);
    return frame;
}

}  // namespace quillo::product_dialog_parts
