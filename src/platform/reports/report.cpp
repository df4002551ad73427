/*
 * Turns a parsed template and the rows of its queries into a Document of measured lines on pages,
 * and paints, prints or writes that Document out. A Report holds the template, the parameter
 * values and the subreports; the first call that needs a layout makes a Renderer, whose start()
 * runs the queries and lays out the page bands and whose step() adds the body a piece at a time.
 * The Renderer writes into the Document the Report owns, so the two are made and dropped together,
 * and a changed parameter or heading drops both. Layout is in pixels at 96 to the inch whatever
 * the device; print() scales the painter to the device instead of laying out again.
 */
#include "platform/reports/report.h"
#include "platform/reports/document.h"
#include "platform/reports/rows.h"

#include "platform/db/clock.h"
#include "platform/db/connection.h"
#include "platform/vb/vb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace reports {

// --- where templates are ---------------------------------------------------------

QString reportsFolder()
{
    // Templates hold SQL: they are read only from the installed program's
    // own folder, never from a path compiled into it.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Reports");
}

// Finds the template in a fixed order: an absolute path to an existing file as it stands, then the
// last part of the name in the reports folder, first with the letter case given and then with any.
// A relative folder in the name is dropped, so "Old\Bill.txt" is looked for as "Bill.txt".
QString templatePath(const QString& nameOrPath)
{
    QString path = nameOrPath;
    // Must come before the split below, which cuts at forward slashes; a name written with
    // backslashes would otherwise stay in one piece.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QFileInfo(path).isFile() && QFileInfo(path).isAbsolute())
        return path;
    const QString file = path.section(QLatin1Char('/'), -1);
    const QDir dir(reportsFolder());
    if (QFileInfo(dir.filePath(file)).isFile())
        return dir.filePath(file);
    // Callers write the names with their own letter case.
    const QStringList entries = dir.entryList(QDir::Files);
    for (const QString& e : entries)
        if (e.compare(file, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    // Nothing matched: the path of a file that does not exist goes back, and open() turns that
    // into its message that the report is not available.
    return dir.filePath(file);
}

// Names the folder without making it; newPdfFallbackFile() does that when a file is about to be
// written.
QString pdfFallbackFolder()
{
    QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (docs.isEmpty())
        docs = QDir::homePath();
    return docs + QStringLiteral("/Quillmere");
}

// Picks a name no file has yet, from the stem and the time to the second. If that one is taken,
// "-2", "-3" and so on are tried before the ending. Nothing is created here but the folder, so the
// name counts as taken only once the caller has written the file.
QString newPdfFallbackFile(const QString& stem)
{
    const QString folder = pdfFallbackFolder();
    if (!QDir().mkpath(folder))
        throw ReportError(QStringLiteral("No printer is installed, and the folder %1 cannot be made.").arg(QDir::toNativeSeparators(folder)));
    const QString stamped = stem + QLatin1Char('_') + Clock::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString file = folder + QLatin1Char('/') + stamped + QStringLiteral(".pdf");
    for (int n = 2; QFileInfo::exists(file); ++n)
        file = folder + QLatin1Char('/') + stamped + QStringLiteral("-%1.pdf").arg(n);
    return file;
}

// --- fonts and lines --------------------------------------------------------------

QFont lineFont(const Line& l)
{
    static const int sizes[] = {11, 13, 17, 22}; // small, normal, large, huge
    QFont f(QStringLiteral("Sans Serif"));
    f.setStyleHint(QFont::SansSerif);
    f.setHintingPreference(QFont::PreferNoHinting);
    // Sizes run from -1 (small) to 2 (huge), so adding 1 gives the index: 0 is 13 pixels, 2 is 22,
    // and values outside the range take the nearest end. The size is in pixels, not points,
    // because a point size would follow the device's resolution and be enlarged a second time by
    // the scaling in print().
    f.setPixelSize(sizes[std::clamp(l.size + 1, 0, 3)]);
    f.setBold(l.bold || l.heading);
    f.setItalic(l.italic);
    f.setUnderline(l.underline);
    return f;
}

namespace {
// These measures are used both by measureLine() and by drawLine(). If one of the two used another
// padding or gap, text would wrap differently when drawn than when its height was taken, and would
// run into the line below.
constexpr double kPad = 3; // inside a cell, left and right
constexpr double kGap = 2; // below a line
constexpr double kRule = 7; // height of a rule line
constexpr double kChart = 300; // height of a chart line

int qtAlign(Align a)
{
    switch (a) {
    case Align::Center:
        return Qt::AlignHCenter;
    case Align::Right:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}
} // namespace

// Puts the real numbers in place of the markers that resolve() leaves for {page} and {pages}. The
// page counts from 0 and is shown from 1, so page 0 of 3 reads 1 and 3; a negative count means
// that it is not known yet.
QString withPage(QString text, int page, int pages)
{
    text.replace(kPageToken, QString::number(page + 1));
    // A count not known yet (the rest of the report is still being laid out).
    text.replace(kPagesToken, pages < 0 ? QStringLiteral("...") : QString::number(pages));
    return text;
}

// The height a line takes on the page, its gap included: that of its tallest cell once wrapped to
// the cell's width. It has to use the font, padding and wrapping of drawLine(), since paginate()
// fills pages by these heights and nothing is measured again while the body is drawn.
double measureLine(const Line& l, double width)
{
    if (l.rule)
        return kRule;
    if (l.chart)
        return kChart + kGap;
    const QFontMetricsF fm(lineFont(l));
    double h = fm.height();
    for (const Cell& c : l.cells) {
        if (c.text.isEmpty())
            continue;
        // A very narrow cell still gets one pixel, as its padding alone could make the width
        // negative. A cell of a quarter of 700 pixels has 175 - 6 = 169 for its text.
        const double avail = std::max(1.0, c.w * width - 2 * kPad);
        // The page is not known while the height is being found, since the height decides the
        // page. Three-digit numbers stand in (998 is shown as 999), so a line does not need more
        // room later on a page with a shorter number.
        const QString t = l.pageTokens ? withPage(c.text, 998, 999) : c.text;
        // Text that fits on one line has the font's own height, which h already holds, so the
        // slower wrapped measurement is kept for text that needs it.
        if (!t.contains(QLatin1Char('\n')) && fm.horizontalAdvance(t) <= avail)
            continue;
        h = std::max(h, fm.boundingRect(QRectF(0, 0, avail, 1e6), Qt::TextWordWrap | qtAlign(c.align), t).height());
    }
    return h + kGap + (l.heading ? 3 : 0);
}

// Draws a line at y in the height measureLine() gave for it. The caller moves y on by that same
// height; page and pages are used only for lines that carry page markers.
void drawLine(QPainter& p, const Line& l, double y, double width, double height, int page, int pages)
{
    if (l.rule) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(0, y + kRule / 2), QPointF(width, y + kRule / 2));
        return;
    }
    if (l.chart) {
        drawChart(p, l, QRectF(0, y, width, height - kGap));
        return;
    }
    p.setFont(lineFont(l));
    p.setPen(Qt::black);
    for (const Cell& c : l.cells) {
        if (c.text.isEmpty())
            continue;
        const QRectF r(c.x * width + kPad, y, std::max(1.0, c.w * width - 2 * kPad), height);
        p.drawText(r, Qt::TextWordWrap | Qt::AlignTop | qtAlign(c.align),
                   l.pageTokens ? withPage(c.text, page, pages) : c.text);
    }
    if (l.heading) {
        p.setPen(QPen(Qt::black, 1));
        // The rule under a heading falls in the 3 extra pixels measureLine() adds: with text 16
        // high the line is 16 + 2 + 3 = 21 high, and the rule is drawn at 19, clear of the text.
        p.drawLine(QPointF(0, y + height - 2), QPointF(width, y + height - 2));
    }
}

// The line as plain text, for toText() and for the entries of the group tree. Empty cells are left
// out altogether, so the position of a part does not tell which column it came from.
QString lineText(const Line& l, int page, int pages)
{
    QStringList parts;
    for (const Cell& c : l.cells) {
        const QString t = c.text.trimmed();
        if (!t.isEmpty())
            parts << (l.pageTokens ? withPage(t, page, pages) : t);
    }
    return parts.join(QStringLiteral(" | "));
}

// --- evaluation ---------------------------------------------------------------------

struct Renderer {
    // One report or subreport while it is laid out: its section, its rows and its other queries'
    // rows. The pointers own nothing. A subreport's scope lives on the stack in emitLine() and
    // points to the scope around it, which therefore has to outlive it.
    struct Scope {
        Report* report = nullptr;
        Report* root = nullptr;
        const Section* sec = nullptr;
        Rows rows;
        QHash<QString, int> columns; // lower-case name -> ordinal
        QHash<QString, RecordSet> lookups; // lower-case query name -> rows
        // The report around a subreport and the row of it the subreport stands on. resolve() and
        // param() look there for names the subreport does not know; both stay unset for the top
        // report.
        const Scope* parent = nullptr;
        int parentRow = -1;
    };
    struct Ctx {
        const Scope* s = nullptr;
        // Fields are read from `row`, or from row `from` when `row` is -1; totals and charts run
        // over the rows from `from` up to but not including `to`. A group of rows 3 to 5 has from
        // 3 and to 6.
        int row = -1, from = 0, to = 0;
        // Set only for page headers and footers, the bands repeated on each page. Elsewhere
        // resolve() refuses {page} and {pages}.
        bool page = false;
    };

    // Both are held by reference and belong to the Report, which is why invalidate() drops the
    // Renderer before the Document it writes into.
    const Template& t;
    Document& doc;

    // The walk's state starts as each member below says.
    Renderer(const Template& tpl, Document& d) : t(tpl), doc(d) { }

    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportError(QStringLiteral("Report template %1: %2").arg(t.file, what));
    }

    // The text of a value. A null gives an empty text, and a value the format or CStr cannot take
    // gives Qt's own text for it, so one odd value does not stop the report. Called without a
    // format, it also makes the texts that conditions and group keys are compared by.
    static QString display(const QVariant& v, const QString& format)
    {
        if (!v.isValid() || v.isNull())
            return QString();
        try {
            if (!format.isEmpty())
                return vb::Format(v, format);
            return vb::CStr(v);
        } catch (const vb::VbError&) {
            return v.toString();
        }
    }

    // A parameter's value, or, for a subreport parameter that got no value,
    // the field of the same name in the report around it.
    bool param(const Scope& s, const QString& name, QVariant& out) const
    {
        const int i = s.sec->paramIndex(name);
        if (i < 0)
            return false;
        // Values are kept by position and may be fewer than the parameters: with three parameters
        // and two values, the third counts as not given. A value that was given counts even when
        // it is null, and is then not looked for in the report around.
        const QVariantList& values = s.report->m_values;
        if (i < values.size()) {
            out = values[i];
            return true;
        }
        out = QVariant();
        // An inherited value is taken as the subreport's own parameter
        // would take it: a date parameter gets a date, not the text of one.
        if (s.parent && resolve(Ctx{s.parent, s.parentRow, s.parentRow, s.parentRow + 1, false}, name, out, false))
            out = Report::convertParameter(s.report->m_name, s.sec->params[i], out);
        // A declared parameter is found even when it has no value at all. Returning false would
        // send resolve() on to the built-in names and the other queries, where something else of
        // the same name could answer.
        return true;
    }

    // Finds a name in a fixed order: a column of the main query, a parameter, a built-in name, a
    // column of another query written as query.column, and last the report around. The first match
    // wins, so a column called Title hides the section's title. Letter case does not matter. With
    // `must` set an unknown name is an error; without it the result is false.
    bool resolve(const Ctx& c, const QString& name, QVariant& out, bool must) const
    {
        const Scope& s = *c.s;
        const QString key = name.toLower();
        const auto col = s.columns.constFind(key);
        if (col != s.columns.constEnd()) {
            // A report without rows still has its bands laid out. Row -1 then becomes row 0, which
            // the query does not have, and the field is null rather than an error.
            int r = c.row >= 0 ? c.row : c.from;
            out = (r >= 0 && s.rows.has(r)) ? s.rows.value(r, *col) : QVariant();
            return true;
        }
        if (param(s, name, out))
            return true;
        if (key == QLatin1String("hospitalname")) {
            out = s.root->m_hospitalName;
            return true;
        }
        if (key == QLatin1String("hospitaladdress")) {
            out = s.root->m_hospitalAddress;
            return true;
        }
        if (key == QLatin1String("printedby")) {
            out = s.root->m_printedBy;
            return true;
        }
        if (key == QLatin1String("title")) {
            out = s.sec->title;
            return true;
        }
        if (key == QLatin1String("today")) {
            out = Clock::today();
            return true;
        }
        if (key == QLatin1String("now")) {
            out = Clock::now();
            return true;
        }
        if (key == QLatin1String("page") || key == QLatin1String("pages")) {
            if (!c.page)
                fail(QStringLiteral("{%1} belongs in a page header or footer").arg(name));
            // Only a marker is stored, since the page is not known during layout. withPage()
            // replaces it when the line is measured, drawn or turned into text.
            out = key == QLatin1String("page") ? kPageToken : kPagesToken;
            return true;
        }
        const int dot = key.indexOf(QLatin1Char('.'));
        // Another query answers with its first row alone, or with null when it found none. A
        // column it does not have is an error even when `must` is false, because the query itself
        // was named correctly.
        if (dot > 0) {
            const auto q = s.lookups.constFind(key.left(dot));
            if (q != s.lookups.constEnd()) {
                const RecordSet& rs = *q;
                int ci = -1;
                for (int k = 0; k < rs.FieldCount() && ci < 0; ++k)
                    if (rs.FieldNames()[k].compare(name.mid(dot + 1), Qt::CaseInsensitive) == 0)
                        ci = k;
                if (ci < 0)
                    fail(QStringLiteral("query %1 has no column %2").arg(key.left(dot), name.mid(dot + 1)));
                out = rs.RecordCount() ? rs.value(0, ci) : QVariant();
                return true;
            }
        }
        // The report around is asked about the single row the subreport stands on. It is asked
        // without `must`, so that the message about an unknown name comes from the scope where the
        // name was written.
        if (s.parent && resolve(Ctx{s.parent, s.parentRow, s.parentRow, s.parentRow + 1, c.page}, name, out, false))
            return true;
        if (must)
            fail(QStringLiteral("unknown field {%1}").arg(name));
        return false;
    }

    // A total over the rows of the context, nulls left out. For 4, null and 6 the count is 2, the
    // sum 10 and the average 5. Without any value the count and sum are 0, while the average, min
    // and max are null and show as empty. With no column named, the result is the number of rows,
    // nulls or not.
    QVariant aggregate(const Ctx& c, const Expr& e) const
    {
        const Scope& s = *c.s;
        if (e.name.isEmpty())
            return c.to - c.from;
        const auto col = s.columns.constFind(e.name.toLower());
        if (col == s.columns.constEnd())
            fail(QStringLiteral("%1(%2) needs a column of the query").arg(e.agg, e.name));
        double sum = 0;
        int n = 0;
        QVariant best;
        for (int r = c.from; r < c.to; ++r) {
            const QVariant& v = s.rows.value(r, *col);
            if (!v.isValid() || v.isNull())
                continue;
            ++n;
            if (e.agg == QLatin1String("min") || e.agg == QLatin1String("max")) {
                const bool isMin = e.agg == QLatin1String("min");
                if (!best.isValid()) {
                    best = v;
                } else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate) {
                    if (isMin ? v.toDateTime() < best.toDateTime() : v.toDateTime() > best.toDateTime())
                        best = v;
                } else if (isMin ? v.toDouble() < best.toDouble() : v.toDouble() > best.toDouble()) {
                    best = v;
                }
            } else {
                sum += v.toDouble();
            }
        }
        if (e.agg == QLatin1String("count"))
            return n;
        if (e.agg == QLatin1String("sum"))
            return sum;
        if (e.agg == QLatin1String("avg"))
            return n ? QVariant(sum / n) : QVariant();
        return best;
    }

    // Joins the literal pieces and the shown values of a content. `raw` receives the value itself
    // only when the content is one expression and nothing else; text mixed with fields has no
    // single value, and `raw` is then left untouched.
    QString evaluate(const Ctx& c, const Content& content, QVariant* raw) const
    {
        QString out;
        for (const Content::Segment& seg : content.segments) {
            if (seg.expr < 0) {
                out += seg.literal;
                continue;
            }
            const Expr& e = content.exprs[seg.expr];
            QVariant v;
            if (!e.agg.isEmpty())
                v = aggregate(c, e);
            else
                resolve(c, e.name, v, true);
            if (raw && content.single())
                *raw = v;
            out += display(v, e.format);
        }
        return out;
    }

    // Whether a band or a group level applies. The value is compared as trimmed text without
    // regard to case, so a numeric 5 equals the template's "5". No condition at all holds.
    bool holds(const Ctx& c, const Condition& cond) const
    {
        if (cond.op == Condition::None)
            return true;
        QVariant v;
        resolve(c, cond.name, v, true);
        const QString text = display(v, QString()).trimmed();
        switch (cond.op) {
        case Condition::NotEmpty:
            // A zero and a False count as empty too, so a band can be shown for a flag or an
            // amount without a comparison.
            return !text.isEmpty() && text != QLatin1String("0") && text.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
        case Condition::Equal:
            return text.compare(cond.values.value(0), Qt::CaseInsensitive) == 0;
        case Condition::NotEqual:
            return text.compare(cond.values.value(0), Qt::CaseInsensitive) != 0;
        case Condition::In:
            for (const QString& x : cond.values)
                if (text.compare(x, Qt::CaseInsensitive) == 0)
                    return true;
            return false;
        default:
            return true;
        }
    }

    // The columns' weights as shares of the width: 1, 2 and 1 give 0.25, 0.5 and 0.25.
    QVector<double> fractions(const Section& sec) const
    {
        double total = 0;
        for (const Column& col : sec.columns)
            total += col.weight;
        QVector<double> out;
        for (const Column& col : sec.columns)
            out << col.weight / total;
        return out;
    }

    // Emits one layout line (or a subreport) into `out`.
    void emitLine(const Ctx& c, const LineDef& d, QVector<Line>& out, bool& pendingBreak)
    {
        // A page break makes no line of its own. The flag waits for the next line laid out, which
        // may come from another band, a detail row or a subreport; if none follows, no empty page
        // is made.
        if (d.kind == LineDef::PageBreak) {
            pendingBreak = true;
            return;
        }
        if (d.kind == LineDef::Subreport) {
            Scope sub;
            Report& r = c.s->root->subreport(d.subreport);
            // The subreport is opened afresh each time its line is reached, so its queries run
            // again with the values of the current row. Its lines go straight into the same list
            // as those of the report around it.
            openScope(sub, r, c.s->root, c.s, c.row >= 0 ? c.row : c.from);
            const int before = int(out.size());
            body(sub, out, pendingBreak, false);
            // The break belongs to the subreport's first line, whichever that turns out to be; a
            // subreport that laid out nothing causes none.
            if (d.pageBreakBefore && out.size() > before)
                out[before].pageBreak = true;
            return;
        }
        Line l;
        l.bold = d.bold;
        l.italic = d.italic;
        l.underline = d.underline;
        l.size = d.size;
        l.rule = d.kind == LineDef::Rule;
        // The first line after a break takes the flag and clears it, so one break starts one page.
        l.pageBreak = pendingBreak || d.pageBreakBefore;
        pendingBreak = false;
        if (d.kind == LineDef::Chart) {
            // One point per row of the band (the group's rows in a group
            // header, every row in a report header); a value that is no
            // number is left out of the chart.
            l.chart = true;
            QStringList listed;
            for (int r = c.from; r < c.to; ++r) {
                const Ctx rc{c.s, r, r, r + 1, false};
                ChartPoint pt;
                pt.label = evaluate(rc, d.cells[0], nullptr).trimmed();
                QString value = evaluate(rc, d.cells[1], nullptr).trimmed();
                value.remove(QLatin1Char(','));
                bool ok = false;
                pt.value = value.toDouble(&ok);
                if (!ok)
                    continue;
                l.points << pt;
                listed << pt.label + QStringLiteral(" = ") + value;
            }
            // The chart is drawn from its points; this cell gives lineText() something to say for
            // it in the text output and in the group tree.
            Cell cell;
            cell.text = QStringLiteral("Chart: ") + (listed.isEmpty() ? QStringLiteral("no values") : listed.join(QStringLiteral("; ")));
            l.cells << cell;
        } else if (d.kind == LineDef::Text) {
            Cell cell;
            cell.text = evaluate(c, d.cells[0], &cell.raw);
            cell.align = d.align;
            if (d.cells[0].single())
                cell.format = d.cells[0].exprs[0].format;
            l.cells << cell;
        } else if (d.kind == LineDef::Row) {
            const int n = int(d.cells.size());
            for (int i = 0; i < n; ++i) {
                Cell cell;
                cell.text = evaluate(c, d.cells[i], &cell.raw);
                cell.x = double(i) / n;
                cell.w = 1.0 / n;
                // The cell's own alignment comes first, then the line's if it was set, then left.
                // In a line laid on the columns, below, the column's alignment takes the last
                // place.
                cell.align = d.cells[i].align >= 0 ? Align(d.cells[i].align) : d.alignSet ? d.align
                                                                                          : Align::Left;
                l.cells << cell;
            }
        } else if (d.kind == LineDef::Cols) {
            const Section& sec = *c.s->sec;
            const QVector<double> f = fractions(sec);
            double x = 0;
            // Runs over the section's columns, not the line's cells, so that a total stands under
            // its column. Missing cells are left blank at their width, and cells beyond the last
            // column are not shown.
            for (int i = 0; i < sec.columns.size(); ++i) {
                Cell cell;
                if (i < d.cells.size()) {
                    cell.text = evaluate(c, d.cells[i], &cell.raw);
                    if (d.cells[i].single())
                        cell.format = d.cells[i].exprs[0].format;
                }
                cell.x = x;
                cell.w = f[i];
                cell.align = i < d.cells.size() && d.cells[i].align >= 0 ? Align(d.cells[i].align)
                    : d.alignSet                                         ? d.align
                                                                         : sec.columns[i].align;
                x += f[i];
                l.cells << cell;
            }
            l.tabular = true;
        }
        // Marks the lines holding a page marker, so that withPage() is run for these alone each
        // time a line is measured or drawn.
        for (const Cell& cell : l.cells)
            l.pageTokens = l.pageTokens || cell.text.contains(QLatin1Char('\x01'));
        out << l;
    }

    void bands(const Ctx& c, const QVector<Band>& list, QVector<Line>& out, bool& pendingBreak)
    {
        for (const Band& b : list)
            if (holds(c, b.when))
                for (const LineDef& d : b.lines)
                    emitLine(c, d, out, pendingBreak);
    }

    Line headingLine(const Section& sec) const
    {
        Line l;
        l.heading = true;
        l.tabular = true;
        const QVector<double> f = fractions(sec);
        double x = 0;
        for (int i = 0; i < sec.columns.size(); ++i) {
            Cell cell;
            cell.text = sec.columns[i].heading;
            cell.x = x;
            cell.w = f[i];
            cell.align = sec.columns[i].align;
            x += f[i];
            l.cells << cell;
        }
        return l;
    }

    // One row of the query: first the line of the section's columns, if it has any, then the
    // detail bands. Fields and totals in both see this row alone. A waiting page break goes to
    // whichever line comes first.
    void detailRow(const Scope& s, int r, QVector<Line>& out, bool& pendingBreak)
    {
        const Ctx c{&s, r, r, r + 1, false};
        const Section& sec = *s.sec;
        if (!sec.columns.isEmpty()) {
            Line l;
            l.tabular = true;
            l.pageBreak = pendingBreak;
            pendingBreak = false;
            const QVector<double> f = fractions(sec);
            double x = 0;
            for (int i = 0; i < sec.columns.size(); ++i) {
                Cell cell;
                cell.text = evaluate(c, sec.columns[i].content, &cell.raw);
                if (sec.columns[i].content.single())
                    cell.format = sec.columns[i].content.exprs[0].format;
                cell.x = x;
                cell.w = f[i];
                cell.align = sec.columns[i].align;
                x += f[i];
                l.cells << cell;
            }
            out << l;
        }
        bands(c, sec.detail, out, pendingBreak);
    }

    // The column a group breaks on; fails when the query lacks it.
    int groupColumn(const Scope& s, const Group& g) const
    {
        const auto col = s.columns.constFind(g.column.toLower());
        if (col == s.columns.constEnd())
            fail(QStringLiteral("group by %1: the query has no such column").arg(g.column));
        return *col;
    }

    // The header of the group of rows [i, j) at `level`.
    void groupHeader(const Scope& s, int level, int col, int i, int j, QVector<Line>& out, bool& pendingBreak, bool top)
    {
        const Group& g = s.sec->groups[level];
        // A group that starts at row 0 stays under the report header instead of leaving it alone
        // on a page; the groups after it start a new page.
        if (g.newPage && i != 0 && !out.isEmpty())
            pendingBreak = true;
        const int before = int(out.size());
        bands(Ctx{&s, i, i, j, false}, g.header, out, pendingBreak);
        if (!top)
            return;
        Report::GroupEntry e;
        e.level = level;
        // The group's value is only the first choice for the tree; the first header line with some
        // text replaces it, so the tree reads as the page does.
        e.text = display(s.rows.value(i, col), QString());
        for (int k = before; k < out.size(); ++k) {
            const QString text = lineText(out[k], 0, 0);
            if (!text.isEmpty()) {
                e.text = text;
                break;
            }
        }
        doc.tree << e;
        // Where the group's lines begin. If its header laid out nothing, this is the index of the
        // next line to come, so the page can be told only after that line is placed, in paginate()
        // or finish().
        doc.treeLine << before;
    }

    // Whether lines of the bands reach over the rows of their band (a
    // total, a count, a chart) rather than its first row alone.
    static bool needsRows(const QVector<Band>& list)
    {
        for (const Band& b : list)
            for (const LineDef& d : b.lines) {
                if (d.kind == LineDef::Chart)
                    return true;
                for (const Content& c : d.cells)
                    for (const Expr& e : c.exprs)
                        if (!e.agg.isEmpty())
                            return true;
            }
        return false;
    }

    // The rows of a report in their groups, walked one move at a time (a
    // group's header, a detail row, a group's footer), so that a long report
    // can be laid out in pieces. Where a group ends is found as the walk
    // reaches it: a group's header waits for the group's last row only when
    // it shows a total of the group.
    struct Walk {
        struct Frame {
            int level = 0;
            int from = 0, i = 0; // the frame's first row, the next one
            int to = -1; // the end of the frame's rows, -1 until found
            int seen = 0; // the rows before it are known to be the frame's
            int col = -1; // the column the level groups on, once known
            bool open = false; // a group of the level is under way, from row i
            int j = -1; // its end, once found
            QString key; // its value of the column
        };
        const Scope* s = nullptr;
        bool top = false;
        // The first frame spans the whole query, and each frame above it the rows of the open
        // group in the frame below. With two group levels in use there are three frames while
        // detail rows are laid out, the last having no level left to group by.
        QVector<Frame> stack;
        bool done() const { return stack.isEmpty(); }
    };

    static Walk walk(const Scope& s, bool top)
    {
        Walk w;
        w.s = &s;
        w.top = top;
        w.stack.append(Walk::Frame{});
        return w;
    }

    // Whether row r is one of frame k's: a row the query has, for the
    // outermost frame; a row of the group around it, for the others. The
    // first row found not to be one ends the frame, and the group around it.
    bool inFrame(Walk& w, int k, int r) const
    {
        Walk::Frame& f = w.stack[k];
        // Each answer is kept: rows before `seen` are known to belong, and `to` is final once
        // found. A row is thus not compared again when the walk or a deeper frame asks about it.
        if (f.to >= 0)
            return r < f.to;
        if (r < f.seen)
            return true;
        bool in = false;
        if (k == 0) {
            in = w.s->rows.has(r);
        } else {
            // A row belongs to the group when it belongs to the frame around and shows the same
            // value in the group's column. Only neighbouring rows are joined, so the query has to
            // sort by the group columns: A, B, A makes three groups.
            const Walk::Frame& around = w.stack[k - 1];
            in = inFrame(w, k - 1, r) && display(w.s->rows.value(r, around.col), QString()) == around.key;
        }
        if (in) {
            f.seen = r + 1;
            return true;
        }
        // Row r is the first one beyond this frame, so it also ends the group that the frame below
        // has open. When an outer value changes, the recursion above has already closed the outer
        // group: with keys A, A, B both groups end at row 2.
        f.to = r;
        if (k > 0)
            w.stack[k - 1].j = r;
        return false;
    }

    // One move of the walk; false once it is done. A move that throws (a
    // row that has not come yet) leaves the walk as it was.
    bool walkStep(Walk& w, QVector<Line>& out, bool& pendingBreak)
    {
        if (w.done())
            return false;
        const Scope& s = *w.s;
        const Section& sec = *s.sec;
        const int k = int(w.stack.size()) - 1;
        Walk::Frame& f = w.stack.last();
        // Past the last group level there are only detail rows, one for each move. When they run
        // out the frame goes, and the next move finds the group below still open and lays out its
        // footer.
        if (f.level >= sec.groups.size()) {
            if (inFrame(w, k, f.i)) {
                detailRow(s, f.i++, out, pendingBreak);
                return true;
            }
            w.stack.removeLast();
            return !w.done();
        }
        const Group& g = sec.groups[f.level];
        if (f.col < 0) {
            // Whether the level is used is decided on the frame's first row and holds for all its
            // rows. A level that does not apply is skipped by raising the number, so the same
            // frame goes on to the next level or to the detail rows.
            if (!holds(Ctx{&s, f.from, f.from, f.from + 1, false}, g.when)) {
                ++f.level; // the level does not apply to these rows
                return true;
            }
            f.col = groupColumn(s, g);
        }
        if (f.open) {
            // The group's rows have all been laid out, and its end was found on the way. Fields in
            // the footer read the group's last row, j - 1, and totals cover the rows from i to j -
            // 1; the next group then starts at j.
            bands(Ctx{&s, f.j - 1, f.i, f.j, false}, g.footer, out, pendingBreak);
            f.i = f.j;
            f.open = false;
            return true;
        }
        if (!inFrame(w, k, f.i)) {
            w.stack.removeLast();
            return !w.done();
        }
        // Copied before the append below, which may move the frames and leave `f` pointing at
        // freed memory. That is also why the group is reached through w.stack[k] further down.
        const int i = f.i, level = f.level, col = f.col;
        f.key = display(s.rows.value(i, col), QString());
        Walk::Frame inner;
        inner.level = level + 1;
        inner.from = inner.i = i;
        w.stack.append(inner); // f is not used after this
        int j = i + 1;
        // Only a header with a total or a chart has to know where its group ends, which means
        // reading all its rows first. Any other header is given its first row and goes out at
        // once.
        if (needsRows(g.header)) {
            try {
                while (inFrame(w, k + 1, j))
                    ++j;
            } catch (...) {
                // A row has not come yet. Taking the new frame off again, with `open` still unset,
                // lets the next call start this same move from the beginning.
                w.stack.removeLast();
                throw;
            }
        }
        w.stack[k].open = true;
        groupHeader(s, level, col, i, j, out, pendingBreak, w.top);
        return true;
    }

    // The value for one placeholder of a query. Parameters come before everything else here; other
    // names go through resolve(), so a subreport's query can take a field of the row it stands on,
    // and a query listed after the main one a column of that one's first row.
    QVariant bound(const Scope& s, const Query::Ref& ref) const
    {
        QVariant v;
        if (!param(s, ref.name, v))
            resolve(Ctx{&s, -1, 0, 0, false}, ref.name, v, true);
        // The offset is in days for a date and is added as a number otherwise. An offset of 1
        // turns the last day of a period into the day after it; a null stays null.
        if (ref.offset && v.isValid() && !v.isNull()) {
            if (v.typeId() == QMetaType::QDateTime)
                v = v.toDateTime().addDays(ref.offset);
            else if (v.typeId() == QMetaType::QDate)
                v = v.toDate().addDays(ref.offset);
            else
                v = v.toDouble() + ref.offset;
        }
        return v;
    }

    void openScope(Scope& s, Report& r, Report* root, const Scope* parent, int parentRow)
    {
        s.report = &r;
        s.root = root;
        s.sec = &t.sections[r.m_section];
        s.parent = parent;
        s.parentRow = parentRow;
        const int main = s.sec->mainQuery();
        // The queries run in the template's order. The main one supplies the rows to walk; the
        // others are read at once and answer as query.column. If the main query returns two
        // columns of one name, the later one is found under it.
        for (int i = 0; i < s.sec->queries.size(); ++i) {
            const Query& q = s.sec->queries[i];
            QVariantList values;
            for (const Query::Ref& ref : q.refs)
                values << bound(s, ref);
            if (i == main) {
                // The top report's rows come as they are read; a
                // subreport's few are read at once, for each row it is on.
                s.rows = Rows::query(q.sql, values, parent == nullptr);
                const QStringList& names = s.rows.names();
                for (int k = 0; k < names.size(); ++k)
                    s.columns.insert(names[k].toLower(), k);
            } else {
                s.lookups.insert(q.name.toLower(), db().open(q.sql, values));
            }
        }
    }

    // Report header, detail rows in their groups, report footer.
    void body(const Scope& s, QVector<Line>& out, bool& pendingBreak, bool top)
    {
        const int n = s.rows.count();
        const Ctx all{&s, n ? 0 : -1, 0, n, false};
        bands(all, s.sec->reportHeader, out, pendingBreak);
        // A subreport's column headings are an ordinary line above its rows, and are left out when
        // it has none. The top report's headings are kept in the Document and repeated on each
        // page.
        if (!top && !s.sec->columns.isEmpty() && s.sec->headings && n)
            out << headingLine(*s.sec);
        if (n == 0) {
            bands(all, s.sec->noData, out, pendingBreak);
        } else {
            Walk w = walk(s, top);
            while (walkStep(w, out, pendingBreak)) {
            }
        }
        // The report footer reads its fields from the last row and totals over all of them;
        // without rows its fields are null.
        bands(Ctx{&s, n ? n - 1 : -1, 0, n, false}, s.sec->reportFooter, out, pendingBreak);
    }

    // The report is laid out a piece at a time, so that a viewer shows the
    // first page of a long report at once and lays out the rest after it:
    // the top report's rows go out as they are read, some fifty lines at a
    // time, and every line is placed on its page as it comes.
    Scope top;
    Walk topWalk;
    bool pending = false; // a page break waits for the next line
    bool finished = false;
    int measured = 0; // body lines placed on their pages
    int treePlaced = 0; // group tree entries whose page is known
    // `y` is the height already filled on the current page, and `avail` the height a page has for
    // body lines.
    double y = 0, avail = 0;

    // Opens the queries and lays out what comes before the first row. It has to run once before
    // step(), because it sets the page sizes paginate() works with and the walk step() moves
    // along. A report without rows is finished here.
    void start(Report& r)
    {
        openScope(top, r, &r, nullptr, -1);
        const Section& sec = *top.sec;
        doc.title = sec.title;
        doc.layout = sec.page;
        const QRect content = sec.page.paintRectPixels(96);
        doc.width = content.width();
        doc.height = content.height();
        // The page header and footer are evaluated once for the whole report, so their fields show
        // the first row on each page; only the page numbers differ.
        const Ctx page = whole(needsRows(sec.pageHeader) || needsRows(sec.pageFooter), true);
        bool ignore = false;
        bands(page, sec.pageHeader, doc.header, ignore);
        bands(page, sec.pageFooter, doc.footer, ignore);
        if (!sec.columns.isEmpty() && sec.headings) {
            doc.headings = headingLine(sec);
            doc.hasHeadings = true;
        }
        doc.columnCount = int(sec.columns.size());
        for (const Column& col : sec.columns)
            doc.columnWeights << col.weight;
        for (const Line& l : std::as_const(doc.header))
            doc.headerH += measureLine(l, doc.width);
        for (const Line& l : std::as_const(doc.footer))
            doc.footerH += measureLine(l, doc.width);
        if (doc.hasHeadings)
            doc.headingsH = measureLine(doc.headings, doc.width);
        // The body gets what the other bands leave: 1000 high with 60, 20 and 30 taken leaves 890.
        // At least 40 is kept, so that tall bands cannot bring the room down to nothing or below.
        avail = std::max(40.0, doc.height - doc.headerH - doc.headingsH - doc.footerH);
        doc.pageStart = {0};

        const Ctx all = whole(needsRows(sec.reportHeader), false);
        bands(all, sec.reportHeader, doc.body, pending);
        if (!top.rows.has(0)) {
            bands(all, sec.noData, doc.body, pending);
            bands(Ctx{&top, -1, 0, 0, false}, sec.reportFooter, doc.body, pending);
            finish();
            return;
        }
        topWalk = walk(top, true);
        paginate();
    }

    // The context of the bands about the whole report (its page header and
    // footer, its report header): its first row, and every row only for
    // lines that need them, which wait for the last row to be read.
    Ctx whole(bool everyRow, bool page) const
    {
        if (!top.rows.has(0))
            return Ctx{&top, -1, 0, 0, page};
        return Ctx{&top, 0, 0, everyRow ? top.rows.count() : 1, page};
    }

    // Lays out the next piece (some fifty lines); false once the report is complete.
    bool step()
    {
        if (finished)
            return false;
        // The target is checked between moves, so a move that lays out many lines, such as a row
        // with a subreport, can pass it. Moves without lines do not count towards it.
        const int target = int(doc.body.size()) + 50;
        try {
            while (doc.body.size() < target && walkStep(topWalk, doc.body, pending)) {
            }
        } catch (const Rows::NotYet&) {
            paginate(); // the lines laid out before the rows ran out
            throw;
        }
        // The loop above may also have stopped at its target, so the walk itself is asked. The
        // report footer comes here, when the last row is known; n is above 0, since start()
        // finished a report without rows.
        if (topWalk.done()) {
            const int n = top.rows.count();
            bands(Ctx{&top, n - 1, 0, n, false}, top.sec->reportFooter, doc.body, pending);
            finish();
            return false;
        }
        paginate();
        return true;
    }

    // Places the lines laid out since the last call on their pages.
    void paginate()
    {
        doc.heights.reserve(doc.body.size());
        for (; measured < doc.body.size(); ++measured) {
            const double h = measureLine(doc.body[measured], doc.width);
            doc.heights << h;
            // A line that does not fit starts a page: with 890 available and 880 filled, a line of
            // 18 goes to the next one. The first line of a page stays whatever its height or flag,
            // so a line taller than the page, or a break at the very start, leaves no empty page.
            if (y > 0 && (doc.body[measured].pageBreak || y + h > avail)) {
                doc.pageStart << measured;
                y = 0;
            }
            y += h;
        }
        // A group's page is known once its first line has been placed.
        for (; treePlaced < doc.tree.size() && doc.treeLine[treePlaced] < measured; ++treePlaced)
            doc.tree[treePlaced].page = pageOfLine(doc.treeLine[treePlaced]);
    }

    int pageOfLine(int line) const
    {
        const auto it = std::upper_bound(doc.pageStart.cbegin(), doc.pageStart.cend(), line);
        return int(it - doc.pageStart.cbegin()) - 1;
    }

    void finish()
    {
        paginate();
        // A group left over here has no line of its own or after it; its index lies just past the
        // last line, which puts it on the last page.
        for (; treePlaced < doc.tree.size(); ++treePlaced)
            doc.tree[treePlaced].page = pageOfLine(doc.treeLine[treePlaced]);
        finished = true;
        doc.complete = true;
    }

    // Pages whose every line is placed.
    int pagesDone() const { return finished ? doc.pages() : int(doc.pageStart.size()) - 1; }
};

// --- Report ---------------------------------------------------------------------------

Report::Report() = default;
// Defined here because Renderer is a complete type only in this file, and destroying the one a
// Report holds needs the complete type.
Report::~Report() = default;

std::shared_ptr<Report> Report::open(const QString& path)
{
    const QString file = templatePath(path);
    // The user is told which report, never where the program looked for it.
    const QString name = QFileInfo(file).fileName();
    if (!QFileInfo::exists(file))
        throw ReportError(QStringLiteral("The report %1 is not available yet: its template has not been written.").arg(name));
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("The report template %1 cannot be opened: %2").arg(name, f.errorString()));
    // Only the file name is passed on. It becomes the report's name and appears in messages, so
    // the folder does not.
    return fromText(QString::fromUtf8(f.readAll()), QFileInfo(file).fileName());
}

// Section 0 is the report itself and each section after it a subreport, all sharing one parsed
// template. The subreports form a flat list on the main report, even those used inside another
// subreport; that is why emitLine() asks the root for them.
std::shared_ptr<Report> Report::fromText(const QString& text, const QString& name)
{
    auto t = std::make_shared<const Template>(parseTemplate(text, name));
    std::shared_ptr<Report> r(new Report);
    r->m_name = name;
    r->m_template = t;
    for (int i = 1; i < t->sections.size(); ++i) {
        std::shared_ptr<Report> sub(new Report);
        sub->m_name = t->sections[i].name;
        sub->m_template = t;
        sub->m_section = i;
        r->m_subreports << sub;
    }
    return r;
}

QString Report::title() const
{
    return m_template->sections[m_section].title;
}

void Report::setHospital(const QString& name, const QString& address)
{
    m_hospitalName = name;
    m_hospitalAddress = address;
    // These texts are written into the lines during layout, so an existing layout would go on
    // showing the old ones.
    invalidate();
}

void Report::setPrintedBy(const QString& userName)
{
    m_printedBy = userName;
    invalidate();
}

QStringList Report::parameterNames() const
{
    QStringList out;
    for (const ParamDef& p : m_template->sections[m_section].params)
        out << p.name;
    return out;
}

// Null is returned for a name the report does not have as well as for a parameter that got no
// value.
QVariant Report::parameter(const QString& name) const
{
    const int i = m_template->sections[m_section].paramIndex(name);
    return i >= 0 && i < m_values.size() ? m_values[i] : QVariant();
}

// Brings a value to its parameter's declared type, or throws with the report, the value and the
// type expected. A blank text counts as no value for a date, a number or a Bool, while a text
// parameter keeps it as it is.
QVariant Report::convertParameter(const QString& reportName, const ParamDef& d, const QVariant& v)
{
    const bool empty = !v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty());
    auto refuse = [&](const char* kind) -> QVariant {
        throw ReportError(QStringLiteral("The report %1 cannot take \"%2\" as %3: %4 is expected.")
                              .arg(reportName, v.toString(), d.name, QLatin1String(kind)));
    };
    switch (d.type) {
    case ParamDef::Text:
        return !v.isValid() || v.isNull() ? QVariant() : QVariant(Renderer::display(v, QString()));
    case ParamDef::Date:
        if (empty)
            return QVariant();
        if (!vb::IsDate(v))
            return refuse("a date");
        return QVariant(vb::CDate(v));
    case ParamDef::Number:
        if (empty)
            return QVariant();
        if (!vb::IsNumeric(v))
            return refuse("a number");
        return QVariant(vb::CDbl(v));
    case ParamDef::Bool:
        if (empty)
            return QVariant();
        // A Bool is taken from a real Bool, from a number (0 is False, others True) or from the
        // two words in any letter case.
        if (v.typeId() == QMetaType::Bool)
            return v;
        if (vb::IsNumeric(v))
            return QVariant(vb::CDbl(v) != 0);
        if (v.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (v.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
        return refuse("True or False");
    }
    return v;
}

// Values go to the parameters by position: extra ones are ignored, and missing ones stay ungiven,
// so that a subreport can take them from the report around. All are converted before any is
// stored, so a refused value leaves the earlier set and the layout in place.
void Report::setParameters(const QVariantList& values)
{
    const QVector<ParamDef>& defs = m_template->sections[m_section].params;
    QVariantList out;
    for (int i = 0; i < defs.size() && i < values.size(); ++i)
        out << convertParameter(m_name, defs[i], values[i]);
    m_values = out;
    invalidate();
}

// Finds a subreport by name in any letter case. Setting a parameter on it drops only the
// subreport's own layout, so its values have to be set before the main report is laid out.
Report& Report::subreport(const QString& name)
{
    for (const auto& s : std::as_const(m_subreports))
        if (s->m_name.compare(name, Qt::CaseInsensitive) == 0)
            return *s;
    // A subreport's own subreports live with the main report.
    if (m_section != 0)
        throw ReportError(QStringLiteral("The report %1 has no subreport %2.").arg(m_template->file, name));
    throw ReportError(QStringLiteral("The report %1 has no subreport %2.").arg(m_name, name));
}

QPageLayout Report::pageLayout() const
{
    return m_template->sections[m_section].page;
}

// Drops the layout, to be made again when next asked for. The Renderer goes first because it
// refers to the Document. References from document() or partialDocument() are dead afterwards.
void Report::invalidate()
{
    m_renderer.reset();
    m_doc.reset();
}

Renderer& Report::renderer()
{
    if (!m_doc) {
        m_doc = std::make_unique<Document>();
        m_renderer = std::make_unique<Renderer>(*m_template, *m_doc);
        // If start() fails, for instance on a query, both objects are dropped. A half-made
        // Document would otherwise be taken for a started one by the next call; this way that call
        // starts over and reports the error again.
        try {
            m_renderer->start(*this);
        } catch (...) {
            m_renderer.reset();
            m_doc.reset();
            throw;
        }
    }
    return *m_renderer;
}

// Lays out the whole report, waiting for its rows as long as they take. Later calls return the
// finished Document at once.
const Document& Report::document()
{
    Renderer& r = renderer();
    while (r.step()) {
    }
    return *m_doc;
}

// Lays out only until that many pages are full. A page counts once the next one has begun or the
// report is complete, so the result can be below the number asked for when the report is shorter,
// and above it when more was laid out before.
int Report::layOutPages(int pages)
{
    Renderer& r = renderer();
    while (r.pagesDone() < pages && r.step()) {
    }
    return r.pagesDone();
}

// Lays out for about the given time; true means that there is more to do and the caller should
// call again. The first call also runs start(), which waits for its rows without this limit.
bool Report::layOutMore(int milliseconds)
{
    Renderer& r = renderer();
    // Rows not read yet end the piece rather than hold the window until
    // they come; every other wait for rows lasts as long as they take.
    struct Patience {
        Rows& rows;
        // Lifts the limit again on each way out of the function, exceptions included; left in
        // place, it would make document() or paintPage() fail with NotYet later on.
        ~Patience() { rows.setPatience(std::chrono::steady_clock::time_point::max()); }
    } patience{r.top.rows};
    r.top.rows.setPatience(std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds));
    QElapsedTimer clock;
    clock.start();
    try {
        // The time is checked after a piece, so each call whose rows are there moves the layout
        // on, even with a limit of 0.
        while (r.step())
            if (clock.elapsed() >= milliseconds)
                return true;
    } catch (const Rows::NotYet&) {
        return true;
    }
    return false;
}

bool Report::layoutComplete() const { return m_doc && m_doc->complete; }

// Does not start a layout: 0 until something else has. partialDocument() below does start one, and
// the Document it returns grows as more pieces are laid out.
int Report::pagesLaidOut() const { return m_renderer ? m_renderer->pagesDone() : 0; }

const Document& Report::partialDocument() { return renderer().doc; }

int Report::pageCount()
{
    return document().pages();
}

QVector<Report::GroupEntry> Report::groupTree()
{
    return document().tree;
}

void Report::paintPage(QPainter& p, int page)
{
    // Only the pages up to this one need to be laid out; the page count in
    // a heading shows once the whole report is.
    if (page < 0 || layOutPages(page + 1) <= page)
        return;
    const Document& d = *m_doc;
    // -1 tells withPage() that the number of pages is still open, so a page painted early shows
    // dots there until it is painted again after the layout is complete.
    const int pages = d.complete ? d.pages() : -1;
    double y = 0;
    for (const Line& l : d.header) {
        const double h = measureLine(l, d.width);
        drawLine(p, l, y, d.width, h, page, pages);
        y += h;
    }
    if (d.hasHeadings) {
        drawLine(p, d.headings, y, d.width, d.headingsH, page, pages);
        y += d.headingsH;
    }
    // The stored heights are the ones paginate() filled the page by, so the body ends above the
    // footer without being measured again.
    for (int i = d.pageStart[page]; i < d.pageEnd(page); ++i) {
        drawLine(p, d.body[i], y, d.width, d.heights[i], page, pages);
        y += d.heights[i];
    }
    // The footer hangs from the bottom of the page, so it stands at the same height on a last page
    // that is only partly filled.
    y = d.height - d.footerH;
    for (const Line& l : d.footer) {
        const double h = measureLine(l, d.width);
        drawLine(p, l, y, d.width, h, page, pages);
        y += h;
    }
}

// The report as plain text, page by page with a form feed between, each page with its header,
// headings and footer as on paper. Rules are left out, having no text.
QString Report::toText()
{
    const Document& d = document();
    QStringList pages;
    for (int p = 0; p < d.pages(); ++p) {
        QStringList lines;
        auto add = [&](const Line& l) {
            if (!l.rule)
                lines << lineText(l, p, d.pages());
        };
        for (const Line& l : d.header)
            add(l);
        if (d.hasHeadings)
            add(d.headings);
        for (int i = d.pageStart[p]; i < d.pageEnd(p); ++i)
            add(d.body[i]);
        for (const Line& l : d.footer)
            add(l);
        pages << lines.join(QLatin1Char('\n'));
    }
    return pages.join(QStringLiteral("\n\f\n"));
}

void Report::print(QPagedPaintDevice& device)
{
    const Document& d = document();
    // Set before the painter begins, so that the first page already has the size and margins the
    // lines were laid out for.
    device.setPageLayout(d.layout);
    QPainter p;
    if (!p.begin(&device))
        throw ReportError(QStringLiteral("The report %1 cannot be printed: the printer did not start.").arg(m_name));
    for (int i = 0; i < d.pages(); ++i) {
        // Starting the painter opens the first page, so a new one is asked for only from the
        // second on.
        if (i > 0)
            device.newPage();
        p.save();
        // Brings layout pixels to the device's own: at 300 to the inch the factor is 300 / 96 =
        // 3.125. The save and restore around it keep the factors of successive pages from
        // multiplying.
        p.scale(device.logicalDpiX() / 96.0, device.logicalDpiY() / 96.0);
        paintPage(p, i);
        p.restore();
    }
    if (!p.end())
        throw ReportError(QStringLiteral("The report %1 could not be completed on the printer.").arg(m_name));
}

void Report::writePdf(const QString& file)
{
    // Has to come before the probe below, since opening a file for writing already empties it.
    checkOutputFile(file);
    document(); // query errors first, before a file exists
    {
        // Opening the file once by itself gives an error text for the user when it cannot be
        // written. The block closes it again before the PDF writer opens the same name.
        QFile probe(file);
        if (!probe.open(QIODevice::WriteOnly))
            throw ReportError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(file), probe.errorString()));
    }
    QPdfWriter w(file);
    w.setResolution(300);
    w.setTitle(title().isEmpty() ? m_name : title());
    w.setCreator(QStringLiteral("Quillmere"));
    print(w);
}

} // namespace reports
