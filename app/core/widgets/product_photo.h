#pragma once

#include <qcoro/qcorotask.h>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <limits>
#include <optional>

class QPainter;

namespace quillo {

class HttpGetter;
class ProgressSpinner;

// A product's picture in a box with rounded corners. The path may be a web address (http or
// https, fetched through the platform's HTTP client), a picture shipped with the program
// ("assets/..."), or a local file. Whatever fails to load shows the placeholder: a light box with
// a product icon. It never shows an error.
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

    ProductPhoto(HttpGetter& http, std::optional<QString> imagePath, qreal size = 48,
                 QWidget* parent = nullptr);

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

    // For lists that paint their rows rather than hold a photo per row. The picture of a local
    // file or shipped asset, read once into the pixmap cache, or of a web address already
    // downloaded; null otherwise.
    static QPixmap cachedPicture(const QString& path);
    // The cached picture scaled to cover the size, itself cached; null as above.
    static QPixmap thumbnail(const QString& path, QSize size);
    static bool isWebAddress(const QString& path);
    // Downloads a web address's picture into the cache; null when it cannot be had.
    static QCoro::Task<QPixmap> downloadPicture(HttpGetter* http, QString path);
    // The picture, or the placeholder when it is null, as every product photo shows it.
    static void paintBox(QPainter& painter, const QRectF& box, const QPixmap& picture,
                         const CornerRadii& radii, Fit fit = Fit::Cover);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void load();
    // A download that ends after the photo was given another path, or was closed, changes nothing.
    QCoro::Task<> download(QString path, quint64 attempt);
    void showPicture(const QPixmap& picture);
    void showPlaceholder();
    void applySizePolicy();
    void centreSpinner();

    HttpGetter& http_;
    std::optional<QString> imagePath_;
    // Counts the loads, so that a download knows whether it is still the latest.
    quint64 loads_ = 0;
    qreal size_;
    std::optional<qreal> width_;
    std::optional<qreal> height_;
    CornerRadii radii_;
    Fit fit_ = Fit::Cover;
    State state_ = State::Placeholder;
    QPixmap picture_;
    ProgressSpinner* spinner_;
};

}  // namespace quillo
