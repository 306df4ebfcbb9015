/*
 * Builds the category create/edit dialog and ties it to a CreateCategoryViewModel. The constructor
 * lays out a heading, name and code fields, a palette of swatches and a live badge preview, then
 * wires edits and swatch clicks into the view model. Every changed signal runs render, which
 * writes the model's state back into all the widgets. Submit runs a coroutine that completes the
 * DialogResult only with a saved category, and Cancel dismisses it. The static show opens the
 * dialog through the DialogHost above a context widget.
 */
#include "features/catalog/presentation/create_category_dialog.h"

#include "core/theme/app_theme.h"
#include "core/widgets/field_error.h"
#include "core/widgets/form_parts.h"
#include "core/widgets/line_icons.h"
#include "core/widgets/notice_box.h"
#include "core/widgets/progress_spinner.h"
#include "core/widgets/task_launcher.h"
#include "features/catalog/domain/category_color.h"
#include "features/catalog/presentation/category_badge.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <QValidator>

namespace quillo {

namespace {

// Diameter of a swatch's disc. The button adds 4 px on each side for the selection ring.
constexpr int kSwatch = 32;

// One palette colour: a disc, with a dark ring and a check mark while it is the chosen one.
class Swatch : public QPushButton {
public:
    Swatch(const QString& hex, QWidget* parent) : QPushButton(parent), color_(categoryColor(hex)) {
        setCheckable(true);
        setFixedSize(kSwatch + 8, kSwatch + 8);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("Badge color ") + hex);
    }

protected:
    // The ring is stroked 1.5 px in with a 2.5 px pen, so it covers about 0.25 to 2.75 px. That
    // leaves a gap before the disc, which starts 4 px in.
    void paintEvent(QPaintEvent*) override {
        const AppTheme& theme = AppTheme::lightTheme();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(4, 4, -4, -4);
        if (isChecked()) {
            p.setPen(QPen(theme.text, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        p.drawEllipse(disc);
        if (isChecked()) {
            p.setPen(QPen(AppTheme::lightTheme().onFill, 2.5, Qt::SolidLine, Qt::RoundCap,
                          Qt::RoundJoin));
            const QPointF c = disc.center();
            // Three points around the disc's centre form a check mark 12 px wide, drawn in the
            // theme's on-fill colour.
            const QPointF check[] = {c + QPointF(-6, 0), c + QPointF(-2, 4), c + QPointF(6, -4)};
            p.drawPolyline(check, 3);
        }
    }

private:
    QColor color_;
};

// Letters turn to capitals as they are typed, without moving the cursor.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Every input is Acceptable, so this validator never rejects text. The eight-character limit
    // comes from setMaxLength instead. The position argument is left alone, so the cursor stays
    // where typing put it.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace

// The badge preview: a tag in the category's colour (its tint, its outline and a dot) with the
// text in the theme's ink. Several palette colours read under 4.5 : 1 on their own tint, and the
// colour is the user's pick, not a meaning the theme can darken, so the text stays dark.
class BadgePreview : public QLabel {
public:
    explicit BadgePreview(QWidget* parent) : QLabel(parent) {
        setTextFormat(Qt::PlainText);
        // The left margin leaves 12 px, the 8 px dot and an 8 px gap. paintEvent then draws the
        // text into contentsRect, which starts after the dot.
        setContentsMargins(12 + kDot + 8, 5, 12, 5);
        QFont f = font();
        f.setBold(true);
        setFont(f);
    }
    void setColor(const QColor& color) {
        color_ = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QColor tint = color_;
        // The tint uses a fixed 12% alpha, whatever the colour's own alpha, unlike CategoryBadge's
        // tint.
        tint.setAlphaF(0.12);
        p.setBrush(tint);
        p.setPen(QPen(color_, 1));
        // The half-pixel inset keeps the 1 px outline inside the widget, so it is not clipped at
        // the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        p.setPen(Qt::NoPen);
        p.setBrush(color_);
        // The dot starts 12 px in, the same as the left margin's first part, and is centred
        // vertically.
        p.drawEllipse(QRectF(12, (height() - kDot) / 2.0, kDot, kDot));
        p.setPen(AppTheme::lightTheme().text);
        const QRect inside = contentsRect();
        // The text is elided to the contents width, so a long name and code never overflow the
        // preview.
        p.drawText(inside, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideRight, inside.width()));
    }

private:
    static constexpr int kDot = 8;
    QColor color_;
};

QFuture<std::optional<Category>> CreateCategoryDialog::show(QWidget* context,
                                                            CategoryRepository& repository,
                                                            std::optional<Category> category,
                                                            std::shared_ptr<const Clock> clock) {
    DialogHost* host = DialogHost::of(context);
    // With no dialog host above the context there is nowhere to show the dialog. The result is
    // then an immediately ready empty optional, the same as a cancel.
    if (!host) return QtFuture::makeReadyFuture(std::optional<Category>());
    return host->show<Category>(
        [&repository, category, clock](DialogResult<Category> result) -> QWidget* {
            return new CreateCategoryDialog(repository, category, clock, result);
        },
        DialogHost::Options{.barrierDismissible = false});
}

CreateCategoryDialog::CreateCategoryDialog(CategoryRepository& repository,
                                           std::optional<Category> category,
                                           std::shared_ptr<const Clock> clock,
                                           DialogResult<Category> result, QWidget* parent)
    : QFrame(parent),
      viewModel_(
          new CreateCategoryViewModel(repository, std::move(category), std::move(clock), this)),
      result_(result) {
    setObjectName(QStringLiteral("createCategoryDialog"));
    // The title depends on the mode: editing or creating.
    setAccessibleName(viewModel_->title());
    setProperty("card", true);
    setMaximumWidth(kMaxWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(10);

    const form_parts::DialogHeading heading =
        form_parts::dialogHeading(this, column, &LineIcons::tag, MessageKind::Accent,
                                  viewModel_->title(), viewModel_->subtitle());
    heading.title->setObjectName(QStringLiteral("categoryDialogTitle"));
    // The heading's badge shows the category's own colour, as the list's rows do.
    icon_ = new CategoryBadge(heading.badge->width(), this);
    icon_->setObjectName(QStringLiteral("categoryDialogIcon"));
    icon_->setAccessibleName(QStringLiteral("Category color"));
    // replaceWidget returns the layout item that held the original badge, and deleting it frees
    // that item. The next line deletes the badge widget itself, which the layout no longer holds.
    delete heading.row->replaceWidget(heading.badge, icon_);
    delete heading.badge;
    close_ = heading.close;
    close_->setObjectName(QStringLiteral("categoryDialogClose"));

    errorBanner_ = new NoticeBox(QStringLiteral("categoryError"), this);
    errorBanner_->textLabel()->setAccessibleName(QStringLiteral("Error"));
    column->addWidget(errorBanner_);

    name_ = new QLineEdit(viewModel_->name(), this);
    column->addWidget(form_parts::fieldCaption(QStringLiteral("Category Name *"), name_, this));
    name_->setObjectName(QStringLiteral("categoryName"));
    name_->setAccessibleName(QStringLiteral("Category Name *"));
    name_->setPlaceholderText(QStringLiteral("e.g. Beverages, Canned Goods, Bakery"));
    column->addWidget(name_);
    nameError_ = new FieldError(name_, this);
    nameError_->setObjectName(QStringLiteral("categoryNameError"));
    nameError_->setAccessibleName(QStringLiteral("Category name error"));
    column->addWidget(nameError_);

    code_ = new QLineEdit(viewModel_->code(), this);
    column->addWidget(
        form_parts::fieldCaption(QStringLiteral("Category Code (Optional)"), code_, this));
    code_->setObjectName(QStringLiteral("categoryCode"));
    code_->setAccessibleName(QStringLiteral("Category Code (Optional)"));
    code_->setPlaceholderText(QStringLiteral("e.g. BEV, GROC, BAKERY"));
    // The limit matches the view model's cut, so typing stops at eight characters.
    code_->setMaxLength(CreateCategoryViewModel::kMaxCodeLength);
    code_->setInputMethodHints(Qt::ImhUppercaseOnly);
    // The validator upper-cases text as it is typed, and the input hint asks on-screen keyboards
    // for capitals.
    code_->setValidator(new UpperCaseValidator(code_));
    column->addWidget(code_);
    column->addWidget(form_parts::label(QStringLiteral("Short tag for receipts and quick lookups"),
                                        QStringLiteral("hint"), this));

    column->addSpacing(4);
    column->addWidget(form_parts::fieldLabel(QStringLiteral("Badge Color"), this));
    auto* palette = new QHBoxLayout;
    palette->setSpacing(2);
    // Swatches are stored in palette order, so a swatch's position in swatches_ is its palette
    // index. This is the same index selectedSwatch returns, and render relies on it.
    for (std::size_t i = 0; i < kCategoryPalette.size(); ++i) {
        const QString hex = QLatin1String(kCategoryPalette[i]);
        auto* swatch = new Swatch(hex, this);
        swatch->setObjectName(QStringLiteral("categorySwatch%1").arg(i));
        // A click only asks the view model for the colour. The checked state comes back through
        // render, which also unchecks every other swatch.
        connect(swatch, &QPushButton::clicked, this, [this, hex] { viewModel_->selectColor(hex); });
        swatches_ << swatch;
        palette->addWidget(swatch);
    }
    palette->addStretch(1);
    column->addLayout(palette);

    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(form_parts::fieldLabel(QStringLiteral("Badge Preview:"), this));
    preview_ = new BadgePreview(this);
    preview_->setObjectName(QStringLiteral("categoryPreview"));
    preview_->setAccessibleName(QStringLiteral("Badge preview"));
    previewRow->addWidget(preview_);
    previewRow->addStretch(1);
    column->addLayout(previewRow);

    // The rename note appears only when an existing category is being edited.
    if (viewModel_->isEditing()) {
        auto* note = form_parts::label(QStringLiteral("Renaming will automatically update all "
                                                      "existing products in this category."),
                                       QStringLiteral("hint"), this);
        note->setObjectName(QStringLiteral("categoryRenameNote"));
        note->setWordWrap(true);
        column->addWidget(note);
    }

    column->addSpacing(6);
    cancel_ = form_parts::button(QStringLiteral("Cancel"), QStringLiteral("categoryCancel"),
                                 QStringLiteral("text"), this);
    submit_ = form_parts::button(viewModel_->submitLabel(), QStringLiteral("categorySubmit"),
                                 QStringLiteral("filled"), this);
    submit_->setAccessibleName(viewModel_->submitLabel());
    submit_->setDefault(true);
    submit_->setMinimumWidth(140);
    // The layout on the submit button centres the spinner inside it. render empties the label and
    // shows the spinner while saving.
    auto* inner = new QHBoxLayout(submit_);
    inner->setContentsMargins(0, 0, 0, 0);
    spinner_ = new ProgressSpinner(18, 2.5, submit_);
    spinner_->setColor(AppTheme::lightTheme().onFill);
    inner->addWidget(spinner_, 0, Qt::AlignCenter);
    column->addLayout(form_parts::actionRow(cancel_, submit_));

    // These use textEdited, not textChanged. render's own setText on the code field therefore does
    // not feed back into setCode.
    connect(name_, &QLineEdit::textEdited, viewModel_, &CreateCategoryViewModel::setName);
    connect(code_, &QLineEdit::textEdited, viewModel_, &CreateCategoryViewModel::setCode);
    connect(cancel_, &QPushButton::clicked, this, [this] { result_.dismiss(); });
    // recheck is connected to pressed, so it runs before the clicked handler starts the save.
    connect(submit_, &QPushButton::pressed, this, [this] { FieldError::recheck(this); });
    connect(submit_, &QPushButton::clicked, this, [this] {
        // The save runs the submit coroutine through TaskLauncher, with the submit button and a
        // "save category" label.
        TaskLauncher::run(this, submit_, &CreateCategoryDialog::submit, "save category");
    });
    // Return in the name field goes through click(), which emits pressed and then clicked, so the
    // same recheck-then-save order applies.
    connect(name_, &QLineEdit::returnPressed, submit_, &QPushButton::click);
    connect(viewModel_, &CreateCategoryViewModel::changed, this, &CreateCategoryDialog::render);
    // The first render syncs every widget with the view model's starting state before any change
    // arrives.
    render();
    name_->setFocus(Qt::OtherFocusReason);
}

QSize CreateCategoryDialog::sizeHint() const {
    // Wrapped texts need the height that goes with the dialog's own width.
    const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kMaxWidth)
                                                     : QFrame::sizeHint().height();
    // The width is always kMaxWidth, matching the height worked out for that width.
    return {kMaxWidth, height};
}

QCoro::Task<> CreateCategoryDialog::submit() {
    // The dialog may be destroyed while the save is awaited. The QPointer lets the coroutine see
    // that and leave result_ alone.
    QPointer<CreateCategoryDialog> self(this);
    auto saving = viewModel_->submit();
    std::optional<Category> saved = co_await saving;
    // When nothing was saved (the name check failed, the repository refused, or a save was already
    // running), the dialog stays open and the view model's error is shown.
    if (!self || !saved) co_return;
    result_.complete(*saved);
}

void CreateCategoryDialog::render() {
    const CreateCategoryViewModel& vm = *viewModel_;
    const QColor color = vm.color();
    icon_->setColor(color);
    // value_or(QString()) passes empty text when there is no error.
    errorBanner_->setNotice(MessageKind::Error, vm.error().value_or(QString()));
    nameError_->setError(vm.nameError().value_or(QString()));
    // The text is set only when it differs. setText moves the cursor to the end, so rewriting the
    // same text on every change would make it jump while typing. When the view model cut a paste
    // to eight characters, the field takes the shorter text here.
    if (code_->text() != vm.code()) code_->setText(vm.code());
    const int selected = vm.selectedSwatch();
    for (int i = 0; i < swatches_.size(); ++i) {
        // selected is -1 when the colour is not in the palette, which leaves every swatch
        // unchecked.
        swatches_[i]->setChecked(i == selected);
        swatches_[i]->update();
    }
    preview_->setColor(color);
    preview_->setText(vm.previewText());
    const bool saving = vm.isSaving();
    close_->setEnabled(!saving);
    cancel_->setEnabled(!saving);
    submit_->setEnabled(!saving);
    // While saving, the label is emptied so only the spinner shows on the disabled button.
    submit_->setText(saving ? QString() : vm.submitLabel());
    spinner_->setVisible(saving);
}

}  // namespace quillo
