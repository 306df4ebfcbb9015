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

// Answers every open dialog at once with the file set beforehand (null: the user cancelled).
class FakeFileDialogs final : public FileDialogs {
public:
    QCoro::Task<std::shared_ptr<PickedFile>> openFile(OpenFileRequest request) override {
        requests.push_back(std::move(request));
        // A copy: QCoro's promise moves from an lvalue handed to co_return.
        co_return std::shared_ptr<PickedFile>(nextPick);
    }
    std::shared_ptr<PickedFile> nextPick;
    std::vector<OpenFileRequest> requests;
};

}  // namespace quillo::test
