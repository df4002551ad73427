// Whether a precaution of the catalogue is still offered: the precautions a
// hospital already keeps stay offered.
#include "hospitaldb/migrations.h"
#include "platform/db/connection.h"

namespace {

void addPrecautionStatus(Connection& c)
{
    hospitaldb::addColumn(c, QStringLiteral("BUILD_FILE..tbCoPrecautions"), QStringLiteral("Status VARCHAR(1)"));
    c.execute(QStringLiteral("UPDATE BUILD_FILE..tbCoPrecautions SET Status = 'A' WHERE Status IS NULL"));
}

} // namespace

REGISTER_MIGRATION(160, "Precautions: whether each is still offered", addPrecautionStatus);
