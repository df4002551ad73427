#include "receivables/frmRecievable.h"

frmRecievable::frmRecievable() : StandInWindow(QStringLiteral("Receivable Update")) {}
