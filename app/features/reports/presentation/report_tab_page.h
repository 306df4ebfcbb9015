#pragma once

#include "features/reports/presentation/report_tab_model.h"

#include <QScrollArea>

class QFrame;
class QLabel;
class QLayout;
class QVBoxLayout;

namespace quillo {

class FigureCard;

// The body of one report tab: a column of cards that scrolls on its own, with the pieces the
// five views share.
class ReportTabPage : public QScrollArea {
    Q_OBJECT
public:
    explicit ReportTabPage(const QString& name, QWidget* parent = nullptr);

protected:
    QVBoxLayout* column() const { return column_; }
    QWidget* content() const { return content_; }

    // A row of equal figure cards, named name0, name1, ...
    std::vector<FigureCard*> addCardRow(const QString& name, int count);
    // Shows a figure of the report on a card: its caption, its value in its tone and its mark.
    static void showFigure(FigureCard* card, const ReportFigure& figure);
    // A white card with a bold title (and a grey subtitle when one is given).
    QFrame* addSection(const QString& name, const QString& title, const QString& subtitle,
                       QVBoxLayout** body);
    // A caption on the left and its amount on the right.
    static QWidget* figureRow(const ReportFigure& figure, QWidget* parent);
    // A grey centred text where a list would be.
    static QWidget* emptyText(const QString& name, const QString& text, QWidget* parent);
    // Removes and deletes every item of the layout.
    static void clear(QLayout* layout);

private:
    QWidget* content_;
    QVBoxLayout* column_;
};

}  // namespace quillo
