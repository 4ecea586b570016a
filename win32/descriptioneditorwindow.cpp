#include "win32/descriptioneditorwindow.h"

#include "forms/formtables.h"
#include "win32/noticetable.h"

#include <array>
#include <utility>

namespace olk::win32 {
namespace {

constexpr std::array kNotices{
    Notice{"Save", BN_CLICKED, &DescriptionEditorLogic::SaveClick},
    Notice{"Clear", BN_CLICKED, &DescriptionEditorLogic::ClearClick},
    Notice{"Exit", BN_CLICKED, &DescriptionEditorLogic::ExitClick},
    Notice{"RichEdit", EN_CHANGE, &DescriptionEditorLogic::RichEditChange},
};

} // namespace

// A window without title boxes: it closes only through Save or Exit.
DescriptionEditorWindow::DescriptionEditorWindow(HWND owner, std::function<void()> onDescriptionWritten)
    : window_(forms::kEditDescriptionForm, owner, FormWindow::TitleBoxes::None),
      logic_(form_, *this, dialogs_, std::move(onDescriptionWritten))
{
    window_.EndProgramOnDestroy(false);
    window_.SetHandler([this](UINT message, WPARAM wParam, LPARAM lParam) { return Handle(message, wParam, lParam); });
}

DescriptionEditorWindow::~DescriptionEditorWindow()
{
    window_.SetHandler({});
}

// Escape asks as Exit does.
void DescriptionEditorWindow::ShowModal()
{
    window_.RunModal("RichEdit", [this] { logic_.ExitClick(); });
}

void DescriptionEditorWindow::Close(bool)
{
    window_.EndModal();
}

// A change the program made runs no handler: the logic follows its own changes. The system's
// close (Alt+F4) is refused as the missing close box is.
std::optional<LRESULT> DescriptionEditorWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
        return 0;
    if (message != WM_COMMAND)
        return std::nullopt;
    if (!form_.Quiet())
        RunNotice(kNotices, logic_, form_.CommandSource(wParam, lParam), HIWORD(wParam));
    return 0;
}

} // namespace olk::win32
