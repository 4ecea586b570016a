#pragma once
// The form interface over a Win32 form's controls: each found by its object name through the
// FormBuilder that made it, a menu item by its entry in the form's menu. Texts go to and come from
// the ANSI calls as the bytes they are. While the program changes a control, the notices the
// control sends of it are not the user's: the window asks Quiet() and drops them.
#include "forms/formview.h"
#include "win32/formwindow.h"

#include <map>
#include <string>
#include <vector>

namespace olk::win32 {

class Win32FormView : public FormView {
public:
    explicit Win32FormView(const FormWindow& window) : window_(window) {}

    // Whether a change by the program is under way.
    bool Quiet() const { return quiet_ > 0; }
    // The name of the control or menu item a WM_COMMAND comes from; empty for none of the form's.
    std::string_view CommandSource(WPARAM wParam, LPARAM lParam) const;
    // The radio group a radio button belongs to, or empty when the control is none.
    std::string_view RadioGroupOf(std::string_view control) const;
    // After a click on a radio group's item: whether the click chose another item than the one
    // chosen before, by the user or the program. A radio button tells a click, not a change.
    bool ChoiceChanged(std::string_view group);

    void SetText(std::string_view control, const std::string& text) override;
    std::string Text(std::string_view control) const override;
    void SetReadOnly(std::string_view control, bool readOnly) override;
    void TakeBackTyped(std::string_view control) override;
    void SetFileName(std::string_view control, const std::string& path) override;
    std::string FileName(std::string_view control) const override;
    void SetEnabled(std::string_view control, bool enabled) override;
    void SetChecked(std::string_view control, bool checked) override;
    bool Checked(std::string_view control) const override;
    void Focus(std::string_view control) override;
    void PutFirstInTabOrder(std::string_view control) override;
    void AddItem(std::string_view control, const std::string& text) override;
    void InsertItem(std::string_view control, int index, const std::string& text) override;
    void ClearItems(std::string_view control) override;
    int ItemCount(std::string_view control) const override;
    std::string ItemText(std::string_view control, int index) const override;
    void SelectItem(std::string_view control, int index) override;
    int SelectedItem(std::string_view control) const override;

private:
    class Quietly;

    const forms::ControlSpec& Described(std::string_view control) const;
    HWND Control(std::string_view control) const;
    // The menu item's command, or 0 when the name is no menu item of the form.
    UINT MenuCommand(std::string_view control) const;
    std::vector<HWND> RadioItems(std::string_view control) const;
    bool IsComboBox(std::string_view control) const;
    std::string Text(HWND control) const;

    int KnownChoice(std::string_view group) const;

    const FormWindow& window_;
    int quiet_ = 0;
    std::map<std::string, int, std::less<>> choices_; // each radio group's item as last known
};

} // namespace olk::win32
