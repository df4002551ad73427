#pragma once
// The parsed form of a report template (internal to the engine). The format
// itself is described for template writers in Reports/README.md.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVector>

namespace reports {

// {Name}, {Name:format}, {sum(Name):format}, {count} inside a layout line.
struct Expr {
    QString name; // field, parameter or built-in; "" for count
    QString agg; // "", "sum", "count", "avg", "min", "max"
    QString format; // vb::Format pattern, "" for the default text
};

// Literal text and expressions, in order.
struct Content {
    struct Segment {
        QString literal;
        int expr = -1; // index into exprs, or -1 for a literal
    };
    QVector<Segment> segments;
    QVector<Expr> exprs;
    // A cell of a "row" or "cols" line may start with < ^ > (left, centre, right).
    int align = -1;
    // The whole content is one expression: its raw value reaches exports.
    bool single() const { return segments.size() == 1 && segments[0].expr == 0; }
};

struct Condition {
    enum Op { None,
              NotEmpty,
              Equal,
              NotEqual,
              In };
    Op op = None;
    QString name;
    QStringList values;
};

enum class Align { Left,
                   Center,
                   Right };

struct LineDef {
    enum Kind { Text,
                Row,
                Cols,
                Rule,
                PageBreak,
                Subreport,
                Chart };
    Kind kind = Text;
    bool bold = false, italic = false, underline = false;
    int size = 0; // -1 small, 0 normal, 1 large, 2 huge
    Align align = Align::Left;
    bool alignSet = false;
    bool pageBreakBefore = false;
    QVector<Content> cells;
    QString subreport;
    int lineNo = 0;
};

struct Band {
    Condition when;
    QVector<LineDef> lines;
};

struct Column {
    QString heading;
    double weight = 1;
    Align align = Align::Left;
    Content content;
};

struct Group {
    QString column;
    bool newPage = false;
    Condition when;
    QVector<Band> header, footer;
};

struct ParamDef {
    enum Type { Text,
                Date,
                Number,
                Bool };
    QString name;
    Type type = Text;
};

struct Query {
    QString name; // "" for the main query
    QString sql; // with ? in place of each reference
    struct Ref {
        QString name;
        int offset = 0; // days for dates, units for numbers
    };
    QVector<Ref> refs;
    int lineNo = 0;
};

// One report: the main one, or one of its subreports.
struct Section {
    QString name;
    QString title;
    QPageLayout page;
    QVector<ParamDef> params;
    QVector<Query> queries; // the one named "" (or the first) gives the detail rows
    QVector<Column> columns;
    bool headings = true;
    QVector<Band> reportHeader, pageHeader, detail, reportFooter, pageFooter, noData;
    QVector<Group> groups;
    int mainQuery() const;
    int paramIndex(const QString& name) const;
};

struct Template {
    QString file; // name shown in messages
    QVector<Section> sections; // [0] the report, then its subreports
    int sectionIndex(const QString& name) const;
};

// Throws ReportError naming the file and line.
Template parseTemplate(const QString& text, const QString& fileName);

} // namespace reports
