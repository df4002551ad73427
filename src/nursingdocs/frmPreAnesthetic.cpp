#include "nursingdocs/frmPreAnesthetic.h"

frmPreAnesthetic::frmPreAnesthetic() : StandInWindow(QStringLiteral("Pre-Anesthetic Evaluation")) {}
