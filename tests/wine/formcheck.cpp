// olk_formcheck FORM.ui PROBE-OUTPUT: compares what olkmixer-formprobe saw of the Windows window
// with the form's Designer file, read by the same reader the build makes the window's tables
// with: the title of a window the probe opened, the client area, the menu bar, the hints, each
// control's window class, rectangle, first state and caption, and the tab order. Prints each
// difference; exits 1 when there is one.
#include "tools/formtable/uiform.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using olk::forms::ControlKind;
using olk::forms::ControlSpec;

// One control line of the probe: its window class as printed, its rectangle, its state flags and
// its caption.
struct SeenControl {
    std::string windowClass;
    olk::forms::Rect rect;
    std::string state; // enabled, visible, checked, read-only, tab stop, picture: each 0 or 1
    std::string text;
};

// Everything the probe printed. Hints left at -1 can never equal a count of controls, so a missing
// hints line always shows as a difference; an empty title skips the title check.
struct Seen {
    int clientWidth = -1;
    int clientHeight = -1;
    std::string title; // when the probe opened the window
    bool menuBar = false;
    long hints = -1;
    bool complete = false;               // the probe's last line came
    std::map<int, SeenControl> controls; // by identifier
    std::vector<int> stacking;           // identifiers, top first
};

// Reads the probe line by line, with the first word telling the kind; unknown kinds are ignored,
// and a trailing carriage return from a Windows-written file is dropped first.
Seen ReadProbe(std::istream& in)
{
    Seen seen;
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        // The title is the rest of the line after "title "; the min keeps a bare "title" line from
        // asking substr to start past the end.
        if (kind == "title")
            seen.title = line.substr(std::min(line.size(), kind.size() + 1));
        else if (kind == "client")
            words >> seen.clientWidth >> seen.clientHeight;
        else if (kind == "hints")
            words >> seen.hints;
        else if (kind == "end")
            seen.complete = true;
        else if (kind == "menu")
            seen.menuBar = line == "menu bar yes";
        else if (kind == "control") {
            int id = 0;
            SeenControl control;
            // A control line reads "control ID CLASS X Y W H STATE|TEXT". The state word may run
            // into the bar, so it is cut at the first '|', and the caption is everything after
            // that bar, spaces included.
            words >> id >> control.windowClass >> control.rect.x >> control.rect.y >> control.rect.width >>
                control.rect.height >> control.state;
            control.state.resize(std::min(control.state.size(), control.state.find('|'))); // the text follows
            const std::size_t bar = line.find('|');
            control.text = bar == std::string::npos ? std::string() : line.substr(bar + 1);
            seen.controls[id] = control;
            // Identifiers are kept in the order their lines came, and the tab-order check reads
            // them in that order.
            seen.stacking.push_back(id);
        }
    }
    return seen;
}

// The Win32 class each kind of control is made of.
std::string WindowClass(ControlKind kind)
{
    // Names are lowercase, matching the class read from the probe once it is lowered.
    switch (kind) {
    case ControlKind::Button:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::GroupBox: return "button";
    case ControlKind::Label:
    case ControlKind::Panel:
    case ControlKind::Separator: return "static";
    case ControlKind::Edit: return "edit";
    case ControlKind::TextBox: return "richedit50w";
    case ControlKind::ComboBox: return "combobox";
    case ControlKind::ListBox: return "listbox";
    case ControlKind::ProgressBar: return "msctls_progress32";
    }
    return {};
}

// Only these kinds have their caption compared; the text of other kinds is not checked.
bool ShowsItsText(ControlKind kind)
{
    return kind == ControlKind::Button || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
        kind == ControlKind::GroupBox || kind == ControlKind::Label;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string RectText(const olk::forms::Rect& rect)
{
    std::ostringstream text;
    text << rect.x << "," << rect.y << " " << rect.width << "x" << rect.height;
    return text.str();
}

} // namespace

int main(int argc, char** argv)
{
    // Exit 2 means the tool could not run (wrong arguments or a thrown error), 1 means the window
    // differs or the probe is incomplete, and 0 means a match.
    if (argc != 3) {
        std::fprintf(stderr, "usage: olk_formcheck FORM.ui PROBE-OUTPUT\n");
        return 2;
    }
    try {
        const olk::formtable::UiForm ui = olk::formtable::ReadFormFile(argv[1]);
        std::ifstream probe(argv[2]);
        const Seen seen = ReadProbe(probe);
        int differences = 0;
        const auto differ = [&differences](const std::string& what, const std::string& table,
                                           const std::string& shown) {
            std::printf("%s: the form has %s, the window %s\n", what.c_str(), table.c_str(), shown.c_str());
            ++differences;
        };

        const olk::forms::FormSpec& form = ui.form;
        // A probe without its end line is not compared at all, since its missing lines would show
        // as differences that are not real.
        if (!seen.complete) {
            std::printf("%s: the probe saw no window, or did not finish\n", argv[2]);
            return 1;
        }
        if (!seen.title.empty() && seen.title != form.title)
            differ("title", "'" + std::string(form.title) + "'", "'" + seen.title + "'");
        if (seen.clientWidth != form.clientWidth || seen.clientHeight != form.clientHeight)
            differ("client area", std::to_string(form.clientWidth) + "x" + std::to_string(form.clientHeight),
                   std::to_string(seen.clientWidth) + "x" + std::to_string(seen.clientHeight));

        if (seen.menuBar != !form.menu.empty())
            differ("menu bar", form.menu.empty() ? "none" : "one", seen.menuBar ? "one" : "none");

        // The probe's hint count must equal the number of form controls with a non-empty tooltip.
        const auto hinted = std::count_if(form.controls.begin(), form.controls.end(),
                                          [](const ControlSpec& control) { return !control.toolTip.empty(); });
        if (seen.hints != hinted)
            differ("hints", std::to_string(hinted), std::to_string(seen.hints));

        std::vector<int> tabIndexes;
        for (const int id : seen.stacking) {
            // A control's identifier is kFirstControlId plus its index in the form, so subtracting
            // gives the form entry; identifiers outside the form and controls with a negative
            // tabIndex are skipped. For example, stacked entries with tabIndex 0, then 2, then 1
            // give [0, 2, 1], which is not sorted and is reported.
            const int index = id - olk::forms::kFirstControlId;
            if (index >= 0 && std::size_t(index) < form.controls.size() &&
                form.controls[std::size_t(index)].tabIndex >= 0)
                tabIndexes.push_back(form.controls[std::size_t(index)].tabIndex);
        }
        if (!std::is_sorted(tabIndexes.begin(), tabIndexes.end()))
            differ("tab order", "the order of its tab stops", "another");

        for (std::size_t i = 0; i < form.controls.size(); ++i) {
            const ControlSpec& control = form.controls[i];
            const std::string name(control.name);
            const auto found = seen.controls.find(olk::forms::kFirstControlId + int(i));
            if (found == seen.controls.end()) {
                differ(name, "it", "none");
                continue;
            }
            const SeenControl& shown = found->second;
            if (Lower(shown.windowClass) != WindowClass(control.kind))
                differ(name, "class " + WindowClass(control.kind), "class " + shown.windowClass);
            if (!(shown.rect == control.formRect))
                differ(name, RectText(control.formRect), RectText(shown.rect));
            // The six flags are in the probe's order; for example, an enabled, visible tab stop
            // that is unchecked, writable and has no picture reads 110010.
            const std::string state = {control.enabled ? '1' : '0', control.visible ? '1' : '0',
                                       control.checked ? '1' : '0', control.readOnly ? '1' : '0',
                                       control.tabStop ? '1' : '0', control.image.empty() ? '0' : '1'};
            if (shown.state != state)
                differ(name, "state " + state,
                       "state " + shown.state + " (enabled, visible, checked, read-only, tab stop, picture)");
            // A caption the form leaves empty is the program's to fill.
            if (ShowsItsText(control.kind) && !control.text.empty() && shown.text != control.text)
                differ(name, "'" + std::string(control.text) + "'", "'" + shown.text + "'");
        }
        // Each form control was looked for above; this count also catches controls the window has
        // that the form lacks.
        if (seen.controls.size() != form.controls.size())
            differ("controls", std::to_string(form.controls.size()), std::to_string(seen.controls.size()));
        if (differences)
            return 1;
        std::printf("%s: the window has the form's %zu controls where the form has them\n", argv[1],
                    form.controls.size());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "olk_formcheck: %s\n", error.what());
        return 2;
    }
}
