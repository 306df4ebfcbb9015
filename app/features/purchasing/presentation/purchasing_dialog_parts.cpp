#include "features/purchasing/presentation/purchasing_dialog_parts.h"

#include <QFrame>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo::purchasing_dialog_parts {

QScrollArea* lineList(const QString& name, QWidget* parent, QVBoxLayout** rows) {
    auto* scroll = new QScrollArea(parent);
    scroll->setObjectName(name);
    scroll->setProperty("card", true);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget(scroll);
    holder->setObjectName(name + QStringLiteral("Rows"));
    *rows = new QVBoxLayout(holder);
    (*rows)->setContentsMargins(0, 0, 0, 0);
    (*rows)->setSpacing(0);
    (*rows)->addStretch(1);
    scroll->setWidget(holder);
    // The scroll area would fill the lines with the page's grey: they stand on the card's white.
    holder->setAutoFillBackground(false);
    return scroll;
}

QFrame* addLine(QVBoxLayout* rows, const QString& name) {
    // The stretch stays last, keeping the lines at the top of a taller list.
    const int at = rows->count() - 1;
    auto* holder = rows->parentWidget();
    if (at > 0) {
        auto* rule = new QFrame(holder);
        rule->setFrameShape(QFrame::HLine);
        rule->setFrameShadow(QFrame::Plain);
        rows->insertWidget(at, rule);
    }
    auto* line = new QFrame(holder);
    line->setObjectName(name);
    line->setMinimumHeight(48);
    rows->insertWidget(rows->count() - 1, line);
    return line;
}

void clearLines(QVBoxLayout* rows) {
    while (rows->count() > 1) {
        QLayoutItem* item = rows->takeAt(0);
        // A line's own remove button may be the one being pressed: delete it once that is over.
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

}  // namespace quillo::purchasing_dialog_parts
