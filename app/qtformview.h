#pragma once
// A form's controls over the Qt widgets and menu actions a Designer file made, found by their
// object names: labels, text boxes, multi-line boxes, line edits, buttons, check boxes, lists, drop-down lists, menu
// items, and group boxes of radio buttons as radio groups.
#include "forms/formview.h"

#include <QFile>
#include <QList>
#include <string>

class QAbstractButton;
class QObject;
class QWidget;

namespace olk {

// A file name as the windows' logic keeps it (see forms/formview.h), and back.
inline std::string EncodedName(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

inline QString DecodedName(const std::string& name)
{
    return QFile::decodeName(QByteArray::fromStdString(name));
}

class QtFormView : public FormView {
public:
    explicit QtFormView(QWidget* form) : form_(form) {}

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
    QObject* Control(std::string_view name) const;
    template <typename Kind> Kind* As(std::string_view name) const;
    // The radio buttons of a group box, in the form's order; empty for any other control.
    static QList<QAbstractButton*> RadioItems(QObject* control);

    QWidget* form_;
};

} // namespace olk
