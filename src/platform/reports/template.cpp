/*
 * Turns the text of a report template into a Template: the report's own section first, then one
 * section for each subreport. Reading goes line by line: a line that starts in the first column is
 * a keyword that picks what is being filled, and the indented lines under it are its content. Text
 * with {fields} is cut into segments and expressions as its line is read, while queries and
 * subreport names are checked after the last line, since they may refer to things declared further
 * down. The first mistake throws a ReportError that names the file and a line. The name lookups at
 * the top ignore case, and the parser uses them for its own duplicate and reference checks.
 */
#include "platform/reports/template.h"
#include "platform/reports/report.h"

#include <QMarginsF>
#include <QPageSize>
#include <QRegularExpression>

namespace reports {

// The unnamed query wins wherever it stands; if all are named, the first is taken, and -1 means
// the section has no query at all. Names "a", "" give 1; names "a", "b" give 0.
int Section::mainQuery() const
{
    for (int i = 0; i < queries.size(); ++i)
        if (queries[i].name.isEmpty())
            return i;
    return queries.isEmpty() ? -1 : 0;
}

// Case is ignored, so {from} finds a parameter declared as From. -1 means undeclared, which is
// good news for a new declaration and an error for a reference.
int Section::paramIndex(const QString& n) const
{
    for (int i = 0; i < params.size(); ++i)
        if (params[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Starts at 1 because section 0 is the report itself, which no subreport line may name. The result
// is therefore never 0.
int Template::sectionIndex(const QString& n) const
{
    for (int i = 1; i < sections.size(); ++i)
        if (sections[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

namespace {

// Holds the state between lines: the template so far, the mode the last keyword set and the band
// list being filled. One object parses one text, since run() appends to m_t without clearing it
// first.
class Parser {
public:
    Parser(const QString& file) : m_file(file) { }

    // Throwing ends the parse on the spot, so no half-built template is handed out. Because it
    // cannot return, callers go on after a failed check as if the check had held.
    [[noreturn]] void fail(int line, const QString& what) const
    {
        throw ReportError(QStringLiteral("Report template %1, line %2: %3").arg(m_file).arg(line).arg(what));
    }

    Template run(const QString& text);

private:
    // What an indented line means at the moment; in None it is an error.
    enum class Mode { None,
                      Query,
                      Columns,
                      Band };

    void keyword(const QString& line, int n);
    void content(const QString& line, int n);
    // The section being filled is the last one. run() adds the first before it reads any line, so
    // last() has an element. Once a subreport keyword adds another, no later line can reach an
    // earlier section.
    Section& sec() { return m_t.sections.last(); }
    void startBand(QVector<Band>* list, const QString& rest, int n);
    Condition condition(const QString& text, int n) const;
    LineDef layoutLine(const QString& raw, int n) const;
    Content compile(const QString& text, int n) const;
    void compileQuery(Section& s, Query& q) const;
    static QPageLayout defaultPage();

    QString m_file;
    Template m_t;
    Mode m_mode = Mode::None;
    // Points into a list owned by a section or group, so appending another section or group could
    // leave it dangling. keyword() clears it before it does either.
    QVector<Band>* m_band = nullptr;
    QStringList m_sql;
};

QPageLayout Parser::defaultPage()
{
    // The unit set here matters later: the margins keyword passes its millimetres straight to
    // setMargins(), which takes them in the layout's own unit.
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

Template Parser::run(const QString& text)
{
    m_t.file = m_file;
    m_t.sections.append(Section());
    sec().page = defaultPage();
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // Splitting at the line feed leaves the carriage return of a Windows line ending behind.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int n = i + 1;
        // A blank line changes neither the mode nor the band, so a query or band goes on after it.
        // It must be skipped before the test of the first character below, which needs one to look
        // at.
        if (line.trimmed().isEmpty()) {
            if (m_mode == Mode::Query)
                m_sql << QString();
            continue;
        }
        // A comment has its # in the first column; an indented # is content like any other text.
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (line.at(0).isSpace())
            content(line, n);
        else
            keyword(line.trimmed(), n);
    }
    // Waits for the last line, so that params may stand below the query that uses them and a band
    // may name a subreport defined further down.
    for (Section& s : m_t.sections) {
        for (Query& q : s.queries)
            compileQuery(s, q);
        if (s.queries.isEmpty() && (!s.columns.isEmpty() || !s.detail.isEmpty() || !s.groups.isEmpty()))
            fail(1, QStringLiteral("%1 has detail rows but no query").arg(s.name.isEmpty() ? QStringLiteral("the report") : s.name));
        // Gathers every band list of the section, with the group headers and footers, for the
        // subreport check below. A new band list in Section has to join here, or a wrong subreport
        // name in it goes unnoticed.
        QVector<Band> all = s.reportHeader + s.pageHeader + s.detail + s.reportFooter + s.pageFooter + s.noData;
        for (const Group& g : std::as_const(s.groups))
            all += g.header + g.footer;
        for (const Band& b : std::as_const(all))
            for (const LineDef& l : b.lines)
                if (l.kind == LineDef::Subreport && m_t.sectionIndex(l.subreport) < 0)
                    fail(l.lineNo, QStringLiteral("no subreport named %1").arg(l.subreport));
    }
    return m_t;
}

void Parser::keyword(const QString& line, int n)
{
    // A keyword ends whatever came before it. Those that take indented lines set a mode again
    // further down; after title, paper or group by, an indented line is an error.
    m_mode = Mode::None;
    m_band = nullptr;
    // The lower-case copy is for matching; names and literals are cut from the line itself and
    // keep their case. "Query Wards" gives the word "query" and the rest "Wards".
    const QString lower = line.toLower();
    const int sp = line.indexOf(QLatin1Char(' '));
    const QString word = (sp < 0 ? lower : lower.left(sp));
    const QString rest = sp < 0 ? QString() : line.mid(sp + 1).trimmed();
    const QString restLower = rest.toLower();

    auto after = [&](const QString& prefix) { return line.mid(prefix.size()).trimmed(); };

    if (word == QLatin1String("title")) {
        sec().title = rest;
    } else if (word == QLatin1String("paper")) {
        QPageLayout& p = sec().page;
        // Size and orientation may come in either order, parted by blanks or commas. Each word
        // changes the layout in place, so of two sizes the last one holds.
        for (const QString& t : restLower.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            if (t == QLatin1String("portrait"))
                p.setOrientation(QPageLayout::Portrait);
            else if (t == QLatin1String("landscape"))
                p.setOrientation(QPageLayout::Landscape);
            else if (t == QLatin1String("letter"))
                p.setPageSize(QPageSize(QPageSize::Letter));
            else if (t == QLatin1String("legal"))
                p.setPageSize(QPageSize(QPageSize::Legal));
            else if (t == QLatin1String("a4"))
                p.setPageSize(QPageSize(QPageSize::A4));
            else if (t == QLatin1String("a5"))
                p.setPageSize(QPageSize(QPageSize::A5));
            else if (t == QLatin1String("folio"))
                p.setPageSize(QPageSize(QSizeF(8.5, 13), QPageSize::Inch, QStringLiteral("Folio")));
            else if (t == QLatin1String("halfletter"))
                p.setPageSize(QPageSize(QSizeF(8.5, 5.5), QPageSize::Inch, QStringLiteral("Half Letter")));
            else
                fail(n, QStringLiteral("unknown paper \"%1\"").arg(t));
        }
    } else if (word == QLatin1String("margins")) {
        bool ok = false;
        // One number serves all four sides, from 0 to 50. An empty or non-numeric rest leaves ok
        // false and ends in the same error as a number out of range.
        const double mm = rest.toDouble(&ok);
        if (!ok || mm < 0 || mm > 50)
            fail(n, QStringLiteral("margins takes millimetres, e.g. \"margins 10\""));
        sec().page.setMargins(QMarginsF(mm, mm, mm, mm));
    } else if (word == QLatin1String("params")) {
        // Blanks part the entries, so a type must follow its colon directly: "From:date, Ward"
        // declares From as a date and leaves Ward at ParamDef's default type. Several params lines
        // in one section add up.
        for (QString p : rest.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
            ParamDef d;
            const int colon = p.indexOf(QLatin1Char(':'));
            if (colon >= 0) {
                const QString type = p.mid(colon + 1).toLower();
                p = p.left(colon);
                if (type == QLatin1String("date"))
                    d.type = ParamDef::Date;
                else if (type == QLatin1String("number"))
                    d.type = ParamDef::Number;
                else if (type == QLatin1String("bool"))
                    d.type = ParamDef::Bool;
                else if (type != QLatin1String("text"))
                    fail(n, QStringLiteral("unknown parameter type \"%1\"").arg(type));
            }
            // Tested after the type is cut off, so "From:date, from" counts as the same name
            // twice.
            if (sec().paramIndex(p) >= 0)
                fail(n, QStringLiteral("parameter %1 declared twice").arg(p));
            d.name = p;
            sec().params.append(d);
        }
    } else if (word == QLatin1String("query")) {
        Query q;
        q.name = rest;
        q.lineNo = n;
        // The empty name takes part as well, so a section has at most one unnamed query and
        // mainQuery() has no two to choose between.
        for (const Query& other : std::as_const(sec().queries))
            if (other.name.compare(q.name, Qt::CaseInsensitive) == 0)
                fail(n, QStringLiteral("a second query named \"%1\"").arg(q.name));
        sec().queries.append(q);
        m_mode = Mode::Query;
    } else if (word == QLatin1String("columns")) {
        if (restLower == QLatin1String("noheadings"))
            sec().headings = false;
        else if (!rest.isEmpty())
            fail(n, QStringLiteral("columns takes only \"noheadings\""));
        m_mode = Mode::Columns;
    } else if (lower.startsWith(QLatin1String("report header"))) {
        // Two-word keywords are matched against the start of the line, because word holds just
        // "report" here. What follows the prefix can only be a condition, which startBand()
        // checks.
        startBand(&sec().reportHeader, after(QStringLiteral("report header")), n);
    } else if (lower.startsWith(QLatin1String("report footer"))) {
        startBand(&sec().reportFooter, after(QStringLiteral("report footer")), n);
    } else if (lower.startsWith(QLatin1String("page header"))) {
        startBand(&sec().pageHeader, after(QStringLiteral("page header")), n);
    } else if (lower.startsWith(QLatin1String("page footer"))) {
        startBand(&sec().pageFooter, after(QStringLiteral("page footer")), n);
    } else if (lower.startsWith(QLatin1String("no data"))) {
        startBand(&sec().noData, after(QStringLiteral("no data")), n);
    } else if (word == QLatin1String("detail")) {
        startBand(&sec().detail, rest, n);
    } else if (lower.startsWith(QLatin1String("group by "))) {
        QString spec = after(QStringLiteral("group by"));
        Group g;
        // The condition is cut off first, since it may hold blanks and would hide newpage from the
        // test of the last word. "Ward newpage if Split = yes" parts into "Ward newpage" and "
        // Split = yes"; then newpage goes, and the single word left is the column.
        const int ifAt = spec.indexOf(QRegularExpression(QStringLiteral("\\s+if\\s"), QRegularExpression::CaseInsensitiveOption));
        if (ifAt >= 0) {
            g.when = condition(spec.mid(ifAt).trimmed().mid(2), n);
            spec = spec.left(ifAt);
        }
        QStringList words = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (!words.isEmpty() && words.last().compare(QLatin1String("newpage"), Qt::CaseInsensitive) == 0) {
            g.newPage = true;
            words.removeLast();
        }
        if (words.size() != 1)
            fail(n, QStringLiteral("write \"group by <Column> [newpage] [if ...]\""));
        g.column = words.first();
        sec().groups.append(g);
    } else if (lower.startsWith(QLatin1String("group header")) || lower.startsWith(QLatin1String("group footer"))) {
        if (sec().groups.isEmpty())
            fail(n, QStringLiteral("\"%1\" before any \"group by\"").arg(lower.left(12)));
        // Headers and footers belong to the group declared last, so they have to stand before the
        // next "group by".
        Group& g = sec().groups.last();
        // Both keywords are 12 characters long, so one cut serves either.
        startBand(lower.startsWith(QLatin1String("group header")) ? &g.header : &g.footer, line.mid(12).trimmed(), n);
    } else if (word == QLatin1String("subreport")) {
        if (rest.isEmpty())
            fail(n, QStringLiteral("a subreport needs a name"));
        if (m_t.sectionIndex(rest) >= 0)
            fail(n, QStringLiteral("a second subreport named \"%1\"").arg(rest));
        Section s;
        s.name = rest;
        // Starts from the report's paper and margins, which are final by now because later lines
        // go to the new section. A paper or margins line under the subreport changes this copy
        // alone.
        s.page = m_t.sections.first().page;
        m_t.sections.append(s);
    } else {
        fail(n, QStringLiteral("unknown keyword \"%1\" (layout lines are indented)").arg(line.section(QLatin1Char(' '), 0, 0)));
    }
}

// Appends a new band on each call, so a keyword given twice, say detail with two different
// conditions, makes two bands, each with its own lines. The band is in the list before the mode is
// set, which is why content() may take last() unchecked.
void Parser::startBand(QVector<Band>* list, const QString& rest, int n)
{
    Band b;
    if (!rest.isEmpty()) {
        if (!rest.startsWith(QLatin1String("if "), Qt::CaseInsensitive))
            fail(n, QStringLiteral("unexpected \"%1\" after the band's name").arg(rest));
        b.when = condition(rest.mid(3), n);
    }
    list->append(b);
    m_band = list;
    m_mode = Mode::Band;
}

Condition Parser::condition(const QString& text, int n) const
{
    // A name alone leaves the second capture empty. The word boundaries around "in" keep it from
    // being found inside a name: "Margin 5" is refused instead of being read as "Marg in 5".
    static const QRegularExpression re(
        QStringLiteral("^\\s*([\\w.]+)\\s*(?:(=|<>|\\bin\\b)\\s*(.*))?$"), QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(text);
    if (!m.hasMatch())
        fail(n, QStringLiteral("write \"if Name\", \"if Name = value\", \"if Name <> value\" or \"if Name in a, b\""));
    Condition c;
    c.name = m.captured(1);
    const QString op = m.captured(2).toLower();
    // Takes off one matching pair of quotes. Blanks are trimmed before that, so a value that
    // begins or ends with a blank has to be quoted; the length test keeps a lone quote as it is.
    auto unquote = [](QString v) {
        v = v.trimmed();
        if (v.size() >= 2 && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"'))) || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        return v;
    };
    if (op.isEmpty()) {
        c.op = Condition::NotEmpty;
    } else if (op == QLatin1String("in")) {
        // The list is split at commas before the quotes come off, so a listed value cannot contain
        // a comma.
        c.op = Condition::In;
        for (const QString& v : m.captured(3).split(QLatin1Char(',')))
            c.values << unquote(v);
    } else {
        // The value may be empty: "Ward =" compares with an empty text.
        c.op = op == QLatin1String("=") ? Condition::Equal : Condition::NotEqual;
        c.values << unquote(m.captured(3));
    }
    return c;
}

void Parser::content(const QString& line, int n)
{
    switch (m_mode) {
    case Mode::None:
        fail(n, QStringLiteral("an indented line outside any section"));
    case Mode::Query: {
        Query& q = sec().queries.last();
        // The line feed keeps the last word of one line from running into the first of the next,
        // and ends an SQL "--" comment where its line ends.
        q.sql += (q.sql.isEmpty() ? QString() : QStringLiteral("\n")) + line.trimmed();
        return;
    }
    case Mode::Columns: {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 3)
            fail(n, QStringLiteral("a column is \"Heading | width | [left|center|right |] {Field}\""));
        Column c;
        c.heading = parts[0].trimmed();
        bool ok = false;
        c.weight = parts[1].trimmed().toDouble(&ok);
        if (!ok || c.weight <= 0)
            fail(n, QStringLiteral("the width of column \"%1\" is not a positive number").arg(c.heading));
        int from = 2;
        const QString a = parts[2].trimmed().toLower();
        // An alignment counts only if content follows it. "Cost | 2 | right | {Cost}" is
        // right-aligned, while "Side | 2 | right" prints the word "right". Content is joined again
        // from its parts, so it may hold bars of its own.
        if (parts.size() > 3 && (a == QLatin1String("left") || a == QLatin1String("center") || a == QLatin1String("right"))) {
            c.align = a == QLatin1String("left") ? Align::Left : a == QLatin1String("center") ? Align::Center
                                                                                              : Align::Right;
            from = 3;
        }
        c.content = compile(parts.mid(from).join(QLatin1Char('|')).trimmed(), n);
        sec().columns.append(c);
        return;
    }
    case Mode::Band:
        m_band->last().lines.append(layoutLine(line.trimmed(), n));
        return;
    }
}

// Splits a line into style words and text at the first bar. The words count as styles only if all
// of them are known; otherwise the whole line, bars included, is text. So "bold right | Total" is
// styled, and "Total | {Cost}" prints as it stands.
LineDef Parser::layoutLine(const QString& raw, int n) const
{
    static const QStringList styles = {
        QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"), QStringLiteral("bold"),
        QStringLiteral("italic"), QStringLiteral("underline"), QStringLiteral("small"), QStringLiteral("large"),
        QStringLiteral("huge"), QStringLiteral("row"), QStringLiteral("cols"), QStringLiteral("rule"),
        QStringLiteral("newpage"), QStringLiteral("subreport"), QStringLiteral("chart")};
    LineDef d;
    d.lineNo = n;
    const int bar = raw.indexOf(QLatin1Char('|'));
    const QString head = bar >= 0 ? raw.left(bar) : raw;
    const QStringList words = head.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bool allStyles = true;
    for (const QString& w : words)
        allStyles = allStyles && styles.contains(w);
    QString text;
    // A leading bar marks plain text, the way to print a line made of style words alone: "| Left"
    // prints "Left", while "Left" just sets the alignment of an empty line.
    if (words.isEmpty() && bar >= 0) {
        text = raw.mid(bar + 1).trimmed();
    } else if (allStyles && (bar >= 0 || !words.isEmpty())) {
        text = bar >= 0 ? raw.mid(bar + 1).trimmed() : QString();
        // Words apply from left to right, so of two alignments, sizes or kinds the last one holds.
        // alignSet tells a left that was asked for from the default.
        for (const QString& w : words) {
            if (w == QLatin1String("left")) {
                d.align = Align::Left;
                d.alignSet = true;
            } else if (w == QLatin1String("center")) {
                d.align = Align::Center;
                d.alignSet = true;
            } else if (w == QLatin1String("right")) {
                d.align = Align::Right;
                d.alignSet = true;
            } else if (w == QLatin1String("bold"))
                d.bold = true;
            else if (w == QLatin1String("italic"))
                d.italic = true;
            else if (w == QLatin1String("underline"))
                d.underline = true;
            else if (w == QLatin1String("small"))
                d.size = -1;
            else if (w == QLatin1String("large"))
                d.size = 1;
            else if (w == QLatin1String("huge"))
                d.size = 2;
            else if (w == QLatin1String("row"))
                d.kind = LineDef::Row;
            else if (w == QLatin1String("cols"))
                d.kind = LineDef::Cols;
            else if (w == QLatin1String("rule"))
                d.kind = LineDef::Rule;
            else if (w == QLatin1String("newpage"))
                d.pageBreakBefore = true;
            else if (w == QLatin1String("subreport"))
                d.kind = LineDef::Subreport;
            else if (w == QLatin1String("chart"))
                d.kind = LineDef::Chart;
        }
        // newpage with no bar and no other kind is a break by itself. With a bar or a kind, as in
        // "newpage row | a | b", the line stays what it is and the break comes before it.
        if (d.pageBreakBefore && d.kind == LineDef::Text && bar < 0)
            d.kind = LineDef::PageBreak;
    } else {
        text = raw;
    }
    switch (d.kind) {
    case LineDef::Chart:
        // The first bar is already gone with the style words, so "chart | {Ward} | {count}"
        // arrives here as "{Ward} | {count}", exactly two parts. The cells are then compiled like
        // those of a row.
        if (text.split(QLatin1Char('|')).size() != 2)
            fail(n, QStringLiteral("a chart is \"chart | {Label} | {Value}\""));
        [[fallthrough]];
    case LineDef::Row:
    case LineDef::Cols:
        for (QString cell : text.split(QLatin1Char('|'))) {
            cell = cell.trimmed();
            // -1 means the cell names no alignment. One leading mark is taken off, so "> {Cost}"
            // is right-aligned with the content "{Cost}".
            int align = -1;
            if (cell.startsWith(QLatin1Char('<')) || cell.startsWith(QLatin1Char('^')) || cell.startsWith(QLatin1Char('>'))) {
                align = cell.startsWith(QLatin1Char('<')) ? int(Align::Left)
                    : cell.startsWith(QLatin1Char('^'))   ? int(Align::Center)
                                                          : int(Align::Right);
                cell = cell.mid(1).trimmed();
            }
            Content c = compile(cell, n);
            c.align = align;
            d.cells.append(c);
        }
        break;
    case LineDef::Subreport:
        d.subreport = text.trimmed();
        if (d.subreport.isEmpty())
            fail(n, QStringLiteral("\"subreport |\" needs the subreport's name"));
        break;
    case LineDef::Rule:
    case LineDef::PageBreak:
        break;
    case LineDef::Text:
        d.cells.append(compile(text, n));
        break;
    }
    return d;
}

// Cuts text into segments: a literal carries -1, a field the index of its expression in exprs.
// "Total: {sum(Cost):0.00} due" gives "Total: ", expression 0 and " due", where the expression has
// agg "sum", name "Cost" and format "0.00". Empty text gives no segments.
Content Parser::compile(const QString& text, int n) const
{
    static const QRegularExpression aggRe(QStringLiteral("^(sum|count|avg|min|max)\\s*\\(\\s*([^)]*?)\\s*\\)$"),
                                          QRegularExpression::CaseInsensitiveOption);
    Content c;
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty()) {
            c.segments.append({lit, -1});
            lit.clear();
        }
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        // Doubled braces stand for one literal brace and must be tested before the single "{",
        // which would open a field: "{{x}}" comes out as "{x}".
        if (ch == QLatin1Char('{') && i + 1 < text.size() && text[i + 1] == QLatin1Char('{')) {
            lit += ch;
            ++i;
        } else if (ch == QLatin1Char('}') && i + 1 < text.size() && text[i + 1] == QLatin1Char('}')) {
            lit += ch;
            ++i;
        } else if (ch == QLatin1Char('{')) {
            const int end = text.indexOf(QLatin1Char('}'), i);
            if (end < 0)
                fail(n, QStringLiteral("\"{\" without \"}\""));
            const QString inner = text.mid(i + 1, end - i - 1);
            i = end;
            Expr e;
            // The first colon ends the name, so a format may hold further colons: "{At:hh:mm}" has
            // the format "hh:mm". The format is kept untrimmed.
            const int colon = inner.indexOf(QLatin1Char(':'));
            QString name = (colon < 0 ? inner : inner.left(colon)).trimmed();
            if (colon >= 0)
                e.format = inner.mid(colon + 1);
            const auto m = aggRe.match(name);
            if (m.hasMatch()) {
                e.agg = m.captured(1).toLower();
                e.name = m.captured(2);
                if (e.name.isEmpty() && e.agg != QLatin1String("count"))
                    fail(n, QStringLiteral("%1() needs a field").arg(e.agg));
            } else if (name.compare(QLatin1String("count"), Qt::CaseInsensitive) == 0) {
                // A bare {count} means the same as {count()}, with no field name. It is the one
                // aggregate allowed without a field.
                e.agg = QStringLiteral("count");
            } else {
                if (name.isEmpty())
                    fail(n, QStringLiteral("an empty {}"));
                e.name = name;
            }
            // The literal collected so far goes in first, which keeps the segments in the order of
            // the text.
            flush();
            c.exprs.append(e);
            c.segments.append({QString(), int(c.exprs.size() - 1)});
        } else {
            lit += ch;
        }
    }
    flush();
    return c;
}

// Replaces each {Name} by a "?" and records it in refs, so the nth ref belongs to the nth "?". "d
// >= {From} AND d < {To + 1}" becomes "d >= ? AND d < ?" with refs From and To, the latter with
// offset 1. A name used twice gives two refs. The result is built in out, since the match
// positions count in the unchanged q.sql.
void Parser::compileQuery(Section& s, Query& q) const
{
    static const QRegularExpression ref(QStringLiteral("\\{\\s*(\\w+)\\s*(?:([+-])\\s*(\\d+))?\\s*\\}"));
    QString out;
    int pos = 0;
    auto it = ref.globalMatch(q.sql);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString name = m.captured(1);
        // A query sees the parameters of its own section; a subreport has to declare those it
        // uses. HospitalName and HospitalAddress are accepted without a declaration.
        if (s.paramIndex(name) < 0 && name.compare(QLatin1String("HospitalName"), Qt::CaseInsensitive) != 0
            && name.compare(QLatin1String("HospitalAddress"), Qt::CaseInsensitive) != 0)
            fail(q.lineNo, QStringLiteral("the query uses {%1}, which is no parameter").arg(name));
        Query::Ref r;
        r.name = name;
        if (!m.captured(3).isEmpty())
            r.offset = m.captured(3).toInt() * (m.captured(2) == QLatin1String("-") ? -1 : 1);
        q.refs.append(r);
        out += q.sql.mid(pos, m.capturedStart() - pos) + QLatin1Char('?');
        pos = m.capturedEnd();
    }
    out += q.sql.mid(pos);
    // Catches what the pattern did not match, such as "{From date}", before it reaches the
    // database. It also means that a query cannot contain a literal "{", not even within quotes.
    if (out.contains(QLatin1Char('{')))
        fail(q.lineNo, QStringLiteral("a \"{\" in the query that is no parameter reference"));
    q.sql = out.trimmed();
}

} // namespace

// A fresh Parser for each call, so no mode or section carries over from one template to the next.
// fileName goes into the error messages and the template's file field; nothing is read from it
// here.
Template parseTemplate(const QString& text, const QString& fileName)
{
    return Parser(fileName).run(text);
}

} // namespace reports
