#pragma once

#include "features/reports/presentation/report_tab_model.h"

#include <QTableView>

namespace quillo {

class ReportTableModel;

// A report table drawn in the house style: no grid, padded cells, a second grey line where a
// cell has one, badges, and the Z report button of the drawer audit. It is as tall as its rows,
// so the tab around it does the scrolling. Columns take the width their captions and cells need;
// the text columns share what is left, and where the width is short the captions go on two
// lines before any text is cut.
class ReportTableView : public QTableView {
    Q_OBJECT
public:
    explicit ReportTableView(const QString& name, QWidget* parent = nullptr);

    void setTable(ReportTable table);
    ReportTableModel* reportModel() const { return model_; }

signals:
    // The action cell of the row was pressed.
    void actionTriggered(int row);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitColumns();
    void fitHeight();

    ReportTableModel* model_;
};

}  // namespace quillo
