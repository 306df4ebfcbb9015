/*
 * Tests ProductPhoto, a widget that shows a product picture from a local file or from a web
 * address fetched through an injected HttpGetter. It reports a Placeholder, Loading or Picture
 * state. Images are rendered off-screen so that single pixels can be checked. HeldHttpGetter holds
 * every download until release, so the Loading state and answers that arrive late can both be
 * observed.
 */
#include "core/widgets/product_photo.h"

#include "support/await.h"
#include "support/fake_http_getter.h"
#include "support/temp_folder.h"

#include <qcoro/qcorofuture.h>
#include <QBuffer>
#include <QImage>
#include <QPromise>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;
using namespace std::chrono_literals;

namespace {

// The colour expected inside the placeholder.
const QColor kPlaceholderFill(0xF1, 0xF5, 0xF9);

QByteArray redPng() {
    // A 2:1 picture, so filling a box of another shape must crop it.
    QImage image(40, 20, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage rendered(ProductPhoto& photo) {
    photo.resize(photo.sizeHint());
    QImage image(photo.size(), QImage::Format_ARGB32);
    // A transparent start makes the pixels outside rounded corners read with alpha 0.
    image.fill(Qt::transparent);
    photo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Holds every download until the test lets them go, then answers from the fake.
class HeldHttpGetter final : public HttpGetter {
public:
    HeldHttpGetter() { gate_.start(); }
    QCoro::Task<HttpGetResponse> get(QUrl url, HttpGetLimits limits) override {
        // Every call waits on the same promise, so one release frees all held downloads together.
        QFuture<void> released = gate_.future();
        co_await released;
        // Once released, the request is answered by the fake's table and recorded in its requests.
        QCoro::Task<HttpGetResponse> answering = answers.get(std::move(url), limits);
        HttpGetResponse response = co_await answering;
        co_return response;
    }
    void release() { gate_.finish(); }

    FakeHttpGetter answers;

private:
    QPromise<void> gate_;
};

}  // namespace

TEST(ProductPhotoTest, WhateverCannotBeLoadedShowsThePlaceholderAtTheRequestedSize) {
    TempFolder temp;
    FakeHttpGetter http;
    // No path, an empty path, a temp file that was never written and a missing asset all fall back
    // to the placeholder, and none of them reaches the network.
    for (const std::optional<QString>& path :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(temp.file(QStringLiteral("gone.jpg"))),
          std::optional<QString>(QStringLiteral("assets/images/nothing.png"))}) {
        ProductPhoto photo(http, path, 64);
        EXPECT_EQ(photo.state(), ProductPhoto::State::Placeholder);
        EXPECT_EQ(photo.sizeHint(), QSize(64, 64));
        const QImage image = rendered(photo);
        // (32, 3) lies near the top middle, inside the rounded shape, while (0, 0) lies outside
        // it.
        EXPECT_EQ(image.pixelColor(32, 3), kPlaceholderFill);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corners are rounded";
    }
    EXPECT_TRUE(http.requests.empty());
}

TEST(ProductPhotoTest, ALocalPictureFillsTheBoxCroppedToCover) {
    TempFolder temp;
    const QString file = temp.file(QStringLiteral("rice.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(redPng());
    out.close();

    FakeHttpGetter http;
    ProductPhoto photo(http, file, 48);
    photo.setBoxWidth(120);
    photo.setBoxHeight(80);
    // Square corners make the corner pixels belong to the picture, so they show whether it covers
    // the box.
    photo.setBorderRadius(ProductPhoto::CornerRadii::all(0));
    EXPECT_EQ(photo.state(), ProductPhoto::State::Picture);
    const QImage image = rendered(photo);
    EXPECT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    // Covering 120 by 80 with 40 by 20 takes the larger scale, max(3, 4) = 4, which gives 160 by
    // 80, so 20 pixels are cut from each side and every corner stays red.
    EXPECT_EQ(image.pixelColor(119, 79), QColor(Qt::red));
}

TEST(ProductPhotoTest, AWebPictureSpinsWhileLoadingThenShows) {
    const QString garri = QStringLiteral("https://pictures.example/garri.png");
    HeldHttpGetter http;
    http.answers.answers.insert(garri, {200, redPng()});
    ProductPhoto photo(http, garri, 48);
    // The web load has begun, but the gate holds it, so the state stays Loading until release.
    EXPECT_EQ(photo.state(), ProductPhoto::State::Loading);
    http.release();
    pumpUntil([&] { return photo.state() != ProductPhoto::State::Loading; });
    EXPECT_EQ(photo.state(), ProductPhoto::State::Picture);
    ASSERT_EQ(http.answers.requests.size(), 1u);
    EXPECT_EQ(http.answers.requests[0].limits.transferTimeout, 30s)
        << "a stalled download gives up";
}

TEST(ProductPhotoTest, AFailedDownloadShowsThePlaceholder) {
    FakeHttpGetter http;
    // An error page that happens to hold a picture is still an error.
    const QString missing = QStringLiteral("https://pictures.example/none.png");
    // A 404 whose body is a valid PNG must still end in the placeholder.
    http.answers.insert(missing, {404, redPng()});
    const QString notPicture = QStringLiteral("https://pictures.example/page.png");
    http.answers.insert(notPicture, {200, QByteArray("<html></html>")});
    // The unreachable host has no entry in the fake's table, and all three requests are still
    // sent, making 3.
    for (const QString& path :
         {missing, notPicture, QStringLiteral("https://unreachable.example/x.png")}) {
        SCOPED_TRACE(path.toStdString());
        ProductPhoto photo(http, path, 48);
        pumpUntil([&] { return photo.state() != ProductPhoto::State::Loading; });
        EXPECT_EQ(photo.state(), ProductPhoto::State::Placeholder);
    }
    EXPECT_EQ(http.requests.size(), 3u);
}

TEST(ProductPhotoTest, ADownloadEndingAfterAnotherPathOrAfterThePhotoClosedChangesNothing) {
    const QString yam = QStringLiteral("https://pictures.example/yam.png");
    HeldHttpGetter http;
    http.answers.answers.insert(yam, {200, redPng()});
    ProductPhoto changed(http, yam, 48);
    auto* closed = new ProductPhoto(http, yam, 48);
    // Clearing the path while the download is held makes the answer that comes later out of date.
    changed.setImagePath(std::nullopt);
    delete closed;

    http.release();
    // Both held downloads resume after the path change and the delete, and posted events are
    // drained so any late update would have run.
    pumpUntil([&] { return http.answers.requests.size() == 2; });
    drainPostedEvents();
    EXPECT_EQ(changed.state(), ProductPhoto::State::Placeholder);
}
