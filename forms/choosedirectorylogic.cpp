/*
 * Carries the default-directory dialog's decisions: every path shown goes through ShowDirectory,
 * which keeps the full path and sets the Directory label, so Ok hands on exactly what the label
 * stands for. SetDirectory reads the list back after moving it, since a missing path leaves the
 * list where it was.
 */
#include "forms/choosedirectorylogic.h"

#include <utility>

namespace olk {

ChooseDirectoryLogic::ChooseDirectoryLogic(FormView& form, ChooseDirectoryShell& shell,
                                           std::function<void(const std::string&)> setDefaultDirectory)
    : form_(form),
      shell_(shell),
      setDefaultDirectory_(std::move(setDefaultDirectory))
{
}

void ChooseDirectoryLogic::Open()
{
    DirectoryListBoxClick();
}

void ChooseDirectoryLogic::SetDirectory(const std::string& path)
{
    shell_.MoveListTo(path);
    DirectoryListBoxClick();
}

void ChooseDirectoryLogic::OkClick()
{
    shell_.Hide();
    setDefaultDirectory_(shownDirectory_);
}

void ChooseDirectoryLogic::NoneClick()
{
    shell_.Hide();
    ShowDirectory({});
    setDefaultDirectory_({});
}

void ChooseDirectoryLogic::DirectoryListBoxClick()
{
    ShowDirectory(shell_.ListedDirectory());
}

void ChooseDirectoryLogic::ShowDirectory(const std::string& path)
{
    shownDirectory_ = path;
    form_.SetFileName("Directory", path);
}

} // namespace olk
