namespace quillo {

// Outside a feature's presentation folder the rule does not look.
void buildDemoBar(QLabel* error) {
    error->setProperty("role", QStringLiteral("error"));
}

}  // namespace quillo
