// A page drawn outside the theme takes its inks from it as well.
void drawDemoPage(QPainter& p) {
    p.setPen(Qt::black);
}
