// The rows of the conversion list.
#include "app/ConversionRowModel.h"

#include "platform/Texts.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <set>

namespace softkey {

namespace {

// The order of the list: the paths as Qt compares them, character by character.
bool PathBefore(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a) < QString::fromStdString(b);
}

// What tells two rows of one file apart from two files: the file's own path with links
// and "." and ".." resolved, or for a name that is not there (yet), its absolute path.
QString SameFileKey(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

int ConversionRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows.size());
}

int ConversionRowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : COLUMN_COUNT;
}

QVariant ConversionRowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const ConversionRow& row = Row(index.row());
    // A long path loses its middle in the list; the tooltip shows it whole.
    if (role == Qt::ToolTipRole) {
        return QString::fromStdString(row.inkPath);
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case COLUMN_PATH:
        return QString::fromStdString(row.inkPath);
    case COLUMN_STATE:
        return QString::fromUtf8(GetStateText(row.state));
    default:
        return {};
    }
}

QVariant ConversionRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
    case COLUMN_PATH:
        return QString::fromUtf8(texts::LIST_COLUMN_FILE);
    case COLUMN_STATE:
        return QString::fromUtf8(texts::LIST_COLUMN_STATE);
    default:
        return {};
    }
}

void ConversionRowModel::AddPaths(const std::vector<std::string>& paths)
{
    std::set<QString> listed;
    for (const ConversionRow& row : rows) {
        listed.insert(SameFileKey(row.inkPath));
    }
    for (const std::string& path : paths) {
        if (!listed.insert(SameFileKey(path)).second) {
            continue;
        }
        const auto place =
            std::upper_bound(rows.begin(), rows.end(), path,
                             [](const std::string& p, const ConversionRow& row) { return PathBefore(p, row.inkPath); });
        const int at = static_cast<int>(place - rows.begin());
        beginInsertRows(QModelIndex(), at, at);
        rows.insert(place, ConversionRow{path, ROW_NOT_CONVERTED, {}});
        endInsertRows();
    }
}

void ConversionRowModel::SetRow(int row, const ConversionRow& value)
{
    ConversionRow& kept = rows[static_cast<size_t>(row)];
    kept.state = value.state;
    kept.pagePath = value.pagePath;
    emit dataChanged(index(row, 0), index(row, COLUMN_COUNT - 1));
}

void ConversionRowModel::RemoveRows(std::vector<int> which)
{
    std::sort(which.begin(), which.end());
    which.erase(std::unique(which.begin(), which.end()), which.end());
    // From the last, so that the rows still to go keep their numbers.
    for (auto it = which.rbegin(); it != which.rend(); ++it) {
        beginRemoveRows(QModelIndex(), *it, *it);
        rows.erase(rows.begin() + *it);
        endRemoveRows();
    }
}

} // namespace softkey
