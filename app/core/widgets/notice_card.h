#pragma once

#include <QFrame>

class QIcon;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace quillo {

// A page that has one thing to say and a way on (a locked screen, a start-up that failed): a
// card of a fixed width, so that wrapped text takes the height it needs, holding a large icon, a
// centred text, whatever the page adds, and its actions, centred under the rest.
class NoticeCard : public QFrame {
    Q_OBJECT
public:
    NoticeCard(const QString& name, int width, QWidget* parent = nullptr);

    QVBoxLayout* column() const { return column_; }
    QLabel* addIcon(const QIcon& icon, int size, const QString& name);
    // A centred line of text, wrapped to the card's width.
    QLabel* addText(const QString& text, const QString& role, const QString& name);
    void addContent(QWidget* content);
    void addAction(QPushButton* action);

    // Lays the card out in the middle of `page`, which must have no layout yet.
    void centreIn(QWidget* page);

private:
    QVBoxLayout* column_;
    bool hasAction_ = false;
};

}  // namespace quillo
