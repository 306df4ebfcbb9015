/*
 * Turns one set of theme colours into everything the widgets draw with: a fixed light theme, a Qt
 * palette, and a text-and-ground colour pair for each tone in four settings (plain text, solid
 * bar, pale box and badge), plus one application style sheet. The tone helpers build on each
 * other: badges take the box's dark ink and tint the bar's ground, and the sheet's generated rules
 * read all of them. styleSheet fills a rule template whose %name placeholders become colour names.
 * applyTo installs the custom style, the palettes and that sheet, in the order Qt needs.
 */
#include "core/theme/app_theme.h"

#include "core/theme/theme_style.h"

#include <QApplication>
#include <QWidget>

namespace quillo {

// Callers share one instance, built on the first call; the returned reference stays valid for the
// rest of the process.
const AppTheme& AppTheme::lightTheme() {
    // Designated initializers must name the members in their declaration order, so a field moved
    // in the header must move here too. C++ runs this function-local static's initialisation
    // exactly once, even when two threads make the first call together.
    static const AppTheme kLight{
        .primary = QColor(0x0F, 0x76, 0x6E),
        .primaryContainer = QColor(0xCC, 0xFB, 0xF1),
        .error = QColor(0xDC, 0x26, 0x26),
        .errorContainer = QColor(0xFE, 0xF2, 0xF2),
        .warning = QColor(0xF5, 0x9E, 0x0B),
        .warningText = QColor(0xB4, 0x53, 0x09),
        .critical = QColor(0xC2, 0x41, 0x0C),
        .success = QColor(0x15, 0x80, 0x3D),
        .info = QColor(0x25, 0x63, 0xEB),
        .text = QColor(0x0F, 0x17, 0x2A),
        .secondaryText = QColor(0x47, 0x55, 0x69),
        .background = QColor(0xF8, 0xFA, 0xFC),
        .surface = QColor(Qt::white),
        .border = QColor(0xE2, 0xE8, 0xF0),
        .hint = QColor(0x94, 0xA3, 0xB8),
        .switchOff = QColor(0xCB, 0xD5, 0xE1),
        .onFill = QColor(Qt::white),
        .scrim = QColor(0, 0, 0, 138),
        .lockScrim = QColor(0x0F, 0x17, 0x2A, 0xF2),
        .shadow = QColor(0x0F, 0x17, 0x2A, 18),
        .cardRadius = 12,
    };
    return kLight;
}

// Builds a fresh palette on each call. Active and Inactive get identical roles, so a window that
// loses focus keeps its colours. The Disabled group gets only the roles set after the loop, with
// hint as its text colour so that disabled controls read as greyed out.
QPalette AppTheme::palette() const {
    QPalette p;
    // Both groups get the same assignments, so any role added inside the loop applies to focused
    // and unfocused windows alike.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, surface);
        p.setColor(group, QPalette::AlternateBase, background);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, surface);
        p.setColor(group, QPalette::ButtonText, text);
        // Selection uses the primary fill with onFill lettering on it, the same pairing a solid
        // accent bar uses.
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, onFill);
        p.setColor(group, QPalette::PlaceholderText, hint);
        // Tooltips reverse the page colours: the text colour becomes the ground and onFill the
        // lettering, the same as the sheet's QToolTip rule.
        p.setColor(group, QPalette::ToolTipBase, text);
        p.setColor(group, QPalette::ToolTipText, onFill);
        p.setColor(group, QPalette::Link, primary);
        // Frames and rules the platform draws from these would otherwise come out black or grey.
        p.setColor(group, QPalette::Light, surface);
        // Midlight through Shadow all take the border colour, so frames and separators drawn by
        // the platform show one flat line colour instead of a light-and-dark bevel.
        p.setColor(group, QPalette::Midlight, border);
        p.setColor(group, QPalette::Mid, border);
        p.setColor(group, QPalette::Dark, border);
        p.setColor(group, QPalette::Shadow, border);
    }
    // Disabled grounds drop to the page background, though Button keeps the surface, and every
    // disabled text role takes hint. Highlight, Link and the tooltip roles are not set for this
    // group.
    p.setColor(QPalette::Disabled, QPalette::Window, background);
    p.setColor(QPalette::Disabled, QPalette::Base, background);
    p.setColor(QPalette::Disabled, QPalette::Button, surface);
    p.setColor(QPalette::Disabled, QPalette::Text, hint);
    p.setColor(QPalette::Disabled, QPalette::WindowText, hint);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, hint);
    p.setColor(QPalette::Disabled, QPalette::Light, surface);
    p.setColor(QPalette::Disabled, QPalette::Mid, border);
    p.setColor(QPalette::Disabled, QPalette::Dark, border);
    p.setColor(QPalette::Disabled, QPalette::Shadow, border);
    return p;
}

namespace {

// The colour laid thinly over white: the ground of a box that carries a colour's message.
QColor tinted(const QColor& colour, qreal strength) {
    // Each channel moves from white toward the colour by `strength`: 0 gives white and 1 gives the
    // colour itself. For a channel of 0 at strength 0.08, 255 - 255 × 0.08 = 234.6, which rounds
    // to 235; a channel of 255 stays 255 at any strength. Alpha is not carried over, so the result
    // is opaque.
    const auto mix = [strength](int channel) { return qRound(255 - (255 - channel) * strength); };
    return QColor(mix(colour.red()), mix(colour.green()), mix(colour.blue()));
}

}  // namespace

namespace {

// A yellower amber than the warning text, still dark enough for text on white, so that a batch
// near its expiry date stands apart from one close to it.
const QColor kNearExpiryText(0xA1, 0x62, 0x07);
// The ground of a plain message bar: darker than any page, so the bar stands out.
const QColor kPlainBar(0x1E, 0x29, 0x3B);

}  // namespace

// The colour for a tone's text laid directly on a page or card. Tones and members do not pair one
// to one: Tone::critical and Tone::expired take `error`, while the member named `critical` serves
// Tone::expiringSoon. Tone::warning takes the darker `warningText`, not `warning`.
QColor AppTheme::textInk(Tone tone) const {
    switch (tone) {
        case Tone::neutral:
            return text;
        case Tone::muted:
            return secondaryText;
        case Tone::accent:
            return primary;
        case Tone::info:
            return info;
        case Tone::success:
            return success;
        case Tone::warning:
            return warningText;
        case Tone::critical:
        case Tone::expired:
            return error;
        case Tone::expiringSoon:
            return critical;
        case Tone::nearExpiry:
            return kNearExpiryText;
    }
    // Reached only when `tone` matches none of the cases above; it falls back to plain text.
    return text;
}

// A solid bar: the tone's strong colour fills the ground, and the lettering is onFill except on
// the amber ground. These grounds also feed badgeInk and the borders of status boxes and chips in
// the style sheet, so changing one here changes those as well.
AppTheme::Ink AppTheme::barInk(Tone tone) const {
    switch (tone) {
        case Tone::neutral:
            return {.text = onFill, .ground = kPlainBar};
        case Tone::muted:
            return {.text = onFill, .ground = secondaryText};
        case Tone::accent:
            return {.text = onFill, .ground = primary};
        case Tone::info:
            return {.text = onFill, .ground = info};
        case Tone::success:
            return {.text = onFill, .ground = success};
        // Amber is too light for white text: it carries the dark ink.
        case Tone::warning:
        case Tone::nearExpiry:
            return {.text = text, .ground = warning};
        case Tone::critical:
        case Tone::expired:
            return {.text = onFill, .ground = error};
        case Tone::expiringSoon:
            return {.text = onFill, .ground = critical};
    }
    // Fallback for a tone that matches no case; it matches the neutral bar.
    return {.text = onFill, .ground = kPlainBar};
}

// A pale box: the ground is white tinted with the tone's colour at 8 to 12 percent, and the text
// is that colour darkened so it reads on its own tint. QColor::darker(130) divides the colour's
// value by 1.3, so a value of 200 becomes about 154. Muted and neutral get no tint; both sit on
// the page background.
AppTheme::Ink AppTheme::boxInk(Tone tone) const {
    switch (tone) {
        case Tone::critical:
        case Tone::expired:
            // Critical and expired share the error colour. It is darkened a little more (135) than
            // the other tones' text and laid on the lightest tint.
            return {.text = error.darker(135), .ground = tinted(error, 0.08)};
        case Tone::warning:
        case Tone::nearExpiry:
            return {.text = warningText.darker(130), .ground = tinted(warning, 0.12)};
        case Tone::expiringSoon:
            return {.text = critical.darker(130), .ground = tinted(critical, 0.10)};
        case Tone::success:
            return {.text = success.darker(130), .ground = tinted(success, 0.10)};
        case Tone::accent:
            return {.text = primary.darker(130), .ground = tinted(primary, 0.10)};
        case Tone::info:
            return {.text = info.darker(130), .ground = tinted(info, 0.08)};
        case Tone::muted:
            return {.text = secondaryText, .ground = background};
        case Tone::neutral:
            break;
    }
    // Neutral arrives here through its break, and so does any tone that matches no case: plain
    // text on the page background.
    return {.text = text, .ground = background};
}

// A small label on a tint of the tone's colour, a little stronger than the box's tint. Neutral and
// muted use the border grey as their ground. Warning, nearExpiry and expiringSoon choose their own
// tint strengths, and the other tones fall through to the shared rule after the switch.
AppTheme::Ink AppTheme::badgeInk(Tone tone) const {
    // The box's dark ink: the tone's own text colour does not read on a tint of itself.
    const QColor ink = boxInk(tone).text;
    switch (tone) {
        case Tone::neutral:
        case Tone::muted:
            // textInk gives neutral the plain text colour and muted the secondary text colour.
            return {.text = textInk(tone), .ground = border};
        case Tone::warning:
            // Warning's badge tint (0.16) is stronger than its box tint (0.12), so a badge placed
            // inside a warning box still shows against it.
            return {.text = ink, .ground = tinted(warning, 0.16)};
        case Tone::nearExpiry:
            // Yellower than a warning, so that it stands apart from a batch close to expiry.
            return {.text = kNearExpiryText.darker(125), .ground = tinted(warning, 0.22)};
        case Tone::expiringSoon:
            return {.text = ink, .ground = tinted(critical, 0.14)};
        case Tone::accent:
        case Tone::info:
        case Tone::success:
        case Tone::critical:
        case Tone::expired:
            break;
    }
    // For critical, the bar's ground is `error`, so the badge ground is error tinted at 0.12,
    // where a channel of 0 becomes 255 - 30.6, rounded to 224. The text is the box's ink, error
    // darkened by 135.
    return {.text = ink, .ground = tinted(barInk(tone).ground, 0.12)};
}

// Builds the whole application sheet anew on each call. Qt style sheets cascade like CSS: between
// rules of equal specificity the later one wins. Each placeholder is a % followed by a theme name;
// the placeholders are replaced only after the generated tone rules have been appended.
QString AppTheme::styleSheet() const {
    // Every control a screen uses has a rule here, so no platform grey, bevel or black line shows.
    const QString sheet = QStringLiteral(R"(
QFrame[card="true"] { background: %surface; border: 1px solid %border; border-radius: %radiuspx; }
QWidget[appBar="true"] { background: %surface; border-bottom: 1px solid %border; }
QLabel[role="appBarTitle"] { font-size: 18px; font-weight: 600; color: %text; }
QLabel[role="title"] { font-size: 24px; font-weight: 700; color: %text; }
QLabel[role="hint"] { color: %secondary; }
QLabel[role="error"] { color: %error; }
QLabel[role="success"] { color: %success; }
QLabel[role="successStrong"] { font-size: 15px; font-weight: 600; color: %success; }
QLabel[role="warning"] { color: %warningText; }
QLabel[role="expiryExpired"] { color: %error; font-weight: 700; }
QLabel[role="expiryCritical"] { color: %critical; font-weight: 700; }
QPushButton { min-height: 36px; padding: 0 16px; border-radius: 8px; background: %surface; color: %text; border: 1px solid %border; }
QPushButton:hover { background: %background; }
QPushButton[variant="filled"] { background: %primary; color: white; font-weight: 600; border: none; }
QPushButton[variant="filled"]:hover { background: %primaryHover; }
QPushButton[variant="filled"]:disabled { background: %border; color: %hint; }
QPushButton[variant="success"] { background: %success; color: white; font-weight: 600; border: none; }
QPushButton[variant="text"] { background: transparent; color: %primary; font-weight: 600; border: none; }
QPushButton[variant="text"]:hover { background: %primaryContainer; }
QPushButton[variant="outlined"] { background: %surface; color: %primary; font-weight: 600; border: 1px solid %border; }
QPushButton[variant="destructive"] { background: %error; color: white; font-weight: 600; border: none; }
QPushButton[variant="destructive"]:hover { background: %errorHover; }
QPushButton[variant="outlinedDestructive"] { background: %surface; color: %error; font-weight: 600; border: 1px solid %error; }
QPushButton[variant="outlinedDestructive"]:hover { background: %background; border-color: %error; }
QPushButton[variant="outlinedDestructive"]:focus { border-color: %error; background: %errorTint; color: %errorInk; }
QPushButton[variant="stepper"] { min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; padding: 0; border-radius: 8px; background: %surface; border: 1px solid %border; }
QPushButton[variant="stepper"]:hover { background: %primaryContainer; border-color: %primary; }
QPushButton[variant="icon"] { background: transparent; border: none; min-width: 40px; min-height: 40px; padding: 0; border-radius: 20px; }
QPushButton[variant="icon"]:hover { background: %border; }
QPushButton:disabled { color: %hint; }
QPushButton[chip="true"] { min-height: 32px; padding: 0 14px; border-radius: 16px; background: %surface; color: %text; border: 1px solid %border; font-weight: 600; }
QPushButton[chip="true"]:checked { background: %primaryContainer; color: %primary; border: 1px solid %primary; }
QScrollArea#chipScroll, QScrollArea#chipScroll > QWidget#qt_scrollarea_viewport, QWidget#chipStrip { background: transparent; }
QPushButton[chip="true"][sharesWidth="true"] { padding: 0 5px; }
QFrame[cartLine="true"] QPushButton[variant="stepper"] { min-width: 32px; max-width: 32px; }
QFrame[cartLine="true"] QPushButton[variant="icon"] { min-width: 32px; }
QPushButton[pinKey="true"] { min-height: 56px; min-width: 72px; padding: 0; font-size: 22px; font-weight: 600; color: %text; background: %background; border: 1px solid %border; border-radius: 12px; }
QPushButton[pinKey="true"]:pressed { background: %primaryContainer; }
QPushButton[pinKey="true"]:disabled { color: %hint; }
QLabel[role="dialogTitle"] { font-size: 20px; font-weight: 700; color: %text; }
QLabel[role="section"] { font-size: 16px; font-weight: 700; color: %text; }
QLabel[role="fieldLabel"] { font-size: 13px; font-weight: 600; color: %secondary; }
QLabel[role="fieldNote"] { font-size: 12px; color: %secondary; }
QLabel[role="body"] { font-size: 15px; color: %text; }
QLabel[role="prefix"] { font-size: 15px; font-weight: 600; color: %secondary; background: transparent; }
QLabel[role="state"] { font-size: 16px; color: %secondary; }
QLabel[role="keyCap"] { font-size: 12px; font-weight: 700; color: %secondary; background: %background; border: 1px solid %border; border-radius: 4px; padding: 0 5px; }
QLabel[role="figure"] { font-size: 20px; font-weight: 700; color: %text; }
QLabel[role="countBadge"] { font-size: 12px; font-weight: 700; color: %primary; background: %primaryContainer; border-radius: 10px; padding: 1px 8px; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background: %surface; color: %text; border: 1px solid %border; border-radius: 8px; padding: 6px 10px;
    selection-background-color: %primaryContainer; selection-color: %text;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus { border: 1.5px solid %primary; }
QLineEdit, QComboBox, QSpinBox, QDoubleSpinBox { min-height: %fieldContentpx; }
QPlainTextEdit[readOnly="true"], QTextEdit[readOnly="true"],
QPlainTextEdit[readOnly="true"]:focus, QTextEdit[readOnly="true"]:focus {
    background: %background; color: %secondary; border: 1px solid %border;
}
QLineEdit:read-only, QLineEdit:read-only:focus { background: %border; color: %secondary; border: 1px solid %border; }
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { background: %background; color: %hint; }
QComboBox { padding-right: 32px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 30px; border: none; background: transparent; }
QComboBox::down-arrow { image: url(:/quillo/theme/chevron_down.svg); width: 16px; height: 16px; }
QComboBox::down-arrow:disabled { image: url(:/quillo/theme/chevron_down_disabled.svg); }
QComboBox QAbstractItemView { background: %surface; color: %text; border: 1px solid %border; border-radius: 8px; padding: 4px; outline: 0; selection-background-color: %primaryContainer; selection-color: %text; }
QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; border-radius: 6px; }
QComboBox QAbstractItemView::item:selected, QComboBox QAbstractItemView::item:hover { background: %primaryContainer; color: %text; }
QSpinBox::up-button, QSpinBox::down-button, QDoubleSpinBox::up-button, QDoubleSpinBox::down-button { border: none; background: transparent; width: 20px; }
QCheckBox, QRadioButton { spacing: 10px; color: %text; min-height: 28px; }
QCheckBox::indicator, QRadioButton::indicator { width: 20px; height: 20px; }
QTableView, QListView, QTreeView { background: %surface; border: 1px solid %border; border-radius: 8px; gridline-color: transparent; selection-background-color: %primaryContainer; selection-color: %text; outline: 0; }
QTableView { show-decoration-selected: 1; }
QTableView::item, QListView::item, QTreeView::item { padding: 8px 12px; border: none; }
QTableView::item { border-bottom: 1px solid %border; }
QHeaderView { background: %surface; border: none; }
QHeaderView::section { background: %surface; color: %secondary; font-weight: 600; border: none; border-bottom: 1px solid %border; padding: 8px 12px; }
QTableCornerButton::section { background: %surface; border: none; }
QLineEdit[invalid="true"], QLineEdit[invalid="true"]:focus, QComboBox[invalid="true"], QComboBox[invalid="true"]:focus { border: 1.5px solid %error; }
QTabWidget::pane { border: none; border-top: 1px solid %border; background: %background; top: -1px; }
QTabWidget::tab-bar { left: 16px; }
QTabBar { background: transparent; qproperty-drawBase: 0; }
QTabBar::tab { background: transparent; color: %secondary; font-weight: 600; border: none; border-bottom: 2px solid transparent; padding: 10px 16px; margin-right: 4px; min-height: 20px; }
QTabBar::tab:selected { color: %primary; border-bottom: 2px solid %primary; }
QTabBar::tab:hover:!selected { color: %text; background: %border; }
QTabBar::tab:disabled { color: %hint; }
QScrollArea { background: transparent; border: none; }
QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }
QScrollBar:vertical { background: transparent; width: 12px; margin: 2px; border: none; }
QScrollBar:horizontal { background: transparent; height: 12px; margin: 2px; border: none; }
QScrollBar::handle:vertical { background: %switchOff; border-radius: 4px; min-height: 32px; margin: 0 1px; }
QScrollBar::handle:horizontal { background: %switchOff; border-radius: 4px; min-width: 32px; margin: 1px 0; }
QScrollBar::handle:hover { background: %hint; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }
QScrollBar::add-page, QScrollBar::sub-page { background: none; }
QFrame[frameShape="4"], QFrame[frameShape="5"] { background: %border; border: none; max-height: 1px; }
QFrame[frameShape="5"] { max-height: 16777215px; max-width: 1px; }
QToolTip { background: %text; color: white; border: none; padding: 6px 8px; border-radius: 6px; }
QMenu { background: %surface; color: %text; border: 1px solid %border; border-radius: 8px; padding: 6px; }
QMenu::item { padding: 8px 24px 8px 12px; border-radius: 6px; }
QMenu::item:selected { background: %primaryContainer; color: %text; }
QMenu::item:disabled { color: %hint; }
QMenu::separator { height: 1px; background: %border; margin: 4px 8px; }
QProgressBar { background: %border; border: none; border-radius: 4px; color: %text; text-align: center; }
QProgressBar::chunk { background: %primary; border-radius: 4px; }
QLabel[role="subject"] { font-size: 17px; font-weight: 700; color: %text; background: %boxWarningGround; border: 1px solid %boxWarningEdge; border-radius: 8px; padding: 2px 12px; }
QFrame[tone="error"] { background: %errorTint; border: 1px solid %error; border-radius: 8px; }
QFrame[tone="success"] { background: %successTint; border: 1px solid %successBorder; border-radius: 8px; }
QLabel[role="errorNote"] { color: %errorInk; background: %errorTint; }
QLabel[role="successNote"] { color: %successInk; background: %successTint; }
QFrame[card="true"][muted="true"] { background: %background; }
QLabel[role="itemName"]:disabled { color: %hint; }
QLabel[role="itemName"] { font-size: 15px; font-weight: 600; color: %text; }
QLabel[role="tileTitle"] { font-size: 15px; font-weight: 600; color: %text; }
QLabel[role="total"] { font-size: 24px; font-weight: 700; color: %primary; }
QLabel[role="tag"] { font-size: 12px; font-weight: 700; color: %text; background: %border; border-radius: 6px; padding: 4px 8px; }
QPushButton[variant="stepper"] { min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; padding: 0; border-radius: 8px; background: %surface; border: 1px solid %border; }
QPushButton[variant="stepper"]:hover { background: %primaryContainer; }
QPushButton[variant="stepper"]:disabled { background: %background; }
QPushButton[tile="true"] { min-height: 60px; padding: 0; text-align: left; border-radius: 10px; background: %surface; border: 1px solid %border; }
QPushButton[tile="true"]:hover { background: %background; }
QPushButton[tile="true"]:checked { background: %primaryContainer; border: 2px solid %primary; }
QPushButton[tile="true"]:disabled { background: %background; }
QPushButton[tile="true"] QLabel { background: transparent; }
QPushButton[tile="true"] QLabel:disabled { color: %hint; }
QPlainTextEdit[paper="true"], QPlainTextEdit[paper="true"][readOnly="true"] { background: %background; color: %text; }
QCalendarWidget QWidget#qt_calendar_navigationbar { background: %primary; }
QCalendarWidget QToolButton { color: white; background: %primary; border: none; font-weight: 600; padding: 4px 8px; }
QCalendarWidget QTableView { border: none; border-radius: 0; selection-background-color: %primary; selection-color: white; }
QCalendarWidget QTableView::item { padding: 0; }
QCalendarWidget QTableView:disabled { color: %secondary; }
QPushButton[variant="tonal"] { background: %primaryContainer; color: %primary; font-weight: 600; border: none; }
QPushButton[variant="tonal"]:hover { background: %border; }
QPushButton[variant="filled"], QPushButton[variant="success"], QPushButton[variant="text"], QPushButton[variant="destructive"], QPushButton[variant="tonal"] { border: 1px solid transparent; border-left: none; border-right: none; }
QPushButton[iconOnly="true"] { padding: 0 10px; min-width: 20px; }
QPushButton[fab="true"] { min-height: 48px; border-radius: 24px; padding: 0 22px; font-size: 15px; }
QPushButton[variant="navItem"] { background: transparent; border: none; border-radius: 8px; padding: 0; min-height: 46px; }
QPushButton[variant="navItem"]:hover { background: %background; }
QPushButton[variant="navItem"][active="true"] { background: %primaryContainer; border-left: 3px solid %primary; border-top-left-radius: 0; border-bottom-left-radius: 0; }
QPushButton[variant="navItem"] QLabel { background: transparent; }
QLabel[role="navTitle"] { font-weight: 600; color: %text; }
QPushButton[active="true"] QLabel[role="navTitle"] { color: %primary; }
QPushButton[variant="barArrow"] { background: %background; border: 1px solid %border; border-radius: 6px; min-width: 24px; max-width: 24px; min-height: 24px; max-height: 24px; padding: 0; }
QPushButton[variant="barArrow"]:hover { background: %primaryContainer; border-color: %primary; }
QFrame[popupMenu="true"] { background: %surface; border: 1px solid %border; border-radius: 8px; }
QPushButton[variant="menuItem"], QPushButton[variant="menuItemDanger"] { text-align: left; background: transparent; border: none; border-radius: 6px; padding: 0 14px; min-width: 168px; }
QPushButton[variant="menuItem"] { color: %text; }
QPushButton[variant="menuItemDanger"] { color: %error; }
QPushButton[variant="menuItem"]:hover, QPushButton[variant="menuItem"]:focus, QPushButton[variant="menuItemDanger"]:hover, QPushButton[variant="menuItemDanger"]:focus { background: %background; }
QListView[plain="true"] { border: none; border-radius: 0; background: %surface; }
QListView[cards="true"] { border: none; background: transparent; }
QWidget[listHeader="true"] { background: %background; border-bottom: 1px solid %border; border-top-left-radius: %radiuspx; border-top-right-radius: %radiuspx; }
QLabel[role="columnHeader"] { font-size: 12px; font-weight: 700; color: %secondary; background: transparent; }
QLabel[role="timeChip"] { font-size: 12px; font-weight: 700; color: %primary; background: %primaryContainer; border: 1px solid %primaryContainer; border-radius: 10px; padding: 3px 8px; }
QLabel[role="summaryRow"] { font-size: 14px; color: %text; }
QLabel[role="savings"] { font-size: 14px; font-weight: 600; color: %success; }
QLabel[role="totalDue"] { font-size: 20px; font-weight: 700; color: %text; }
QLabel[role="lineName"] { font-size: 14px; font-weight: 600; color: %text; }
QLabel[role="lineNote"] { font-size: 12px; color: %secondary; }
QLabel[role="lineAmount"] { font-size: 14px; font-weight: 700; color: %text; }
QLabel[role="strong"] { font-weight: 700; color: %text; }
QLabel[role="iconTile"] { background: %primaryContainer; border-radius: 8px; }
QLabel[role="warningNote"] { color: %text; background: %boxWarningGround; border-radius: 8px; padding: 10px; }
QLabel[role="brandTitle"] { font-size: 18px; font-weight: 700; color: %onFill; background: %primary; }
QLabel[role="brandName"] { font-weight: 600; color: %onFill; background: %primary; }
QLabel[role="brandNote"] { font-size: 12px; color: %onFill; background: %primary; }
QLabel[role="sectionCaption"] { font-size: 12px; font-weight: 700; color: %secondary; padding: 8px 8px 2px 8px; }
QLabel[role="navNote"] { font-size: 12px; color: %secondary; }
QFrame[filled="true"] { background: %primary; border: none; border-radius: %radiuspx; }
QWidget[ground="page"] { background: %background; }
QWidget[ground="surface"] { background: %surface; }
QWidget[ground="surface"] QScrollArea { border: none; }
QListView[ground="page"] { border: none; background: %background; }
QScrollArea[clear="true"], QScrollArea[clear="true"] > QWidget, QScrollArea[clear="true"] > QWidget > QWidget { background: transparent; border: none; }
QLineEdit[pin="true"] { lineedit-password-character: 8226; }
QPushButton[variant="textDanger"] { background: transparent; color: %error; font-weight: 600; border: none; }
QPushButton[variant="textDanger"]:hover { background: %errorTint; }
QPushButton[variant="text"][compact="true"] { padding: 0 8px; }
QPushButton[variant="text"][compact="true"][keyCapRoom="true"] { padding: 0 40px 0 6px; }
QPushButton[variant="link"] { min-height: 0; padding: 0; text-align: left; background: transparent; border: none; color: %primary; font-weight: 600; }
QPushButton[variant="link"]:hover { text-decoration: underline; }
)");
    QString out = sheet;
    // The rules by tone come last, so that a tone wins over its role's colour: a frame's
    // "statusBox" (its labels take the tone's dark ink; "error" too, for a refusal), a label's or
    // button's "ink", a button's "statusChip" and a label's "badge" (the look the kit's painted
    // status badge has too).
    const auto statusBox = [this](const QString& key, Tone tone) {
        // Each status box uses three colours: the box's tint as its ground, the bar's ground
        // tinted at 0.45 as its border, so the edge is a step darker than the fill, and the box's
        // dark ink for the label text. QString::arg with several arguments fills %1 to %4 in one
        // pass, so the key fills both selectors, and a key's own text is never read as a marker.
        const Ink ink = boxInk(tone);
        return QStringLiteral(
                   "QFrame[statusBox=\"%1\"] { background: %2; border: 1px solid %3; "
                   "border-radius: 8px; }\n"
                   "QFrame[statusBox=\"%1\"] QLabel { color: %4; background: %2; "
                   "font-weight: 600; }\n")
            .arg(key, ink.ground.name(), tinted(barInk(tone).ground, 0.45).name(), ink.text.name());
    };
    // The key "error" gets the critical tone's box, so a frame with statusBox="error" looks the
    // same as a critical box.
    out += statusBox(QStringLiteral("error"), Tone::critical);
    // For each tone in kTones, five rule sets are keyed by toneKey(tone): a status box, an ink
    // colour for labels and buttons, a status chip, a message bar and a badge. The key is the
    // property value a widget sets, so a widget whose value toneKey never returns gets none of
    // these rules.
    for (const Tone tone : kTones) {
        const QString key = QLatin1String(toneKey(tone));
        out += statusBox(key, tone);
        // Computed once per tone and shared by the chip rule and the badge rule below.
        const Ink badge = badgeInk(tone);
        out += QStringLiteral("QLabel[ink=\"%1\"], QPushButton[ink=\"%1\"] { color: %2; }\n")
                   .arg(key, textInk(tone).name());
        // A chip carries the badge's colours, with the bar's full-strength ground as its border.
        // Its right padding is widened by the withArrow rule appended at the very end.
        out += QStringLiteral(
                   "QPushButton[statusChip=\"%1\"] { color: %2; border: 1px solid %3; "
                   "background: %4; padding-right: 14px; }\n")
                   .arg(key, badge.text.name(), barInk(tone).ground.name(), badge.ground.name());
        // Qt style sheets do not pass properties from a parent to its children, so the bar's
        // labels and buttons each restate the ground and text colours. The dismiss button is found
        // by its object name, and it drops the border and padding so that it stays square.
        const Ink bar = barInk(tone);
        out += QStringLiteral(
                   "QWidget[messageBar=\"%1\"] { background: %2; border-radius: 8px; }\n"
                   "QWidget[messageBar=\"%1\"] QLabel { color: %3; background: %2; "
                   "font-size: 14px; }\n"
                   "QWidget[messageBar=\"%1\"] QPushButton { color: %3; background: %2; "
                   "border: 1px solid %3; font-weight: 600; min-height: 30px; padding: 0 12px; "
                   "border-radius: 6px; }\n"
                   "QWidget[messageBar=\"%1\"] QPushButton#messageDismiss { border: none; "
                   "min-width: 30px; padding: 0; }\n")
                   .arg(key, bar.ground.name(), bar.text.name());
        // Badge labels take badgeInk's pair as it is and have no border, unlike the status chip,
        // which adds the bar ground as its edge.
        out += QStringLiteral(
                   "QLabel[badge=\"%1\"] { color: %2; background: %3; font-size: 12px; "
                   "font-weight: 600; border-radius: 6px; padding: 3px 8px; }\n")
                   .arg(key, badge.text.name(), badge.ground.name());
    }
    // Wherever one placeholder begins with another, the longer one is replaced first:
    // %primaryContainer and %primaryHover before %primary, each %error… name before %error, and
    // each %success… name before %success. Swapping that order would turn %primaryContainer into
    // the primary colour followed by the word Container. The generated tone rules already hold
    // QColor::name()'s #rrggbb form, which no placeholder matches. %radius is replaced by a bare
    // number because the template writes %radiuspx; a cardRadius of 12 gives 12px.
    out.replace(QStringLiteral("%boxWarningGround"), boxInk(Tone::warning).ground.name())
        .replace(QStringLiteral("%boxWarningEdge"), tinted(warning, 0.45).name())
        .replace(QStringLiteral("%primaryContainer"), primaryContainer.name())
        .replace(QStringLiteral("%primaryHover"), primary.darker(115).name())
        .replace(QStringLiteral("%primary"), primary.name())
        .replace(QStringLiteral("%surface"), surface.name())
        .replace(QStringLiteral("%background"), background.name())
        .replace(QStringLiteral("%border"), border.name())
        .replace(QStringLiteral("%radius"), QString::number(cardRadius))
        // The field's 6 px padding and 1 px border above and below make up the rest.
        .replace(QStringLiteral("%fieldContent"), QString::number(kControlHeight - 14))
        .replace(QStringLiteral("%hint"), hint.name())
        .replace(QStringLiteral("%secondary"), secondaryText.name())
        .replace(QStringLiteral("%switchOff"), switchOff.name())
        .replace(QStringLiteral("%errorHover"), error.darker(115).name())
        .replace(QStringLiteral("%errorTint"), tinted(error, 0.08).name())
        .replace(QStringLiteral("%errorContainer"), errorContainer.name())
        // On the pale red ground the red of an error needs a little more depth to read.
        .replace(QStringLiteral("%errorInk"), error.darker(120).name())
        .replace(QStringLiteral("%errorBorder"), error.lighter(170).name())
        .replace(QStringLiteral("%error"), error.name())
        .replace(QStringLiteral("%successTint"), tinted(success, 0.08).name())
        .replace(QStringLiteral("%successBorder"), tinted(success, 0.4).name())
        .replace(QStringLiteral("%successInk"), success.darker(120).name())
        .replace(QStringLiteral("%success"), success.name())
        .replace(QStringLiteral("%warningText"), warningText.name())
        .replace(QStringLiteral("%critical"), critical.name())
        .replace(QStringLiteral("%onFill"), onFill.name())
        .replace(QStringLiteral("%text"), text.name());
    // Appended after the replacement pass and after every per-tone chip rule. With its extra
    // attribute selector it is more specific than any single statusChip rule, so a chip with an
    // arrow gets room for it on the right, whatever its tone.
    out += QStringLiteral("QPushButton[statusChip][withArrow=\"true\"] { padding-right: 30px; }\n");
    return out;
}

// Themes `root` and everything under it. The style is replaced only when the current one is not
// already a ThemeStyle, so repeated calls keep the same instance, and QApplication takes ownership
// of the style it is given. Qt resets the application palette when the style changes, which is why
// the palette is set after the style and not before it.
void AppTheme::applyTo(QWidget* root) const {
    // Check boxes, radio buttons and arrows are drawn by the application's style under the sheet;
    // there is one theme, so the style is the application's.
    if (!qobject_cast<ThemeStyle*>(QApplication::style())) QApplication::setStyle(new ThemeStyle);
    // Widgets the style sheet polishes fall back to the application's palette, not the root's:
    // without this their grounds come out in the platform's grey.
    QApplication::setPalette(palette());
    // The root also gets the palette directly: a palette set on a widget passes down to its
    // children and takes precedence over the application's.
    root->setPalette(palette());
    // With auto-fill, the root paints its own ground from the palette's Window role, which is the
    // theme's background.
    root->setAutoFillBackground(true);
    // The sheet applies to the root and all its descendants, and it is rebuilt from the theme on
    // every call.
    root->setStyleSheet(styleSheet());
}

}  // namespace quillo
