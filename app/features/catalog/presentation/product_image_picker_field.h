#pragma once

#include <qcoro/qcorotask.h>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace quillo {

class FileDialogs;
class HttpGetter;
class ProductPhoto;

// A product's picture in the product dialogs: the photo, "Add photo" or "Change photo", and
// "Remove photo" while there is one. A picked file is stored in the support folder first; the
// dialog hears the new path, or none when the picture was removed.
class ProductImagePickerField : public QWidget {
    Q_OBJECT
public:
    using OnChanged = std::function<void(std::optional<QString>)>;

    ProductImagePickerField(std::optional<QString> imagePath, OnChanged onChanged,
                            FileDialogs& fileDialogs, HttpGetter& http, QString supportFolder,
                            QWidget* parent = nullptr);

    // The dialog redraws the control with the path it keeps.
    void setImagePath(std::optional<QString> imagePath);

    // As narrow as the photo beside one button: the buttons go one above the other when they
    // do not fit side by side.
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QCoro::Task<> pick();
    void arrangeButtons();

    OnChanged onChanged_;
    FileDialogs& fileDialogs_;
    QString supportFolder_;
    ProductPhoto* photo_;
    QPushButton* pick_;
    QPushButton* remove_;
    QBoxLayout* buttons_;
    // What the photo shows, so that a redraw with the same path does not load it again.
    std::optional<std::optional<QString>> shown_;
};

}  // namespace quillo
