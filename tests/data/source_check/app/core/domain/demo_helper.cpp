#include <QtWidgets/QLabel>
#include "features/demo/domain/demo_value.h"

// #include <QPushButton> in a comment is no include.
