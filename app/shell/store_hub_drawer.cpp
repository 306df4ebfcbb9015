/*
 * Shows the store hub as a fixed-width side panel over a dimming scrim that covers the parent
 * screen. openOver builds a view model and action callbacks from a hub context and returns null
 * when the anchor screen is gone. The constructor fills the panel with the header, the entry list
 * and the footer, sizes the scrim to the parent, follows the parent's resizes, then shows itself
 * and takes focus. Each button, Escape and a click on the scrim close the drawer. A closing drawer
 * hides, emits closed and deletes itself later, and button handlers copy their callback before
 * closing and call it afterwards.
 */
#include "shell/store_hub_drawer.h"

#include "core/domain/errors.h"
#include "core/domain/log.h"
#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/messenger.h"
#include "features/checkout/presentation/models/checkout_session.h"
#include "shell/checkout_navigation.h"
#include "shell/store_hub_context.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quillo {

namespace {

// A session action started from the drawer; the drawer is gone by then, the screen may be too.
QCoro::Task<> runAction(QPointer<QWidget> anchor, QCoro::Task<> action, QString name) {
    // Awaits the session action; a failure is logged and, if the anchor screen still exists and
    // has a Messenger, shown there.
    try {
        co_await std::move(action);
    } catch (const std::exception& error) {
        qCWarning(lcQuillo).noquote() << name << "failed:" << displayTextOf(error);
        if (anchor)
            if (Messenger* messenger = Messenger::of(anchor)) messenger->showFailure(error);
    }
}

// Builds a stable object name from the title's letters and digits only; for example, "Sales
// History" gives "hubEntrySalesHistory".
QString objectNameOf(const QString& title) {
    QString name = QStringLiteral("hubEntry");
    for (const QChar c : title)
        if (c.isLetterOrNumber()) name += c;
    return name;
}

}  // namespace

StoreHubDrawer::StoreHubDrawer(StoreHubViewModel model, Actions actions, QWidget* parent)
    : QWidget(parent), model_(std::move(model)), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("storeHubScrim"));
    setAttribute(Qt::WA_StyledBackground, false);
    // Strong focus lets the drawer receive the Escape key that closes it.
    setFocusPolicy(Qt::StrongFocus);

    panel_ = new QFrame(this);
    panel_->setObjectName(QStringLiteral("storeHubDrawer"));
    panel_->setAccessibleName(QStringLiteral("Store Hub"));
    panel_->setAutoFillBackground(true);
    // Stops presses on the panel from reaching the scrim's mousePressEvent, which would otherwise
    // close the drawer.
    panel_->setAttribute(Qt::WA_NoMousePropagation);
    QPalette surface = panel_->palette();
    surface.setColor(QPalette::Window, AppTheme::lightTheme().surface);
    panel_->setPalette(surface);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(buildList(), 1);
    column->addWidget(buildFooter());

    // Watches the parent for resizes so place() keeps the scrim covering it; the parent must not
    // be null, because place() reads its rect.
    parent->installEventFilter(this);
    place();
    show();
    raise();
    setFocus();
}

void StoreHubDrawer::place() {
    setGeometry(parentWidget()->rect());
    // The panel stays pinned to the left edge at kWidth and takes the full height.
    panel_->setGeometry(0, 0, kWidth, height());
}

bool StoreHubDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QWidget::eventFilter(watched, event);
}

void StoreHubDrawer::close() {
    // Makes close a no-op once hidden, so a second trigger neither emits closed again nor
    // schedules a second deletion.
    if (!isVisible()) return;
    hide();
    emit closed();
    // Deletion is deferred because close often runs from inside a click handler on one of this
    // drawer's own buttons.
    deleteLater();
}

void StoreHubDrawer::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void StoreHubDrawer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor dim = AppTheme::lightTheme().text;
    // An alpha of 90 out of 255 darkens the screen behind without hiding it.
    dim.setAlpha(90);
    painter.fillRect(rect(), dim);
}

void StoreHubDrawer::mousePressEvent(QMouseEvent* event) {
    // A tap on the dimmed selling screen beside the drawer.
    QWidget::mousePressEvent(event);
    close();
}

QWidget* StoreHubDrawer::buildHeader() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* header = new QFrame(panel_);
    header->setObjectName(QStringLiteral("storeHubHeader"));
    header->setAutoFillBackground(true);
    QPalette brand = header->palette();
    brand.setColor(QPalette::Window, theme.primary);
    brand.setColor(QPalette::WindowText, theme.surface);
    header->setPalette(brand);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(16, 16, 12, 16);

    auto* top = new QHBoxLayout;
    auto* shop = new QLabel(header);
    shop->setPixmap(LineIcons::storefront(theme.surface).pixmap(24, 24));
    top->addWidget(shop);
    auto* store = form_parts::label(model_.storeName(), {}, header);
    store->setObjectName(QStringLiteral("hubStoreName"));
    store->setAccessibleName(QStringLiteral("Store name"));
    store->setProperty("role", QStringLiteral("brandTitle"));
    top->addWidget(store, 1);
    auto* closeButton = new QPushButton(header);
    closeButton->setObjectName(QStringLiteral("hubCloseButton"));
    closeButton->setIcon(LineIcons::close(theme.surface));
    closeButton->setProperty("variant", QStringLiteral("icon"));
    closeButton->setToolTip(QStringLiteral("Close Menu"));
    closeButton->setAccessibleName(QStringLiteral("Close Menu"));
    connect(closeButton, &QPushButton::clicked, this, &StoreHubDrawer::close);
    top->addWidget(closeButton);
    column->addLayout(top);

    auto* staffRow = new QHBoxLayout;
    auto* icon = new QLabel(header);
    // An administrator gets the shield icon; every other staff member gets the person icon.
    icon->setPixmap((model_.staffIsAdministrator() ? LineIcons::shield(theme.surface)
                                                   : LineIcons::person(theme.surface))
                        .pixmap(28, 28));
    staffRow->addWidget(icon);
    auto* who = new QVBoxLayout;
    auto* name = form_parts::label(model_.staffName(), {}, header);
    name->setObjectName(QStringLiteral("hubStaffName"));
    name->setAccessibleName(QStringLiteral("Signed-in staff"));
    name->setProperty("role", QStringLiteral("brandName"));
    auto* role = form_parts::label(model_.staffRole(), {}, header);
    role->setObjectName(QStringLiteral("hubStaffRole"));
    role->setAccessibleName(QStringLiteral("Staff role"));
    role->setProperty("role", QStringLiteral("brandNote"));
    who->addWidget(name);
    who->addWidget(role);
    staffRow->addLayout(who, 1);
    auto* switchButton = new QPushButton(QStringLiteral("Switch"), header);
    switchButton->setObjectName(QStringLiteral("hubSwitchButton"));
    switchButton->setProperty("variant", QStringLiteral("outlined"));
    connect(switchButton, &QPushButton::clicked, this, [this] {
        // The callback is copied before close() and called after it, so the drawer is already
        // closing when the action starts.
        const std::function<void()> act = actions_.switchStaff;
        close();
        if (act) act();
    });
    staffRow->addWidget(switchButton);
    column->addLayout(staffRow);
    return header;
}

QWidget* StoreHubDrawer::buildList() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* scroll = new QScrollArea(panel_);
    scroll->setObjectName(QStringLiteral("hubList"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);

    // With no access, the list shows only a centred padlock and two messages between stretches,
    // with no entries.
    if (model_.hasNoAccess()) {
        column->addStretch(1);
        auto* lock = new QLabel(content);
        lock->setPixmap(LineIcons::padlock(theme.hint).pixmap(40, 40));
        lock->setAlignment(Qt::AlignCenter);
        column->addWidget(lock);
        auto* first =
            form_parts::label(StoreHubViewModel::kNoAccess, QStringLiteral("state"), content);
        first->setObjectName(QStringLiteral("hubNoAccess"));
        first->setAlignment(Qt::AlignCenter);
        first->setWordWrap(true);
        auto* second =
            form_parts::label(StoreHubViewModel::kAskAdmin, QStringLiteral("hint"), content);
        second->setAlignment(Qt::AlignCenter);
        second->setWordWrap(true);
        column->addWidget(first);
        column->addWidget(second);
        column->addStretch(1);
        scroll->setWidget(content);
        return scroll;
    }

    const std::vector<StoreHubViewModel::Section>& sections = model_.sections();
    for (std::size_t s = 0; s < sections.size(); ++s) {
        auto* caption =
            form_parts::label(sections[s].caption, QStringLiteral("sectionCaption"), content);
        // Captions are named by position: hubSection0, hubSection1 and so on.
        caption->setObjectName(QStringLiteral("hubSection%1").arg(s));
        column->addWidget(caption);
        // Each entry is an index into the model's entries, and the same index goes to openEntry
        // when the button is clicked.
        for (const int index : sections[s].entries) {
            const StoreHubEntry& entry = model_.entry(index);
            const QString title = model_.title(index);
            auto* item = new QPushButton(content);
            item->setObjectName(objectNameOf(entry.title));
            item->setAccessibleName(title);
            item->setAccessibleDescription(entry.subtitle);
            item->setToolTip(entry.subtitle);
            item->setProperty("variant", QStringLiteral("navItem"));
            // The screen the hub was opened from is marked, so staff see where they are.
            item->setProperty("active", entry.active);
            // Only the active entry is checkable, so it alone can show as checked.
            item->setCheckable(entry.active);
            item->setChecked(entry.active);
            auto* row = new QHBoxLayout(item);
            row->setContentsMargins(10, 4, 10, 4);
            auto* icon = new QLabel(item);
            icon->setPixmap(entry.icon(entry.active ? theme.primary : theme.text).pixmap(22, 22));
            // The icon and labels let clicks through to the button beneath them.
            icon->setAttribute(Qt::WA_TransparentForMouseEvents);
            row->addWidget(icon);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(0);
            auto* titleLabel = form_parts::label(title, QStringLiteral("navTitle"), item);
            auto* subtitle = form_parts::label(entry.subtitle, QStringLiteral("navNote"), item);
            for (QLabel* l : {titleLabel, subtitle}) {
                l->setAttribute(Qt::WA_TransparentForMouseEvents);
                texts->addWidget(l);
            }
            row->addLayout(texts, 1);
            // Entries with an empty key cap show no cap.
            if (!entry.keyCap.isEmpty()) {
                auto* cap = form_parts::label(entry.keyCap, QStringLiteral("keyCap"), item);
                cap->setAttribute(Qt::WA_TransparentForMouseEvents);
                row->addWidget(cap, 0, Qt::AlignVCenter);
            }
            connect(item, &QPushButton::clicked, this, [this, index] {
                const std::function<void(int)> act = actions_.openEntry;
                close();
                if (act) act(index);
            });
            column->addWidget(item);
        }
        // Adds 8 pixels after each of the first three sections when another section follows.
        if (s + 1 < sections.size() && s < 3) column->addSpacing(8);
    }
    column->addStretch(1);
    scroll->setWidget(content);
    return scroll;
}

QWidget* StoreHubDrawer::buildFooter() {
    const AppTheme& theme = AppTheme::lightTheme();
    auto* footer = new QFrame(panel_);
    footer->setObjectName(QStringLiteral("storeHubFooter"));
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 10, 12, 10);
    auto* terminal = new QLabel(footer);
    terminal->setPixmap(LineIcons::printer(theme.hint).pixmap(18, 18));
    row->addWidget(terminal);
    row->addWidget(
        form_parts::label(StoreHubViewModel::kProductLine, QStringLiteral("hint"), footer), 1);
    // The shift button appears only when the model asks for it.
    if (model_.showsShiftButton()) {
        auto* shift = new QPushButton(QStringLiteral("Shift Options"), footer);
        shift->setObjectName(QStringLiteral("hubShiftButton"));
        shift->setProperty("variant", QStringLiteral("textDanger"));
        connect(shift, &QPushButton::clicked, this, [this] {
            const std::function<void()> act = actions_.shiftOptions;
            close();
            if (act) act();
        });
        row->addWidget(shift);
    }
    return footer;
}

StoreHubDrawer* StoreHubDrawer::openOver(const StoreHubContext& context) {
    QWidget* home = context.anchor();
    // No anchor means the selling screen is gone, so no drawer is made.
    if (!home) return nullptr;
    CheckoutSession& session = context.session();
    StoreHubViewModel model(
        session.currentStaff(),
        session.config() ? std::optional<QString>(session.config()->storeName) : std::nullopt,
        [&session](StaffPermission p) { return session.hasPermission(p); },
        session.customerDisplay().isRunning());
    // Who was signed in when the drawer was built is what its entries open with.
    QPointer<QWidget> anchor(home);
    // Guarded pointers let the callbacks do nothing if the session has gone, and let runAction
    // skip the failure message if the screen has gone.
    QPointer<CheckoutSession> owner(&session);
    Actions actions{
        .openEntry = [context](int index) { run(context, storeHubEntries()[index]); },
        .switchStaff =
            [anchor, owner] {
                // The task is started here and not awaited; runAction reports its failure by
                // itself.
                if (owner) runAction(anchor, owner->switchStaff(), QStringLiteral("Switch staff"));
            },
        .shiftOptions =
            [anchor, owner] {
                if (owner)
                    runAction(anchor, owner->promptOpenShiftIfNeeded(),
                              QStringLiteral("Shift options"));
            },
    };
    // The anchor screen becomes the parent, and the drawer deletes itself when it closes.
    return new StoreHubDrawer(std::move(model), std::move(actions), home);
}

void StoreHubDrawer::run(StoreHubContext context, const StoreHubEntry& entry) {
    // Hands the entry's pre-check and opener, with the context, to the shared checkout navigation.
    CheckoutNavigation::run(std::move(context), entry.preCheck, entry.open);
}

}  // namespace quillo
