// A form's controls over Qt widgets, found by their object names.
#include "app/qtformview.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <gtest/gtest.h>

#include <stdexcept>

namespace olk {
namespace {

// Creates a control of this kind under parent and names it, so QtFormView can find it. The parent
// owns and deletes it.
template <typename Kind> Kind* Named(QWidget* parent, const char* name)
{
    auto* control = new Kind(parent);
    control->setObjectName(name);
    return control;
}

// A form of one control of each kind, and a count of the signals a handler would hear.
class QtFormViewTest : public testing::Test {
protected:
    // Radio items join the button group with ids 0, 1 and 2 in creation order. Every connected
    // signal bumps one counter, so a test sees whether any handler would have run.
    QtFormViewTest()
    {
        label = Named<QLabel>(&root, "Caption");
        memo = Named<QTextEdit>(&root, "Memo");
        box = Named<QLineEdit>(&root, "Box");
        check = Named<QCheckBox>(&root, "Check");
        list = Named<QComboBox>(&root, "List");
        auto* choice = Named<QGroupBox>(&root, "Choice");
        auto* group = new QButtonGroup(&root);
        for (const char* name : {"Item0", "Item1", "Item2"}) {
            items.push_back(Named<QRadioButton>(choice, name));
            group->addButton(items.back(), static_cast<int>(items.size()) - 1);
        }
        menuItem = new QAction(&root);
        menuItem->setObjectName("MenuItem");
        menuItem->setCheckable(true);
        start = Named<QPushButton>(&root, "Start");
        // One counter serves all five signals; the tests check only its total.
        const auto heard = [this] { ++heardSignals; };
        QObject::connect(box, &QLineEdit::textChanged, heard);
        QObject::connect(check, &QCheckBox::toggled, heard);
        QObject::connect(list, &QComboBox::currentIndexChanged, heard);
        QObject::connect(group, &QButtonGroup::idToggled, heard);
        QObject::connect(menuItem, &QAction::triggered, heard);
    }

    // Declared before form, so the form is built over an existing root.
    QWidget root;
    QtFormView form{&root};
    QLabel* label;
    QTextEdit* memo;
    QLineEdit* box;
    QCheckBox* check;
    QComboBox* list;
    std::vector<QRadioButton*> items;
    QAction* menuItem;
    QPushButton* start;
    int heardSignals = 0;
};

// Every setter called through the form leaves the counter at zero, including clearing the radio
// group with -1. A direct setText on the widget is counted once.
TEST_F(QtFormViewTest, AChangeMadeThroughTheFormRunsNoHandler)
{
    form.SetFileName("Box", "/shows/a.wrk");
    form.SetChecked("Check", true);
    form.SetChecked("MenuItem", true);
    form.AddItem("List", "COM1");
    form.AddItem("List", "COM2");
    form.SelectItem("List", 1);
    form.SelectItem("Choice", 2);
    form.SelectItem("Choice", -1);
    EXPECT_EQ(heardSignals, 0);

    EXPECT_EQ(box->text(), "/shows/a.wrk");
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(form.Checked("MenuItem"));
    EXPECT_EQ(list->currentIndex(), 1);
    box->setText("typed"); // the user's change is heard
    EXPECT_EQ(heardSignals, 1);
}

// Texts given to and read from the form are Windows-1252 bytes shown as their Unicode characters.
// File names pass as the file system's bytes, here UTF-8.
TEST_F(QtFormViewTest, TextsAreWindows1252AndFileNamesTheFileSystems)
{
    form.SetText("Caption", "Caf\xE9");
    form.SetText("Memo", "Th\xE9\xE2tre");
    form.SetFileName("Box", "/shows/caf\xC3\xA9.wrk");
    form.AddItem("List", "\xE9t\xE9");
    EXPECT_EQ(label->text(), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(memo->toPlainText(), QString::fromUtf8("Th\xC3\xA9\xC3\xA2tre"));
    EXPECT_EQ(box->text(), QString::fromUtf8("/shows/caf\xC3\xA9.wrk"));
    EXPECT_EQ(form.FileName("Box"), "/shows/caf\xC3\xA9.wrk");
    EXPECT_EQ(form.ItemText("List", 0), "\xE9t\xE9");
}

// SelectedItem is -1 while nothing is chosen. Focus goes to the chosen item, or to the first one
// when none is chosen.
TEST_F(QtFormViewTest, ARadioGroupIsChosenByIndexAndMayBeLeftWithNone)
{
    EXPECT_EQ(form.ItemCount("Choice"), 3);
    EXPECT_EQ(form.SelectedItem("Choice"), -1);
    form.Focus("Choice");
    EXPECT_EQ(root.focusWidget(), items[0]); // with none chosen, the first item

    form.SelectItem("Choice", 1);
    EXPECT_EQ(form.SelectedItem("Choice"), 1);
    EXPECT_TRUE(items[1]->isChecked());
    form.Focus("Choice");
    EXPECT_EQ(root.focusWidget(), items[1]);

    form.SelectItem("Choice", -1);
    EXPECT_EQ(form.SelectedItem("Choice"), -1);
    for (QRadioButton* item : items)
        EXPECT_FALSE(item->isChecked());
    form.SelectItem("Choice", 2); // the group still lets one item only be chosen
    form.SelectItem("Choice", 0);
    EXPECT_FALSE(items[2]->isChecked());
}

// The controls the Tab key reaches, in order, from the one after `from` round to `from`.
std::vector<QWidget*> TabOrderAfter(QWidget* from)
{
    // Skips widgets that take no Tab focus, such as the label. The walk stops when the chain comes
    // back to from.
    std::vector<QWidget*> order;
    for (QWidget* next = from->nextInFocusChain(); next != from; next = next->nextInFocusChain())
        if (next->focusPolicy() & Qt::TabFocus)
            order.push_back(next);
    return order;
}

// Start is first placed between box and check. PutFirstInTabOrder must move it to the front and
// keep the relative order of the others.
TEST_F(QtFormViewTest, PuttingAControlFirstKeepsTheOthersOrder)
{
    QWidget::setTabOrder(box, start);
    QWidget::setTabOrder(start, check);
    std::vector<QWidget*> others = TabOrderAfter(&root);
    // The order without start, compared later with what follows start.
    std::erase(others, start);
    ASSERT_GE(others.size(), 6u);

    form.PutFirstInTabOrder("Start");

    EXPECT_EQ(TabOrderAfter(&root).front(), start);
    std::vector<QWidget*> after = TabOrderAfter(start);
    // Only the first others.size() controls after start are compared.
    after.resize(others.size());
    EXPECT_EQ(after, others);
}

// A name with no control, or one whose control cannot do the call, throws invalid_argument. A
// combo box has no checked state, and a label has no file name.
TEST_F(QtFormViewTest, AControlThatIsMissingOrOfAnotherKindIsAFault)
{
    EXPECT_THROW(form.SetText("Nothing", ""), std::invalid_argument);
    EXPECT_THROW(form.Checked("List"), std::invalid_argument);
    EXPECT_THROW(form.FileName("Caption"), std::invalid_argument);
}

// A list and a multi-line box, as the fixtures manager and the description windows use them.
class QtFormViewListAndLines : public testing::Test {
protected:
    // Each connected signal bumps the counter, as in the other fixture.
    QtFormViewListAndLines()
    {
        names = Named<QListWidget>(&root, "Names");
        lines = Named<QPlainTextEdit>(&root, "Lines");
        const auto heard = [this] { ++heardSignals; };
        QObject::connect(names, &QListWidget::itemSelectionChanged, heard);
        QObject::connect(lines, &QPlainTextEdit::textChanged, heard);
    }

    QWidget root;
    QtFormView form{&root};
    QListWidget* names;
    QPlainTextEdit* lines;
    int heardSignals = 0;
};

// Café is chosen at index 1, and inserting Atom at 0 moves the choice with it to index 2. Clearing
// the items leaves -1. None of these calls is counted.
TEST_F(QtFormViewListAndLines, AListKeepsItsChosenItemWhereverItemsGoAndRunsNoHandler)
{
    form.AddItem("Names", "Spot");
    form.InsertItem("Names", 0, "Caf\xE9");
    form.SelectItem("Names", 1);
    form.InsertItem("Names", 0, "Atom");
    EXPECT_EQ(form.ItemCount("Names"), 3);
    EXPECT_EQ(form.ItemText("Names", 1), "Caf\xE9");
    EXPECT_EQ(names->item(1)->text(), QString::fromUtf8("Caf\xC3\xA9"));
    EXPECT_EQ(form.SelectedItem("Names"), 2);
    form.SelectItem("Names", -1);
    EXPECT_EQ(form.SelectedItem("Names"), -1);
    form.SelectItem("Names", 0);
    form.ClearItems("Names");
    EXPECT_EQ(form.ItemCount("Names"), 0);
    EXPECT_EQ(form.SelectedItem("Names"), -1);
    EXPECT_EQ(heardSignals, 0);
}

// Each CR LF is one break both ways; a wrapped line stays one; taking back removes the character
// before the cursor, a break whole, and runs no handler either.
TEST_F(QtFormViewListAndLines, AMultiLineBoxTakesAndGivesItsLinesWithCrLf)
{
    // At 60 pixels wide the 40-character line wraps, yet the box still holds only three blocks:
    // the two lines and an empty one after the last CR LF.
    lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    lines->resize(60, 200);
    const std::string text = "Rig 1\r\n" + std::string(40, 'w') + " \xA0\x80\r\n";
    form.SetText("Lines", text);
    EXPECT_EQ(lines->blockCount(), 3);
    EXPECT_EQ(form.Text("Lines"), text);
    // The first take-back removes the final CR LF as one two-byte break, and the second removes
    // just the last byte before it.
    form.TakeBackTyped("Lines");
    EXPECT_EQ(form.Text("Lines"), text.substr(0, text.size() - 2));
    form.TakeBackTyped("Lines");
    EXPECT_EQ(form.Text("Lines"), text.substr(0, text.size() - 3));
    form.SetText("Lines", {});
    EXPECT_EQ(form.Text("Lines"), "");
    // SetReadOnly and SetText change the widget without being counted, as the final check
    // confirms.
    form.SetReadOnly("Lines", true);
    EXPECT_TRUE(lines->isReadOnly());
    EXPECT_EQ(heardSignals, 0);
}

} // namespace
} // namespace olk
