/*
 * Turns a form's control specs into child windows of a client window, one for each spec, with ids
 * counted from kFirstControlId in spec order. It keeps what the form's window needs later: each
 * control's handle by name, the colours a coloured control was given, and the fonts, brushes and
 * pictures it made, which the destructor deletes. The window then asks it for a control by name,
 * for a coloured control's text colour and brush, and to draw a coloured push button.
 * CreateMenuBar builds the menu from the same spec, with its command ids counted from
 * kFirstMenuCommand.
 */
#include "win32/formbuilder.h"
#include "win32/filedrop.h"
#include "win32/pictures.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <stdexcept>

namespace olk::win32 {

using forms::ControlKind;
using forms::ControlSpec;

// Converts UTF-8 to UTF-16 in two calls, one for the length and one for the characters; empty text
// returns early because a zero-length conversion fails.
std::wstring Wide(std::string_view text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

namespace {

COLORREF Rgb(const forms::Colour& colour)
{
    return RGB(colour.red, colour.green, colour.blue);
}

struct Look {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

DWORD FrameStyle(forms::Frame frame)
{
    // Only a raised frame changes the style; a sunken frame comes from the extended style alone.
    return frame == forms::Frame::Raised ? WS_DLGFRAME : 0;
}

DWORD FrameExtendedStyle(forms::Frame frame)
{
    switch (frame) {
    case forms::Frame::Sunken: return WS_EX_STATICEDGE;
    case forms::Frame::Raised: return WS_EX_WINDOWEDGE;
    case forms::Frame::None: return 0;
    }
    return 0;
}

DWORD StaticAlignment(forms::Alignment alignment)
{
    switch (alignment) {
    case forms::Alignment::Centre: return SS_CENTER | SS_CENTERIMAGE;
    case forms::Alignment::Right: return SS_RIGHT;
    case forms::Alignment::Left: return SS_LEFT;
    }
    return SS_LEFT;
}

// A text box is a rich edit, which takes no colour from its parent and tells its changes when
// asked: the one of Msftedit.dll (4.1) where the system has it, else the one of Riched20.dll (2.0).
// The library that registers the class stays loaded for the program's life.
const wchar_t* RichEditClass()
{
    // The libraries are loaded on the first call only. When neither loads, the name stays null,
    // and that call and every later one throws.
    static const wchar_t* const name = LoadLibraryW(L"Msftedit.dll") ? MSFTEDIT_CLASS
        : LoadLibraryW(L"Riched20.dll")                              ? RICHEDIT_CLASSW
                                                                     : nullptr;
    if (!name)
        throw std::runtime_error("the system has no rich edit control");
    return name;
}

// The window class and styles that draw a kind of control as Windows draws it.
Look LookOf(const ControlSpec& control)
{
    const DWORD readOnly = control.readOnly ? ES_READONLY : 0;
    switch (control.kind) {
    case ControlKind::Button:
        // A push button's caption takes no colour from its parent: a coloured one draws itself.
        return {WC_BUTTONW,
                DWORD(control.foreground.defined ? BS_OWNERDRAW
                          : control.isDefault    ? BS_DEFPUSHBUTTON
                                                 : BS_PUSHBUTTON),
                0};
    case ControlKind::CheckBox: return {WC_BUTTONW, BS_AUTOCHECKBOX, 0};
    case ControlKind::RadioButton: return {WC_BUTTONW, BS_AUTORADIOBUTTON, 0};
    case ControlKind::GroupBox: return {WC_BUTTONW, BS_GROUPBOX, 0};
    case ControlKind::Label:
        if (!control.image.empty()) // a picture keeps the form's place, clipped or centred in it
            return {WC_STATICW, SS_BITMAP | SS_CENTERIMAGE, FrameExtendedStyle(control.frame)};
        [[fallthrough]];
    case ControlKind::Panel:
        return {WC_STATICW, StaticAlignment(control.alignment) | FrameStyle(control.frame),
                FrameExtendedStyle(control.frame)};
    case ControlKind::Separator: return {WC_STATICW, SS_ETCHEDHORZ, 0};
    // A one-line edit scrolls sideways rather than stopping at its width.
    case ControlKind::Edit: return {WC_EDITW, DWORD(ES_AUTOHSCROLL) | readOnly, WS_EX_CLIENTEDGE};
    case ControlKind::TextBox:
        return {RichEditClass(),
                DWORD(ES_MULTILINE | ES_AUTOVSCROLL) | readOnly |
                    (control.verticalScrollBar ? WS_VSCROLL | ES_DISABLENOSCROLL : 0) |
                    (control.wrapsLines ? 0 : DWORD(ES_AUTOHSCROLL)),
                WS_EX_CLIENTEDGE};
    case ControlKind::ComboBox: return {WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL, 0};
    case ControlKind::ListBox:
        // A directory list draws its entries indented by their depth (win32/folderlists).
        return {WC_LISTBOXW,
                DWORD(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL) |
                    (control.uiClass == "olk::DirectoryList" ? DWORD(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS) : 0),
                WS_EX_CLIENTEDGE};
    case ControlKind::ProgressBar: return {PROGRESS_CLASSW, 0, 0};
    }
    // Reached only for a kind value outside the switch.
    throw std::logic_error("a kind of control without a look");
}

bool Contains(ControlKind kind)
{
    return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
}

// A closed drop-down list is as high as its font makes it; its item height sets it to the form's.
// How much the list adds around the item height is the system's, so it is measured.
void FitClosedHeight(HWND combo, int height)
{
    // An index of -1 addresses the closed field, not the rows of the open list.
    LRESULT itemHeight = SendMessageW(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0);
    for (int tries = 0; tries < 4; ++tries) {
        RECT rect{};
        GetWindowRect(combo, &rect);
        if (rect.bottom - rect.top == height)
            return;
        // Each try corrects by the difference: a field 24 high, for a form height of 21 and items
        // 18 high, retries with 15. There are four tries at most, and a height that is not
        // positive stops it.
        itemHeight += height - (rect.bottom - rect.top);
        if (itemHeight <= 0)
            return;
        SendMessageW(combo, CB_SETITEMHEIGHT, WPARAM(-1), itemHeight);
    }
}

// A rich edit holds plain text as the form's boxes do, breaks lines as the form's box does, tells
// its changes to its parent and takes its colours by message.
void SetUpRichEdit(HWND edit, const ControlSpec& control)
{
    SendMessageW(edit, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO | TM_MULTICODEPAGE, 0);
    if (!control.wrapsLines)
        SendMessageW(edit, EM_SETTARGETDEVICE, 0, 1);
    // A rich edit sends EN_CHANGE only when its event mask asks for it.
    SendMessageW(edit, EM_SETEVENTMASK, 0, ENM_CHANGE);
    if (control.background.defined)
        SendMessageW(edit, EM_SETBKGNDCOLOR, 0, LPARAM(Rgb(control.background)));
    if (control.foreground.defined) {
        CHARFORMAT2W format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_COLOR;
        format.crTextColor = Rgb(control.foreground);
        // SCF_ALL applies the colour to all the text in the box.
        SendMessageW(edit, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    }
}

// Room below a closed drop-down list for its open list.
constexpr int kDropDownRoom = 160;

} // namespace

FormBuilder::FormBuilder(const forms::FormSpec& form) : form_(form) {}

FormBuilder::~FormBuilder()
{
    // Controls only use these objects and do not delete them, so the builder must outlive the
    // controls that use them.
    for (const auto& [face, font] : fonts_)
        DeleteObject(font);
    for (const auto& [window, colours] : colours_)
        if (colours.brush)
            DeleteObject(colours.brush);
    for (HBITMAP picture : pictures_)
        DeleteObject(picture);
}

HFONT FormBuilder::Font(const forms::FontSpec& wanted)
{
    // Equal specs share one font, found by a linear search of the fonts made so far.
    for (const auto& [known, font] : fonts_)
        if (known == wanted)
            return font;
    const std::wstring face = Wide(wanted.family);
    // A negative height asks for a character height in pixels: a pixelHeight of 13 gives -13.
    HFONT font = CreateFontW(-wanted.pixelHeight, 0, 0, 0, wanted.bold ? FW_BOLD : FW_NORMAL, wanted.italic, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts_.emplace_back(wanted, font);
    return font;
}

void FormBuilder::CreateControls(HWND client)
{
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // tabbed has one slot for each control, indexed by tabIndex, which must be below the count of
    // controls.
    std::vector<HWND> tabbed(form_.controls.size()), others, containers;
    const ControlSpec* previous = nullptr;
    for (std::size_t i = 0; i < form_.controls.size(); ++i) {
        const ControlSpec& control = form_.controls[i];
        const Look look = LookOf(control);
        // A run of radio buttons in one group is one group for the arrow keys.
        const bool startsGroup = control.kind != ControlKind::RadioButton || !previous ||
            previous->kind != ControlKind::RadioButton || previous->parent != control.parent;
        const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | look.style | (control.visible ? WS_VISIBLE : 0) |
            (control.enabled ? 0 : WS_DISABLED) | (control.tabStop ? WS_TABSTOP : 0) |
            (startsGroup && control.tabStop ? WS_GROUP : 0);
        const forms::Rect& rect = control.formRect;
        // A drop-down list's window height includes its open list, so kDropDownRoom is added here
        // and the closed field is fitted afterwards.
        const int height = rect.height + (control.kind == ControlKind::ComboBox ? kDropDownRoom : 0);
        HWND window = CreateWindowExW(
            look.extendedStyle, look.windowClass, Wide(control.text).c_str(), style, rect.x, rect.y, rect.width, height,
            client, reinterpret_cast<HMENU>(static_cast<INT_PTR>(forms::kFirstControlId + int(i))), instance, nullptr);
        if (!window)
            throw std::runtime_error("cannot create the control " + std::string(control.name));
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font(control.font)), FALSE);
        if (control.checked)
            SendMessageW(window, BM_SETCHECK, BST_CHECKED, 0);
        if (control.kind == ControlKind::ComboBox)
            FitClosedHeight(window, rect.height);
        if (control.uiClass == "olk::TEditDrop")
            AcceptDroppedFiles(window);
        // An etched line widens itself by its edges when made; it is put back to the form's width.
        if (control.kind == ControlKind::Separator)
            SetWindowPos(window, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
        if (!control.image.empty())
            if (HBITMAP picture = LoadPicture(control.image)) {
                // Kept so it is deleted with the builder, since the static control does not delete
                // a picture it is given.
                pictures_.push_back(picture);
                SendMessageW(window, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
            }
        if (control.kind == ControlKind::TextBox)
            SetUpRichEdit(window, control);
        else if (control.foreground.defined || control.background.defined)
            colours_[window] =
                Colours{control.foreground, control.background,
                        control.background.defined ? CreateSolidBrush(Rgb(control.background)) : nullptr};
        if (!control.toolTip.empty())
            AddToolTip(client, window, control.toolTip);
        // A later control with the same name takes over the name's entry.
        controls_[control.name] = window;

        // Sorts each control for the stacking below: tab stops by tab index, containers with the
        // latest first, and the rest in form order.
        if (control.tabIndex >= 0)
            tabbed[std::size_t(control.tabIndex)] = window;
        else if (Contains(control.kind))
            containers.insert(containers.begin(), window);
        else
            others.push_back(window);
        previous = &control;
    }
    // Lines and captions on top, as they lie on what they cross in the Qt form, where the
    // controls are transparent; then the tab stops in their order; and what holds others under
    // them all, the later one of two above the earlier, as the Qt form stacks them.
    std::erase(tabbed, nullptr);
    // Windows moves between tab stops in stacking order, so stacking the tabbed controls by tab
    // index gives the Tab key that order.
    others.insert(others.end(), tabbed.begin(), tabbed.end());
    others.insert(others.end(), containers.begin(), containers.end());
    Stack(others);
}

void FormBuilder::AddToolTip(HWND client, HWND control, std::string_view text)
{
    // One hint window serves all of a form's controls; it is made at the first hint.
    if (!toolTips_) {
        toolTips_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, client, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
        if (!toolTips_)
            throw std::runtime_error("cannot create the form's hints");
    }
    std::wstring wide = Wide(text);
    TOOLINFOW tool{};
    // The oldest structure size, which every version of the common controls accepts.
    tool.cbSize = TTTOOLINFOW_V1_SIZE;
    // The control's handle is the tool's id, and the hint window sees the control's mouse messages
    // by subclassing it.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = client;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void FormBuilder::Stack(const std::vector<HWND>& windows) const
{
    // Each window goes just below the one before it, so the list reads from top to bottom.
    HWND above = HWND_TOP;
    for (HWND window : windows) {
        SetWindowPos(window, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = window;
    }
}

HMENU FormBuilder::CreateMenuBar() const
{
    if (form_.menu.empty())
        return nullptr;
    // open holds the menu at each depth, with the bar at depth 0.
    std::vector<HMENU> open{CreateMenu()};
    for (std::size_t i = 0; i < form_.menu.size(); ++i) {
        const forms::MenuEntrySpec& entry = form_.menu[i];
        // An entry of depth d goes into open[d]: after "File" (a menu at depth 0) and "Open" (an
        // item at depth 1), an entry at depth 0 cuts open back to the bar.
        open.resize(std::min(open.size(), std::size_t(entry.depth) + 1));
        HMENU into = open.back();
        const std::wstring text = Wide(entry.text);
        switch (entry.kind) {
        case forms::MenuEntryKind::Menu: {
            HMENU popup = CreatePopupMenu();
            AppendMenuW(into, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text.c_str());
            open.push_back(popup);
            break;
        }
        case forms::MenuEntryKind::Item:
            AppendMenuW(into, MF_STRING | (entry.checked ? MF_CHECKED : MF_UNCHECKED),
                        UINT_PTR(forms::kFirstMenuCommand + i), text.c_str());
            break;
        case forms::MenuEntryKind::Separator: AppendMenuW(into, MF_SEPARATOR, 0, nullptr); break;
        }
    }
    return open.front();
}

bool FormBuilder::DrawButton(const DRAWITEMSTRUCT& item) const
{
    const auto found = colours_.find(item.hwndItem);
    // False for any control this builder does not colour, which leaves its drawing to others.
    if (found == colours_.end() || item.CtlType != ODT_BUTTON)
        return false;
    RECT rect = item.rcItem;
    const bool pushed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    DrawFrameControl(item.hDC, &rect, DFC_BUTTON,
                     DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
    // Captions longer than 255 characters are cut.
    wchar_t caption[256] = L"";
    GetWindowTextW(item.hwndItem, caption, 256);
    const auto font = reinterpret_cast<HFONT>(SendMessageW(item.hwndItem, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(item.hDC, font);
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, disabled ? GetSysColor(COLOR_GRAYTEXT) : Rgb(found->second.foreground));
    if (pushed)
        OffsetRect(&rect, 1, 1);
    DrawTextW(item.hDC, caption, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(item.hDC, previous);
    if (item.itemState & ODS_FOCUS) {
        RECT focus = item.rcItem;
        // The focus frame lies 4 pixels inside the button's edge.
        InflateRect(&focus, -4, -4);
        DrawFocusRect(item.hDC, &focus);
    }
    return true;
}

HWND FormBuilder::Control(std::string_view name) const
{
    const auto found = controls_.find(name);
    // Null for a name that matches no control of the form.
    return found == controls_.end() ? nullptr : found->second;
}

HBRUSH FormBuilder::ControlColour(HDC dc, HWND control) const
{
    const auto found = colours_.find(control);
    // Null for a control without form colours.
    if (found == colours_.end())
        return nullptr;
    const Colours& colours = found->second;
    if (colours.foreground.defined)
        SetTextColor(dc, Rgb(colours.foreground));
    // With no background colour, the text is drawn transparently over the button-face brush.
    if (!colours.brush) {
        SetBkMode(dc, TRANSPARENT);
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    SetBkColor(dc, Rgb(colours.background));
    return colours.brush;
}

} // namespace olk::win32
