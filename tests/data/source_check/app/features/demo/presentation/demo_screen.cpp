// A screen may use Widgets and include application code.
#include "features/demo/application/demo_repository.h"

#include <QLabel>
#include <QWidget>
