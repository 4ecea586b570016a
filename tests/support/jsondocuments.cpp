/*
 * Parses the command line's output with Qt's JSON reader and checks it against a list of member
 * names and types, reporting each problem as a non-fatal gtest failure. JsonDocument and JsonLines
 * both go through ParsedObject, which returns an empty object on failure so the test can go on and
 * report more. ExpectMembers checks one object against the list and uses HasType to test each
 * member's type.
 */
#include "tests/support/jsondocuments.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace olk::test {
namespace {

bool HasType(const QJsonValue& value, JsonType type)
{
    switch (type) {
    case JsonType::String: return value.isString();
    // Qt holds every JSON number as a double, so isDouble is also true for an integer such as 3.
    case JsonType::Number: return value.isDouble();
    case JsonType::Bool: return value.isBool();
    case JsonType::Object: return value.isObject();
    case JsonType::Array: return value.isArray();
    case JsonType::Null: return value.isNull();
    case JsonType::StringOrNull: return value.isString() || value.isNull();
    case JsonType::NumberOrNull: return value.isDouble() || value.isNull();
    case JsonType::ObjectOrNull: return value.isObject() || value.isNull();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

QJsonObject ParsedObject(const std::string& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(line), &error);
    // Text that parses but is not an object, such as [1], fails here as well.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        ADD_FAILURE() << "not a JSON object (" << error.errorString().toStdString() << "): " << line;
        return {};
    }
    return document.object();
}

} // namespace

QJsonObject JsonDocument(const std::string& text)
{
    // Only one line feed is allowed, and it must be the last character: {} followed by a line feed
    // passes, while {} alone, or two such lines, fails because the first line feed found is not
    // the last character.
    if (text.empty() || text.back() != '\n' || text.find('\n') != text.size() - 1) {
        ADD_FAILURE() << "not one line ended by a line feed: " << text;
        return {};
    }
    return ParsedObject(text.substr(0, text.size() - 1));
}

std::vector<QJsonObject> JsonLines(const std::string& text)
{
    std::vector<QJsonObject> objects;
    std::istringstream lines(text);
    // getline drops the final line feed without producing an empty line after it, but an empty
    // line inside the text is parsed and fails; every line adds one object, empty on failure, so
    // the objects keep the order of the lines.
    for (std::string line; std::getline(lines, line);)
        objects.push_back(ParsedObject(line));
    return objects;
}

void ExpectMembers(const QJsonObject& object, std::initializer_list<JsonMember> members)
{
    std::set<QString> named;
    for (const JsonMember& member : members) {
        named.insert(member.name);
        // A missing member is reported once, and its type is not checked.
        if (!object.contains(member.name))
            ADD_FAILURE() << "no member \"" << member.name << "\" in "
                          << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
        else if (!HasType(object[member.name], member.type))
            ADD_FAILURE() << "member \"" << member.name << "\" of another type in "
                          << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
    }
    // A second pass reports any member the list does not name, so the list must name exactly the
    // members written.
    for (const QString& key : object.keys())
        if (named.count(key) == 0)
            ADD_FAILURE() << "a member \"" << key.toStdString() << "\" the schema does not name in "
                          << QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

std::string Text(const QJsonValue& value)
{
    // A value that is not a string gives an empty string.
    return value.toString().toStdString();
}

} // namespace olk::test
