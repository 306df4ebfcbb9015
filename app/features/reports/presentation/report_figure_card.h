#pragma once

#include "features/reports/presentation/report_tab_model.h"

#include <QFrame>

class QLabel;

namespace quillo {

// A white card with a figure's caption above its value, coloured by what the figure says.
class ReportFigureCard : public QFrame {
    Q_OBJECT
public:
    explicit ReportFigureCard(const QString& name, QWidget* parent = nullptr);
    void setFigure(const ReportFigure& figure);
    QLabel* value() const { return value_; }

private:
    QLabel* caption_;
    QLabel* mark_;
    QLabel* value_;
};

}  // namespace quillo
