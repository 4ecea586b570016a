#include "app/drivelist.h"

#include "app/directorylist.h"
#include "app/qtformview.h"

#include <QDir>
#include <QStorageInfo>

namespace olk {
namespace {

QStringList MountedVolumes()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady())
            roots << volume.rootPath();
    return roots;
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent)
{
    connect(this, &QComboBox::activated, this, &DriveList::Choose);
    SetDrives(MountedVolumes());
}

void DriveList::SetDrives(const QStringList& roots)
{
    clear();
    std::vector<std::string> cleaned;
    for (const QString& root : roots)
        cleaned.push_back(EncodedName(QDir::cleanPath(QDir(root).absolutePath())));
    drives_.SetDrives(std::move(cleaned));
    for (const std::string& root : drives_.Drives())
        addItem(DecodedName(root));
    Follow();
}

void DriveList::Link(DirectoryList* list)
{
    list_ = list;
    connect(list_, &DirectoryList::Changed, this, &DriveList::Follow);
    Follow();
}

// The user chose a drive: back to the directory the list last stood at there, or to the root
// when that has gone meanwhile. The list then tells which drive it really stands on.
void DriveList::Choose(int index)
{
    if (!list_ || index < 0)
        return;
    if (!list_->SetDirectory(DecodedName(drives_.CurrentDirectory(index))))
        list_->SetDirectory(DecodedName(drives_.Drives().at(std::size_t(index))));
    Follow();
}

void DriveList::Follow()
{
    setCurrentIndex(list_ ? drives_.Follow(EncodedName(list_->Directory())) : -1);
}

} // namespace olk
