#pragma once
// What the command line writes for other programs, parsed as they would parse it, and held
// against the shapes its manual page gives: each object with exactly the members named there,
// each of its type.
#include <QJsonArray>
#include <QJsonObject>

#include <initializer_list>
#include <string>
#include <vector>

namespace olk::test {

enum class JsonType { String, Number, Bool, Object, Array, Null, StringOrNull, NumberOrNull, ObjectOrNull };

struct JsonMember {
    const char* name;
    JsonType type;
};

// The one JSON object the text holds, on one line ended by a line feed; a failed expectation and
// an empty object otherwise.
QJsonObject JsonDocument(const std::string& text);
// Every line of the text as one JSON object; a failed expectation for a line that is not one.
std::vector<QJsonObject> JsonLines(const std::string& text);

// A failed expectation unless the object's members are exactly these, each of its type; the
// order of the members is free.
void ExpectMembers(const QJsonObject& object, std::initializer_list<JsonMember> members);

std::string Text(const QJsonValue& value);

} // namespace olk::test
