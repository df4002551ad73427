// Spreadsheet and rich-text exports of a laid-out report: the page heading
// once, the column headings once, then every line of the body.
#include "platform/reports/document.h"
#include "platform/reports/report.h"

#include "platform/vb/vb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace reports {

namespace {

// Tells number patterns from date patterns: a digit place (0 or #) is required and a slash rules
// the pattern out. "#,##0.00" passes, "mm/dd/yyyy" and an empty format do not.
bool numericFormat(const QString& f)
{
    return !f.isEmpty() && (f.contains(QLatin1Char('0')) || f.contains(QLatin1Char('#'))) && !f.contains(QLatin1Char('/'));
}

// The lines an export writes, in order.
QVector<const Line*> exportLines(const Document& d)
{
    // The pointers lead into `d`, so the list is valid only while the document stays alive and
    // unchanged. Page footers are not included.
    QVector<const Line*> out;
    for (const Line& l : d.header)
        out << &l;
    if (d.hasHeadings)
        out << &d.headings;
    for (const Line& l : d.body)
        out << &l;
    return out;
}

// Always throws; callers rely on that and go on without a check of their own.
void cannotWrite(const QString& file, const QString& why)
{
    throw ReportError(QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(file), why));
}

} // namespace

void Report::exportSpreadsheet(const QString& file)
{
    checkOutputFile(file);
    const Document& d = document();
    {
        // libxlsxwriter reports a folder it cannot write to only at the end.
        QFile probe(file);
        // Opening creates the file or empties an existing one; the end of the block closes it
        // before the library opens the same path.
        if (!probe.open(QIODevice::WriteOnly))
            cannotWrite(file, probe.errorString());
    }
    const QByteArray path = QFile::encodeName(file);
    lxw_workbook* wb = workbook_new(path.constData());
    if (!wb)
        cannotWrite(file, QStringLiteral("the spreadsheet could not be created"));
    // Excel allows at most 31 characters in a sheet name and none of the characters replaced
    // below.
    QString sheetName = (title().isEmpty() ? QStringLiteral("Report") : title()).left(31);
    for (const QChar bad : QStringLiteral("[]:*?/\\"))
        sheetName.replace(bad, QLatin1Char(' '));
    lxw_worksheet* ws = workbook_add_worksheet(wb, sheetName.toUtf8().constData());
    // A name the library still refuses gives way to its default sheet name.
    if (!ws)
        ws = workbook_add_worksheet(wb, nullptr);

    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    QHash<QString, lxw_format*> numberFormats;
    // One format per pattern and weight, shared by all cells that use it: "0.00" and "0.00|b" are
    // two entries. The workbook owns the formats.
    auto numberFormat = [&](const QString& f, bool isBold) -> lxw_format* {
        const QString key = f + (isBold ? QStringLiteral("|b") : QString());
        auto it = numberFormats.find(key);
        if (it != numberFormats.end())
            return *it;
        lxw_format* fmt = workbook_add_format(wb);
        format_set_num_format(fmt, f.toUtf8().constData());
        if (isBold)
            format_set_bold(fmt);
        numberFormats.insert(key, fmt);
        return fmt;
    };

    double total = 0;
    for (double w : d.columnWeights)
        total += w;
    // Widths are shares of 100 characters, at least 8: weights 1 and 3 give 25 and 75, while 1 out
    // of 20 would give 5 and becomes 8.
    for (int c = 0; c < d.columnWeights.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(8.0, 100.0 * d.columnWeights[c] / total), nullptr);

    lxw_row_t row = 0;
    for (const Line* l : exportLines(d)) {
        if (l->rule)
            continue;
        const bool isBold = l->bold || l->heading;
        lxw_col_t col = 0;
        for (const Cell& c : l->cells) {
            // The page heading is written once, so its tokens take page index 0 and the page count
            // of the whole report.
            const QString text = l->pageTokens ? withPage(c.text, 0, d.pages()) : c.text;
            // The second test lets numeric text become a number only when its format is a number
            // pattern, so a digit string without one is not converted by it.
            const bool number = vb::IsNumberType(c.raw)
                || (numericFormat(c.format) && c.raw.typeId() == QMetaType::QString && vb::IsNumeric(c.raw));
            if (number) {
                lxw_format* fmt = numericFormat(c.format) ? numberFormat(c.format, isBold) : (isBold ? bold : nullptr);
                worksheet_write_number(ws, row, col, c.raw.toDouble(), fmt);
            } else if (!text.isEmpty()) {
                worksheet_write_string(ws, row, col, text.toUtf8().constData(), isBold ? bold : nullptr);
            }
            // Free text lines keep to the first columns; tabular lines keep
            // each value under its column, empty cells included.
            if (l->tabular || !text.isEmpty() || number)
                ++col;
        }
        // A line whose cells are all empty still uses up a row, which keeps the report's blank
        // lines; rules were skipped above and use none.
        ++row;
    }
    // Closing writes the file and frees the workbook with its sheets and formats, so none of them
    // may be used afterwards.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR)
        cannotWrite(file, QString::fromUtf8(lxw_strerror(err)));
}

namespace {

// Escapes text for RTF. Carriage returns are dropped, so "\r\n" gives one line break. Beyond ASCII
// each UTF-16 unit becomes a signed 16-bit number: U+20AC gives 8364, U+FB01 (64257) gives -1279.
// The '?' is what readers without Unicode support show instead.
QByteArray rtfText(const QString& s)
{
    QByteArray out;
    for (const QChar ch : s) {
        const ushort u = ch.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == '\r') {
        } else if (u < 0x80) {
            out += char(u);
        } else {
            out += "\\u" + QByteArray::number(qint16(u)) + '?';
        }
    }
    return out;
}

QByteArray rtfAlign(Align a)
{
    return a == Align::Center ? "\\qc" : a == Align::Right ? "\\qr"
                                                           : "\\ql";
}

QByteArray rtfStyle(const Line& l)
{
    static const int halfPoints[] = {16, 20, 26, 34};
    // RTF counts font sizes in half points. Size 0 picks 20, which is 10 points; sizes below -1 or
    // above 2 are clamped to the ends of the table.
    QByteArray s = "\\fs" + QByteArray::number(halfPoints[std::clamp(l.size + 1, 0, 3)]);
    if (l.bold || l.heading)
        s += "\\b";
    if (l.italic)
        s += "\\i";
    if (l.underline)
        s += "\\ul";
    // The space ends the last control word; without it a text starting with "12" would run into
    // "\\fs20" and change the size.
    return s + ' ';
}

} // namespace

void Report::exportRichText(const QString& file)
{
    checkOutputFile(file);
    const Document& d = document();
    const QPageLayout& pl = d.layout;
    auto twips = [](double mm) { return QByteArray::number(qRound(mm * 1440.0 / 25.4)); };
    // The page size is that of the upright sheet, so landscape swaps its sides here and in the
    // paper size below: A4 becomes 297 mm wide.
    const QSizeF paper = pl.pageSize().size(QPageSize::Millimeter);
    const bool landscape = pl.orientation() == QPageLayout::Landscape;
    const QMarginsF m = pl.margins(QPageLayout::Millimeter);
    // Cell positions are fractions of this width. A4 upright with 20 mm side margins leaves 170
    // mm, about 9638 twips, so a cell ending at 0.5 has its edge at 4819.
    const double contentTwips = ((landscape ? paper.height() : paper.width()) - m.left() - m.right()) * 1440.0 / 25.4;

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n";
    out += "\\paperw" + twips(landscape ? paper.height() : paper.width()) + "\\paperh"
        + twips(landscape ? paper.width() : paper.height()) + (landscape ? "\\landscape" : "") + "\\margl"
        + twips(m.left()) + "\\margr" + twips(m.right()) + "\\margt" + twips(m.top()) + "\\margb"
        + twips(m.bottom()) + "\n";
    const QVector<const Line*> lines = exportLines(d);
    for (const Line* l : lines) {
        // A break before the very first line would only put an empty page in front.
        if (l->pageBreak && l != lines.first())
            out += "\\page\n";
        if (l->rule) {
            // A rule is an empty paragraph with a bottom border; the 2-point font keeps it low.
            out += "\\pard\\brdrb\\brdrs\\brdrw10\\brsp20\\fs4\\par\n";
            continue;
        }
        if (l->tabular || l->cells.size() > 1) {
            // RTF wants the right edge of every cell before any contents, hence two passes over
            // the same cells; each "\\cellx" needs its own "\\cell", even for an empty text.
            out += "\\trowd\\trgaph60";
            for (const Cell& c : l->cells)
                out += "\\cellx" + QByteArray::number(qRound((c.x + c.w) * contentTwips));
            out += '\n';
            for (const Cell& c : l->cells)
                out += "\\pard\\intbl" + rtfAlign(c.align) + '{' + rtfStyle(*l)
                    + rtfText(l->pageTokens ? withPage(c.text, 0, d.pages()) : c.text) + "}\\cell\n";
            out += "\\row\n";
        } else {
            // value(0) yields a default cell for a line without cells, which comes out as a blank
            // paragraph.
            const Cell c = l->cells.value(0);
            out += "\\pard" + rtfAlign(c.align) + '{' + rtfStyle(*l)
                + rtfText(l->pageTokens ? withPage(c.text, 0, d.pages()) : c.text) + "}\\par\n";
        }
    }
    out += "}\n";
    // The text goes to a temporary file that replaces the target only on commit, so a failed write
    // leaves an earlier export as it was.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        cannotWrite(file, f.errorString());
    if (f.write(out) != out.size() || !f.commit())
        cannotWrite(file, f.errorString());
}

} // namespace reports
