// olkmixer-windowdriver STEP...: drives the Windows window from outside, as a user would, for
// the scenarios under Wine. Each step is a word and its arguments; a step that waits gives up
// after a minute, says which step failed and why, and the driver exits 1.
//   window TITLE          wait for a visible window titled TITLE; later steps address it
//   click CONTROL         press a button, check box or radio button
//   menu ITEM             choose the menu entry named ITEM
//   type CONTROL TEXT     set an edit's text, told to its window as typing is
//   choose CONTROL INDEX  choose a list's or drop-down list's item, as a user's choice
//   wait CONTROL TEXT     wait until the control shows TEXT
//   enabled CONTROL       wait until the control and its window take input
//   show CONTROL          print CONTROL|TEXT|
//   items CONTROL         print CONTROL|ITEM|ITEM|...|
//   answer BUTTON         wait for a message box, print box|TITLE|TEXT|, press BUTTON ("Yes")
//   box                   wait for a message box; later steps address it
//   frame                 print frame|X|Y|WIDTH|HEIGHT|, the window's place on the desktop
//   file PATH             wait for an Open or Save dialog, name PATH in it and press its OK
//   close                 ask the window to close
//   endsession            tell the window the session ends, as the system does at log-off
//   ended                 wait until the window is gone
// Its last line is "ended STATUS", for whoever waits for it without waiting for the process.
// Controls and menu entries are found by their object names through the window's form table,
// as the window made them. Texts are printed as the window holds them, in the ANSI code page.
#include "forms/formtables.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace {

using olk::forms::FormSpec;

constexpr int kTries = 600; // a minute, a tenth of a second at a time
// The controls the system's message boxes and file dialogs carry: the message's text, and the
// file name box (a drop-down in the newer dialog, an edit in the older one).
constexpr int kMessageTextId = 0xFFFF;
constexpr int kFileNameComboId = 1148;
constexpr int kFileNameEditId = 1152;

struct Failure {
    std::string why;
};

bool WaitUntil(const std::function<bool()>& done)
{
    for (int tries = 0; tries < kTries; ++tries) {
        if (done())
            return true;
        Sleep(100);
    }
    return done();
}

// Asked of the window itself: GetWindowText of another process's window reads only the caption
// the system keeps for it, which a rich edit box never sets.
std::string TextOf(HWND window)
{
    DWORD_PTR length = 0;
    SendMessageTimeoutA(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length);
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutA(window, WM_GETTEXT, WPARAM(text.size()), LPARAM(text.data()), SMTO_ABORTIFHUNG, 5000, &copied);
    text.resize(std::min<std::size_t>(copied, length));
    return text;
}

std::string ClassOf(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string WithoutMnemonic(std::string text)
{
    std::erase(text, '&');
    return text;
}

void Print(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// The first visible top-level window that passes the check.
HWND FindTopLevel(const std::function<bool(HWND)>& wanted)
{
    struct Search {
        const std::function<bool(HWND)>& wanted;
        HWND found = nullptr;
    } search{wanted};
    EnumWindows(
        [](HWND window, LPARAM searchAddress) -> BOOL {
            auto& into = *reinterpret_cast<Search*>(searchAddress);
            if (!IsWindowVisible(window) || !into.wanted(window))
                return TRUE;
            into.found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND WaitForTopLevel(const std::string& what, const std::function<bool(HWND)>& wanted)
{
    HWND found = nullptr;
    if (!WaitUntil([&] { return (found = FindTopLevel(wanted)) != nullptr; }))
        throw Failure{"no " + what + " appeared"};
    return found;
}

bool IsSystemDialog(HWND window)
{
    return ClassOf(window) == "#32770";
}

HWND WaitForMessageBox()
{
    return WaitForTopLevel("message box",
                           [](HWND window) { return IsSystemDialog(window) && GetDlgItem(window, kMessageTextId); });
}

HWND FileNameBox(HWND dialog)
{
    HWND box = GetDlgItem(dialog, kFileNameComboId);
    return box ? box : GetDlgItem(dialog, kFileNameEditId);
}

// Hands the window a message as the user's action does, and waits until it is handled, or for a
// little while when its handling waits for the user in turn (a message box it opens), so that
// each step finds the window as the steps before left it.
void Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL, 2000, &result);
}

void PressDialogButton(HWND dialog, int id)
{
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(GetDlgItem(dialog, id)));
    if (!WaitUntil([&] { return !IsWindow(dialog); }))
        throw Failure{"the dialog stayed after its button was pressed"};
}

class Driver {
public:
    void Run(std::span<char*> steps);

private:
    void Step(std::string_view verb, std::span<char*> arguments);
    void Window(const std::string& title);
    HWND Control(std::string_view name) const;
    void Click(std::string_view name) const;
    void Menu(std::string_view name) const;
    void Type(std::string_view name, const std::string& text) const;
    void Choose(std::string_view name, int index) const;
    void Wait(std::string_view name, const std::string& text) const;
    void Enabled(std::string_view name) const;
    void Items(std::string_view name) const;
    static void Answer(const std::string& button);
    void Box();
    void Frame() const;
    void EndSession() const;
    static void File(const std::string& path);
    HWND Current() const;

    HWND window_ = nullptr;
    const FormSpec* form_ = nullptr;
};

// How many arguments each step takes.
int ArgumentsOf(std::string_view verb)
{
    constexpr std::pair<std::string_view, int> kSteps[] = {
        {"window", 1}, {"click", 1}, {"menu", 1},       {"type", 2},    {"choose", 2}, {"wait", 2},
        {"show", 1},   {"items", 1}, {"answer", 1},     {"file", 1},    {"close", 0},  {"ended", 0},
        {"box", 0},    {"frame", 0}, {"endsession", 0}, {"enabled", 1},
    };
    for (const auto& [name, count] : kSteps)
        if (name == verb)
            return count;
    return -1;
}

void Driver::Run(std::span<char*> steps)
{
    while (!steps.empty()) {
        const std::string_view verb = steps.front();
        const int count = ArgumentsOf(verb);
        if (count < 0 || steps.size() < std::size_t(count) + 1)
            throw Failure{"no step " + std::string(verb) + " with its arguments"};
        try {
            Step(verb, steps.subspan(1, std::size_t(count)));
        } catch (const Failure& failure) {
            throw Failure{std::string(verb) + ": " + failure.why};
        }
        steps = steps.subspan(std::size_t(count) + 1);
    }
}

void Driver::Step(std::string_view verb, std::span<char*> arguments)
{
    if (verb == "window")
        Window(arguments[0]);
    else if (verb == "click")
        Click(arguments[0]);
    else if (verb == "menu")
        Menu(arguments[0]);
    else if (verb == "type")
        Type(arguments[0], arguments[1]);
    else if (verb == "choose")
        Choose(arguments[0], std::atoi(arguments[1]));
    else if (verb == "wait")
        Wait(arguments[0], arguments[1]);
    else if (verb == "enabled")
        Enabled(arguments[0]);
    else if (verb == "show")
        Print(std::string(arguments[0]) + "|" + TextOf(Control(arguments[0])) + "|");
    else if (verb == "items")
        Items(arguments[0]);
    else if (verb == "answer")
        Answer(arguments[0]);
    else if (verb == "file")
        File(arguments[0]);
    else if (verb == "box")
        Box();
    else if (verb == "frame")
        Frame();
    else if (verb == "endsession")
        EndSession();
    else if (verb == "close")
        PostMessageA(Current(), WM_CLOSE, 0, 0);
    else if (!WaitUntil([&] { return !IsWindow(Current()); }))
        throw Failure{"the window stayed"};
}

void Driver::Window(const std::string& title)
{
    form_ = nullptr;
    for (const FormSpec* form : olk::forms::AllForms())
        if (form->title == title)
            form_ = form;
    if (!form_)
        throw Failure{"no form is titled " + title};
    window_ = WaitForTopLevel("window " + title,
                              [&](HWND window) { return !IsSystemDialog(window) && TextOf(window) == title; });
}

HWND Driver::Current() const
{
    if (!window_)
        throw Failure{"no window named before"};
    return window_;
}

HWND Driver::Control(std::string_view name) const
{
    const HWND window = Current();
    if (!form_)
        throw Failure{"a message box has no control " + std::string(name)};
    for (std::size_t i = 0; i < form_->controls.size(); ++i)
        if (form_->controls[i].name == name)
            if (HWND control = GetDlgItem(window, olk::forms::kFirstControlId + int(i)))
                return control;
    throw Failure{"the window has no control " + std::string(name)};
}

void Driver::Click(std::string_view name) const
{
    const HWND control = Control(name);
    if (!IsWindowEnabled(control))
        throw Failure{std::string(name) + " is disabled"};
    Deliver(control, BM_CLICK, 0, 0);
}

void Driver::Menu(std::string_view name) const
{
    if (!form_)
        throw Failure{"a message box has no menu"};
    for (std::size_t i = 0; i < form_->menu.size(); ++i)
        if (form_->menu[i].name == name) {
            Deliver(Current(), WM_COMMAND, MAKEWPARAM(olk::forms::kFirstMenuCommand + int(i), 0), 0);
            return;
        }
    throw Failure{"the window has no menu entry " + std::string(name)};
}

// A one-line edit tells its window of a text set from outside as of one typed; a box of several
// lines does not, so the driver tells it.
void Driver::Type(std::string_view name, const std::string& text) const
{
    const HWND control = Control(name);
    Deliver(control, WM_SETTEXT, 0, LPARAM(text.c_str()));
    if (GetWindowLongA(control, GWL_STYLE) & ES_MULTILINE)
        Deliver(Current(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), EN_CHANGE), LPARAM(control));
}

void Driver::Choose(std::string_view name, int index) const
{
    const HWND control = Control(name);
    const bool list = ClassOf(control) == "ListBox";
    SendMessageA(control, list ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(index), 0);
    const WORD notice = list ? LBN_SELCHANGE : CBN_SELCHANGE;
    Deliver(Current(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), notice), LPARAM(control));
}

void Driver::Wait(std::string_view name, const std::string& text) const
{
    const HWND control = Control(name);
    if (!WaitUntil([&] { return TextOf(control) == text; }))
        throw Failure{std::string(name) + " shows \"" + TextOf(control) + "\", not \"" + text + "\""};
}

void Driver::Enabled(std::string_view name) const
{
    const HWND control = Control(name);
    if (!WaitUntil([&] { return IsWindowEnabled(control) && IsWindowEnabled(Current()); }))
        throw Failure{std::string(name) + " stayed disabled"};
}

void Driver::Items(std::string_view name) const
{
    const HWND control = Control(name);
    const bool list = ClassOf(control) == "ListBox";
    const int count = int(SendMessageA(control, list ? LB_GETCOUNT : CB_GETCOUNT, 0, 0));
    std::string line(name);
    line += '|';
    // Read as the window's own text, which it keeps wide, and given in the ANSI code page: Wine
    // hands another process only the first character of an item asked for through the ANSI call.
    for (int i = 0; i < count; ++i) {
        wchar_t item[512] = L"";
        SendMessageW(control, list ? LB_GETTEXT : CB_GETLBTEXT, WPARAM(i), LPARAM(item));
        char ansi[1024] = "";
        WideCharToMultiByte(CP_ACP, 0, item, -1, ansi, sizeof ansi, nullptr, nullptr);
        line += std::string(ansi) + '|';
    }
    Print(line);
}

void Driver::Box()
{
    window_ = WaitForMessageBox();
    form_ = nullptr;
}

void Driver::Frame() const
{
    RECT frame{};
    GetWindowRect(Current(), &frame);
    Print("frame|" + std::to_string(frame.left) + "|" + std::to_string(frame.top) + "|" +
          std::to_string(frame.right - frame.left) + "|" + std::to_string(frame.bottom - frame.top) + "|");
}

// The system asks first, and tells the end once every program has agreed; a program may take
// a few seconds over it.
void Driver::EndSession() const
{
    DWORD_PTR agreed = 0;
    SendMessageTimeoutA(Current(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &agreed);
    if (!agreed)
        throw Failure{"the window would not let the session end"};
    DWORD_PTR result = 0;
    SendMessageTimeoutA(Current(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &result);
}

void Driver::Answer(const std::string& button)
{
    const HWND box = WaitForMessageBox();
    Print("box|" + TextOf(box) + "|" + TextOf(GetDlgItem(box, kMessageTextId)) + "|");
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (ClassOf(child) == "Button" && WithoutMnemonic(TextOf(child)) == button) {
            PressDialogButton(box, GetDlgCtrlID(child));
            return;
        }
    throw Failure{"the message box has no button " + button};
}

void Driver::File(const std::string& path)
{
    const HWND dialog =
        WaitForTopLevel("file dialog", [](HWND window) { return IsSystemDialog(window) && FileNameBox(window); });
    SendMessageA(FileNameBox(dialog), WM_SETTEXT, 0, LPARAM(path.c_str()));
    PressDialogButton(dialog, IDOK);
}

int RunSteps(std::span<char*> steps)
{
    if (steps.empty()) {
        std::fprintf(stderr, "usage: olkmixer-windowdriver STEP...\n");
        return 2;
    }
    try {
        Driver().Run(steps);
    } catch (const Failure& failure) {
        std::fprintf(stderr, "olkmixer-windowdriver: %s\n", failure.why.c_str());
        std::fflush(stderr);
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int status = RunSteps(std::span<char*>(argv + 1, std::size_t(argc - 1)));
    Print("ended " + std::to_string(status));
    return status;
}
