// quillmere-dbsetup: creates the hospital database's schema in an empty
// database (a PostgreSQL server for several workstations, or an SQLite file)
// and, with --demo, loads the demo hospital.
#include "hospitaldb/hospitaldb.h"
#include "platform/db/connection.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    const bool demo = args.removeAll(QStringLiteral("--demo")) > 0;
    if (args.size() != 1 || args.first().startsWith(QLatin1Char('-'))) {
        err << "usage: quillmere-dbsetup DATABASE [--demo]\n"
               "  DATABASE  postgresql://user:password@host:port/dbname, or an SQLite file path\n"
               "  --demo    also load the demo hospital (only into an empty database)\n";
        return 2;
    }
    try {
        db().connect(args.first(), true);
        hospitaldb::createSchema(db());
        out << "Schema created in " << db().ConnectionString() << "\n";
        if (demo) {
            hospitaldb::loadDemoData(db());
            out << "Demo hospital loaded.\n";
        }
    } catch (const DbError& e) {
        err << "quillmere-dbsetup: " << e.Description() << "\n";
        return 1;
    }
    return 0;
}
