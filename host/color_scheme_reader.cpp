#include "color_scheme_reader.h"

// The signal of the reader interface is generated into this translation unit.
