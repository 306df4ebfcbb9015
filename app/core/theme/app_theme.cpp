#include "core/theme/app_theme.h"

#include <QWidget>

namespace quillo {

const AppTheme& AppTheme::lightTheme() {
    static const AppTheme kLight{
        .primary = QColor(0x0F, 0x76, 0x6E),
        .primaryContainer = QColor(0xCC, 0xFB, 0xF1),
        .error = QColor(0xDC, 0x26, 0x26),
        .warning = QColor(0xF5, 0x9E, 0x0B),
        .success = QColor(0x16, 0xA3, 0x4A),
        .text = QColor(0x0F, 0x17, 0x2A),
        .background = QColor(0xF8, 0xFA, 0xFC),
        .surface = QColor(Qt::white),
        .border = QColor(0xE2, 0xE8, 0xF0),
        .hint = QColor(0x94, 0xA3, 0xB8),
        .cardRadius = 12,
    };
    return kLight;
}

QPalette AppTheme::palette() const {
    QPalette p;
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, surface);
    p.setColor(QPalette::AlternateBase, background);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, surface);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, primary);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::PlaceholderText, hint);
    p.setColor(QPalette::ToolTipBase, text);
    p.setColor(QPalette::ToolTipText, Qt::white);
    p.setColor(QPalette::Link, primary);
    p.setColor(QPalette::Disabled, QPalette::Text, hint);
    p.setColor(QPalette::Disabled, QPalette::WindowText, hint);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, hint);
    return p;
}

QString AppTheme::styleSheet() const {
    const QString sheet = QStringLiteral(R"(
QFrame[card="true"] { background: %surface; border: 1px solid %border; border-radius: %radiuspx; }
QWidget[appBar="true"] { background: %surface; border-bottom: 1px solid %border; }
QLabel[role="appBarTitle"] { font-size: 18px; font-weight: 600; color: %text; }
QLabel[role="title"] { font-size: 24px; font-weight: 700; color: %text; }
QLabel[role="hint"] { color: %hint; }
QLabel[role="error"] { color: %error; }
QLabel[role="success"] { color: %success; }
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
QLabel[role="body"] { font-size: 15px; color: %text; }
QLabel[role="prefix"] { font-size: 15px; font-weight: 600; color: %hint; background: transparent; }
QLabel[role="state"] { font-size: 16px; color: %hint; }
QLineEdit, QPlainTextEdit, QTextEdit, QSpinBox, QDoubleSpinBox, QComboBox {
    background: %surface; border: 1px solid %border; border-radius: 8px; padding: 6px 10px;
}
QLineEdit:focus, QPlainTextEdit:focus, QTextEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus,
QComboBox:focus { border: 1.5px solid %primary; }
QTableView, QListView { background: %surface; border: 1px solid %border; border-radius: 8px; gridline-color: %border; selection-background-color: %primaryContainer; selection-color: %text; }
QTableView::item, QListView::item { padding: 6px 8px; }
QHeaderView::section { background: %surface; color: %hint; font-weight: 600; border: none; border-bottom: 1px solid %border; padding: 8px; }
QLineEdit[invalid="true"] { border: 1.5px solid %error; }
QPushButton[variant="tonal"] { background: %primaryContainer; color: %primary; font-weight: 600; border: none; }
QPushButton[variant="tonal"]:hover { background: %border; }
QPushButton[iconOnly="true"] { padding: 0 10px; min-width: 20px; }
QFrame[popupMenu="true"] { background: %surface; border: 1px solid %border; border-radius: 8px; }
QPushButton[variant="menuItem"], QPushButton[variant="menuItemDanger"] { text-align: left; background: transparent; border: none; border-radius: 6px; padding: 0 14px; min-width: 168px; }
QPushButton[variant="menuItem"] { color: %text; }
QPushButton[variant="menuItemDanger"] { color: %error; }
QPushButton[variant="menuItem"]:hover, QPushButton[variant="menuItem"]:focus, QPushButton[variant="menuItemDanger"]:hover, QPushButton[variant="menuItemDanger"]:focus { background: %background; }
QListView[plain="true"] { border: none; border-radius: 0; background: %surface; }
QWidget[listHeader="true"] { background: %background; border-bottom: 1px solid %border; border-top-left-radius: %radiuspx; border-top-right-radius: %radiuspx; }
QLabel[role="columnHeader"] { font-size: 12px; font-weight: 700; color: %secondary; background: transparent; }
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
        // Column captions and other small secondary text: darker than the placeholder grey so
        // that it reads at 4.5 : 1 on white.
        .replace(QStringLiteral("%secondary"), hint.darker(150).name())
        .replace(QStringLiteral("%errorHover"), error.darker(115).name())
        .replace(QStringLiteral("%error"), error.name())
        .replace(QStringLiteral("%success"), success.name())
        .replace(QStringLiteral("%text"), text.name());
    return out;
}

void AppTheme::applyTo(QWidget* root) const {
    root->setPalette(palette());
    root->setAutoFillBackground(true);
    root->setStyleSheet(styleSheet());
}

}  // namespace quillo
