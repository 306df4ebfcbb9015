#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace quillo {

// One figure of the transfers screen as a card: a caption above, a large value and a small note
// below; the value takes the emphasis colour when there is one.
class TransferFigureCard : public QWidget {
    Q_OBJECT
public:
    TransferFigureCard(QString caption, QString note, QWidget* parent = nullptr);

    QString caption() const { return caption_; }
    QString value() const { return value_; }
    void setValue(const QString& value, std::optional<QColor> emphasis);
    QString note() const { return note_; }
    void setNote(const QString& note);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString caption_;
    QString note_;
    QString value_;
    std::optional<QColor> emphasis_;
};

}  // namespace quillo
