#pragma once

#include "core/platform/file_dialogs.h"

#include <atomic>
#include <vector>

namespace quillo::test {

// A picked file held in memory; counts how often its content was actually read.
class FakePickedFile final : public PickedFile {
public:
    FakePickedFile(QString name, QByteArray content, bool readable = true)
        : name_(std::move(name)), content_(std::move(content)), readable_(readable) {}
    QString fileName() const override { return name_; }
    PickedFileContent read(qint64 maxBytes) override {
        if (!readable_) return {PickedFileContent::Status::Unreadable, {}};
        if (content_.size() > maxBytes) return {PickedFileContent::Status::TooLarge, {}};
        ++contentReads;
        return {PickedFileContent::Status::Read, content_};
    }
    std::atomic<int> contentReads{0};

private:
    QString name_;
    QByteArray content_;
    bool readable_;
};

// Answers every dialog at once with what was set beforehand (null or none: the user cancelled).
class FakeFileDialogs final : public FileDialogs {
public:
    QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) override {
        requests.push_back(std::move(request));
        // A copy: QCoro's promise moves from an lvalue handed to co_return.
        co_return std::shared_ptr<PickedFile>(nextPick);
    }
    QCoro::Task<std::optional<QString>> openFilePath(OpenFileRequest request) override {
        requests.push_back(std::move(request));
        co_return std::optional<QString>(nextOpenPath);
    }
    QCoro::Task<std::optional<QString>> saveFile(SaveFileRequest request) override {
        saveRequests.push_back(std::move(request));
        co_return std::optional<QString>(nextSavePath);
    }
    QCoro::Task<std::optional<QString>> chooseFolder(FolderRequest request) override {
        folderRequests.push_back(std::move(request));
        co_return std::optional<QString>(nextFolder);
    }

    std::shared_ptr<PickedFile> nextPick;
    std::optional<QString> nextOpenPath;
    std::optional<QString> nextSavePath;
    std::optional<QString> nextFolder;
    std::vector<OpenFileRequest> requests;
    std::vector<SaveFileRequest> saveRequests;
    std::vector<FolderRequest> folderRequests;
};

}  // namespace quillo::test
