#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

// Entry point that the native host resolves in data/app.so.
extern "C" __attribute__((visibility("default"))) int quillo_app_start(QWidget* window) {
    auto* layout = new QVBoxLayout(window);
    auto* label = new QLabel(QStringLiteral("Quillo"), window);
    label->setObjectName(QStringLiteral("placeholderHome"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return 0;
}
