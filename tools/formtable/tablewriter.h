#pragma once
// Writes forms as C++ tables of forms::FormSpec: a header declaring one constant per form and a
// source defining them and forms::AllForms(); and the Windows resource script that carries their
// pictures.
#include "tools/formtable/uiform.h"

#include <ostream>
#include <span>
#include <string>

namespace olk::formtable {

// The name of a form's constant: "k" + its object name + "Form".
std::string ConstantName(const forms::FormSpec& form);

void WriteHeader(std::span<const UiForm> forms, std::ostream& out);
void WriteSource(std::span<const UiForm> forms, const std::string& headerName, std::ostream& out);
void WriteResources(std::span<const UiForm> forms, std::ostream& out);

} // namespace olk::formtable
