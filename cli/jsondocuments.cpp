/*
 * Builds the one-line JSON documents for the ports listing, the greeted desks, the backups and the
 * fixture list, each through a fresh JsonWriter whose text ends in a line feed. Unknown values are
 * written as null rather than left out, so a reader finds the same keys whether a value is known
 * or not. WriteDesk leaves the desk's object open: its caller adds any members of its own and
 * closes it with EndObject. A port's state and the reason its device does not open come from
 * PortState and WhyNotOpen, which the port report also uses.
 */
#include "cli/jsondocuments.h"

#include "cli/jsonwriter.h"
#include "cli/portreport.h"
#include "cli/terminalfixtures.h"

namespace olk::cli {
namespace {

// No USB identity gives null rather than an empty object, so a reader needs to test only one
// value.
void WriteUsb(JsonWriter& json, const std::optional<UsbIdentity>& usb)
{
    if (!usb) {
        json.Null();
        return;
    }
    json.BeginObject().Key("vendor").String(usb->vendorId).Key("product").String(usb->productId);
    json.Key("serial").String(usb->serial).EndObject();
}

// An empty string stands for "not known" or "does not apply" and is written as null, never as "".
void WriteOptionalText(JsonWriter& json, const std::string& text)
{
    if (text.empty())
        json.Null();
    else
        json.String(text);
}

void WritePort(JsonWriter& json, const PortListing& port)
{
    json.BeginObject().Key("name").String(port.name).Key("device");
    if (port.device)
        json.String(*port.device);
    else
        json.Null();
    // The details object is written only when the device behind the port was probed.
    json.Key("state").String(PortState(port)).Key("details");
    if (!port.facts) {
        // This EndObject closes the port's own object, since no details object was opened.
        json.Null().EndObject();
        return;
    }
    const PortFacts& facts = *port.facts;
    json.BeginObject().Key("resolved").String(facts.device).Key("driver");
    WriteOptionalText(json, facts.driver);
    json.Key("usb");
    WriteUsb(json, facts.usb);
    json.Key("byId");
    WriteOptionalText(json, facts.byId);
    json.Key("why");
    // WhyNotOpen is empty only for a device that opens, so "why" is null exactly when "state" is
    // "opens".
    WriteOptionalText(json, WhyNotOpen(facts));
    json.EndObject().EndObject();
}

// A desk's object, open for members of its own: its model and release only once it was greeted.
JsonWriter& WriteDesk(JsonWriter& json, const DeskInfo& desk)
{
    json.BeginObject().Key("port").String(desk.port).Key("status").Number(desk.status);
    // Status 0 means the desk was greeted; any other status gives null model and release, whatever
    // the struct holds.
    if (desk.status == 0)
        return json.Key("model").AnsiString(desk.model).Key("release").AnsiString(desk.release);
    return json.Key("model").Null().Key("release").Null();
}

} // namespace

const char* PortState(const PortListing& port)
{
    // Without facts, no device was found behind the name; any access other than Opens counts as
    // "does not open".
    return !port.facts ? "no device" : port.facts->access == PortAccess::Opens ? "opens" : "does not open";
}

std::string PortsDocument(const std::vector<PortListing>& ports, const std::vector<std::string>& unnamedAdapters)
{
    JsonWriter json;
    json.BeginObject().Key("ports").BeginArray();
    for (const PortListing& port : ports)
        WritePort(json, port);
    json.EndArray().Key("unnamed").BeginArray();
    for (const std::string& adapter : unnamedAdapters)
        json.String(adapter);
    return json.EndArray().EndObject().Line();
}

std::string DesksDocument(const std::vector<DeskInfo>& desks)
{
    JsonWriter json;
    json.BeginObject().Key("desks").BeginArray();
    for (const DeskInfo& desk : desks)
        WriteDesk(json, desk).EndObject();
    return json.EndArray().EndObject().Line();
}

std::string BackupsDocument(const std::vector<DeskBackup>& desks)
{
    JsonWriter json;
    json.BeginObject().Key("desks").BeginArray();
    for (const DeskBackup& backup : desks) {
        // The backup's own members go into the desk's still-open object before it is closed at the
        // end of the loop.
        WriteDesk(json, backup.desk).Key("file");
        if (backup.file)
            json.String(*backup.file);
        else
            json.Null();
        json.Key("records");
        if (backup.records)
            json.Number(static_cast<uint64_t>(*backup.records));
        else
            json.Null();
        json.Key("message");
        WriteOptionalText(json, backup.message);
        json.EndObject();
    }
    return json.EndArray().EndObject().Line();
}

std::string FixturesDocument(const TerminalFixtures& fixtures)
{
    JsonWriter json;
    json.BeginObject().Key("fixtures").BeginArray();
    for (const std::string& name : fixtures.SortedNames())
        json.AnsiString(name);
    json.EndArray().Key("count").Number(static_cast<uint64_t>(fixtures.SortedNames().size()));
    // The cast picks the signed overload.
    json.Key("freeMemory").Number(static_cast<int64_t>(fixtures.DeskFreeMemory()));
    json.Key("freeMemoryCaption").AnsiString(fixtures.FreeMemoryCaption());
    return json.EndObject().Line();
}

} // namespace olk::cli
