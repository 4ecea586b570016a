/*
 * Shows the program's Open and Save dialogs as Qt file dialogs and hands back the chosen path as
 * local file-name bytes. Both chooser entries go through Choose and differ only in accept mode.
 * Choose turns the ANSI title, filter, suffix and file name into UTF-8 text for display, and
 * builds the Qt filters with NameFilters. A cancelled dialog, or one that returns no file, yields
 * an empty string.
 */
#include "app/filedialogs.h"

#include "platform/ansitext.h"

#include <QFile>
#include <QFileDialog>

namespace olk {
namespace {

QString AnyCasePatterns(const QString& pattern)
{
    // An all-lowercase pattern stays single; "*.WRK" becomes "*.WRK *.wrk", so both spellings
    // match.
    if (pattern == "*.*")
        return "*";
    const QString lower = pattern.toLower();
    return lower == pattern ? pattern : pattern + " " + lower;
}

QString Shown(const std::string& ansi)
{
    return QString::fromStdString(AnsiToUtf8(ansi));
}

std::string Choose(QWidget* parent, const FileDialogSettings& settings, const std::string& directory,
                   QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, Shown(settings.title), QFile::decodeName(QByteArray::fromStdString(directory)));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    // The operation that writes the file asks before it replaces one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(Shown(settings.filter));
    dialog.setNameFilters(filters);
    // filterIndex counts from 1; zero or a value past the last filter keeps Qt's first filter.
    if (settings.filterIndex >= 1 && settings.filterIndex <= filters.size())
        dialog.selectNameFilter(filters[settings.filterIndex - 1]);
    dialog.setDefaultSuffix(Shown(settings.defaultExtension));
    dialog.selectFile(Shown(settings.fileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QFile::encodeName(dialog.selectedFiles().first()).toStdString();
}

} // namespace

QStringList NameFilters(const QString& filter)
{
    const QStringList parts = filter.split('|');
    QStringList filters;
    // Parts pair as display text and pattern, and a trailing unpaired part is dropped; "Work
    // (*.wrk)|*.WRK" gives "Work (*.WRK *.wrk)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString display = parts[i];
        // The display text is cut at its first parenthesis, so only the rebuilt pattern list is
        // shown.
        display.truncate(display.indexOf('(') < 0 ? display.size() : display.indexOf('('));
        filters << display.trimmed() + " (" + AnyCasePatterns(parts[i + 1]) + ")";
    }
    return filters;
}

std::string QtFileChooser::ChooseToOpen(const FileDialogSettings& settings, const std::string& directory)
{
    return Choose(parent_, settings, directory, QFileDialog::AcceptOpen);
}

std::string QtFileChooser::ChooseToSave(const FileDialogSettings& settings, const std::string& directory)
{
    return Choose(parent_, settings, directory, QFileDialog::AcceptSave);
}

} // namespace olk
