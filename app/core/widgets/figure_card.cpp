/*
 * Builds a card from a caption with an optional icon on top, a bold value with an optional mark
 * beside it, and a muted note below, all in one column. The value's tone sets both its ink and the
 * mark's colour, so a tone change re-inks the value and repaints the mark. setCaption and setValue
 * rebuild the card's accessible name from caption and value, and the note serves as its accessible
 * description.
 */
#include "core/widgets/figure_card.h"

#include "core/theme/app_theme.h"
#include "core/widgets/form_parts.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace quillo {

namespace {

constexpr int kIconSize = 20;
constexpr int kValueSize = 22;
constexpr int kEmphasisedValueSize = 26;

// Each call sets the whole pixel size and bold again, so setEmphasised can switch back and forth
// between the two sizes.
void setPixelSize(QLabel* label, int size) {
    QFont font = label->font();
    font.setPixelSize(size);
    font.setBold(true);
    label->setFont(font);
}

}  // namespace

FigureCard::FigureCard(const QString& name, const QString& caption, QWidget* parent)
    : QFrame(parent) {
    setObjectName(name);
    setProperty("card", true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(4);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    caption_ = form_parts::fieldLabel(caption, this);
    caption_->setObjectName(name + QStringLiteral("Caption"));
    caption_->setWordWrap(true);
    top->addWidget(caption_, 1);
    icon_ = new QLabel(this);
    icon_->setFixedSize(kIconSize, kIconSize);
    // Stays hidden until setIcon is given a non-null icon function.
    icon_->hide();
    top->addWidget(icon_, 0, Qt::AlignTop);
    column->addLayout(top);

    auto* figure = new QHBoxLayout;
    figure->setSpacing(6);
    value_ = form_parts::label({}, {}, this);
    value_->setObjectName(name + QStringLiteral("Value"));
    // Cards of one row stand equally tall whether their figure is emphasised or not: measured
    // with the naira sign, whose fallback font may stand taller than the digits.
    setPixelSize(value_, kEmphasisedValueSize);
    value_->setText(QStringLiteral("\u20A60"));
    // The minimum height is taken at the emphasised size before the text is cleared and the normal
    // size restored, so a later setEmphasised(true) never makes the card taller.
    value_->setMinimumHeight(value_->sizeHint().height());
    value_->clear();
    setPixelSize(value_, kValueSize);
    // tone_ starts neutral and setValue re-inks only when the tone differs, so the neutral ink
    // must be set here once.
    form_parts::setInk(value_, tone_);
    figure->addWidget(value_);
    mark_ = new QLabel(this);
    mark_->setFixedSize(kIconSize, kIconSize);
    mark_->hide();
    figure->addWidget(mark_);
    figure->addStretch(1);
    column->addLayout(figure);

    note_ = form_parts::label({}, {}, this);
    note_->setObjectName(name + QStringLiteral("Note"));
    note_->setWordWrap(true);
    form_parts::setInk(note_, Tone::muted);
    note_->hide();
    column->addWidget(note_);
    column->addStretch(1);
    // Until a value is set, the card's accessible name is just its simplified caption.
    updateName();
}

void FigureCard::setCaption(const QString& caption) {
    caption_->setText(caption);
    updateName();
}

void FigureCard::setValue(const QString& value, Tone tone) {
    value_->setText(value);
    // The mark is drawn in the value's ink, so a new tone needs the mark repainted as well as the
    // value re-inked.
    if (tone != tone_) {
        tone_ = tone;
        form_parts::setInk(value_, tone);
        paintMark();
    }
    updateName();
}

void FigureCard::setNote(const QString& note, Tone tone) {
    note_->setText(note);
    note_->setVisible(!note.isEmpty());
    form_parts::setInk(note_, tone);
    // An empty note clears the description as well as hiding the note.
    setAccessibleDescription(note);
}

void FigureCard::setIcon(QIcon (*icon)(const QColor&), Tone tone) {
    icon_->setVisible(icon != nullptr);
    // A null function only hides the label; the previous pixmap stays set on it. The icon takes
    // the light theme's ink for the tone.
    if (icon)
        icon_->setPixmap(icon(AppTheme::lightTheme().textInk(tone)).pixmap(kIconSize, kIconSize));
}

void FigureCard::setValueMark(QIcon (*icon)(const QColor&)) {
    markIcon_ = icon;
    paintMark();
}

void FigureCard::setEmphasised(bool emphasised) {
    setPixelSize(value_, emphasised ? kEmphasisedValueSize : kValueSize);
}

void FigureCard::setPressable(bool pressable) {
    pressable_ = pressable;
    setCursor(pressable ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

QString FigureCard::caption() const {
    return caption_->text();
}

QString FigureCard::value() const {
    return value_->text();
}

QString FigureCard::note() const {
    return note_->text();
}

void FigureCard::mouseReleaseEvent(QMouseEvent* event) {
    // Counts only a release inside the card, so a press dragged off it and let go elsewhere emits
    // nothing; the base handler runs either way.
    if (pressable_ && rect().contains(event->position().toPoint())) emit pressed();
    QFrame::mouseReleaseEvent(event);
}

void FigureCard::updateName() {
    // Read as one thing: "Total Revenue ₦12,375.01".
    const QString caption = caption_->text().simplified();
    // An empty value leaves the caption alone, with no trailing space.
    setAccessibleName(value_->text().isEmpty() ? caption
                                               : caption + QLatin1Char(' ') + value_->text());
}

void FigureCard::paintMark() {
    // Painted in tone_ as it stands, so a mark set before any setValue uses the neutral ink until
    // the tone changes.
    mark_->setVisible(markIcon_ != nullptr);
    if (markIcon_)
        mark_->setPixmap(
            markIcon_(AppTheme::lightTheme().textInk(tone_)).pixmap(kIconSize, kIconSize));
}

}  // namespace quillo
