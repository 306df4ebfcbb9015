namespace quillo {

// Allowed here: the PIN pad's line under its dots, but no palette of its own.
void buildDemoPad(QLabel* error_) {
    error_->setProperty("role", QStringLiteral("error"));
    QPalette red = error_->palette();
    red.setColor(QPalette::WindowText, AppTheme::lightTheme().error);
}

}  // namespace quillo
