/*
 * Each FormView call finds a control by its object name among the form's descendants, casts it to
 * the kinds that call accepts, and works on it. Texts are converted between the logic's ANSI
 * strings and QString, and file names between the file system's bytes and QString. Control throws
 * std::invalid_argument when no object has the name, and As throws when the object is of another
 * kind, so a call on the wrong control always fails loudly. The setters that change a control's
 * contents or choice block its signals meanwhile, so the logic's handlers hear only what the user
 * does. A group box stands for a radio group, and its direct radio buttons are the items.
 */
#include "app/qtformview.h"

#include "platform/ansitext.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <stdexcept>
#include <vector>

namespace olk {
namespace {

// From the logic's ANSI text to a QString, by way of UTF-8.
QString Shown(const std::string& ansi)
{
    return QString::fromStdString(AnsiToUtf8(ansi));
}

// Back from a QString to the logic's ANSI text, by way of UTF-8.
std::string Typed(const QString& text)
{
    return Utf8ToAnsi(text.toStdString());
}

// A misnamed control is a fault of the program, which a test of the window finds at once.
[[noreturn]] void NoSuchControl(std::string_view name, const char* kind)
{
    throw std::invalid_argument("the form has no " + std::string(kind) + " named " + std::string(name));
}

} // namespace

// findChild searches the whole tree below the form, not just its direct children, and takes the
// name as UTF-8. If two objects share a name, Qt returns whichever it finds first.
QObject* QtFormView::Control(std::string_view name) const
{
    QObject* control = form_->findChild<QObject*>(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    if (!control)
        NoSuchControl(name, "control");
    return control;
}

// The error names the Qt class that was wanted, such as "the form has no QLineEdit named X", when
// an object of that name exists but is of another kind.
template <typename Kind> Kind* QtFormView::As(std::string_view name) const
{
    auto* control = qobject_cast<Kind*>(Control(name));
    if (!control)
        NoSuchControl(name, Kind::staticMetaObject.className());
    return control;
}

// Only radio buttons whose parent is the group box itself count. Buttons inside a further
// container within the box are not items.
QList<QAbstractButton*> QtFormView::RadioItems(QObject* control)
{
    QList<QAbstractButton*> items;
    if (qobject_cast<QGroupBox*>(control))
        for (QRadioButton* item : control->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            items << item;
    return items;
}

// Tried in this order: label, rich text box, plain text box. Anything else must be a QLineEdit, or
// As throws.
void QtFormView::SetText(std::string_view control, const std::string& text)
{
    QObject* target = Control(control);
    // Blocked, so filling a box does not reach the logic as a textChanged, as if the user had
    // typed.
    const QSignalBlocker quiet(target);
    if (auto* label = qobject_cast<QLabel*>(target))
        label->setText(Shown(text));
    else if (auto* box = qobject_cast<QTextEdit*>(target))
        box->setPlainText(Shown(text));
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(target)) {
        // Put in as typing would put it, each CR LF one break, the cursor after it.
        lines->clear();
        // Inserting at the cursor of the cleared box leaves the cursor at the end of the new text.
        lines->insertPlainText(Shown(text));
    } else
        As<QLineEdit>(control)->setText(Shown(text));
}

// The raw text keeps the characters a plain-text copy would change (a no-break space would
// become a blank). Its separators are the breaks typed or filled in; wrapping adds none.
std::string QtFormView::Text(std::string_view control) const
{
    // Only a QPlainTextEdit is read. For example, "ab", Enter, "c" gives "ab" U+2029 "c", which is
    // returned as "ab\r\nc".
    QString text = As<QPlainTextEdit>(control)->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    text.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
    return Typed(text);
}

// Only a line edit or a plain text box can be made read-only; any other control throws.
void QtFormView::SetReadOnly(std::string_view control, bool readOnly)
{
    if (auto* line = qobject_cast<QLineEdit*>(Control(control)))
        line->setReadOnly(readOnly);
    else
        As<QPlainTextEdit>(control)->setReadOnly(readOnly);
}

// Removes the character just before the cursor. If the cursor is at the start, it removes the
// text's last character instead. An empty box is left as it is.
void QtFormView::TakeBackTyped(std::string_view control)
{
    auto* box = As<QPlainTextEdit>(control);
    const QSignalBlocker quiet(box);
    QTextCursor cursor = box->textCursor();
    // Joined to the edit block before it, so the typing and its taking back make one undo step.
    cursor.joinPreviousEditBlock();
    if (cursor.position() == 0)
        cursor.movePosition(QTextCursor::End);
    cursor.deletePreviousChar();
    cursor.endEditBlock();
    // The cursor was moved on a copy, so it is written back to the box.
    box->setTextCursor(cursor);
}

// The path arrives as file-system bytes, as EncodedName makes them.
void QtFormView::SetFileName(std::string_view control, const std::string& path)
{
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    if (auto* label = qobject_cast<QLabel*>(Control(control))) {
        // The name is shortened in the middle to the label's width at the time of this call. The
        // label keeps only the shortened text, and a later resize does not redo it.
        label->setText(label->fontMetrics().elidedText(name, Qt::ElideMiddle, label->width()));
        return;
    }
    auto* box = As<QLineEdit>(control);
    const QSignalBlocker quiet(box);
    box->setText(name);
}

// Only a line edit holds a file name that can be read back, turned into the file system's bytes as
// EncodedName does.
std::string QtFormView::FileName(std::string_view control) const
{
    return QFile::encodeName(As<QLineEdit>(control)->text()).toStdString();
}

void QtFormView::SetEnabled(std::string_view control, bool enabled)
{
    // Menu actions are not widgets, so they are tried first.
    QObject* target = Control(control);
    if (auto* item = qobject_cast<QAction*>(target))
        item->setEnabled(enabled);
    else
        As<QWidget>(control)->setEnabled(enabled);
}

// A menu item's mark changes without its triggered signal, which is all a handler hears; its
// other signals keep the item's group in step.
void QtFormView::SetChecked(std::string_view control, bool checked)
{
    QObject* target = Control(control);
    if (auto* item = qobject_cast<QAction*>(target)) {
        item->setChecked(checked);
        return;
    }
    // Signals are blocked, so a handler does not take the change for a click by the user.
    auto* box = As<QAbstractButton>(control);
    const QSignalBlocker quiet(box);
    box->setChecked(checked);
}

bool QtFormView::Checked(std::string_view control) const
{
    // A menu item or any button with a check state; anything else throws.
    if (auto* item = qobject_cast<QAction*>(Control(control)))
        return item->isChecked();
    return As<QAbstractButton>(control)->isChecked();
}

// A radio group gives focus to its chosen button, or to its first button when none is chosen. Any
// other control, a group box without radio buttons included, is focused as a widget.
void QtFormView::Focus(std::string_view control)
{
    const QList<QAbstractButton*> items = RadioItems(Control(control));
    if (items.isEmpty()) {
        As<QWidget>(control)->setFocus();
        return;
    }
    const int chosen = SelectedItem(control);
    items[chosen < 0 ? 0 : chosen]->setFocus();
}

// Moves the control to the front and keeps the others in their old focus-chain order. For example,
// a chain A B C with C named becomes C A B.
void QtFormView::PutFirstInTabOrder(std::string_view control)
{
    QWidget* first = As<QWidget>(control);
    QList<QWidget*> others;
    // Walks the chain once round, from the widget after the form back to the form. It keeps only
    // the form's own descendants that accept Tab focus, since the chain can run through other
    // windows.
    for (QWidget* next = form_->nextInFocusChain(); next != form_; next = next->nextInFocusChain())
        if (next != first && (next->focusPolicy() & Qt::TabFocus) && form_->isAncestorOf(next))
            others << next;
    // Each setTabOrder call puts the next widget directly after the one before it.
    QWidget* previous = first;
    for (QWidget* next : others) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    }
}

void QtFormView::AddItem(std::string_view control, const std::string& text)
{
    // Appends after the current last item.
    InsertItem(control, ItemCount(control), text);
}

void QtFormView::InsertItem(std::string_view control, int index, const std::string& text)
{
    QObject* target = Control(control);
    const QSignalBlocker quiet(target);
    if (auto* list = qobject_cast<QListWidget*>(target))
        list->insertItem(index, Shown(text));
    else
        As<QComboBox>(control)->insertItem(index, Shown(text));
}

void QtFormView::ClearItems(std::string_view control)
{
    QObject* target = Control(control);
    const QSignalBlocker quiet(target);
    if (auto* list = qobject_cast<QListWidget*>(target))
        list->clear();
    else
        As<QComboBox>(control)->clear();
}

int QtFormView::ItemCount(std::string_view control) const
{
    QObject* target = Control(control);
    if (auto* list = qobject_cast<QListWidget*>(target))
        return list->count();
    const QList<QAbstractButton*> items = RadioItems(target);
    // A list, then a radio group, then a drop-down list. A group box without radio buttons falls
    // through to the drop-down case and throws.
    return items.isEmpty() ? As<QComboBox>(control)->count() : static_cast<int>(items.size());
}

std::string QtFormView::ItemText(std::string_view control, int index) const
{
    QObject* target = Control(control);
    if (auto* list = qobject_cast<QListWidget*>(target))
        return Typed(list->item(index)->text());
    const QList<QAbstractButton*> items = RadioItems(target);
    // Indices count from 0, in the control's own order.
    return Typed(items.isEmpty() ? As<QComboBox>(control)->itemText(index) : items[index]->text());
}

// Unchecking the chosen radio button needs its group to let none be chosen for that moment.
void QtFormView::SelectItem(std::string_view control, int index)
{
    QObject* target = Control(control);
    if (auto* list = qobject_cast<QListWidget*>(target)) {
        const QSignalBlocker quiet(list);
        // Any index outside the list, -1 included, leaves nothing selected. ClearAndSelect leaves
        // exactly the one row selected.
        if (index >= 0 && index < list->count())
            list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
        else
            list->clearSelection();
        return;
    }
    const QList<QAbstractButton*> items = RadioItems(target);
    if (items.isEmpty()) {
        auto* list = As<QComboBox>(control);
        const QSignalBlocker quiet(list);
        list->setCurrentIndex(index);
        return;
    }
    // Blocks the group and every button, so neither buttonToggled nor toggled reaches a handler
    // while the choice changes. Each blocker is released when the call returns.
    QButtonGroup* group = items.first()->group();
    const QSignalBlocker quietGroup(group);
    std::vector<QSignalBlocker> quietItems;
    quietItems.reserve(static_cast<std::size_t>(items.size()));
    for (QAbstractButton* item : items)
        quietItems.emplace_back(item);
    if (index >= 0 && index < items.size()) {
        // In an exclusive group, checking this button unchecks the one chosen before.
        items[index]->setChecked(true);
        return;
    }
    // An index outside the group means "none", so the chosen button is unchecked, if there is one.
    const int chosen = SelectedItem(control);
    if (chosen < 0)
        return;
    // Buttons in a QButtonGroup follow its exclusivity; a button without a group follows its own
    // autoExclusive. Either way the setting is turned back on afterwards.
    if (group)
        group->setExclusive(false);
    else
        items[chosen]->setAutoExclusive(false);
    items[chosen]->setChecked(false);
    if (group)
        group->setExclusive(true);
    else
        items[chosen]->setAutoExclusive(true);
}

int QtFormView::SelectedItem(std::string_view control) const
{
    QObject* target = Control(control);
    if (auto* list = qobject_cast<QListWidget*>(target)) {
        const QList<QListWidgetItem*> chosen = list->selectedItems();
        // The row of the first selected item, or -1 when nothing is selected.
        return chosen.isEmpty() ? -1 : list->row(chosen.front());
    }
    const QList<QAbstractButton*> items = RadioItems(target);
    if (items.isEmpty())
        return As<QComboBox>(control)->currentIndex();
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->isChecked())
            return i;
    // No button is checked.
    return -1;
}

} // namespace olk
