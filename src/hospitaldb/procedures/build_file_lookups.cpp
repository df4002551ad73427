// BUILD_FILE: catalogue questions asked as functions.
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/procedures.h"
#include "hospitaldb/procedures/lookups_catalogue.h"

namespace {
using lookups_catalogue::Catalogue;
using lookups_catalogue::catalogueOf;
// Answers a yes-or-no question about one catalogue item. The department code picks a catalogue,
// which names the table, the key column and sometimes a section; the query is built from these,
// and its answer comes back as a single row.
QString arg(const QVariantList& a, int i)
{
    return procedures::text(a, i).trimmed();
}
} // namespace

REGISTER_PROCEDURES(build_file_lookups)
{
    // 'Y' when the department's item keeps its catalogue price on every posting.
    procedures::add(QStringLiteral("BUILD_FILE..fn_isExamFixedRate"), {QStringLiteral("@DeptCode"), QStringLiteral("@ExamCode")},
                    [](Connection& c, QVariantList& a) -> RecordSet {
                        const Catalogue cat = catalogueOf(arg(a, 0));
                        // Table and column names cannot be bound as parameters, so they go into
                        // the text; the item code stays a bound value.
                        QString sql = QStringLiteral("SELECT FixRate FROM %1 WHERE %2 = ?").arg(cat.table, cat.key);
                        QVariantList values{arg(a, 1)};
                        // The extra condition and its value must be added together and last,
                        // because the placeholders are filled by position.
                        if (!cat.section.isEmpty()) {
                            sql += QStringLiteral(" AND OtherSectionID = ?");
                            values << cat.section;
                        }
                        // Blanks and letter case are ignored, so " y" counts as Y; a Null or any
                        // other text gives N.
                        const bool fixed = c.scalar(sql, values).toString().trimmed().toUpper() == QLatin1String("Y");
                        return RecordSet({QStringLiteral("isFixRate")}, {{fixed ? QStringLiteral("Y") : QStringLiteral("N")}});
                    });
}
