/*
 * Shows a product's picture in a box with per-corner radii, or a painted carton placeholder when
 * there is none. load looks up the path in QPixmapCache, then in resources or local files, and for
 * http(s) addresses starts a coroutine download while a spinner shows. The counter loads_ tags
 * each load so that a download finishing after a newer load is dropped. The box is size_ square
 * unless a width or height overrides it, and an infinite value makes that axis expand with the
 * layout. paintBox draws either case, scaling the picture to cover or fit the box.
 */
#include "core/widgets/product_photo.h"

#include "core/domain/log.h"
#include "core/platform/http_getter.h"
#include "core/widgets/progress_spinner.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <cmath>
#include <limits>

namespace quillo {

namespace {

const QColor kPlaceholderFill(0xF1, 0xF5, 0xF9);
const QColor kPlaceholderIcon(0x94, 0xA3, 0xB8);
// Upper bound, in pixels, for the placeholder icon's side.
constexpr int kIconSize = 28;
// A stalled download must not spin for ever; the placeholder then stands. A picture of any size
// is shown.
constexpr HttpGetLimits kDownloadLimits{std::numeric_limits<qint64>::max(),
                                        std::chrono::milliseconds(30000)};

// Full pictures are stored under this key; thumbnail appends "@WxH" for scaled copies.
QString cacheKey(const QString& path) {
    return QStringLiteral("quillo.productPhoto:") + path;
}

// Traced clockwise from the top-left corner. For a top-right radius of 8, the arc's rectangle
// starts 16 px left of the right edge and sweeps from 90 to 0 degrees; a radius of 0 gives a
// square corner.
QPainterPath roundedBox(const QRectF& box, const ProductPhoto::CornerRadii& r) {
    QPainterPath path;
    path.moveTo(box.left() + r.topLeft, box.top());
    path.lineTo(box.right() - r.topRight, box.top());
    path.arcTo(box.right() - 2 * r.topRight, box.top(), 2 * r.topRight, 2 * r.topRight, 90, -90);
    path.lineTo(box.right(), box.bottom() - r.bottomRight);
    path.arcTo(box.right() - 2 * r.bottomRight, box.bottom() - 2 * r.bottomRight, 2 * r.bottomRight,
               2 * r.bottomRight, 0, -90);
    path.lineTo(box.left() + r.bottomLeft, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * r.bottomLeft, 2 * r.bottomLeft, 2 * r.bottomLeft, 270,
               -90);
    path.lineTo(box.left(), box.top() + r.topLeft);
    path.arcTo(box.left(), box.top(), 2 * r.topLeft, 2 * r.topLeft, 180, -90);
    path.closeSubpath();
    return path;
}

// A closed carton seen from the front: lid, body and a label slot.
void paintBoxIcon(QPainter& p, const QPointF& centre, qreal s) {
    const QRectF frame(centre.x() - s / 2, centre.y() - s / 2, s, s);
    QPen pen(kPlaceholderIcon, 2.2);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The lid is 84% of s wide and starts 14% down; the body is 72% wide and hangs from the lid's
    // bottom edge.
    const QRectF lid(frame.left() + s * 0.08, frame.top() + s * 0.14, s * 0.84, s * 0.2);
    const QRectF body(frame.left() + s * 0.14, lid.bottom(), s * 0.72, s * 0.54);
    p.drawRoundedRect(lid, 2, 2);
    p.drawRoundedRect(body, 2, 2);
    const qreal slotY = body.top() + body.height() * 0.3;
    p.drawLine(QPointF(centre.x() - s * 0.12, slotY), QPointF(centre.x() + s * 0.12, slotY));
}

}  // namespace

ProductPhoto::ProductPhoto(HttpGetter& http, std::optional<QString> imagePath, qreal size,
                           QWidget* parent)
    : QWidget(parent),
      http_(http),
      imagePath_(std::move(imagePath)),
      size_(size),
      spinner_(new ProgressSpinner(16, 2, this)) {
    setObjectName(QStringLiteral("productPhoto"));
    spinner_->hide();
    applySizePolicy();
    load();
}

void ProductPhoto::setBoxWidth(std::optional<qreal> width) {
    width_ = width;
    applySizePolicy();
}

void ProductPhoto::setBoxHeight(std::optional<qreal> height) {
    height_ = height;
    applySizePolicy();
}

void ProductPhoto::setBorderRadius(std::optional<CornerRadii> radii) {
    // nullopt resets every corner to the default CornerRadii.
    radii_ = radii.value_or(CornerRadii{});
    update();
}

void ProductPhoto::setFit(Fit fit) {
    fit_ = fit;
    update();
}

void ProductPhoto::setImagePath(std::optional<QString> imagePath) {
    // The same path again keeps the current picture and starts no new load.
    if (imagePath == imagePath_) return;
    imagePath_ = std::move(imagePath);
    load();
}

QSize ProductPhoto::boxSize() const {
    const qreal w = width_.value_or(size_);
    const qreal h = height_.value_or(size_);
    // An infinite axis takes the widget's current size. With size_ 64 and no overrides, the box is
    // 64x64.
    return QSize(std::isinf(w) ? width() : qRound(w), std::isinf(h) ? height() : qRound(h));
}

QSize ProductPhoto::sizeHint() const {
    const qreal w = width_.value_or(size_);
    const qreal h = height_.value_or(size_);
    // Where boxSize uses the current size for an infinite axis, the hint falls back to size_.
    return QSize(std::isinf(w) ? qRound(size_) : qRound(w),
                 std::isinf(h) ? qRound(size_) : qRound(h));
}

void ProductPhoto::applySizePolicy() {
    const qreal w = width_.value_or(size_);
    const qreal h = height_.value_or(size_);
    // Limits are reset first, so an axis that changes from fixed to infinite loses its old fixed
    // size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (!std::isinf(w)) setFixedWidth(qRound(w));
    if (!std::isinf(h)) setFixedHeight(qRound(h));
    setSizePolicy(std::isinf(w) ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  std::isinf(h) ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    updateGeometry();
    update();
}

void ProductPhoto::load() {
    // Incremented before any early return, so a download still in flight counts as stale even when
    // this load ends at once in the cache or the placeholder.
    ++loads_;
    const QString path = imagePath_.value_or(QString());
    if (path.isEmpty()) return showPlaceholder();
    const QPixmap cached = cachedPicture(path);
    if (!cached.isNull()) return showPicture(cached);
    if (!isWebAddress(path)) return showPlaceholder();

    state_ = State::Loading;
    // The old picture is dropped; paintEvent paints nothing while loading, so only the spinner
    // shows.
    picture_ = QPixmap();
    centreSpinner();
    spinner_->show();
    update();
    // Settles by itself: a failure shows the placeholder.
    download(path, loads_);
}

bool ProductPhoto::isWebAddress(const QString& path) {
    return path.startsWith(QStringLiteral("http://")) ||
           path.startsWith(QStringLiteral("https://"));
}

// Checks the cache, then decodes resource or local files and caches them; a web address is served
// only from the cache, which downloadPicture fills.
QPixmap ProductPhoto::cachedPicture(const QString& path) {
    if (path.isEmpty()) return {};
    QPixmap cached;
    if (QPixmapCache::find(cacheKey(path), &cached)) return cached;
    if (isWebAddress(path)) return {};
    // Pictures shipped with the program are compiled in as resources.
    const QString file =
        path.startsWith(QStringLiteral("assets/")) ? QStringLiteral(":/") + path : path;
    QImageReader reader(file);
    // Applies the image's orientation metadata, so rotated photos show upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    const QPixmap picture = QPixmap::fromImage(image);
    // Stored under the path as given, not the resolved file name, so the next lookup hits the
    // cache.
    QPixmapCache::insert(cacheKey(path), picture);
    return picture;
}

QPixmap ProductPhoto::thumbnail(const QString& path, QSize size) {
    // For example, "quillo.productPhoto:assets/a.png@80x80".
    const QString key =
        QStringLiteral("%1@%2x%3").arg(cacheKey(path)).arg(size.width()).arg(size.height());
    QPixmap thumb;
    if (QPixmapCache::find(key, &thumb)) return thumb;
    const QPixmap picture = cachedPicture(path);
    if (picture.isNull()) return {};
    // Fills both sides and may overflow one: a 200x100 picture becomes 160x80 for an 80x80 size.
    thumb = picture.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    QPixmapCache::insert(key, thumb);
    return thumb;
}

// A static coroutine that takes the getter pointer and the path by value, so it depends on no
// widget state.
QCoro::Task<QPixmap> ProductPhoto::downloadPicture(HttpGetter* http, QString path) {
    QImage image;
    try {
        QCoro::Task<HttpGetResponse> getting = http->get(QUrl(path), kDownloadLimits);
        // A thrown error becomes a debug log line and a null picture.
        const HttpGetResponse response = co_await getting;
        // An HTTP error status brings no picture, whatever its body.
        if (response.status < 400) image.loadFromData(response.body);
    } catch (const std::exception& error) {
        qCDebug(lcQuillo) << "product picture not downloaded from" << path << ":" << error.what();
    }
    QPixmap picture;
    if (!image.isNull()) {
        picture = QPixmap::fromImage(image);
        // Cached even if the widget is gone by now, so a later load of the same address finds it.
        QPixmapCache::insert(cacheKey(path), picture);
    }
    co_return picture;
}

QCoro::Task<> ProductPhoto::download(QString path, quint64 attempt) {
    // The widget can be deleted while the download is awaited, so this is checked afterwards.
    QPointer<ProductPhoto> self(this);
    QCoro::Task<QPixmap> downloading = downloadPicture(&http_, path);
    const QPixmap picture = co_await downloading;
    // A newer load has bumped loads_ since this download started, so its result is dropped.
    if (!self || attempt != loads_) co_return;
    if (picture.isNull()) {
        showPlaceholder();
        co_return;
    }
    showPicture(picture);
}

void ProductPhoto::showPicture(const QPixmap& picture) {
    picture_ = picture;
    state_ = State::Picture;
    spinner_->hide();
    update();
}

void ProductPhoto::showPlaceholder() {
    picture_ = QPixmap();
    state_ = State::Placeholder;
    spinner_->hide();
    update();
}

void ProductPhoto::resizeEvent(QResizeEvent*) {
    // Keeps the spinner centred as the box grows or shrinks.
    centreSpinner();
}

void ProductPhoto::centreSpinner() {
    spinner_->move((width() - spinner_->width()) / 2, (height() - spinner_->height()) / 2);
}

void ProductPhoto::paintEvent(QPaintEvent*) {
    // While loading, the box stays empty; the spinner child paints itself.
    if (state_ == State::Loading) return;
    QPainter p(this);
    paintBox(p, QRectF(0, 0, width(), height()),
             state_ == State::Placeholder ? QPixmap() : picture_, radii_, fit_);
}

void ProductPhoto::paintBox(QPainter& p, const QRectF& box, const QPixmap& picture,
                            const CornerRadii& radii, Fit fit) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPainterPath clip = roundedBox(box, radii);
    const QSizeF source = picture.deviceIndependentSize();
    if (picture.isNull() || source.isEmpty()) {
        p.fillPath(clip, kPlaceholderFill);
        // The icon side is min(28, 0.6 * the smaller box side): a 40x40 box gets a 24 px icon.
        paintBoxIcon(p, box.center(),
                     qMin<qreal>(kIconSize, qMin(box.width(), box.height()) * 0.6));
        p.restore();
        return;
    }
    p.setClipPath(clip);
    // Cover takes the larger ratio, fit the smaller. For a 100x100 box and a 200x100 picture,
    // cover gives scale 1 (200x100, centred and clipped) and fit gives 0.5 (100x50).
    const qreal scale = fit == Fit::Cover
                            ? qMax(box.width() / source.width(), box.height() / source.height())
                            : qMin(box.width() / source.width(), box.height() / source.height());
    QRectF target(QPointF(0, 0), source * scale);
    target.moveCenter(box.center());
    // The target uses the device-independent size while the source rect is in device pixels, so a
    // high-DPI picture draws at its logical size.
    p.drawPixmap(target, picture, QRectF(QPointF(0, 0), picture.size()));
    p.restore();
}

}  // namespace quillo
