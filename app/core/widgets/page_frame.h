#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

namespace quillo {

// A full-screen page as every pushed screen shows it: the theme's app bar (back button, title,
// a slot for the page's actions on the right) over the page's body. The back button closes the
// page on its navigator.
class PageFrame : public QWidget {
    Q_OBJECT
public:
    explicit PageFrame(const QString& title, QWidget* body = nullptr, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    // A second line beneath the title (a screen's status); hidden while empty.
    void setSubtitle(const QString& subtitle);
    QLabel* subtitleLabel() const { return subtitle_; }
    QWidget* body() const { return body_; }
    // Fills the page with the body, replacing (and deleting) the previous one.
    void setBody(QWidget* body);
    // Adds a control to the app bar's actions, after those already there.
    void addAction(QWidget* action);
    QPushButton* backButton() const { return back_; }

signals:
    // The back button was pressed; the page closes right after.
    void backRequested();

private:
    QLabel* title_;
    QLabel* subtitle_;
    QPushButton* back_;
    QHBoxLayout* actions_;
    QWidget* body_ = nullptr;
};

}  // namespace quillo
