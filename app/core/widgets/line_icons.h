#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <functional>

class QPainterPath;

namespace quillo {

// The line icons of the whole program, in the theme's colours, so that they look the same under
// every platform style. Screens draw every icon from here, never a text glyph; each destination
// has its own icon, the same wherever it is reached from.
class LineIcons {
public:
    // A line icon of the kit's look: the shape is drawn on a 24-unit grid with a 2-unit round pen.
    static QIcon drawn(const QColor& colour, const std::function<void(QPainterPath&)>& shape);
    // An arrow pointing left, for the app bar's back button.
    static QIcon back(const QColor& colour);
    // The erase-left key of a keypad.
    static QIcon backspace(const QColor& colour);
    // A cross, for closing a message bar.
    static QIcon close(const QColor& colour);
    // A closed padlock: signing in.
    static QIcon padlock(const QColor& colour);
    // A shield: approvals and administrators.
    static QIcon shield(const QColor& colour);
    // A head and shoulders: a staff member.
    static QIcon person(const QColor& colour);
    // The same, filled: someone chosen (the customer attached to a sale).
    static QIcon personFilled(const QColor& colour);
    // A head and shoulders struck through: a staff member whose account is disabled.
    static QIcon personOff(const QColor& colour);
    // Two opposed arrows: switching to someone else.
    static QIcon swap(const QColor& colour);
    // A circular arrow around a dot: replacing a PIN.
    static QIcon lockReset(const QColor& colour);
    // A printer with a sheet coming out: printing.
    static QIcon printer(const QColor& colour);
    // Bars inside a viewfinder's corners: a scanned barcode.
    static QIcon scanner(const QColor& colour);
    // Two chain links: tying one thing to another.
    static QIcon link(const QColor& colour);
    // An arrow turning back on itself: taking goods back.
    static QIcon undo(const QColor& colour);
    // A shop front with its awning.
    static QIcon storefront(const QColor& colour);
    // A tick: done.
    static QIcon check(const QColor& colour);
    // An arrow head pointing right: a row that opens more.
    static QIcon chevronRight(const QColor& colour);
    // An arrow head pointing left: more lies that way.
    static QIcon chevronLeft(const QColor& colour);
    // A keyboard: keyboard shortcuts.
    static QIcon keyboard(const QColor& colour);
    // An arrow head pointing down: a control that opens a menu.
    static QIcon chevronDown(const QColor& colour);
    // An open padlock: a shift that is open.
    static QIcon padlockOpen(const QColor& colour);
    // A closed carton: a product, and a product without a picture.
    static QIcon box(const QColor& colour);
    // A pencil: editing.
    static QIcon pencil(const QColor& colour);
    // A waste bin: deleting. The one bin of every screen.
    static QIcon trash(const QColor& colour);
    // A clock face: waiting, pending.
    static QIcon clock(const QColor& colour);
    // A triangle with an exclamation mark: a warning.
    static QIcon warning(const QColor& colour);
    // A handset: a telephone number.
    static QIcon phone(const QColor& colour);
    // An envelope: an e-mail address.
    static QIcon mail(const QColor& colour);
    // A price tag: categories.
    static QIcon tag(const QColor& colour);
    // A slip with a torn foot: receipts and sales history.
    static QIcon receipt(const QColor& colour);
    // An arrow rising out of a tray: importing a file.
    static QIcon upload(const QColor& colour);
    // A percent sign: promotions and discounts.
    static QIcon percent(const QColor& colour);
    // Stacked layers: stock on hand.
    static QIcon layers(const QColor& colour);
    // A calendar page: dates, batches and expiry.
    static QIcon calendar(const QColor& colour);
    // A lorry: goods moving between branches.
    static QIcon truck(const QColor& colour);
    // A clipboard with lines: purchase orders.
    static QIcon clipboard(const QColor& colour);
    // Rising bars: reports.
    static QIcon chart(const QColor& colour);
    // A cog: settings.
    static QIcon gear(const QColor& colour);
    // A cloud: synchronising with the cloud.
    static QIcon cloud(const QColor& colour);
    // A cloud with a tick: everything is in the cloud.
    static QIcon cloudDone(const QColor& colour);
    // A cloud with an arrow rising into it: waiting to be sent.
    static QIcon cloudUpload(const QColor& colour);
    // A cloud struck through: the cloud cannot be reached.
    static QIcon cloudOff(const QColor& colour);
    // A cloud with two arrows circling in it: cloud sync.
    static QIcon cloudSync(const QColor& colour);
    // Two arrows chasing each other round a circle: synchronising now.
    static QIcon sync(const QColor& colour);
    // Two chain links struck through: not tied to anything.
    static QIcon linkOff(const QColor& colour);
    // Two ticks: all done.
    static QIcon doneAll(const QColor& colour);
    // A screen on a stand: the customer display.
    static QIcon monitor(const QColor& colour);
    // Three lines: a menu.
    static QIcon menu(const QColor& colour);
    // A plus sign: adding.
    static QIcon plus(const QColor& colour);
    // A shopping basket on wheels: the cart.
    static QIcon cart(const QColor& colour);
    // A magnifier: searching.
    static QIcon search(const QColor& colour);
    // A magnifier with a cross in its lens: a search that found nothing.
    static QIcon searchOff(const QColor& colour);
    // Two heads: customers.
    static QIcon people(const QColor& colour);
    // A minus: one less.
    static QIcon minus(const QColor& colour);
    // An exclamation mark in a circle: something went wrong.
    static QIcon alert(const QColor& colour);
    // An arrow down onto a tray: exports.
    static QIcon download(const QColor& colour);
    // A circling arrow: reload.
    static QIcon refresh(const QColor& colour);
    // Four shapes in a grid: product categories.
    static QIcon category(const QColor& colour);
    // Three dots one above the other: more actions.
    static QIcon moreVertical(const QColor& colour);
    // A four-pointed star with a small one: something made for you.
    static QIcon sparkle(const QColor& colour);
    // A carton with its lid: stock and products.
    static QIcon inventory(const QColor& colour);
    // A map pin: an address, a place.
    static QIcon mapPin(const QColor& colour);
    // A line rising to an arrow: a gain.
    static QIcon trendUp(const QColor& colour);
    // A line falling to an arrow: a loss.
    static QIcon trendDown(const QColor& colour);
    // A tray with an arrow leaving it: what a store sent.
    static QIcon outbox(const QColor& colour);
    // A tray with an arrow coming in: what a store is sent.
    static QIcon inbox(const QColor& colour);
    // An arrow pointing up: going out.
    static QIcon arrowUp(const QColor& colour);
    // An arrow pointing down: coming in.
    static QIcon arrowDown(const QColor& colour);
    // A basket with handles: a boutique or mart.
    static QIcon basket(const QColor& colour);
    // A cross in a rounded square: a pharmacy.
    static QIcon medicalCross(const QColor& colour);
    // A scored loaf: a bakery.
    static QIcon bread(const QColor& colour);
    // A clothes hanger: fashion.
    static QIcon hanger(const QColor& colour);
    // A screen beside a phone: electronics.
    static QIcon devices(const QColor& colour);
    // Ticked lines: rules to follow.
    static QIcon checklist(const QColor& colour);
    // A loudspeaker: sounds.
    static QIcon speaker(const QColor& colour);
    // An arrow turning back round to where it began: starting again.
    static QIcon restart(const QColor& colour);
    // A folder: where files go.
    static QIcon folder(const QColor& colour);
    // An open eye: a preview.
    static QIcon eye(const QColor& colour);
    // An eye struck through: hiding what is shown.
    static QIcon eyeOff(const QColor& colour);
    // A stack of discs: the store's database.
    static QIcon database(const QColor& colour);
    // A turning arrow around clock hands: an earlier state brought back.
    static QIcon restore(const QColor& colour);
    // A floppy disc: saving.
    static QIcon save(const QColor& colour);
    // Two coins: money and rounding.
    static QIcon coins(const QColor& colour);
    // Two bars: holding a sale for later.
    static QIcon pause(const QColor& colour);
    // A triangle pointing right: carrying on with something held.
    static QIcon play(const QColor& colour);
    // A plus sign in a circle: stock added.
    static QIcon plusCircle(const QColor& colour);
    // A minus sign in a circle: stock taken away.
    static QIcon minusCircle(const QColor& colour);
    // A small i in a circle: the details behind a line.
    static QIcon info(const QColor& colour);
    // A till with its display and cash drawer: the register and its shifts.
    static QIcon cashRegister(const QColor& colour);
    // A sheet with lines of writing: a report to read.
    static QIcon document(const QColor& colour);
    // An arrow turning back round clock hands: what happened before, a history.
    static QIcon history(const QColor& colour);
    // The picture of a store's logo by the name its settings keep; a name without a picture of
    // its own, "storefront" included, gives the storefront.
    static QIcon storeLogo(const QString& name, const QColor& colour);
};

}  // namespace quillo
