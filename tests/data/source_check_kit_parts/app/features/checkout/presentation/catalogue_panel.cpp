namespace quillo {

// The selling screen's product grid has no leave of its own: its loading and failed pages are the
// kit's.
void buildDemoGrid(QWidget* panel, QListView* grid_, QWidget* failedPage) {
    auto* stack_ = new QStackedWidget(panel);
    stack_->addWidget(new ProgressSpinner(36, 4, stack_));
    stack_->addWidget(grid_);
    stack_->addWidget(failedPage);
}

}  // namespace quillo
