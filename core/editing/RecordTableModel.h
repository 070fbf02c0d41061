#pragma once
// @short The editor's question table as a Qt model: the 99 records' rows behind the main window's view.
//
// Row r is record r + 1. Column 0 is the record's caption "Vopr 01".."Vopr 99", column f + 1 is
// field f of RecordRows (STS, CNT, FLG, VPR, OTV1..OTV8, RES, HEI1..HEI8, SOOTV, HEI0, BLS). The
// table has no rows until a test is opened or made; from then on it holds 99. Opening a test
// resets the model once; every later write puts its values in with setField/setRow/setKeys, which
// announce only the cells that changed.

#include "editing/RecordRows.h"

#include <QAbstractTableModel>

class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static constexpr int kColumns = RecordRows::kFields + 1;
    // The column of field f.
    static constexpr int column(int field) { return field + 1; }
    // The row caption of a record: "Vopr 01".."Vopr 99".
    static QString caption(int number);

    explicit RecordTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // No rows (no test open).
    void clear();
    // 99 rows of absent records (a new test).
    void fillDefaults();
    // The 99 rows of a test.ini.
    void read(const QString &testIniPath);

    const QVector<RecordRows::Row> &rows() const { return m_rows; }
    // Record `number`'s row; all fields empty when the table has no such row.
    const RecordRows::Row &row(int number) const;
    // Field f of record `number`; empty when the table has no such row or field.
    QString field(int number, int f) const;
    // These do nothing for a row or field the table does not have.
    void setField(int number, int f, const QString &value);
    void setRow(int number, const RecordRows::Row &row);
    // The keys a saved record wrote: STS, CNT, FLG, RES, SOOTV and BLS.
    void setKeys(const QuestionRecord &keys);

    RecordRows::StatusCount statusCount() const { return RecordRows::countStatus(m_rows); }
    // The index of record `number` in column `column`; invalid when there is no such row.
    QModelIndex recordIndex(int number, int column = 0) const;
    // The record of a row's index, 0 for an invalid one.
    static int recordOf(const QModelIndex &index) { return index.isValid() ? index.row() + 1 : 0; }

private:
    void setRows(QVector<RecordRows::Row> rows);
    bool hasField(int number, int f) const;

    QVector<RecordRows::Row> m_rows;
};
