#pragma once
// The grid's row store: the texts and looks of its rows behind the table
// model the view shows. Only the grid's own files include it.
#include "platform/ui/flexgrid.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QIcon>
#include <QVector>

// The Qt alignment of a column's alignment code for a cell's text.
Qt::Alignment toQtAlignment(int flexAlign, const QString& text);

// What a cell shows besides its text; most cells have none of it.
struct FlexCellLook {
    QColor back; // invalid: the row's, else the grid's
    QColor fore;
    QIcon icon;
    signed char bold = -1; // -1: the grid's font
    signed char check = -1; // -1: no check box, 0 unchecked, 1 checked
};

struct FlexRow {
    // Texts from column 0; columns past the end are empty.
    QVector<QString> text;
    // Looks from column 0, only as far as the last cell that has one.
    QVector<FlexCellLook> look;
    // The whole row's colours (setRowBackColor / setRowForeColor), for the
    // cells from backFrom / foreFrom on.
    QColor back;
    QColor fore;
    int backFrom = 0;
    int foreFrom = 0;
};

// The grid's rows as a table model. Cell changes are announced to the view
// one by one, except while the grid's redraw is off: then one announcement
// covers them all when it comes back on, which keeps large fills fast.
class FlexGridModel : public QAbstractTableModel {
public:
    explicit FlexGridModel(FlexGrid* grid)
        : QAbstractTableModel(grid), m_grid(grid)
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : int(rows.size()); }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override { return parent.isValid() ? 0 : cols; }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= rows.size())
            return QVariant();
        const FlexRow& row = rows.at(index.row());
        const int c = index.column();
        const FlexCellLook* look = c < row.look.size() ? &row.look.at(c) : nullptr;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            if (c < row.text.size() && !row.text.at(c).isEmpty())
                return row.text.at(c);
            return QVariant();
        case Qt::BackgroundRole:
        case Qt::ForegroundRole:
            if (const QColor set = colour(index.row(), c, role == Qt::BackgroundRole); set.isValid())
                return QBrush(set);
            return QVariant();
        case Qt::FontRole:
            if (look && look->bold >= 0) {
                QFont f = m_grid->font();
                f.setBold(look->bold == 1);
                return f;
            }
            return QVariant();
        case Qt::DecorationRole:
            if (look && !look->icon.isNull())
                return look->icon;
            return QVariant();
        case Qt::CheckStateRole:
            if (look && look->check >= 0)
                return look->check == 1 ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || section < 0 || section >= cols)
            return QAbstractTableModel::headerData(section, orientation, role);
        switch (role) {
        case Qt::DisplayRole:
            return header.at(section);
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(toQtAlignment(m_grid->ColAlignment(section), QString()));
        case Qt::BackgroundRole:
            return headerLook.at(section).back.isValid() ? QVariant(QBrush(headerLook.at(section).back)) : QVariant();
        case Qt::ForegroundRole:
            return headerLook.at(section).fore.isValid() ? QVariant(QBrush(headerLook.at(section).fore)) : QVariant();
        case Qt::FontRole:
            if (headerLook.at(section).bold >= 0) {
                QFont f = m_grid->horizontalHeader()->font();
                f.setBold(headerLook.at(section).bold == 1);
                return f;
            }
            return QVariant();
        case Qt::DecorationRole:
            return headerLook.at(section).icon.isNull() ? QVariant() : QVariant(headerLook.at(section).icon);
        default:
            return QVariant();
        }
    }

    const QString& text(int r, int c) const
    {
        static const QString empty;
        const FlexRow& row = rows.at(r);
        return c < row.text.size() ? row.text.at(c) : empty;
    }

    void setText(int r, int c, const QString& t)
    {
        FlexRow& row = rows[r];
        if (c >= row.text.size()) {
            if (t.isEmpty())
                return;
            row.text.resize(cols);
        }
        row.text[c] = t;
        changed(r, c, c);
    }

    // The row's texts from column 0 on, as given (extra texts are dropped).
    void setTexts(int r, QVector<QString> texts)
    {
        if (texts.size() > cols)
            texts.resize(cols);
        rows[r].text = std::move(texts);
        changed(r, 0, cols - 1);
    }

    FlexCellLook* look(int r, int c)
    {
        FlexRow& row = rows[r];
        if (c >= row.look.size())
            row.look.resize(c + 1);
        return &row.look[c];
    }

    // The colour set for a data cell, its own or its row's; invalid when
    // neither is set.
    QColor colour(int r, int c, bool back) const
    {
        const FlexRow& row = rows.at(r);
        if (c < row.look.size()) {
            const QColor& own = back ? row.look.at(c).back : row.look.at(c).fore;
            if (own.isValid())
                return own;
        }
        const QColor& rowColour = back ? row.back : row.fore;
        return rowColour.isValid() && c >= (back ? row.backFrom : row.foreFrom) ? rowColour : QColor();
    }

    const FlexCellLook* lookIfAny(int r, int c) const
    {
        const FlexRow& row = rows.at(r);
        return c < row.look.size() ? &row.look.at(c) : nullptr;
    }

    void setRowCount(int n)
    {
        const int now = int(rows.size());
        if (n > now) {
            beginInsertRows(QModelIndex(), now, n - 1);
            rows.resize(n);
            endInsertRows();
        } else if (n < now) {
            beginRemoveRows(QModelIndex(), n, now - 1);
            rows.resize(n);
            endRemoveRows();
        }
    }

    void insertRow(int at, QVector<QString> texts)
    {
        if (texts.size() > cols)
            texts.resize(cols);
        beginInsertRows(QModelIndex(), at, at);
        FlexRow row;
        row.text = std::move(texts);
        rows.insert(at, std::move(row));
        endInsertRows();
    }

    void removeRow(int r)
    {
        beginRemoveRows(QModelIndex(), r, r);
        rows.remove(r);
        endRemoveRows();
    }

    void blankRow(int r)
    {
        rows[r] = FlexRow();
        changed(r, 0, cols - 1);
    }

    void setColumnCount(int n)
    {
        if (n > cols) {
            beginInsertColumns(QModelIndex(), cols, n - 1);
            cols = n;
            header.resize(n);
            headerLook.resize(n);
            endInsertColumns();
        } else if (n < cols) {
            beginRemoveColumns(QModelIndex(), n, cols - 1);
            cols = n;
            header.resize(n);
            headerLook.resize(n);
            for (FlexRow& row : rows) {
                if (row.text.size() > n)
                    row.text.resize(n);
                if (row.look.size() > n)
                    row.look.resize(n);
            }
            endRemoveColumns();
        }
    }

    void changed(int r, int firstCol, int lastCol)
    {
        if (quiet) {
            pending = true;
            return;
        }
        emit dataChanged(index(r, firstCol), index(r, lastCol));
    }

    void headerChanged(int firstCol, int lastCol)
    {
        if (quiet) {
            pending = true;
            return;
        }
        emit headerDataChanged(Qt::Horizontal, firstCol, lastCol);
    }

    // Announces what changed while the redraw was off.
    void flush()
    {
        if (!pending)
            return;
        pending = false;
        if (!rows.isEmpty() && cols > 0)
            emit dataChanged(index(0, 0), index(int(rows.size()) - 1, cols - 1));
        if (cols > 0)
            emit headerDataChanged(Qt::Horizontal, 0, cols - 1);
    }

    QVector<FlexRow> rows;
    QVector<QString> header;
    QVector<FlexCellLook> headerLook;
    int cols = 0;
    bool quiet = false;
    bool pending = false;

private:
    FlexGrid* m_grid;
};
