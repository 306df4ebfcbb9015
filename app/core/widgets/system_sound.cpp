/*
 * Both methods ring the same QApplication beep.
 */
#include "core/widgets/system_sound.h"

#include <QApplication>

namespace quillo {

void SystemSound::beep() {
    QApplication::beep();
}

void SystemSound::alert() {
    QApplication::beep();
}

}  // namespace quillo
