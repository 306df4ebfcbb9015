#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace quillo::test {

// Keeps every log line written while it lives (and still passes them on), so a test can show
// that a failure's kind, which staff never read, went to the log.
class LogCapture {
public:
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::keep)) { current() = this; }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    bool holds(const QString& text) const {
        for (const QString& line : lines_)
            if (line.contains(text)) return true;
        return false;
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void keep(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        LogCapture* capture = current();
        if (!capture) return;
        capture->lines_ << text;
        if (capture->previous_) capture->previous_(type, context, text);
    }

    QtMessageHandler previous_;
    QStringList lines_;
};

}  // namespace quillo::test
