#include "receivables/frmListPosted.h"

frmListPosted::frmListPosted() : StandInWindow(QStringLiteral("List of Posted Medicines and Supplies")) {}
