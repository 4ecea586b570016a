#pragma once
// The progress window over Win32: the operation's progress text as its title, a bar from 0 to 100
// and a Cancel button that asks the attached operation thread to stop. Neither its frame nor
// Escape closes it: only the operation hides it.
#include "link/views.h"
#include "win32/formwindow.h"

namespace olk::win32 {

class ProgressWindow : public ProgressView {
public:
    explicit ProgressWindow(HWND owner);

    void AttachThread(ProtocolloMixer* thread) override { thread_ = thread; }
    void SetCaption(const std::string& text) override;
    void SetPosition(int position) override;
    void SetBarVisible(bool visible) override;
    void SetCancelVisible(bool visible) override;
    void Show() override;
    void Hide() override;
    void Repaint() override;

private:
    std::optional<LRESULT> Handle(UINT message, WPARAM wParam, LPARAM lParam);

    FormWindow window_;
    ProtocolloMixer* thread_ = nullptr;
};

} // namespace olk::win32
