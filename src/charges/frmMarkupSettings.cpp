#include "charges/frmMarkupSettings.h"

frmMarkupSettings::frmMarkupSettings() : StandInWindow(QStringLiteral("Mark Up Settings")) {}
