/*
 * Builds the staff access history card and its pop-up details card, both shown through the dialog
 * host. The constructor parents the view model to the card and feeds its live event list into a
 * list view drawn by EventDelegate. It redraws the loading, failed, empty or list state whenever
 * the view model emits changed. Each line's details button is placed only by detailsButtonRect, so
 * painting, clicks and tooltips agree on it. A click there, or activating a line, opens that
 * event's stored details text in a second card.
 */
#include "features/auth/presentation/staff_access_history_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/dialog_host.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/list_state_view.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/row_list_view.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolTip>
#include <QVBoxLayout>

namespace quillo {

namespace {

// Every line is 60 px tall. The headline sits at top+8 (22 high) and the byline at top+31 (20
// high) inside it.
constexpr int kLineHeight = 60;
// The details card is fixed at 560 by 380.
constexpr int kDetailsWidth = 560;
constexpr int kDetailsHeight = 380;

// Shared by both cards, so each Close button has the same text, style key and default flag.
QPushButton* closeButton(const QString& name, QWidget* parent) {
    QPushButton* button =
        form_parts::button(QStringLiteral("Close"), name, QStringLiteral("text"), parent);
    button->setDefault(true);
    return button;
}

// "Change details": the event's details exactly as stored, to read and copy.
QWidget* detailsDialog(const QString& json, DialogResult<bool> result) {
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("changeDetailsDialog"));
    card->setAccessibleName(StaffAccessHistoryViewModel::kDetailsTitle);
    card->setProperty("card", true);
    card->setFixedSize(kDetailsWidth, kDetailsHeight);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(24, 20, 24, 16);
    form_parts::dialogHeading(card, column, &LineIcons::clipboard, MessageKind::Accent,
                              StaffAccessHistoryViewModel::kDetailsTitle, {});
    // The text area gets all the stretch and wraps at the widget width, so long details grow
    // downward instead of widening the fixed card.
    auto* text = new QPlainTextEdit(json, card);
    text->setObjectName(QStringLiteral("changeDetailsText"));
    text->setAccessibleName(QStringLiteral("Raw change details"));
    text->setReadOnly(true);
    // Read-only but selectable by mouse and keyboard, so the text can be copied and not edited.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    column->addWidget(text, 1);
    QPushButton* close = closeButton(QStringLiteral("changeDetailsClose"), card);
    // Close is the only way shown here to complete the result, always with true.
    QObject::connect(close, &QPushButton::clicked, card, [result] { result.complete(true); });
    column->addLayout(form_parts::actionRow(nullptr, close));
    return card;
}

// One event per line: the history icon, target and action, actor and time, the details button,
// and a divider below.
class EventDelegate : public QStyledItemDelegate {
public:
    EventDelegate(const StaffAccessHistoryViewModel* viewModel, std::function<void(int)> details,
                  QObject* parent)
        : QStyledItemDelegate(parent), viewModel_(viewModel), details_(std::move(details)) {}

    // Only the height matters: every line is kLineHeight tall whatever its text.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
        return QSize(0, kLineHeight);
    }

    // Paints from the StaffAccessEvent at the index's row rather than from the model's display
    // text, always in the light theme's colours.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        const AppTheme& theme = AppTheme::lightTheme();
        const StaffAccessEvent& event = viewModel_->events()->rowAt(index.row());
        const QRect r = option.rect;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillRect(r, theme.surface);
        // The divider is drawn under every line but the last.
        if (index.row() + 1 < index.model()->rowCount()) {
            painter->setPen(theme.border);
            painter->drawLine(r.bottomLeft(), r.bottomRight());
        }
        LineIcons::history(theme.hint)
            .paint(painter, QRect(r.left() + 8, r.center().y() - 12, 24, 24));
        const QRect button = StaffAccessHistoryDialog::detailsButtonRect(r);
        // Text starts 44 px in, past the 24 px icon at 8, and ends 12 px before the button. On a
        // 640 px line from x 0, the button starts at 595, so width = 595 − 12 − 44 = 539.
        const int left = r.left() + 44;
        const int width = button.left() - 12 - left;
        QFont bold = option.font;
        bold.setWeight(QFont::DemiBold);
        painter->setFont(bold);
        painter->setPen(theme.text);
        const QFontMetrics boldMetrics(bold);
        // Both rows are elided to that width, so long names end in an ellipsis before reaching the
        // button.
        painter->drawText(
            QRect(left, r.top() + 8, width, 22), Qt::AlignLeft | Qt::AlignVCenter,
            boldMetrics.elidedText(viewModel_->headline(event), Qt::ElideRight, width));
        painter->setFont(option.font);
        painter->setPen(theme.secondaryText);
        painter->drawText(
            QRect(left, r.top() + 31, width, 20), Qt::AlignLeft | Qt::AlignVCenter,
            option.fontMetrics.elidedText(viewModel_->byline(event), Qt::ElideRight, width));
        // The info icon is inset 4 px on each side, so it is 28 px square inside the 36 px button.
        LineIcons::info(theme.primary).paint(painter, button.adjusted(4, 4, -4, -4));
        painter->restore();
    }

    // Only a release inside the button is consumed. Every other event returns false so the view
    // keeps its usual selection and activation.
    bool editorEvent(QEvent* event, QAbstractItemModel*, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!StaffAccessHistoryDialog::detailsButtonRect(option.rect)
                 .contains(mouse->position().toPoint()))
            return false;
        details_(index.row());
        return true;
    }

    // A tooltip is shown only over the button; elsewhere the base class handles help events as
    // usual.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override {
        if (event->type() == QEvent::ToolTip &&
            StaffAccessHistoryDialog::detailsButtonRect(option.rect).contains(event->pos())) {
            QToolTip::showText(event->globalPos(), StaffAccessHistoryViewModel::kDetails, view);
            return true;
        }
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }

private:
    const StaffAccessHistoryViewModel* viewModel_;
    std::function<void(int)> details_;
};

}  // namespace

QFuture<std::optional<bool>> StaffAccessHistoryDialog::show(DialogHost* host,
                                                            StaffRepository& staff,
                                                            QHash<QString, QString> namesById) {
    // With no host it resolves at once with no value, and nothing is built.
    if (!host) return QtFuture::makeReadyFuture(std::optional<bool>());
    return host->show<bool>([&](DialogResult<bool> result) -> QWidget* {
        auto* vm = new StaffAccessHistoryViewModel(staff, std::move(namesById));
        return new StaffAccessHistoryDialog(vm, [result] { result.complete(true); });
    });
}

// Example: a line spanning x 0–639 and y 0–59 has right 639 and centre y 29. That gives a 36 px
// square at x 595, y 11, vertically centred, with a small gap to the right edge.
QRect StaffAccessHistoryDialog::detailsButtonRect(const QRect& line) {
    return QRect(line.right() - 8 - 36, line.center().y() - 18, 36, 36);
}

StaffAccessHistoryDialog::StaffAccessHistoryDialog(StaffAccessHistoryViewModel* viewModel,
                                                   std::function<void()> close)
    : viewModel_(viewModel) {
    // Parented to the card so the view model is deleted with it; the delegate below is parented to
    // the list.
    viewModel_->setParent(this);
    setObjectName(QStringLiteral("staffAccessHistoryDialog"));
    setAccessibleName(StaffAccessHistoryViewModel::kTitle);
    setProperty("card", true);
    setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    form_parts::dialogHeading(this, column, &LineIcons::clock, MessageKind::Accent,
                              StaffAccessHistoryViewModel::kTitle, {});

    list_ = makeRowListView(QStringLiteral("staffAccessHistoryList"),
                            QStringLiteral("Access events"), viewModel_->events(), this);
    list_->setMouseTracking(true);
    // The button click and the list's activated signal both go through showDetails, which checks
    // the row bounds.
    list_->setItemDelegate(new EventDelegate(
        viewModel_, [this](int row) { showDetails(row); }, list_));
    // Enter on a line opens its details from the keyboard.
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { showDetails(index.row()); });
    // Wraps the list and swaps it for a loading, failure or empty view as render decides.
    body_ = new ListStateView(list_, this);
    body_->setEmptyIcon(LineIcons::clock(AppTheme::lightTheme().secondaryText));
    column->addWidget(body_, 1);

    QPushButton* closing = closeButton(QStringLiteral("staffAccessHistoryClose"), this);
    connect(closing, &QPushButton::clicked, this, [close] { close(); });
    column->addLayout(form_parts::actionRow(nullptr, closing));

    connect(viewModel_, &StaffAccessHistoryViewModel::changed, this,
            &StaffAccessHistoryDialog::render);
    // Called once here because the view model may already be past Loading before any changed
    // signal arrives.
    render();
}

// Each Showing value maps to one ListStateView call; only Failed and Empty pass text.
void StaffAccessHistoryDialog::render() {
    using Showing = StaffAccessHistoryViewModel::Showing;
    const Showing showing = viewModel_->showing();
    switch (showing) {
        case Showing::Loading:
            body_->showLoading();
            break;
        case Showing::Failed:
            body_->showFailed(viewModel_->stateText());
            break;
        case Showing::Empty:
            body_->showEmpty(viewModel_->stateText());
            break;
        case Showing::List:
            body_->showList();
            break;
    }
}

void StaffAccessHistoryDialog::showDetails(int row) {
    // The live list can shrink between the click and this call, so an out-of-range row opens
    // nothing.
    if (row < 0 || row >= viewModel_->events()->rowCount()) return;
    // The details are copied out and captured by value, so the details card does not depend on the
    // row staying in the list.
    const QString json = viewModel_->events()->rowAt(row).detailsJson;
    // If no host is found above this card, nothing opens. The returned future is not kept, since
    // Close only dismisses.
    if (DialogHost* host = DialogHost::of(this))
        host->show<bool>([json](DialogResult<bool> result) { return detailsDialog(json, result); });
}

}  // namespace quillo
