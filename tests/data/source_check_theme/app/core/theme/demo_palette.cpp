// The theme itself may name colours, build its sheet and keep its own tones.
enum class DemoTone { quiet, loud };

void applyDemoPalette(QWidget* root) {
    root->setStyleSheet(QStringLiteral("QLabel { color: #0F172A; background: rgb(1, 2, 3); }"));
    const QColor white = QColor(Qt::white);
    const QColor teal(0x0F, 0x76, 0x6E);
}
