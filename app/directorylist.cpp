#include "app/directorylist.h"

#include "app/qtformview.h"
#include "forms/folderlisting.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>
#include <QStyledItemDelegate>

namespace olk {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;

// Draws each entry moved right by its depth, as the folder chain reads as a tree.
class IndentingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.setLeft(option.rect.left() + folderlisting::kIndentPerDepth * index.data(kDepthRole).toInt());
        QStyledItemDelegate::paint(painter, indented, index);
    }
};

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentingDelegate(this));
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { SetDirectory(item->data(kPathRole).toString()); });
    connect(this, &QListWidget::itemClicked, this, &DirectoryList::Clicked);
    SetDirectory(QDir::currentPath());
}

bool DirectoryList::SetDirectory(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir())
        return false;
    const QString directory = QDir::cleanPath(info.absoluteFilePath());
    const bool changed = directory != directory_;
    directory_ = directory;
    // Refilled even when it stays, so that folders made meanwhile show.
    Fill();
    if (changed)
        emit Changed();
    return true;
}

// Each icon is looked up once a fill: a lookup searches every directory of the icon theme, and one
// lookup a row held up the start in a directory of a few hundred folders by most of a second.
void DirectoryList::Fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
    std::vector<std::string> subdirectories;
    for (const QString& name : QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted))
        subdirectories.push_back(EncodedName(name));
    int current = -1;
    for (const folderlisting::FolderEntry& entry :
         folderlisting::FolderEntries(EncodedName(directory_), std::move(subdirectories), '/')) {
        auto* item = new QListWidgetItem(entry.open ? open : closed, DecodedName(entry.caption), this);
        item->setData(kPathRole, DecodedName(entry.path));
        item->setData(kDepthRole, entry.depth);
        if (entry.open)
            ++current;
    }
    setCurrentRow(current);
}

} // namespace olk
