#pragma once

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <limits>
#include <optional>

class QNetworkReply;

namespace quillo {

class ProgressSpinner;

// A product's picture in a box with rounded corners. The path may be a web address (http or
// https), a picture shipped with the program ("assets/..."), or a local file. Whatever fails
// to load shows the placeholder: a light box with a product icon. It never shows an error.
class ProductPhoto : public QWidget {
    Q_OBJECT
public:
    // A width or height that fills whatever the parent gives.
    static constexpr qreal kFill = std::numeric_limits<qreal>::infinity();

    struct CornerRadii {
        qreal topLeft = 8;
        qreal topRight = 8;
        qreal bottomRight = 8;
        qreal bottomLeft = 8;
        static CornerRadii all(qreal r) { return {r, r, r, r}; }
    };
    enum class Fit { Cover, Contain };
    enum class State { Placeholder, Loading, Picture };

    explicit ProductPhoto(std::optional<QString> imagePath, qreal size = 48,
                          QWidget* parent = nullptr);
    ~ProductPhoto() override;

    // Width and height default to the size.
    void setBoxWidth(std::optional<qreal> width);
    void setBoxHeight(std::optional<qreal> height);
    // All four corners are 8 when none is given.
    void setBorderRadius(std::optional<CornerRadii> radii);
    void setFit(Fit fit);
    void setImagePath(std::optional<QString> imagePath);

    State state() const { return state_; }
    QSize boxSize() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    void finishDownload(QNetworkReply* reply);
    void showPicture(const QPixmap& picture);
    void showPlaceholder();
    void applySizePolicy();
    void centreSpinner();

    std::optional<QString> imagePath_;
    qreal size_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    CornerRadii radii_;
    Fit fit_ = Fit::Cover;
    State state_ = State::Placeholder;
    QPixmap picture_;
    QPointer<QNetworkReply> reply_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
