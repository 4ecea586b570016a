#include "win32/aboutbox.h"

#include "forms/formtables.h"

namespace olk::win32 {

// Its only way out is its close box, or Escape.
AboutBox::AboutBox(HWND owner) : window_(forms::kAboutBoxForm, owner, FormWindow::TitleBoxes::Close)
{
    window_.EndProgramOnDestroy(false);
    window_.SetHandler([this](UINT message, WPARAM, LPARAM) { return Handle(message); });
}

AboutBox::~AboutBox()
{
    window_.SetHandler({});
}

void AboutBox::ShowModal()
{
    window_.RunModal({}, [this] { window_.EndModal(); });
}

// Closing hides the box, which is kept for the next time.
std::optional<LRESULT> AboutBox::Handle(UINT message)
{
    if (message != WM_CLOSE)
        return std::nullopt;
    window_.EndModal();
    return 0;
}

} // namespace olk::win32
