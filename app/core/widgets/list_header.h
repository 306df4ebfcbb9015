#pragma once

#include <QWidget>

class QAbstractScrollArea;
class QHBoxLayout;
class QLabel;

namespace quillo {

// The row of column captions over a painted list, each caption over its column: the rows'
// delegate and the header share the sides, gaps and stretches, so the two line up.
class ListHeader : public QWidget {
    Q_OBJECT
public:
    // `left` and `right` are where the rows' first column starts and last column ends.
    ListHeader(const QString& name, int left, int right, QWidget* parent = nullptr);

    // The room each caption keeps clear on its right, as its column's cells do; it applies to the
    // captions added after it.
    void setCellPadding(int right) { cellPadding_ = right; }
    // Captions too long for their column break onto a second line.
    void setWrapping(bool wraps) { wraps_ = wraps; }
    void setColumnGap(int gap);

    // A caption over a column that takes `stretch` shares of the width left over.
    QLabel* addColumn(const QString& caption, int stretch,
                      Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QLabel* addFixedColumn(const QString& caption, int width,
                           Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    // Room over a column with no caption (a row's actions).
    void addBlank(int width);

    void setSides(int left, int right);
    // The rows of `list` give up the scroll bar's width once it shows; the captions follow them.
    void followScrollBar(QAbstractScrollArea* list);

private:
    QLabel* caption(const QString& text, Qt::Alignment alignment);
    void applySides();

    QHBoxLayout* row_;
    int left_;
    int right_;
    int scrollBar_ = 0;
    int cellPadding_ = 0;
    bool wraps_ = false;
};

}  // namespace quillo
