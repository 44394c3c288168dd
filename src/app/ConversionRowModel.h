// The rows of the conversion list as data: each ink file with its state and page, kept
// in the order of their paths, and the Qt model the list shows them through.
#pragma once

#include "convert/BatchConversion.h"

#include <QAbstractTableModel>

#include <string>
#include <vector>

namespace softkey {

class ConversionRowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { COLUMN_PATH = 0, COLUMN_STATE = 1, COLUMN_COUNT = 2 };

    explicit ConversionRowModel(QObject* parent = nullptr) : QAbstractTableModel(parent) { }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    // The path and the state's text; the whole path as the tooltip of either.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    const std::vector<ConversionRow>& Rows() const { return rows; }
    const ConversionRow& Row(int row) const { return rows[static_cast<size_t>(row)]; }

    // Each path becomes a row in ROW_NOT_CONVERTED, in its sorted place, unless its file
    // is listed already (by this path or another way to it, a link or "..").
    void AddPaths(const std::vector<std::string>& paths);
    // Replaces the state and page of a row; its path stays, and so does its place.
    void SetRow(int row, const ConversionRow& value);
    // Takes out the given rows, in any order, each once.
    void RemoveRows(std::vector<int> which);

private:
    std::vector<ConversionRow> rows;
};

} // namespace softkey
