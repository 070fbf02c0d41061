/*
 * Serves a ResultsLog to views as a flat Qt table, with a LogWatch deciding when the file behind
 * it must be read again. refresh asks the watch first, then loads inside one model reset, reading
 * again while the file is still being written. clear and sortBy keep m_sortColumn in step with the
 * log's row order. sortBy carries persistent indexes, and with them the selection, across the
 * reorder by each row's record number.
 */
#include "table/ResultsTableModel.h"

#include <QHash>

ResultsTableModel::ResultsTableModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

const QStringList &ResultsTableModel::captions()
{
    // headerData indexes this list by section only after checking it against 0..kColumns-1, so the
    // list needs at least kColumns captions.
    static const QStringList c{
        QStringLiteral("№"),
        QStringLiteral("ID"),
        QStringLiteral("Фамилия, имя"),
        QStringLiteral("Группа"),
        QStringLiteral("Категория"),
        QStringLiteral("Название теста"),
        QStringLiteral("Задано/max"),
        QStringLiteral("Прав."),
        QStringLiteral("Неправ."),
        QStringLiteral("Проп."),
        QStringLiteral("Клав, непровер. ввод"),
        QStringLiteral("Время начала/заверш, длительн"),
        QStringLiteral("Результат%, баллы набр./max"),
        QStringLiteral("Оценка"),
    };
    return c;
}

int ResultsTableModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_log.rowCount(); }

int ResultsTableModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : kColumns; }

QVariant ResultsTableModel::data(const QModelIndex &index, int role) const
{
    // Only display text is served; the row check also covers an index that outlives a shrink of
    // the log.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_log.rowCount())
        return QVariant();
    return m_log.text(index.row(), index.column());
}

QVariant ResultsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumns)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return captions().at(section);
    return QVariant();
}

ResultsTableModel::Refresh ResultsTableModel::refresh(const QString &path, bool force, bool append)
{
    Refresh r;
    const LogWatch::Check c = m_watch.check(path, force);
    r.blink = c.changed;
    // A vanished file resets the view only when rows are shown, so an already empty table is not
    // reset again.
    if (c.vanished) {
        if (m_log.rowCount() > 0)
            clear();
        return r;
    }
    if (!c.reload)
        return r;

    // The reset brackets every change to m_log, including the rereads, so a view lays out its rows
    // once per refresh.
    beginResetModel();
    // rowsBefore is nonzero only when appending to a non-empty table; the reread loop then stays
    // off, because its m_log.clear() would drop the earlier files' rows.
    const int rowsBefore = append ? m_log.rowCount() : 0;
    if (!append) {
        m_log.clear();
        m_sortColumn = 0;
    }
    r.loaded = true;
    r.error = m_log.loadFile(path);
    // A workstation may be appending a record right now; what was read then ends in the
    // middle of it. When the file has changed since its stamp was taken, read it again.
    for (int i = 0; i < kRereads && r.error && rowsBefore == 0 && !m_watch.unchangedSinceCheck(path); ++i) {
        // The stamp is taken again before each reread, so the next unchangedSinceCheck compares
        // against the state this read saw.
        m_watch.check(path, true);
        m_log.clear();
        r.error = m_log.loadFile(path);
    }
    if (r.error.kind == ResultsLog::ErrorKind::Missing) {
        // Removed between the look-up and the read: as if it had not been there.
        m_watch.forget();
        r.error = ResultsLog::Error();
    }
    endResetModel();
    return r;
}

void ResultsTableModel::clear()
{
    beginResetModel();
    m_log.clear();
    m_sortColumn = 0;
    endResetModel();
}

bool ResultsTableModel::sortBy(int column)
{
    // Clicking the current sort column does nothing and returns false, so a second click never
    // reverses the order.
    if (m_log.rowCount() < 2 || column == m_sortColumn || column < 0 || column >= kColumns)
        return false;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Selected rows stay selected: follow each by its row number, which is unique.
    const QModelIndexList before = persistentIndexList();
    // Record numbers are taken before the sort because the persistent indexes still hold the old
    // row positions.
    QList<int> numbers;
    numbers.reserve(before.size());
    for (const QModelIndex &i : before)
        numbers.append(m_log.number(i.row()));
    m_log.sortByColumn(column);
    m_sortColumn = column;
    if (!before.isEmpty()) {
        QHash<int, int> rowOf;
        rowOf.reserve(m_log.rowCount());
        for (int row = 0; row < m_log.rowCount(); ++row)
            rowOf.insert(m_log.number(row), row);
        QModelIndexList after;
        after.reserve(before.size());
        // Each kept index keeps its column and moves to the row now holding its record number; for
        // example, a selected cell on row 2 of record 7 moves to row 0 when record 7 sorts first.
        for (int k = 0; k < before.size(); ++k)
            after.append(index(rowOf.value(numbers[k]), before[k].column()));
        changePersistentIndexList(before, after);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}
