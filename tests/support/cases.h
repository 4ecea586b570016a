#pragma once
// How the cases of a table show in the names of their tests and in failure messages: a case
// names itself by a member `name`, or by a function Name() when its name is made of its values.
// A test file brings these in with `using test::PrintTo;`.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <sstream>
#include <string>

namespace olk::test {

template <typename Case>
concept NamedCase = requires(const Case& value, std::ostream& out)
{
    out << value.name;
}
|| requires(const Case& value, std::ostream& out)
{
    out << value.Name();
};

template <NamedCase Case> void PrintTo(const Case& value, std::ostream* out)
{
    if constexpr (requires { value.Name(); })
        *out << value.Name();
    else
        *out << value.name;
}

// The generator of test names for INSTANTIATE_TEST_SUITE_P: the letters and digits of the case's
// name, so that a name may read as a situation.
inline constexpr struct {
    template <NamedCase Case> std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        std::ostringstream printed;
        PrintTo(info.param, &printed);
        std::string name;
        for (const char c : printed.str())
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
        return name;
    }
} CaseName;

} // namespace olk::test
