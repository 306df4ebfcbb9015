#include "core/widgets/product_photo.h"

#include "support/await.h"
#include "support/printer_peers.h"
#include "support/temp_folder.h"

#include <QBuffer>
#include <QImage>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

using namespace quillo;
using namespace quillo::test;

namespace {

const QColor kPlaceholderFill(0xF1, 0xF5, 0xF9);

QByteArray redPng() {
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
    image.fill(Qt::transparent);
    photo.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Answers every request with the same HTTP response.
class TinyWebServer {
public:
    explicit TinyWebServer(QByteArray response) {
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this, response] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, response] {
                    socket->readAll();
                    socket->write(response);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(server_.serverPort()).arg(path);
    }

private:
    QTcpServer server_;
};

}  // namespace

TEST(ProductPhotoTest, WhateverCannotBeLoadedShowsThePlaceholderAtTheRequestedSize) {
    TempFolder temp;
    for (const std::optional<QString>& path :
         {std::optional<QString>(), std::optional<QString>(QString()),
          std::optional<QString>(temp.file(QStringLiteral("gone.jpg"))),
          std::optional<QString>(QStringLiteral("assets/images/nothing.png"))}) {
        ProductPhoto photo(path, 64);
        EXPECT_EQ(photo.state(), ProductPhoto::State::Placeholder);
        EXPECT_EQ(photo.sizeHint(), QSize(64, 64));
        const QImage image = rendered(photo);
        EXPECT_EQ(image.pixelColor(32, 3), kPlaceholderFill);
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "corners are rounded";
    }
}

TEST(ProductPhotoTest, ALocalPictureFillsTheBoxCroppedToCover) {
    TempFolder temp;
    const QString file = temp.file(QStringLiteral("rice.png"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(redPng());
    out.close();

    ProductPhoto photo(file, 48);
    photo.setBoxWidth(120);
    photo.setBoxHeight(80);
    photo.setBorderRadius(ProductPhoto::CornerRadii::all(0));
    EXPECT_EQ(photo.state(), ProductPhoto::State::Picture);
    const QImage image = rendered(photo);
    EXPECT_EQ(image.size(), QSize(120, 80));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(119, 79), QColor(Qt::red));
}

TEST(ProductPhotoTest, AWebPictureSpinsWhileLoadingThenShows) {
    const QByteArray png = redPng();
    TinyWebServer server("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                         QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png);
    ProductPhoto photo(server.url(QStringLiteral("garri.png")), 48);
    EXPECT_EQ(photo.state(), ProductPhoto::State::Loading);
    pumpUntil([&] { return photo.state() != ProductPhoto::State::Loading; });
    EXPECT_EQ(photo.state(), ProductPhoto::State::Picture);
}

TEST(ProductPhotoTest, AFailedDownloadShowsThePlaceholder) {
    TinyWebServer server(
        "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    ProductPhoto missing(server.url(QStringLiteral("none.png")), 48);
    ProductPhoto unreachable(QStringLiteral("http://127.0.0.1:%1/x.png").arg(closedPort()), 48);
    pumpUntil([&] {
        return missing.state() != ProductPhoto::State::Loading &&
               unreachable.state() != ProductPhoto::State::Loading;
    });
    EXPECT_EQ(missing.state(), ProductPhoto::State::Placeholder);
    EXPECT_EQ(unreachable.state(), ProductPhoto::State::Placeholder);
}
