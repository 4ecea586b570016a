/*
 * Lists the files of one directory that match mask_, and stores each item's full path under
 * kPathRole. FileName, Lists and SelectFile compare against that stored path, not against the
 * shown name. SetDirectory and SetMask each rebuild the list through Refill, which rebuilds it
 * silently and then raises Change once. Which names pass the mask, and in what order, comes from
 * folderlisting::MatchingFiles.
 */
#include "app/filelist.h"

#include "app/qtformview.h"
#include "forms/folderlisting.h"

#include <QDir>
#include <QSignalBlocker>

namespace olk {
namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

FileList::FileList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &FileList::Change);
}

void FileList::SetDirectory(const QString& directory)
{
    directory_ = directory;
    Refill();
}

void FileList::SetMask(const QString& mask)
{
    mask_ = EncodedName(mask);
    Refill();
}

QString FileList::FileName() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->data(kPathRole).toString();
}

bool FileList::Lists(const QString& path) const
{
    return ItemOf(path) != nullptr;
}

void FileList::SelectFile(const QString& path)
{
    if (QListWidgetItem* item = ItemOf(path)) {
        setCurrentItem(item);
        return;
    }
    // A path that is not listed, including an empty one, leaves no selection.
    clearSelection();
}

// A refill selects nothing; it is announced once, when the list is complete.
void FileList::Refill()
{
    {
        const QSignalBlocker quiet(this);
        clear();
        // With no directory set, the list stays empty, and Change is still raised.
        if (!directory_.isEmpty()) {
            const QDir directory(directory_);
            std::vector<std::string> names;
            for (const QString& name : directory.entryList(QDir::Files, QDir::Unsorted))
                names.push_back(EncodedName(name));
            for (const std::string& name : folderlisting::MatchingFiles(std::move(names), mask_)) {
                const QString shown = DecodedName(name);
                (new QListWidgetItem(shown, this))->setData(kPathRole, directory.filePath(shown));
            }
        }
    }
    emit Change();
}

QListWidgetItem* FileList::ItemOf(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // A linear scan by stored path; an empty path never matches.
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(kPathRole).toString() == path)
            return item(row);
    return nullptr;
}

} // namespace olk
