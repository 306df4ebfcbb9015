/*
 * Drives QtFileDialogs against real QFileDialog windows. Each test starts a coroutine that awaits
 * openFile, saveFile or chooseFolder, then pumps the event loop until the window has a visible
 * child dialog with the expected name. It checks that dialog's title, mode, filters or suffix,
 * then accepts it, rejects it or destroys its owner. Finally it pumps until the coroutine records
 * its result, which is nullptr or nullopt for every kind of cancel.
 */
#include "core/widgets/qt_file_dialogs.h"

#include "support/await.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QWidget>

using namespace quillo;
using namespace quillo::test;

namespace {

// Written by pickInto only after the awaited openFile task resumes. done tells the pumping loop
// that the coroutine ended, since picked alone is nullptr both before the dialog closes and after
// a cancel.
struct Outcome {
    bool done = false;
    std::shared_ptr<PickedFile> picked;
};

// QCoro tasks start eagerly, so pickInto runs up to its co_await and returns while the dialog is
// still pending; the outcome fields change only once the dialog closes.
QCoro::Task<> pickInto(QtFileDialogs* dialogs, Outcome* outcome) {
    OpenFileRequest request{QStringLiteral("Choose a product picture"), QStringLiteral("Images"),
                            QStringList{"jpg", "png"}};
    QCoro::Task<std::shared_ptr<PickedFile>> opening = dialogs->openFile(std::move(request));
    outcome->picked = co_await std::move(opening);
    outcome->done = true;
}

// The tests hold no handle to the dialog QtFileDialogs creates, so they find it as a named child
// of the window and pump until it is actually shown.
QFileDialog* openDialog(QWidget& window) {
    QFileDialog* dialog = nullptr;
    pumpUntil([&] {
        dialog = window.findChild<QFileDialog*>(QStringLiteral("openFileDialog"));
        return dialog != nullptr && dialog->isVisible();
    });
    return dialog;
}

}  // namespace

TEST(QtFileDialogsTest, OpensWithoutBlockingAndHandsBackTheChosenFile) {
    TempFolder folder;
    QFile source(folder.file("Crate.PNG"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write("png");
    source.close();
    QWidget window;
    window.show();
    QtFileDialogs dialogs(&window);
    Outcome outcome;

    auto task = pickInto(&dialogs, &outcome);
    QFileDialog* dialog = openDialog(window);
    // The coroutine is still suspended while the dialog is visible, so openFile does not block the
    // caller.
    EXPECT_FALSE(outcome.done);
    EXPECT_EQ(dialog->windowTitle(), "Choose a product picture");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // Each extension is offered in both lower and upper case, which is how "png" matches the file
    // Crate.PNG created above.
    EXPECT_EQ(dialog->nameFilters(), QStringList({"Images (*.jpg *.JPG *.png *.PNG)"}));
    dialog->setDirectory(folder.path());
    dialog->selectFile(folder.file("Crate.PNG"));
    static_cast<QDialog*>(dialog)->accept();
    pumpUntil([&] { return outcome.done; });

    ASSERT_NE(outcome.picked, nullptr);
    EXPECT_EQ(outcome.picked->fileName(), "Crate.PNG");
    // read(100) asks for at most 100 bytes; the three bytes written earlier come back whole.
    EXPECT_EQ(outcome.picked->read(100).bytes, QByteArray("png"));
}

TEST(QtFileDialogsTest, RejectingOrClosingTheWindowCountsAsCancelled) {
    QWidget window;
    window.show();
    QtFileDialogs dialogs(&window);

    Outcome rejected;
    auto first = pickInto(&dialogs, &rejected);
    // Rejecting the dialog resolves the awaited task with nullptr.
    openDialog(window)->reject();
    pumpUntil([&] { return rejected.done; });
    EXPECT_EQ(rejected.picked, nullptr);

    auto owner = std::make_unique<QWidget>();
    owner->show();
    QtFileDialogs ownerDialogs(owner.get());
    Outcome orphaned;
    auto second = pickInto(&ownerDialogs, &orphaned);
    openDialog(*owner);
    // The dialog was found as a child of owner, so deleting owner deletes the dialog too; the
    // pending task must still finish, with nullptr, rather than wait forever.
    owner.reset();
    pumpUntil([&] { return orphaned.done; });
    EXPECT_EQ(orphaned.picked, nullptr);
}

namespace {

// saveFile and chooseFolder yield optional paths rather than a PickedFile, so these helpers report
// through plain output pointers instead of an Outcome.
QCoro::Task<> saveInto(QtFileDialogs* dialogs, std::optional<QString>* path, bool* done) {
    QCoro::Task<std::optional<QString>> choosing = dialogs->saveFile(
        {QStringLiteral("Save template"), QStringLiteral("products_template.xlsx"),
         QStringLiteral("Excel workbooks"), QStringList{"xlsx"}});
    *path = co_await std::move(choosing);
    *done = true;
}

QCoro::Task<> folderInto(QtFileDialogs* dialogs, std::optional<QString>* path, bool* done) {
    QCoro::Task<std::optional<QString>> choosing =
        dialogs->chooseFolder({QStringLiteral("Backup folder"), QString()});
    *path = co_await std::move(choosing);
    *done = true;
}

// Same search as openDialog, but for any object name and dialog type; the type defaults to
// QFileDialog.
template <typename Dialog = QFileDialog>
Dialog* shownDialog(QWidget& window, const QString& name) {
    Dialog* dialog = nullptr;
    pumpUntil([&] {
        dialog = window.findChild<Dialog*>(name);
        return dialog != nullptr && dialog->isVisible();
    });
    return dialog;
}

}  // namespace

TEST(QtFileDialogsTest, SaveProposesTheNameAndFolderChoiceCanBeCancelled) {
    TempFolder folder;
    QWidget window;
    window.show();
    QtFileDialogs dialogs(&window);

    std::optional<QString> saved;
    bool savedDone = false;
    auto saving = saveInto(&dialogs, &saved, &savedDone);
    QFileDialog* save = shownDialog(window, QStringLiteral("saveFileDialog"));
    EXPECT_EQ(save->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(save->defaultSuffix(), "xlsx");
    save->setDirectory(folder.path());
    save->selectFile(folder.file("products_template.xlsx"));
    static_cast<QDialog*>(save)->accept();
    pumpUntil([&] { return savedDone; });
    EXPECT_EQ(saved, folder.file("products_template.xlsx"));
    // saveFile only hands back the chosen path; creating the file is left to the caller.
    EXPECT_FALSE(QFile::exists(folder.file("products_template.xlsx"))) << "nothing is written";

    // Seeded with a value so the nullopt check below proves folderInto overwrote it.
    std::optional<QString> chosen = QStringLiteral("untouched");
    bool chosenDone = false;
    auto choosing = folderInto(&dialogs, &chosen, &chosenDone);
    QFileDialog* folderDialog = shownDialog(window, QStringLiteral("chooseFolderDialog"));
    EXPECT_EQ(folderDialog->fileMode(), QFileDialog::Directory);
    folderDialog->reject();
    pumpUntil([&] { return chosenDone; });
    EXPECT_EQ(chosen, std::nullopt);
}
