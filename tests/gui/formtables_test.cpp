// The forms' tables against the Qt forms uic builds from the same Designer files: every control's
// class, place, caption and first state, the window's size, the menu and the tab order. The
// Windows window is built from the tables, so this is what keeps the two windows alike.
#include "forms/formtables.h"
#include "tests/support/cases.h"
#include "ui_descriptionedit.h"
#include "ui_elencofixture.h"
#include "ui_formaboutbox.h"
#include "ui_mainmixer.h"
#include "ui_managedescription.h"
#include "ui_progressbar.h"
#include "ui_workdirectory.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace olk {
namespace {

using forms::ControlSpec;
using forms::FormSpec;
using test::PrintTo;

// Builds a live window of class Window and lays the Ui form onto it. The Ui object is a local, so
// only the widgets that setupUi parented to the window outlive the call.
template <typename Ui, typename Window> std::unique_ptr<QWidget> Build()
{
    auto window = std::make_unique<Window>();
    Ui ui;
    ui.setupUi(window.get());
    return window;
}

// Pairs a form's name with a builder of its Qt counterpart. The name must equal the table's
// FormSpec name, or SetUp finds no window for that table.
struct LiveForm {
    std::string_view name;
    std::function<std::unique_ptr<QWidget>()> build;
};

// One entry per table. The first test below compares these names with the tables' names after
// sorting both, so a table without an entry fails there as well as in SetUp.
const LiveForm kLiveForms[] = {
    {"OLKmixer", Build<Ui::TOLKmixer, QMainWindow>},
    {"AboutBox", Build<Ui::TAboutBox, QDialog>},
    {"ChooseDirectory", Build<Ui::TChooseDirectory, QDialog>},
    {"EditDescription", Build<Ui::TEditDescription, QDialog>},
    {"DescriptionManager", Build<Ui::TDescriptionManager, QWidget>},
    {"FormElencoFixture", Build<Ui::TFormElencoFixture, QDialog>},
    {"Progressione", Build<Ui::TProgressione, QDialog>},
};

// Converts to std::string, so the tables' std::string and string_view fields compare with Qt's
// strings directly in the expectations.
std::string Text(const QString& text)
{
    return text.toStdString();
}

// Turns a table rectangle into a QRect so it compares with QWidget geometry. For example, {8, 16,
// 100, 21} gives a QRect whose right edge is 107.
QRect ToQRect(const forms::Rect& rect)
{
    return QRect(rect.x, rect.y, rect.width, rect.height);
}

// Builds an opaque colour from the table's red, green and blue. It is only compared where the
// table marks the colour as defined.
QColor ToQColor(const forms::Colour& colour)
{
    return QColor(colour.red, colour.green, colour.blue);
}

// What the control shows, read as the table reads it from the Designer file.
std::string LiveText(const QWidget& widget)
{
    // QGroupBox, QAbstractButton, QLabel, QLineEdit and the two text editors are unrelated
    // classes, so at most one branch matches and the order of the checks does not change the
    // result.
    if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
        return Text(group->title());
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return Text(button->text());
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return Text(label->text());
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return Text(edit->text());
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return Text(text->toPlainText());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return Text(plain->toPlainText());
    // Any other control, such as a combo box, reads as empty text, so its table text must be empty
    // too.
    return {};
}

// Only the three editors have a read-only flag. Every other control counts as not read-only, which
// matches a table value of false.
bool LiveReadOnly(const QWidget& widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return edit->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget))
        return text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(&widget))
        return plain->isReadOnly();
    return false;
}

// The menu bar as the table lists it: each menu, then its entries one level deeper.
void LiveMenu(const QList<QAction*>& actions, int depth, std::vector<std::string>& entries)
{
    // Each action at this level gives one entry, and a submenu's entries follow it at once one
    // level deeper. The list is therefore a depth-first walk in menu order.
    for (const QAction* action : actions) {
        // Depth is written as that many '>' marks, so depth 2 gives ">>item ...". TableMenu uses
        // the same prefix, so the two lists compare line by line.
        const std::string indent(static_cast<std::size_t>(depth), '>');
        // A separator is compared only by its indent and the "----" mark, with no name or text.
        if (action->isSeparator())
            entries.push_back(indent + "----");
        else if (action->menu()) {
            // The submenu's name is taken from its QMenu object, while its caption comes from the
            // action that opens it.
            entries.push_back(indent + "menu " + Text(action->menu()->objectName()) + " " + Text(action->text()));
            LiveMenu(action->menu()->actions(), depth + 1, entries);
        } else
            entries.push_back(indent + "item " + Text(action->objectName()) + " " + Text(action->text()) +
                              (action->isCheckable() ? " checkable" : "") + (action->isChecked() ? " checked" : ""));
    }
}

// Renders the table's flat menu list in the same strings as LiveMenu, taking the depth from each
// entry instead of from nesting. For example, a Menu entry at depth 1 named M with text "Help"
// gives ">menu M Help".
std::vector<std::string> TableMenu(const FormSpec& form)
{
    std::vector<std::string> entries;
    for (const forms::MenuEntrySpec& entry : form.menu) {
        const std::string indent(static_cast<std::size_t>(entry.depth), '>');
        if (entry.kind == forms::MenuEntryKind::Separator)
            entries.push_back(indent + "----");
        else
            entries.push_back(indent + (entry.kind == forms::MenuEntryKind::Menu ? "menu " : "item ") +
                              std::string(entry.name) + " " + std::string(entry.text) +
                              (entry.checkable ? " checkable" : "") + (entry.checked ? " checked" : ""));
    }
    return entries;
}

// One test parameter per table. PrintTo prints the name to label each instance.
struct FormCase {
    const FormSpec* form;
    std::string_view name;
};

void PrintTo(const FormCase& value, std::ostream* out)
{
    *out << value.name;
}

// One case for each table that forms::AllForms returns, in the order it returns them.
std::vector<FormCase> AllFormCases()
{
    std::vector<FormCase> cases;
    for (const FormSpec* form : forms::AllForms())
        cases.push_back({form, form->name});
    return cases;
}

// SetUp builds the live window that matches the parameter's table. Controls are then looked up
// under client and positioned relative to it, and bar is the window's menu bar when there is one.
class FormTableTest : public testing::TestWithParam<FormCase> {
protected:
    void SetUp() override
    {
        const FormSpec& form = *GetParam().form;
        // Searches by name. With no match, window stays null, and the assertion ends SetUp with a
        // fatal failure, so the test body never runs on a null window.
        for (const LiveForm& live : kLiveForms)
            if (live.name == form.name)
                window = live.build();
        ASSERT_TRUE(window) << "no Qt form is built here for " << form.name;
        auto* main = qobject_cast<QMainWindow*>(window.get());
        // In a QMainWindow the controls sit under the central widget, so parents and form
        // positions are measured from that widget. A dialog or plain widget is its own client.
        client = main ? main->centralWidget() : window.get();
        // Only a main window is searched for a menu bar. A null bar means the expected menu is
        // empty and nothing is subtracted from the height.
        bar = main ? main->findChild<QMenuBar*>() : nullptr;
    }

    std::unique_ptr<QWidget> window;
    QWidget* client = nullptr;
    QMenuBar* bar = nullptr;
};

TEST(FormTablesTest, ThereIsATableForEveryFormAndAFormForEveryTable)
{
    std::vector<std::string_view> tables, live;
    for (const FormSpec* form : forms::AllForms())
        tables.push_back(form->name);
    for (const LiveForm& form : kLiveForms)
        live.push_back(form.name);
    // Sorting both lists makes the check independent of order. A name that is listed twice on only
    // one side still shows as a mismatch.
    std::sort(tables.begin(), tables.end());
    std::sort(live.begin(), live.end());
    EXPECT_EQ(tables, live);
}

TEST_P(FormTableTest, WindowHasTheTablesTitleSizeAndMenu)
{
    const FormSpec& form = *GetParam().form;
    EXPECT_EQ(form.title, Text(window->windowTitle()));
    EXPECT_EQ(form.clientWidth, window->width());
    // The table's client height leaves out the menu bar. For example, a 425-pixel window with a
    // 24-pixel bar must match a clientHeight of 401.
    EXPECT_EQ(form.clientHeight, window->height() - (bar ? bar->geometry().height() : 0));
    EXPECT_EQ(form.uiClass, window->metaObject()->className());
    // The attribute is set only once a window icon has been assigned. So a table with an icon
    // needs one set on the window, and a table without an icon needs none.
    EXPECT_EQ(form.icon.empty(), !window->testAttribute(Qt::WA_SetWindowIcon)); // not the program's own

    std::vector<std::string> menu;
    if (bar)
        LiveMenu(bar->actions(), 0, menu);
    // With no bar the live list stays empty, so the table's menu must be empty too.
    EXPECT_EQ(TableMenu(form), menu);
}

TEST_P(FormTableTest, EveryNamedControlIsInTheTable)
{
    const FormSpec& form = *GetParam().form;
    for (const QWidget* widget : client->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Unnamed widgets and Qt's own "qt_"-prefixed children are skipped, and menus are left to
        // the menu comparison.
        if (name.isEmpty() || name.startsWith("qt_") || qobject_cast<const QMenu*>(widget))
            continue;
        EXPECT_NE(form.Find(Text(name)), nullptr) << Text(name) << " of " << form.name << " is not in the table";
    }
}

TEST_P(FormTableTest, EachControlIsWhereAndAsTheQtFormHasIt)
{
    const FormSpec& form = *GetParam().form;
    for (const ControlSpec& control : form.controls) {
        SCOPED_TRACE(std::string(form.name) + "." + std::string(control.name));
        // control.name is a string_view, which need not end in a null byte, so it is converted
        // with an explicit length.
        auto* widget =
            client->findChild<QWidget*>(QString::fromUtf8(control.name.data(), qsizetype(control.name.size())));
        ASSERT_NE(widget, nullptr);
        // Polishing applies the style, together with the font and palette the widget inherits, so
        // the reads below see what a shown widget would.
        widget->ensurePolished();
        QWidget* parent = widget->parentWidget();
        EXPECT_EQ(control.uiClass, widget->metaObject()->className());
        // An empty table parent means the control sits directly on the client. Otherwise the table
        // names the widget that contains it, such as a group box.
        EXPECT_EQ(control.parent, parent == client ? std::string() : Text(parent->objectName()));
        EXPECT_EQ(ToQRect(control.rect), widget->geometry());
        // rect is relative to the parent and formRect to the client. A control at (10, 20) inside
        // a group box at (100, 50) on the client has rect origin (10, 20) and formRect origin
        // (110, 70).
        EXPECT_EQ(ToQRect(control.formRect), QRect(widget->mapTo(client, QPoint(0, 0)), widget->size()));
        EXPECT_EQ(control.text, LiveText(*widget));
        EXPECT_EQ(control.toolTip, Text(widget->toolTip()));
        // isEnabledTo and isVisibleTo judge the control only up to its parent, so the unshown test
        // window does not turn every control disabled or hidden.
        EXPECT_EQ(control.enabled, widget->isEnabledTo(parent));
        EXPECT_EQ(control.visible, widget->isVisibleTo(parent));
        EXPECT_EQ(control.readOnly, LiveReadOnly(*widget));
        // Only the TabFocus bit counts. StrongFocus and WheelFocus include it, while ClickFocus
        // and NoFocus do not.
        EXPECT_EQ(control.tabStop, (widget->focusPolicy() & Qt::TabFocus) != 0);
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            EXPECT_EQ(control.checked, button->isChecked());
        }
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            // A table image must match a pixmap that is loaded, and no table image must match a
            // null pixmap.
            EXPECT_EQ(control.image.empty(), label->pixmap().isNull());
        }
        if (const auto* push = qobject_cast<const QPushButton*>(widget)) {
            EXPECT_EQ(control.isDefault, push->isDefault());
        }
        EXPECT_EQ(control.font.bold, widget->font().bold());
        EXPECT_EQ(control.font.italic, widget->font().italic());
        // A size of its own is the one Linux draws the control in too.
        if (control.font.pixelHeight != form.font.pixelHeight) {
            EXPECT_EQ(control.font.pixelHeight, widget->font().pixelSize());
        }
        // Colours are compared only where the table defines one. Other controls keep whatever the
        // style gives them.
        if (control.foreground.defined) {
            EXPECT_EQ(ToQColor(control.foreground), widget->palette().color(widget->foregroundRole()));
        }
        if (control.background.defined) {
            EXPECT_EQ(ToQColor(control.background), widget->palette().color(widget->backgroundRole()));
        }
    }
}

TEST_P(FormTableTest, TabOrderIsTheQtFormsFocusChain)
{
    const FormSpec& form = *GetParam().form;
    // Only rows with a tab index of 0 or more take part, sorted by that index.
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& control : form.controls)
        if (control.tabIndex >= 0)
            ordered.push_back(&control);
    std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->tabIndex < b->tabIndex; });
    std::vector<std::string> table, chain;
    for (const ControlSpec* control : ordered)
        table.emplace_back(control->name);
    // The focus chain is circular, so the walk starts after the window and stops on returning to
    // it. Widgets without a table row or a tab index are skipped, so they cannot shift the order.
    for (QWidget* next = window->nextInFocusChain(); next != window.get(); next = next->nextInFocusChain())
        if (const ControlSpec* control = form.Find(Text(next->objectName())); control && control->tabIndex >= 0)
            chain.push_back(Text(next->objectName()));
    EXPECT_EQ(table, chain);
}

// One instance of each FormTableTest test per table, named by test::CaseName.
INSTANTIATE_TEST_SUITE_P(Forms, FormTableTest, testing::ValuesIn(AllFormCases()), test::CaseName);

} // namespace
} // namespace olk
