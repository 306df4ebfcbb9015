// Linked with every object of quillo_presentation_models but without quillo_ui and Qt Widgets:
// the program exists only to link, so a model that needs a widget file's code breaks the build.
int main() {
    return 0;
}
