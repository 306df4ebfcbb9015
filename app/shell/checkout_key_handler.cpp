#include "shell/checkout_key_handler.h"

#include "core/backup/backup_maintenance.h"
#include "core/idle/user_activity.h"
#include "core/widgets/page_navigator.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "shell/models/shortcut_keys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>

namespace quillo {

namespace {

bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Whether typing goes into the focused control: a scanner typing there types into the field.
bool isEditableText(const QWidget* focus) {
    if (!focus) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(focus)) return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus)) return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(focus)) return !plain->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(focus)) return !spin->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus)) return combo->isEditable();
    return false;
}

// The one character a key stands for: its text when printable, else the digit of a digit key,
// else the key's own one-character label. Delete brings the control character 127 as its text,
// which is no part of a code.
QString characterOf(const QKeyEvent& event) {
    const QString text = event.text();
    if (!text.isEmpty() && text.at(0).unicode() >= 32 && text.at(0).unicode() != 127) return text;
    const int key = event.key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar(u'0' + (key - Qt::Key_0)));
    const QString label = QKeySequence(key).toString(QKeySequence::PortableText);
    return label.size() == 1 ? label : QString();
}

}  // namespace

CheckoutKeyHandler::CheckoutKeyHandler(QWidget& home, CheckoutSession& session,
                                       NavigationActions actions, Services services)
    : QObject(&home),
      home_(&home),
      session_(session),
      actions_(std::move(actions)),
      services_(std::move(services)) {
    qApp->installEventFilter(this);
}

CheckoutKeyHandler::~CheckoutKeyHandler() {
    qApp->removeEventFilter(this);
}

bool CheckoutKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
    // A key event reaches its window first and is then handed to the focused widget; judging it
    // at the window only sees each keystroke once.
    if (!watched->isWindowType()) return false;
    const bool consumed =
        handle(static_cast<const QWindow*>(watched), *static_cast<const QKeyEvent*>(event));
    // A consumed key never reaches the widgets, where the idle timer's detector counts keys.
    if (consumed) services_.userActivity.notify();
    return consumed;
}

bool CheckoutKeyHandler::isHomeOnTop(const QWindow* window) const {
    if (!home_ || !home_->isVisible()) return false;
    // A menu open over the screen (the shift menu) takes the keys, as a dialog would.
    if (QApplication::activePopupWidget() || QWidget::keyboardGrabber()) return false;
    if (home_->window()->windowHandle() != window) return false;
    const PageNavigator* navigator = PageNavigator::of(home_);
    return navigator && navigator->isTopmost(home_);
}

bool CheckoutKeyHandler::handle(const QWindow* window, const QKeyEvent& event) {
    const BackupMaintenance& maintenance = services_.maintenance;
    if (maintenance.busy() || maintenance.stagedRestore()) return true;
    if (!isHomeOnTop(window)) return false;

    const bool textFocus = isEditableText(QApplication::focusWidget());
    const bool keyDown = event.type() == QEvent::KeyPress && !event.isAutoRepeat();
    if (keyDown && runMappedKey(event)) return true;
    if (textFocus) return false;
    if (keyDown && isEnter(event.key())) {
        cancelScanTimer();
        submitScan();
        return true;
    }
    if (keyDown) {
        const QString character = characterOf(event);
        if (!character.isEmpty()) {
            scanner_.addCharacter(character, services_.clock->now());
            cancelScanTimer();
            scanTimer_ = services_.timers->singleShot(kScanQuiet, [this] { submitScan(); });
            return true;
        }
    }
    // An Enter that lands here must not press whatever button has the focus.
    return isEnter(event.key());
}

bool CheckoutKeyHandler::runMappedKey(const QKeyEvent& event) {
    const bool command = event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    const ShortcutState state = ShortcutState::of(session_);
    for (const ShortcutKey& key : shortcutKeys()) {
        const bool pressed = (event.key() == key.key && (command || !key.command)) ||
                             (command && key.commandAlias && event.key() == *key.commandAlias);
        if (!pressed) continue;
        if (!key.shown(state) || !key.enabled(state)) return false;
        const std::function<void()>& action = actions_.*key.action;
        if (action) action();
        return true;
    }
    return false;
}

void CheckoutKeyHandler::submitScan() {
    const std::optional<QString> code = scanner_.submit(services_.clock->now());
    if (code && !code->isEmpty() && home_) session_.processScannedBarcode(*code);
}

void CheckoutKeyHandler::cancelScanTimer() {
    if (scanTimer_) scanTimer_->cancel();
}

}  // namespace quillo
