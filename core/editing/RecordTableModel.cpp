/*
 * Serves the record rows to Qt views as a flat, read-only table, and lets the main window replace
 * them or change one record. setRows resets the whole model. setField, setRow and setKeys change
 * m_rows in place and emit dataChanged for the changed cells only. Record numbers are 1-based and
 * model rows 0-based: record n sits in row n - 1, and field f in column f + 1. Column 0 is
 * computed rather than stored.
 */
#include "editing/RecordTableModel.h"

#include <QStringList>

QString RecordTableModel::caption(int number) { return u"Vopr "_qs + TestFolder::section(number); }

RecordTableModel::RecordTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// A valid parent has no rows, as a flat table needs; only the invisible root has children.
int RecordTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

int RecordTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    // Only display and edit roles answer. checkIndex rejects an index from another model or out of
    // range.
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The caption comes from the row index, so column c > 0 reads field c - 1 of the stored row.
    if (index.column() == 0)
        return caption(index.row() + 1);
    return m_rows[index.row()][index.column() - 1];
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = [] {
        QStringList c{u"Инд. вопроса"_qs, u"Статус"_qs, u"Отв"_qs, u"Флажки"_qs, u"Вопрос"_qs};
        for (int k = 1; k <= 8; ++k)
            c << QString::number(k);
        c << u"R"_qs;
        for (int k = 1; k <= 8; ++k)
            c << QString::number(k);
        c << u"S"_qs << u"0"_qs << u"Баллы"_qs;
        return c;
    }();
    // Vertical headers and unknown sections get no text.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= kColumns)
        return {};
    return captions[section];
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // ItemIsEditable is not set, so views cannot edit cells; changes come only through the
    // setters.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemNeverHasChildren;
}

void RecordTableModel::setRows(QVector<RecordRows::Row> rows)
{
    // A full reset makes existing persistent indexes of views invalid, which suits replacing every
    // row at once.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void RecordTableModel::clear() { setRows({}); }

void RecordTableModel::fillDefaults()
{
    setRows(QVector<RecordRows::Row>(RecordRows::kRecords, RecordRows::defaults()));
}

void RecordTableModel::read(const QString &testIniPath) { setRows(RecordRows::readAll(testIniPath)); }

bool RecordTableModel::hasField(int number, int f) const
{
    // The bound is the rows actually present. With an empty table (no test open) every setter does
    // nothing.
    return number >= 1 && number <= m_rows.size() && f >= 0 && f < RecordRows::kFields;
}

const RecordRows::Row &RecordTableModel::row(int number) const
{
    // A static empty row keeps the returned reference valid when the number is out of range.
    static const RecordRows::Row none;
    return number >= 1 && number <= m_rows.size() ? m_rows[number - 1] : none;
}

QString RecordTableModel::field(int number, int f) const
{
    return hasField(number, f) ? m_rows[number - 1][f] : QString();
}

void RecordTableModel::setField(int number, int f, const QString &value)
{
    // An equal value causes no write and no signal.
    if (!hasField(number, f) || m_rows[number - 1][f] == value)
        return;
    m_rows[number - 1][f] = value;
    const QModelIndex cell = index(number - 1, column(f));
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::EditRole});
}

void RecordTableModel::setRow(int number, const RecordRows::Row &row)
{
    if (!hasField(number, 0))
        return;
    RecordRows::Row &mine = m_rows[number - 1];
    int first = -1;
    int last = -1;
    // Only the first and last changed fields are tracked. If only CNT (1) and RES (12) change,
    // dataChanged covers columns 2..13, unchanged cells between included.
    for (int f = 0; f < RecordRows::kFields; ++f) {
        if (mine[f] == row[f])
            continue;
        mine[f] = row[f];
        if (first < 0)
            first = f;
        last = f;
    }
    if (first >= 0)
        emit dataChanged(index(number - 1, column(first)), index(number - 1, column(last)),
                         {Qt::DisplayRole, Qt::EditRole});
}

void RecordTableModel::setKeys(const QuestionRecord &keys)
{
    // This works on a copy of the current row, or of the empty row when the number is missing.
    // VPR, OTVk and the heights keep their values, and setRow ignores a record the table lacks.
    RecordRows::Row r = row(keys.number);
    r[RecordRows::Sts] = keys.sts;
    r[RecordRows::Cnt] = keys.cnt;
    r[RecordRows::Flg] = keys.flg;
    r[RecordRows::Res] = keys.res;
    r[RecordRows::Sootv] = keys.sootv;
    r[RecordRows::Bls] = keys.bls;
    setRow(keys.number, r);
}

QModelIndex RecordTableModel::recordIndex(int number, int column) const
{
    return number >= 1 && number <= m_rows.size() ? index(number - 1, column) : QModelIndex();
}
