/*
 * Builds a tinted notice box: an icon label and a word-wrapped, selectable plain-text label in one
 * row, with the frame's "statusBox" property naming the tint for the style sheet. setNotice maps
 * any kind to Error, Success or Warning, sets the text, and shows the box only while that text is
 * non-empty. It restyles the box and redraws the icon only when the shown kind or icon function
 * changes. The two-argument overload picks the kind's own icon and passes it to the three-argument
 * one.
 */
#include "core/widgets/notice_box.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace quillo {

namespace {

// Folds every kind into the three the box can show: Default, or any kind other than Error and
// Success, reads as Warning.
MessageKind noticeBoxShownKind(MessageKind kind) {
    return kind == MessageKind::Error || kind == MessageKind::Success ? kind : MessageKind::Warning;
}

QString noticeBoxTint(MessageKind kind) {
    switch (kind) {
        case MessageKind::Error:
            return QStringLiteral("error");
        case MessageKind::Success:
            return QStringLiteral("success");
        default:
            return QStringLiteral("warning");
    }
}

// Returns an icon-making function rather than an icon, so setNotice can draw it in the tone's ink
// and compare it with the one last shown.
QIcon (*noticeBoxIcon(MessageKind kind))(const QColor&) {
    switch (kind) {
        case MessageKind::Error:
            return &LineIcons::alert;
        case MessageKind::Success:
            return &LineIcons::check;
        default:
            return &LineIcons::warning;
    }
}

}  // namespace

NoticeBox::NoticeBox(const QString& name, QWidget* parent) : QFrame(parent) {
    setObjectName(name + QStringLiteral("Box"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    icon_ = new QLabel(this);
    icon_->setFixedSize(20, 20);
    row->addWidget(icon_, 0, Qt::AlignTop);
    text_ = new QLabel(this);
    text_->setObjectName(name);
    // Refusals quote names typed by staff: never read them as markup.
    text_->setTextFormat(Qt::PlainText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    row->addWidget(text_, 1);
    // kind_ starts as Error, so the box first carries the "error" tint; shownIcon_ starts null, so
    // the first setNotice always draws an icon.
    setProperty("statusBox", noticeBoxTint(kind_));
    hide();
}

void NoticeBox::setNotice(MessageKind kind, const QString& text) {
    setNotice(kind, text, noticeBoxIcon(noticeBoxShownKind(kind)));
}

void NoticeBox::setNotice(MessageKind kind, const QString& text, QIcon (*icon)(const QColor&)) {
    const MessageKind shown = noticeBoxShownKind(kind);
    text_->setText(text);
    setVisible(!text.isEmpty());
    // Text and visibility change on every call, but the tint and icon only on a change: two errors
    // in a row with the default icon restyle once.
    if (shown == kind_ && icon == shownIcon_) return;
    kind_ = shown;
    shownIcon_ = icon;
    setProperty("statusBox", noticeBoxTint(shown));
    // The labels inside take the tint's ink only when the sheet is applied to them again.
    QList<QWidget*> tinted = findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    tinted << this;
    for (QWidget* w : tinted) {
        w->style()->unpolish(w);
        w->style()->polish(w);
    }
    icon_->setPixmap(icon(AppTheme::lightTheme().boxInk(toneOf(shown)).text).pixmap(20, 20));
    icon_->setAccessibleName(shown == MessageKind::Error     ? QStringLiteral("Error")
                             : shown == MessageKind::Success ? QStringLiteral("Done")
                                                             : QStringLiteral("Warning"));
}

void NoticeBox::clear() {
    text_->clear();
    hide();
}

QString NoticeBox::text() const {
    return text_->text();
}

void NoticeBox::addTrailing(QWidget* widget) {
    widget->setParent(this);
    // The cast holds because the constructor gave the box this row, so trailing widgets follow the
    // text label.
    static_cast<QHBoxLayout*>(layout())->addWidget(widget, 0, Qt::AlignTop);
}

}  // namespace quillo
