/*
 * Builds the restore confirmation card and shows it through a DialogHost, turning the host's
 * answer into a QFuture<bool>. show hands the host a factory that calls buildPanel with the
 * DialogResult, and buildPanel lays out the backup texts from BackupPanelViewModel in a capped
 * scroll area, then the typed-word field and the two buttons. Cancel completes the result with
 * false and "Prepare restore" with true. The confirm button starts disabled and is enabled only
 * while confirmsRestore accepts the typed text.
 */
#include "features/settings/presentation/restore_confirmation.h"

#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "features/settings/presentation/backup_panel_view_model.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kWidth = 520;
// The texts scroll beyond this, so the field and buttons stay inside a small till screen.
constexpr int kMaxTextHeight = 300;

// Plain text format keeps summary values such as file names from being read as rich text; an empty
// role leaves the "role" property unset, so the label takes the default style.
QLabel* text(const QString& value, const QString& role, const QString& objectName) {
    auto* label = new QLabel(value);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty()) label->setProperty("role", role);
    return label;
}

// The dialog's texts at their wrapped height, up to kMaxTextHeight; beyond that they scroll.
class TextsScroll : public QScrollArea {
public:
    QSize sizeHint() const override {
        // The 48 pixels are the card's 24-pixel left and right margins, so the texts are measured
        // at the width they actually get inside the card: 520 - 48 = 472.
        const int width = kWidth - 48;
        int height = widget()->heightForWidth(width);
        // heightForWidth answers negative when the content has no width-dependent height, and then
        // the plain size hint height is used instead.
        if (height < 0) height = widget()->sizeHint().height();
        return QSize(width, std::min(height, kMaxTextHeight));
    }
    // Matching the minimum to the hint keeps the dialog's layout from squeezing the texts below
    // their wrapped height, or below 300 pixels once they scroll.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

QWidget* buildPanel(DialogResult<bool> result, const BackupSummary& summary,
                    const QString& fileName) {
    const QString title = QStringLiteral("Restore and replace current store data?");
    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("restoreConfirmation"));
    panel->setProperty("card", true);
    panel->setAccessibleName(title);
    panel->setFixedWidth(kWidth);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(24, 20, 24, 20);
    layout->setSpacing(12);
    form_parts::dialogHeading(panel, layout, &LineIcons::restore, MessageKind::Warning, title, {})
        .title->setObjectName(QStringLiteral("restoreTitle"));

    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    // The 8-pixel right margin keeps the texts clear of the right edge, where the vertical scroll
    // bar appears once they pass kMaxTextHeight.
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    column->addWidget(text(BackupPanelViewModel::confirmationFileLine(summary, fileName),
                           QStringLiteral("body"), QStringLiteral("restoreFile")));
    column->addWidget(text(BackupPanelViewModel::confirmationCounts(summary),
                           QStringLiteral("body"), QStringLiteral("restoreCounts")));
    const QString online = BackupPanelViewModel::confirmationOnlineNote(summary);
    // The online note is added only when the view model returns one; it has no role, so it keeps
    // the default label style.
    if (!online.isEmpty()) column->addWidget(text(online, {}, QStringLiteral("restoreOnlineNote")));
    auto* warning = new NoticeBox(QStringLiteral("restoreWarning"), texts);
    warning->setNotice(MessageKind::Warning, BackupPanelViewModel::confirmationWarning());
    column->addWidget(warning);
    column->addStretch(1);
    auto* scroll = new TextsScroll;
    scroll->setObjectName(QStringLiteral("restoreTexts"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The card shows through: the texts sit on the dialog, not on a box of their own.
    scroll->setProperty("clear", true);
    // A resizable widget follows the viewport width, so the labels wrap to it; with the horizontal
    // bar off, only vertical scrolling remains.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(texts);
    layout->addWidget(scroll);

    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("restoreWord"));
    field->setPlaceholderText(QStringLiteral("RESTORE"));
    field->setAccessibleName(QStringLiteral("Type RESTORE to confirm"));
    QLabel* wordLabel =
        form_parts::fieldCaption(QStringLiteral("Type RESTORE to confirm"), field, panel);
    wordLabel->setObjectName(QStringLiteral("restoreWordLabel"));
    layout->addWidget(wordLabel);
    layout->addWidget(field);
    layout->addSpacing(4);

    QPushButton* cancel = form_parts::button(
        QStringLiteral("Cancel"), QStringLiteral("cancelButton"), QStringLiteral("text"), panel);
    QPushButton* confirm =
        form_parts::button(QStringLiteral("Prepare restore"),
                           QStringLiteral("prepareRestoreButton"), QStringLiteral("filled"), panel);
    // Stays disabled until the textChanged handler below sees a typed word that confirmsRestore
    // accepts.
    confirm->setEnabled(false);
    layout->addLayout(form_parts::actionRow(cancel, confirm));

    QObject::connect(field, &QLineEdit::textChanged, confirm, [confirm](const QString& typed) {
        confirm->setEnabled(BackupPanelViewModel::confirmsRestore(typed));
    });
    // Enter in the field clicks the button only while it is enabled, so the click goes through the
    // same clicked handler as a mouse press; with a wrong word Enter does nothing.
    QObject::connect(field, &QLineEdit::returnPressed, confirm, [confirm] {
        if (confirm->isEnabled()) confirm->click();
    });
    // Each lambda holds its own copy of the result; with the panel as context, the connections end
    // when the panel is destroyed.
    QObject::connect(cancel, &QPushButton::clicked, panel, [result] { result.complete(false); });
    QObject::connect(confirm, &QPushButton::clicked, panel, [result] { result.complete(true); });
    field->setFocus();
    return panel;
}

}  // namespace

QFuture<bool> RestoreConfirmation::show(DialogHost* host, const BackupSummary& summary,
                                        const QString& fileName) {
    // With no host the future is already finished with false, and no panel is built.
    if (!host) return QtFuture::makeReadyFuture(false);
    QFuture<std::optional<bool>> answer = host->show<bool>(
        [=](DialogResult<bool> result) { return buildPanel(result, summary, fileName); },
        DialogHost::Options{.barrierDismissible = false});
    // An empty optional, a dialog closed without an answer, counts as not confirmed.
    return answer.then([](std::optional<bool> confirmed) { return confirmed.value_or(false); });
}

}  // namespace quillo
