/*
 * Shows open, save and folder dialogs without blocking and hands their outcome to coroutines. Each
 * request builds a heap QFileDialog over the given parent or the active window, and sets its mode
 * and filter. It then passes the dialog to choose(), which turns the dialog's end into a future
 * that the coroutine awaits. A cancel, an empty selection or a dialog destroyed before finishing
 * yields an empty result; otherwise the first chosen path comes back. openFile wraps that path as
 * a local picked file.
 */
#include "core/widgets/qt_file_dialogs.h"

#include "core/platform/local_picked_file.h"

#include <qcoro/qcorofuture.h>
#include <QApplication>
#include <QFileDialog>
#include <QFuture>
#include <QPromise>

namespace quillo {

namespace {

// Upper-case patterns too: on Linux the dialog matches names with their letter case.
QString nameFilter(const QString& filterName, const QStringList& extensions) {
    // With name "Images" and extensions {"png", "JPG"}, the filter reads "Images (*.png *.PNG
    // *.jpg *.JPG)". Removing duplicates drops repeats when two extensions differ only in case.
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension.toLower();
        patterns << QStringLiteral("*.") + extension.toUpper();
    }
    patterns.removeDuplicates();
    return QStringLiteral("%1 (%2)").arg(filterName, patterns.join(QLatin1Char(' ')));
}

// Opens the dialog without blocking; the future holds its chosen paths, or none when it was
// cancelled or went away with its window.
QFuture<std::optional<QStringList>> choose(QFileDialog* dialog) {
    using Result = std::optional<QStringList>;
    // The promise is shared, so both connections hold the same one and it lives as long as either
    // handler does.
    auto promise = std::make_shared<QPromise<Result>>();
    QFuture<Result> chosen = promise->future();
    promise->start();
    auto settle = [promise](Result result) {
        // Whichever signal comes second finds the future finished and does nothing. A dialog that
        // finishes and is then deleted settles once, with its chosen files.
        if (promise->future().isFinished()) return;
        promise->addResult(std::move(result));
        promise->finish();
    };
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, settle](int outcome) {
        const QStringList files = dialog->selectedFiles();
        settle(outcome == QDialog::Accepted && !files.isEmpty() ? Result(files) : Result());
        // The dialog is deleted later rather than now, so it is not destroyed inside its own
        // signal. Its destruction then fires the destroyed handler, which the guard above ignores.
        dialog->deleteLater();
    });
    // This covers a dialog that goes away without finishing, so the awaiting coroutine still
    // resumes.
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(std::nullopt); });
    dialog->open();
    return chosen;
}

// parent_ is a QPointer, so a destroyed parent reads as null here and the dialog opens over the
// active window instead.
QWidget* parentOr(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

}  // namespace

QtFileDialogs::QtFileDialogs(QWidget* parent) : parent_(parent) {}

QCoro::Task<std::shared_ptr<PickedFile>> QtFileDialogs::openFile(OpenFileRequest request) {
    auto choosing = openFilePath(std::move(request));
    const std::optional<QString> path = co_await choosing;
    // A cancelled dialog gives a null file rather than a picked one.
    if (!path) co_return std::shared_ptr<PickedFile>();
    co_return std::make_shared<LocalPickedFile>(*path);
}

QCoro::Task<std::optional<QString>> QtFileDialogs::openFilePath(OpenFileRequest request) {
    auto* dialog = new QFileDialog(parentOr(parent_), request.title);
    dialog->setObjectName(QStringLiteral("openFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    if (!request.extensions.isEmpty())
        dialog->setNameFilter(nameFilter(request.filterName, request.extensions));
    QFuture<std::optional<QStringList>> chosen = choose(dialog);
    const std::optional<QStringList> files = co_await chosen;
    if (!files) co_return std::optional<QString>();
    co_return std::optional<QString>(files->constFirst());
}

QCoro::Task<std::optional<QString>> QtFileDialogs::saveFile(SaveFileRequest request) {
    auto* dialog = new QFileDialog(parentOr(parent_), request.title);
    dialog->setObjectName(QStringLiteral("saveFileDialog"));
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->selectFile(request.proposedName);
    if (!request.extensions.isEmpty()) {
        dialog->setNameFilter(nameFilter(request.filterName, request.extensions));
        // A typed name without a suffix gets the first extension appended.
        dialog->setDefaultSuffix(request.extensions.constFirst());
    }
    QFuture<std::optional<QStringList>> chosen = choose(dialog);
    const std::optional<QStringList> files = co_await chosen;
    if (!files) co_return std::optional<QString>();
    co_return std::optional<QString>(files->constFirst());
}

QCoro::Task<std::optional<QString>> QtFileDialogs::chooseFolder(FolderRequest request) {
    auto* dialog = new QFileDialog(parentOr(parent_), request.title, request.startFolder);
    dialog->setObjectName(QStringLiteral("chooseFolderDialog"));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    QFuture<std::optional<QStringList>> chosen = choose(dialog);
    const std::optional<QStringList> folders = co_await chosen;
    if (!folders) co_return std::optional<QString>();
    co_return std::optional<QString>(folders->constFirst());
}

}  // namespace quillo
