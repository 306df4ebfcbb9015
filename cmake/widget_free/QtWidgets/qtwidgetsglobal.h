// Stands in for Qt Widgets' own first header on the presentation models' include path: Qt's base
// include folder is on every Qt target's path, so <QtWidgets/QWidget> would otherwise be found.
#error "A presentation model includes Qt Widgets; widget code belongs to quillo_ui."
