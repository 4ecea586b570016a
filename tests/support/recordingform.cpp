/*
 * Every method looks up its control through operator[], which throws std::invalid_argument for a
 * name the form was not made with, and then reads or writes that control's recorded state. The
 * const lookup reuses the non-const one, so both share one error path. Texts and file names share
 * the same text field. The list methods keep the selected index in step with the items.
 */
#include "tests/support/recordingform.h"

#include <stdexcept>

namespace olk::test {

RecordedControl& RecordingForm::operator[](std::string_view name)
{
    const auto found = controls_.find(name);
    // A misnamed control throws here instead of adding an entry, so a typo in the logic fails the
    // test.
    if (found == controls_.end())
        throw std::invalid_argument("the form has no control named " + std::string(name));
    return found->second;
}

const RecordedControl& RecordingForm::operator[](std::string_view name) const
{
    // The cast only reaches the shared lookup; nothing is written through it.
    return const_cast<RecordingForm&>(*this)[name];
}

void RecordingForm::SetText(std::string_view control, const std::string& text)
{
    (*this)[control].text = text;
}

std::string RecordingForm::Text(std::string_view control) const
{
    return (*this)[control].text;
}

void RecordingForm::SetReadOnly(std::string_view control, bool readOnly)
{
    (*this)[control].readOnly = readOnly;
}

// The recorded box's cursor stands at the end of its text; a line break is one character.
void RecordingForm::TakeBackTyped(std::string_view control)
{
    std::string& text = (*this)[control].text;
    const bool lineBreak = text.ends_with("\r\n");
    // A trailing CR LF is removed as a pair, otherwise one character is removed, and an empty text
    // stays empty; for example, hello followed by CR LF becomes hello.
    text.resize(text.size() - (text.empty() ? 0 : lineBreak ? 2 : 1));
}

void RecordingForm::SetFileName(std::string_view control, const std::string& path)
{
    (*this)[control].text = path;
}

std::string RecordingForm::FileName(std::string_view control) const
{
    return (*this)[control].text;
}

void RecordingForm::SetEnabled(std::string_view control, bool enabled)
{
    (*this)[control].enabled = enabled;
}

void RecordingForm::SetChecked(std::string_view control, bool checked)
{
    (*this)[control].checked = checked;
}

bool RecordingForm::Checked(std::string_view control) const
{
    return (*this)[control].checked;
}

void RecordingForm::Focus(std::string_view control)
{
    (*this)[control];
    // The lookup above checks the name first, so an unknown control throws and focus keeps its old
    // value.
    focus = control;
}

void RecordingForm::PutFirstInTabOrder(std::string_view control)
{
    (*this)[control];
    // As in Focus, the name is checked first, and an unknown one throws before anything changes.
    firstInTabOrder = control;
}

void RecordingForm::AddItem(std::string_view control, const std::string& text)
{
    (*this)[control].items.push_back(text);
}

// The chosen item stays chosen, as a list keeps it.
void RecordingForm::InsertItem(std::string_view control, int index, const std::string& text)
{
    RecordedControl& target = (*this)[control];
    // index must run from 0 to the item count, because vector insert does no checking.
    target.items.insert(target.items.begin() + index, text);
    // With items A, B, C and B selected (1), inserting at 1 moves B to 2 and the selection follows
    // it, while inserting at 2 leaves it at 1; with nothing selected (-1), it stays -1.
    if (target.selected >= index)
        ++target.selected;
}

void RecordingForm::ClearItems(std::string_view control)
{
    RecordedControl& target = (*this)[control];
    target.items.clear();
    // No items means no selection.
    target.selected = -1;
}

int RecordingForm::ItemCount(std::string_view control) const
{
    return static_cast<int>((*this)[control].items.size());
}

std::string RecordingForm::ItemText(std::string_view control, int index) const
{
    // at throws std::out_of_range past the end; a negative int converts to a huge size_t and
    // throws as well.
    return (*this)[control].items.at(static_cast<std::size_t>(index));
}

void RecordingForm::SelectItem(std::string_view control, int index)
{
    RecordedControl& target = (*this)[control];
    // Any index outside the items, such as -1 or the item count, clears the selection to -1.
    target.selected = index >= 0 && index < static_cast<int>(target.items.size()) ? index : -1;
}

int RecordingForm::SelectedItem(std::string_view control) const
{
    return (*this)[control].selected;
}

} // namespace olk::test
