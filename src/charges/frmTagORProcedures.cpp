#include "charges/frmTagORProcedures.h"

frmTagORProcedures::frmTagORProcedures() : StandInWindow(QStringLiteral("Tag Procedures")) {}
