#include "core/widgets/qt_file_dialogs.h"

#include "core/platform/local_picked_file.h"

#include <qcoro/qcorofuture.h>
#include <QFileDialog>
#include <QFuture>
#include <QPromise>

namespace quillo {

namespace {

// Upper-case patterns too: on Linux the dialog matches names with their letter case.
QString nameFilter(const OpenFileRequest& request) {
    QStringList patterns;
    for (const QString& extension : request.extensions) {
        patterns << QStringLiteral("*.") + extension.toLower();
        patterns << QStringLiteral("*.") + extension.toUpper();
    }
    patterns.removeDuplicates();
    return QStringLiteral("%1 (%2)").arg(request.filterName, patterns.join(QLatin1Char(' ')));
}

}  // namespace

QtFileDialogs::QtFileDialogs(QWidget* parent) : parent_(parent) {}

QCoro::Task<std::shared_ptr<PickedFile>> QtFileDialogs::openFile(OpenFileRequest request) {
    auto* dialog = new QFileDialog(parent_.data(), request.title);
    dialog->setObjectName(QStringLiteral("openFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!request.extensions.isEmpty()) dialog->setNameFilter(nameFilter(request));

    using Result = std::shared_ptr<PickedFile>;
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> picked = promise->future();
    promise->start();
    auto settle = [promise](Result result) {
        if (promise->future().isFinished()) return;
        promise->addResult(std::move(result));
        promise->finish();
    };
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, settle](int outcome) {
        const QStringList files = dialog->selectedFiles();
        Result result;
        if (outcome == QDialog::Accepted && !files.isEmpty())
            result = std::make_shared<LocalPickedFile>(files.constFirst());
        settle(std::move(result));
        dialog->deleteLater();
    });
    // A dialog that goes away with its window counts as cancelled.
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(nullptr); });
    dialog->open();
    co_return co_await picked;
}

}  // namespace quillo
