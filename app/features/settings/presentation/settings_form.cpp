/*
 * Builds the shared pieces of the settings tabs and the controls bound to one SettingsFormBuffer
 * key. SettingsTextField and SettingsSwitchRow write a person's edit into model_->buffer() and
 * then call markChanged; on the buffer's changed signal they re-read their key and write it into
 * the widget only when it differs. They listen only to signals that a person's edit raises
 * (textEdited, clicked), or block signals while writing, so following the buffer never comes back
 * as an edit. SettingsFieldPair and SettingsFormList rework their layout in resizeEvent as the
 * width changes.
 */
#include "features/settings/presentation/settings_form.h"

#include "core/theme/app_theme.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/literal_caption.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/toggle_switch.h"
#include "features/settings/presentation/settings_screen_view_model.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace quillo {

namespace {

constexpr int kNarrowWidth = 600;
constexpr int kMaxContentWidth = 900;

QLabel* textLabel(const QString& text, const QString& role, QWidget* parent = nullptr) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty()) label->setProperty("role", role);
    return label;
}

using Text = SettingsFormBuffer::Text;

// What each field holds, at a glance.
QIcon leadingIcon(Text key) {
    // Icons are always tinted with the light theme's secondary text colour, whatever theme is in
    // use.
    const QColor ink = AppTheme::lightTheme().secondaryText;
    switch (key) {
        case Text::storeName:
            return LineIcons::storefront(ink);
        case Text::tagline:
            return LineIcons::sparkle(ink);
        case Text::branchName:
        case Text::address:
        case Text::stationLocation:
            return LineIcons::mapPin(ink);
        case Text::cacRcNumber:
        case Text::tin:
            return LineIcons::document(ink);
        case Text::phone:
            return LineIcons::phone(ink);
        case Text::email:
            return LineIcons::mail(ink);
        case Text::website:
        case Text::printerHost:
        case Text::printerPort:
            return LineIcons::link(ink);
        case Text::operatingHours:
            return LineIcons::clock(ink);
        case Text::vatRatePercent:
        case Text::salesTaxRatePercent:
            return LineIcons::percent(ink);
        case Text::salesTaxLabel:
            return LineIcons::tag(ink);
        case Text::currencySymbol:
        case Text::currencyCode:
            return LineIcons::coins(ink);
        case Text::receiptHeader:
        case Text::receiptFooter:
            return LineIcons::receipt(ink);
        case Text::returnPolicyNotice:
            return LineIcons::undo(ink);
        case Text::perishableAdvisory:
            return LineIcons::warning(ink);
        case Text::returnWindowDays:
            return LineIcons::calendar(ink);
        case Text::printerName:
            return LineIcons::printer(ink);
        case Text::lowStockThreshold:
            return LineIcons::layers(ink);
        case Text::autoBackupFolder:
            return LineIcons::folder(ink);
        case Text::terminalId:
            return LineIcons::cashRegister(ink);
    }
    // Reached only for a key value outside the enumerators; it gives a null icon.
    return {};
}

// A several-line field with its icon at the start of the first line, as a line edit shows its
// leading action.
class IconTextEdit : public QPlainTextEdit {
public:
    static constexpr int kIcon = 16;
    static constexpr int kInset = 10;

    // The icon label sits 10 pixels in from the top-left corner, and the 26-pixel left viewport
    // margin (16 + 10) starts the text just after it.
    IconTextEdit(const QIcon& icon, QWidget* parent) : QPlainTextEdit(parent) {
        auto* mark = new QLabel(this);
        mark->setObjectName(QStringLiteral("leadingIcon"));
        mark->setPixmap(icon.pixmap(kIcon, kIcon));
        mark->setFixedSize(kIcon, kIcon);
        mark->move(kInset, kInset);
        setViewportMargins(kIcon + kInset, 0, 0, 0);
    }
};

}  // namespace

// ---- SettingsForm ----

QWidget* SettingsForm::sectionHeader(const QIcon& icon, const QString& title,
                                     const QString& subtitle) {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 8, 0, 4);
    row->setSpacing(12);
    auto* mark = new QLabel(header);
    mark->setAlignment(Qt::AlignCenter);
    mark->setFixedSize(36, 36);
    // A 20-pixel icon centred in the 36-pixel square tile leaves 8 pixels around it.
    mark->setPixmap(icon.pixmap(20, 20));
    mark->setProperty("role", QStringLiteral("iconTile"));
    row->addWidget(mark, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(textLabel(title, QStringLiteral("section"), header));
    texts->addWidget(textLabel(subtitle, QStringLiteral("hint"), header));
    row->addLayout(texts, 1);
    return header;
}

// The caller gets the card's layout through the out-parameter, so column must point at a writable
// pointer; the card is returned unparented.
QFrame* SettingsForm::card(QVBoxLayout** column) {
    auto* card = new QFrame;
    card->setProperty("card", true);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(20, 16, 20, 16);
    (*column)->setSpacing(12);
    return card;
}

QFrame* SettingsForm::divider() {
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    return line;
}

// The layout is installed on the button itself, so the spinner sits over the button's content 6
// pixels from its left edge, and the stretch keeps it there. It starts hidden; the caller shows
// and hides it.
QWidget* SettingsForm::buttonSpinner(QPushButton* button, const QColor& colour) {
    auto* spinner = new ProgressSpinner(14, 2, button);
    spinner->setColor(colour);
    auto* row = new QHBoxLayout(button);
    row->setContentsMargins(6, 0, 0, 0);
    row->addWidget(spinner, 0, Qt::AlignVCenter);
    row->addStretch(1);
    spinner->hide();
    return spinner;
}

void SettingsForm::showNumberChoices(QComboBox* box, const QList<int>& choices, int current,
                                     const std::function<QString(int)>& label,
                                     const QString& prefix) {
    // Reads the values the box already shows and clears and refills it only when they differ from
    // choices. For example, a box showing 1, 2, 3 with choices 1, 2, 3 is left as it is.
    QList<int> shown;
    for (int i = 0; i < box->count(); ++i) shown.append(box->itemData(i).toInt());
    if (shown != choices) {
        box->clear();
        for (int choice : choices) box->addItem(label(choice), choice);
    }
    // A current value not among the choices makes findData return -1, which leaves nothing
    // selected. The name becomes prefix plus the value, so prefix "x" and current 3 give "x3".
    box->setCurrentIndex(box->findData(current));
    box->setObjectName(prefix + QString::number(current));
}

QLabel* SettingsForm::caption(const QString& text) {
    auto* label = textLabel(text, QStringLiteral("fieldLabel"));
    // Captions stay on one line, unlike other text labels, which wrap.
    label->setWordWrap(false);
    return label;
}

// ---- SettingsTextField ----

SettingsTextField::SettingsTextField(SettingsScreenViewModel* model, SettingsFormBuffer::Text key,
                                     const QString& objectName, const QString& label,
                                     const QString& hint, SettingsForm::FieldOptions options,
                                     QWidget* parent)
    : QWidget(parent), model_(model), key_(key) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    // The caption has a buddy, so its "&" would otherwise mark a shortcut letter.
    QLabel* caption = textLabel(literalCaption(label), QStringLiteral("fieldLabel"), this);
    column->addWidget(caption);
    QWidget* editor = nullptr;
    // More than one line picks the several-line editor; one line or fewer gives a QLineEdit.
    if (options.lines > 1) {
        lines_ = new IconTextEdit(leadingIcon(key), this);
        lines_->setPlaceholderText(hint);
        // Tab moves focus to the next field instead of typing a tab character.
        lines_->setTabChangesFocus(true);
        const int lineHeight = lines_->fontMetrics().lineSpacing();
        // The height is fixed at the asked-for lines plus 22 pixels of frame and padding, for
        // example 18-pixel spacing and 3 lines give 76.
        lines_->setFixedHeight(lineHeight * options.lines + 22);
        // textChanged also fires on setPlainText, which is why follow() blocks this editor's
        // signals while writing into it.
        connect(lines_, &QPlainTextEdit::textChanged, this, [this] {
            model_->buffer().setText(key_, lines_->toPlainText());
            model_->markChanged();
        });
        editor = lines_;
    } else {
        line_ = new QLineEdit(this);
        line_->setPlaceholderText(hint);
        line_->addAction(leadingIcon(key), QLineEdit::LeadingPosition)
            ->setObjectName(QStringLiteral("leadingIcon"));
        // No input filter: any text can be typed, and the save's reading decides.
        if (options.keyboard == SettingsForm::Keyboard::wholeNumber)
            line_->setInputMethodHints(Qt::ImhDigitsOnly);
        else if (options.keyboard == SettingsForm::Keyboard::decimal)
            line_->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        // textEdited fires only for a person's typing, not for setText in follow(), so loading a
        // value does not mark the form changed.
        connect(line_, &QLineEdit::textEdited, this, [this](const QString& text) {
            model_->buffer().setText(key_, text);
            model_->markChanged();
        });
        editor = line_;
    }
    // The object name and accessible name go on the editor, not on this wrapper.
    editor->setObjectName(objectName);
    editor->setAccessibleName(label);
    caption->setBuddy(editor);
    column->addWidget(editor);
    setReadOnly(options.readOnly);
    // follow() then loads the key's current value, and it runs again on every buffer change.
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, &SettingsTextField::follow);
    follow();
}

QWidget* SettingsTextField::editor() const {
    // Exactly one of line_ and lines_ is created by the constructor; this returns whichever
    // exists.
    return line_ ? static_cast<QWidget*>(line_) : static_cast<QWidget*>(lines_);
}

void SettingsTextField::setReadOnly(bool readOnly) {
    if (line_) line_->setReadOnly(readOnly);
    if (lines_) lines_->setReadOnly(readOnly);
}

// Only a text that differs is put in, so the field being typed into keeps its cursor.
void SettingsTextField::follow() {
    const QString& value = model_->buffer().text(key_);
    // Only one editor exists, so the else branch is reached for the several-line editor, or when
    // the line edit already shows the value.
    if (line_ && line_->text() != value) {
        line_->setText(value);
    } else if (lines_ && lines_->toPlainText() != value) {
        const QSignalBlocker quiet(lines_);
        lines_->setPlainText(value);
    }
}

// ---- SettingsSwitchRow ----

SettingsSwitchRow::SettingsSwitchRow(SettingsScreenViewModel* model, SettingsFormBuffer::Switch key,
                                     const QString& objectName, const QString& title,
                                     const QString& subtitle, QWidget* parent)
    : QWidget(parent), model_(model), key_(key) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(12);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    titleLine_ = new QHBoxLayout;
    titleLine_->setSpacing(8);
    // The title takes the stretch, so controls added by addToTitleLine sit at the end of the line.
    titleLine_->addWidget(textLabel(title, QStringLiteral("itemName"), this), 1);
    texts->addLayout(titleLine_);
    subtitle_ = textLabel(subtitle, QStringLiteral("hint"), this);
    // An empty subtitle is hidden, so it leaves no blank gap under the title.
    subtitle_->setVisible(!subtitle.isEmpty());
    texts->addWidget(subtitle_);
    row->addLayout(texts, 1);
    toggle_ = new ToggleSwitch(this);
    toggle_->setObjectName(objectName);
    toggle_->setAccessibleName(title);
    toggle_->setAccessibleDescription(subtitle);
    row->addWidget(toggle_, 0, Qt::AlignVCenter);
    // clicked comes only from a person, never from following the buffer.
    connect(toggle_, &QCheckBox::clicked, this, [this](bool on) {
        model_->buffer().setOn(key_, on);
        model_->markChanged();
    });
    // setChecked runs only when the state differs, and it does not emit clicked, so following the
    // buffer writes nothing back.
    auto follow = [this] {
        const bool on = model_->buffer().isOn(key_);
        if (toggle_->isChecked() != on) toggle_->setChecked(on);
    };
    connect(&model_->buffer(), &SettingsFormBuffer::changed, this, follow);
    follow();
    // The pointer shows the row can be pressed only while its switch can.
    toggle_->installEventFilter(this);
    // The row starts with the pointing cursor; the event filter swaps it when the switch's enabled
    // state changes.
    setCursor(Qt::PointingHandCursor);
}

bool SettingsSwitchRow::eventFilter(QObject* watched, QEvent* event) {
    // Only the switch's enabled changes are acted on; the event is still passed on unfiltered.
    if (watched == toggle_ && event->type() == QEvent::EnabledChange)
        setCursor(toggle_->isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    return QWidget::eventFilter(watched, event);
}

// A press on the title or the description turns the switch as a press on the switch would;
// the keyboard stays with the switch.
void SettingsSwitchRow::mousePressEvent(QMouseEvent* event) {
    // The press is accepted but does nothing yet, so this row receives the matching release, where
    // the switch is turned.
    if (event->button() == Qt::LeftButton && toggle_->isEnabled()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SettingsSwitchRow::mouseReleaseEvent(QMouseEvent* event) {
    // The switch turns only if the release is still inside the row, so dragging off the row
    // cancels, as on a button.
    if (event->button() == Qt::LeftButton && toggle_->isEnabled() &&
        rect().contains(event->position().toPoint())) {
        event->accept();
        // click() emits clicked, so the change reaches the buffer through the same handler as a
        // press on the switch.
        toggle_->click();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void SettingsSwitchRow::setSubtitle(const QString& subtitle) {
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
    // The switch's accessible description follows the visible subtitle.
    toggle_->setAccessibleDescription(subtitle);
}

void SettingsSwitchRow::addToTitleLine(QWidget* control) {
    titleLine_->addWidget(control, 0, Qt::AlignVCenter);
}

// ---- SettingsFieldPair ----

SettingsFieldPair::SettingsFieldPair(QWidget* first, QWidget* second, int firstStretch,
                                     int secondStretch, QWidget* parent)
    : QWidget(parent) {
    // The pair starts side by side; resizeEvent switches the direction once the real width is
    // known.
    layout_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(16);
    layout_->addWidget(first, firstStretch);
    layout_->addWidget(second, secondStretch);
}

bool SettingsFieldPair::isSideBySide() const {
    return layout_->direction() == QBoxLayout::LeftToRight;
}

void SettingsFieldPair::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // At 560 pixels or more the fields sit side by side, so a width of 559 stacks them.
    const auto direction = event->size().width() >= kSideBySideWidth ? QBoxLayout::LeftToRight
                                                                     : QBoxLayout::TopToBottom;
    // The direction is set only when it changes, so repeated resizes at one width do not redo the
    // layout.
    if (layout_->direction() != direction) layout_->setDirection(direction);
}

// ---- SettingsFormList ----

SettingsFormList::SettingsFormList(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settingsFormContent"));
    content->setProperty("ground", QStringLiteral("page"));
    column_ = new QVBoxLayout(content);
    column_->setSpacing(12);
    // The 32-pixel sides are only a starting value; resizeEvent replaces them with sideMargin of
    // the viewport width.
    column_->setContentsMargins(32, 20, 32, 32);
    // The trailing stretch keeps the blocks at the top; addWidget inserts before it.
    column_->addStretch(1);
    setWidget(content);
}

int SettingsFormList::sideMargin(int width) {
    const int least = width < kNarrowWidth ? 20 : 32;
    // For example, a width of 500 gives 20 (the negative half is ignored), 700 gives 32, and 1300
    // gives (1300 - 900) / 2 = 200, leaving 900 for the content.
    return std::max(least, (width - kMaxContentWidth) / 2);
}

void SettingsFormList::addBlock(const QIcon& icon, const QString& title, const QString& subtitle,
                                QWidget* card) {
    addWidget(SettingsForm::sectionHeader(icon, title, subtitle));
    addWidget(card);
}

void SettingsFormList::addWidget(QWidget* widget) {
    column_->insertWidget(column_->count() - 1, widget);
}

void SettingsFormList::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The viewport width is used, so a shown vertical scroll bar is not counted.
    const int margin = sideMargin(viewport()->width());
    const QMargins current = column_->contentsMargins();
    // The left and right margins are always set equal, so checking the left one is enough to skip
    // unchanged widths.
    if (current.left() != margin)
        column_->setContentsMargins(margin, current.top(), margin, current.bottom());
}

}  // namespace quillo
