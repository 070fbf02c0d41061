#pragma once
// @short The results table's rows as a Qt model: loading logs, watching one, sorting by the table's rules.
//
// Fourteen columns: the running row number and the thirteen fields of a record (lines 1, 4
// and 5 of Table.log). Loading resets the model once, after the whole file has been read,
// so a view lays its rows out once however long the log is.

#include "results/LogWatch.h"
#include "results/ResultsLog.h"

#include <QAbstractTableModel>
#include <QStringList>

class ResultsTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = ResultsLog::kColumns;
    // A load that meets an error while the file is still changing reads it again, this
    // many times at most: a record being appended at that moment is not an error.
    static constexpr int kRereads = 3;

    explicit ResultsTableModel(QObject *parent = nullptr);

    static const QStringList &captions();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const ResultsLog &log() const { return m_log; }
    QString text(int row, int column) const { return m_log.text(row, column); }

    struct Refresh
    {
        bool blink = false; // the file changed (or vanished) since it was last loaded
        bool loaded = false; // the file was read
        ResultsLog::Error error;
    };

    // Loads a log unless its stamp is the remembered one and force is off. A missing file
    // empties the table. Without append the table is emptied first and the sort column
    // goes back to 0 (file order); with append the rows are added, numbered on.
    Refresh refresh(const QString &path, bool force, bool append);

    // Empties the table and goes back to file order.
    void clear();

    int sortColumn() const { return m_sortColumn; }
    // A click on a column header: sorts ascending by that column when the table has more
    // than one row and the column is not the current sort column. True when it sorted.
    bool sortBy(int column);

    LogWatch &watch() { return m_watch; }

private:
    ResultsLog m_log;
    LogWatch m_watch;
    int m_sortColumn = 0;
};
