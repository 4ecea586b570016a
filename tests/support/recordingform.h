#pragma once
// A form for the tests of the windows' logic: it keeps each control's state as the logic sets it,
// knows the focus and the front of the tab order, and takes only the names of the controls it was
// made with, so a misnamed control fails the test.
#include "forms/formview.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace olk::test {

struct RecordedControl {
    std::string text; // a caption, a text, or the file a box names
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
    std::vector<std::string> items;
    int selected = -1;
};

class RecordingForm : public FormView {
public:
    using Controls = std::map<std::string, RecordedControl, std::less<>>;

    // The controls as the window is loaded.
    explicit RecordingForm(Controls controls) : controls_(std::move(controls)) {}

    RecordedControl& operator[](std::string_view name);
    const RecordedControl& operator[](std::string_view name) const;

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

    std::string focus;           // the control that was given the focus last
    std::string firstInTabOrder; // empty while the form's own order stands

private:
    Controls controls_;
};

} // namespace olk::test
