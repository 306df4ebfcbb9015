#include "core/theme/app_theme.h"

#include "core/theme/theme_style.h"

#include <QApplication>
#include <QWidget>

namespace quillo {

const AppTheme& AppTheme::lightTheme() {
    static const AppTheme kLight{
        .primary = QColor(0x0F, 0x76, 0x6E),
        .primaryContainer = QColor(0xCC, 0xFB, 0xF1),
        .error = QColor(0xDC, 0x26, 0x26),
        .warning = QColor(0xF5, 0x9E, 0x0B),
        .warningText = QColor(0xB4, 0x53, 0x09),
        .success = QColor(0x15, 0x80, 0x3D),
        .text = QColor(0x0F, 0x17, 0x2A),
        .secondaryText = QColor(0x47, 0x55, 0x69),
        .background = QColor(0xF8, 0xFA, 0xFC),
        .surface = QColor(Qt::white),
        .border = QColor(0xE2, 0xE8, 0xF0),
        .hint = QColor(0x94, 0xA3, 0xB8),
        .switchOff = QColor(0xCB, 0xD5, 0xE1),
        .cardRadius = 12,
    };
    return kLight;
}

QPalette AppTheme::palette() const {
    QPalette p;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, background);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, surface);
        p.setColor(group, QPalette::AlternateBase, background);
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, surface);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::Highlight, primary);
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::PlaceholderText, hint);
        p.setColor(group, QPalette::ToolTipBase, text);
        p.setColor(group, QPalette::ToolTipText, Qt::white);
        p.setColor(group, QPalette::Link, primary);
        // Frames and rules the platform draws from these would otherwise come out black or grey.
        p.setColor(group, QPalette::Light, surface);
        p.setColor(group, QPalette::Midlight, border);
        p.setColor(group, QPalette::Mid, border);
        p.setColor(group, QPalette::Dark, border);
        p.setColor(group, QPalette::Shadow, border);
    }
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

AppTheme::Ink AppTheme::barInk(MessageKind kind) const {
    switch (kind) {
        case MessageKind::Error:
            return {.text = Qt::white, .ground = error};
        case MessageKind::Warning:
            return {.text = text, .ground = warning};
        case MessageKind::Success:
            return {.text = Qt::white, .ground = success};
        case MessageKind::Accent:
            return {.text = Qt::white, .ground = primary};
        case MessageKind::Default:
            break;
    }
    return {.text = Qt::white, .ground = QColor(0x1E, 0x29, 0x3B)};
}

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
QLabel[role="warning"] { color: %warningText; }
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
QPushButton[variant="outlinedDestructive"] { background: %surface; color: %error; font-weight: 600; border: 1px solid %border; }
QPushButton[variant="outlinedDestructive"]:hover { background: %background; border-color: %error; }
QPushButton[variant="stepper"] { min-width: 36px; max-width: 36px; min-height: 36px; max-height: 36px; padding: 0; border-radius: 8px; background: %surface; border: 1px solid %border; }
QPushButton[variant="stepper"]:hover { background: %primaryContainer; border-color: %primary; }
QPushButton[variant="icon"] { background: transparent; border: none; min-width: 40px; min-height: 40px; padding: 0; border-radius: 20px; }
QPushButton[variant="icon"]:hover { background: %border; }
QPushButton:disabled { color: %hint; }
QPushButton[chip="true"] { min-height: 32px; padding: 0 14px; border-radius: 16px; background: %surface; color: %text; border: 1px solid %border; font-weight: 600; }
QPushButton[chip="true"]:checked { background: %primaryContainer; color: %primary; border: 1px solid %primary; }
QScrollArea#chipScroll, QScrollArea#chipScroll > QWidget#qt_scrollarea_viewport, QWidget#chipStrip { background: transparent; }
QPushButton[pinKey="true"] { min-height: 56px; min-width: 72px; padding: 0; font-size: 22px; font-weight: 600; color: %text; background: %background; border: 1px solid %border; border-radius: 12px; }
QPushButton[pinKey="true"]:pressed { background: %primaryContainer; }
QPushButton[pinKey="true"]:disabled { color: %hint; }
QLabel[role="dialogTitle"] { font-size: 20px; font-weight: 700; color: %text; }
QLabel[role="section"] { font-size: 16px; font-weight: 700; color: %text; }
QLabel[role="fieldLabel"] { font-size: 13px; font-weight: 600; color: %secondary; }
QLabel[role="body"] { font-size: 15px; color: %text; }
QLabel[role="prefix"] { font-size: 15px; font-weight: 600; color: %secondary; background: transparent; }
QLabel[role="state"] { font-size: 16px; color: %secondary; }
QLabel[role="keyCap"] { font-size: 12px; font-weight: 700; color: %secondary; background: %background; border: 1px solid %border; border-radius: 4px; padding: 0 5px; }
QLabel[role="countBadge"] { font-size: 12px; font-weight: 700; color: %primary; background: %primaryContainer; border-radius: 10px; padding: 1px 8px; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background: %surface; color: %text; border: 1px solid %border; border-radius: 8px; padding: 6px 10px;
    selection-background-color: %primaryContainer; selection-color: %text;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus { border: 1.5px solid %primary; }
QLineEdit:read-only, QPlainTextEdit[readOnly="true"], QTextEdit[readOnly="true"],
QLineEdit:read-only:focus, QPlainTextEdit[readOnly="true"]:focus, QTextEdit[readOnly="true"]:focus {
    background: %background; color: %secondary; border: 1px solid %border;
}
QLineEdit:disabled, QComboBox:disabled, QSpinBox:disabled, QDoubleSpinBox:disabled { background: %background; color: %hint; }
QComboBox { padding-right: 32px; }
QComboBox::drop-down { subcontrol-origin: padding; subcontrol-position: center right; width: 30px; border: none; background: transparent; }
QComboBox QAbstractItemView { background: %surface; color: %text; border: 1px solid %border; border-radius: 8px; padding: 4px; outline: 0; selection-background-color: %primaryContainer; selection-color: %text; }
QComboBox QAbstractItemView::item { min-height: 32px; padding: 0 8px; }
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
QLineEdit[invalid="true"], QLineEdit[invalid="true"]:focus { border: 1.5px solid %error; }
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
)");
    QString out = sheet;
    out.replace(QStringLiteral("%primaryContainer"), primaryContainer.name())
        .replace(QStringLiteral("%primaryHover"), primary.darker(115).name())
        .replace(QStringLiteral("%primary"), primary.name())
        .replace(QStringLiteral("%surface"), surface.name())
        .replace(QStringLiteral("%background"), background.name())
        .replace(QStringLiteral("%border"), border.name())
        .replace(QStringLiteral("%radius"), QString::number(cardRadius))
        .replace(QStringLiteral("%hint"), hint.name())
        .replace(QStringLiteral("%secondary"), secondaryText.name())
        .replace(QStringLiteral("%switchOff"), switchOff.name())
        .replace(QStringLiteral("%errorHover"), error.darker(115).name())
        .replace(QStringLiteral("%error"), error.name())
        .replace(QStringLiteral("%success"), success.name())
        .replace(QStringLiteral("%warningText"), warningText.name())
        .replace(QStringLiteral("%text"), text.name());
    return out;
}

void AppTheme::applyTo(QWidget* root) const {
    // Check boxes, radio buttons and arrows are drawn by the application's style under the sheet;
    // there is one theme, so the style is the application's.
    if (!qobject_cast<ThemeStyle*>(QApplication::style())) QApplication::setStyle(new ThemeStyle);
    // Widgets the style sheet polishes fall back to the application's palette, not the root's:
    // without this their grounds come out in the platform's grey.
    QApplication::setPalette(palette());
    root->setPalette(palette());
    root->setAutoFillBackground(true);
    root->setStyleSheet(styleSheet());
}

}  // namespace quillo
