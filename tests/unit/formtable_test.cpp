/*
 * Exercises the form-table tool at three levels. ReadXml turns text into an element tree that
 * keeps line numbers, attributes and decoded text. ReadForm maps a Qt Designer .ui document onto a
 * UiForm, which holds the form with its flattened controls, its menu entries and the pictures it
 * names. Any fault is thrown as a ReadError carrying the line it names. The two BadFormTest
 * instantiations share one check, one for XML faults and one for form faults, and the last test
 * runs the built program on files in a scratch directory.
 */
#include "tests/support/cases.h"
#include "tests/support/linkenvironment.h"
#include "tests/support/subprocess.h"
#include "tools/formtable/uiform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace olk {
namespace {

using forms::ControlKind;
using forms::MenuEntryKind;
using formtable::ReadError;
using formtable::ReadForm;
using formtable::ReadXml;
using formtable::XmlElement;
using test::PrintTo;

// ---- The XML reader ----------------------------------------------------------------------------

// A faulty file, from its XML up to what a form may hold, read as the build reads it.
struct BadFormCase {
    // Handed to test::CaseName when the cases are instantiated, so each case can be named after
    // it.
    const char* name;
    // A std::string rather than a pointer, so the form cases can build their documents by
    // concatenating Dialog(...) and kGeometry.
    std::string document;
    int line;            // the line the error names
    const char* message; // a part of the message
};

// Both INSTANTIATE_TEST_SUITE_P calls, Documents and Forms, feed this one fixture, so every faulty
// document goes through the same check.
class BadFormTest : public testing::TestWithParam<BadFormCase> {};

TEST_P(BadFormTest, NamesTheLineAndTheFault)
{
    // Any exception other than ReadError is not caught here, and gtest reports it as a failure of
    // the case.
    try {
        ReadForm(GetParam().document);
        // Reached only when ReadForm returns, which every case here counts as a failure.
        FAIL() << "read without an error";
    } catch (const ReadError& error) {
        // error.what() is streamed so that a wrong line still shows the whole message.
        EXPECT_EQ(error.line(), GetParam().line) << error.what();
        // Only a substring has to match, so the wording around the fragment may change without
        // breaking the case.
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, BadFormTest,
    testing::Values(BadFormCase{"empty", "", 1, "no root element"},
                    BadFormCase{"wrong closing tag", "<a>\n<b>\n</a>", 3, "</a> closes <b> of line 2"},
                    BadFormCase{"element left open", "<a>\n <b>text", 2, "<b> is not closed"},
                    BadFormCase{"unknown entity", "<a>\n&nbsp;</a>", 2, "unknown entity '&nbsp;'"},
                    BadFormCase{"bad character reference", "<a>&#xZZ;</a>", 1, "bad character reference"},
                    BadFormCase{"entity without end", "<a>&amp</a>", 1, "unterminated entity"},
                    BadFormCase{"attribute without quotes", "<a b=1/>", 1, "without quotes"},
                    BadFormCase{"attribute twice", "<a b='1' b='2'/>", 1, "'b' given twice"},
                    BadFormCase{"second root", "<a/>\n<b/>", 2, "after the root element"},
                    BadFormCase{"comment without end", "<a>\n<!-- x </a>", 2, "unterminated comment"},
                    BadFormCase{"start tag without end", "<a\n b='1'", 2, "unterminated start tag <a>"}),
    test::CaseName);

// The declaration and the comment before the root are skipped. Attributes may be quoted with ' or
// ".
TEST(XmlReaderTest, ReadsNestingAttributesAndText)
{
    const auto root = ReadXml("<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<ui version=\"4.0\">\n"
                              " <widget class='QDialog' name=\"A\"><widget name=\"B\"/><widget name=\"C\">"
                              "<string>c</string></widget></widget>\n <class>T</class>\n</ui>\n");
    ASSERT_EQ(root->name, "ui");
    // An absent attribute reads as an empty string, not as an error.
    EXPECT_EQ(root->Attribute("version"), "4.0");
    EXPECT_EQ(root->Attribute("absent"), "");
    const XmlElement* widget = root->Child("widget");
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->line, 4);
    EXPECT_EQ(widget->Attribute("class"), "QDialog");
    // children holds the nested widgets B and C in document order. C's <string> stays under C and
    // does not appear here.
    ASSERT_EQ(widget->children.size(), 2u);
    EXPECT_EQ(widget->children[1].Attribute("name"), "C");
    EXPECT_EQ(widget->children[1].Child("string")->text, "c");
    // Child finds <class> even though it comes after <widget>, and it returns nullptr when no
    // child has the name.
    EXPECT_EQ(root->Child("class")->text, "T");
    EXPECT_EQ(root->Child("none"), nullptr);
}

// One document whose root's text and attribute v are checked after decoding.
struct TextCase {
    const char* name;
    const char* document;
    std::string text;      // of the root element
    std::string attribute; // its attribute v
};

class XmlTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(XmlTextTest, DecodesAsWritten)
{
    const auto root = ReadXml(GetParam().document);
    EXPECT_EQ(root->text, GetParam().text);
    EXPECT_EQ(root->Attribute("v"), GetParam().attribute);
}

// Entities decode both in text and in attributes, and decimal or hex character references become
// UTF-8 bytes, one to three bytes in these cases. Spaces are never trimmed. A comment is dropped
// while CDATA is kept raw. Text on either side of a child joins up ("a" + "b" gives "ab") without
// the child's text.
INSTANTIATE_TEST_SUITE_P(Texts, XmlTextTest,
                         testing::Values(TextCase{"predefined entities",
                                                  "<s v=\"&quot;&apos;\">&amp;Start &lt;&gt;</s>", "&Start <>", "\"'"},
                                         TextCase{"character references", "<s v='&#65;'>&#x42;&#233;&#x20AC;</s>",
                                                  "B\xC3\xA9\xE2\x82\xAC", "A"},
                                         TextCase{"spaces kept", "<s v='  a  '>  N. FXT  </s>", "  N. FXT  ", "  a  "},
                                         TextCase{"comment and CDATA", "<s><!-- no -->a<![CDATA[<&>]]>b</s>", "a<&>b",
                                                  ""},
                                         TextCase{"text around a child", "<s>a<t>x</t>b</s>", "ab", ""}),
                         test::CaseName);

// ---- Forms -------------------------------------------------------------------------------------

// A dialog with a group holding two controls, a custom edit, a style sheet and a tab order.
constexpr const char* kDialog = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>TDemo</class>
 <widget class="QDialog" name="Demo">
  <property name="geometry"><rect><x>0</x><y>0</y><width>300</width><height>200</height></rect></property>
  <property name="windowTitle"><string>Demo &amp; more</string></property>
  <property name="definedFont" stdset="0"><string>11px MS Sans Serif</string></property>
  <property name="windowIcon"><iconset resource="res.qrc"><normaloff>:/images/demo-icon.png</normaloff>:/images/demo-icon.png</iconset></property>
  <widget class="QGroupBox" name="Group">
   <property name="geometry"><rect><x>10</x><y>20</y><width>150</width><height>100</height></rect></property>
   <property name="title"><string> Group </string></property>
   <property name="styleSheet"><string>QGroupBox#Group { background: black; color: yellow; } QGroupBox#Group QLabel { color: red; } QGroupBox::title { color: blue; }</string></property>
   <widget class="QRadioButton" name="Choice">
    <property name="geometry"><rect><x>5</x><y>15</y><width>60</width><height>20</height></rect></property>
    <property name="text"><string>&amp;Choice</string></property>
    <property name="checked"><bool>true</bool></property>
   </widget>
   <widget class="QLabel" name="Caption">
    <property name="geometry"><rect><x>5</x><y>40</y><width>60</width><height>13</height></rect></property>
    <property name="font"><font><family>DejaVu Sans</family><bold>true</bold></font></property>
    <property name="alignment"><set>Qt::AlignCenter</set></property>
    <property name="pixmap"><pixmap resource="res.qrc">:/images/logo.png</pixmap></property>
   </widget>
  </widget>
  <widget class="olk::DropEdit" name="Path">
   <property name="geometry"><rect><x>0</x><y>130</y><width>200</width><height>21</height></rect></property>
   <property name="enabled"><bool>false</bool></property>
   <property name="toolTip"><string>Where &lt;it&gt; goes</string></property>
  </widget>
  <widget class="QPushButton" name="Go">
   <property name="geometry"><rect><x>210</x><y>130</y><width>80</width><height>41</height></rect></property>
   <property name="text"><string>&amp;Go</string></property>
   <property name="styleSheet"><string>color: #800000; font-size: 19px;</string></property>
   <property name="definedFont" stdset="0"><string>bold italic 19px Arial Black</string></property>
   <property name="default"><bool>true</bool></property>
   <property name="visible"><bool>false</bool></property>
  </widget>
  <widget class="QTextEdit" name="Notes">
   <property name="geometry"><rect><x>0</x><y>160</y><width>200</width><height>40</height></rect></property>
   <property name="readOnly"><bool>true</bool></property>
   <property name="focusPolicy"><enum>Qt::NoFocus</enum></property>
   <property name="verticalScrollBarPolicy"><enum>Qt::ScrollBarAlwaysOn</enum></property>
   <property name="lineWrapMode"><enum>QTextEdit::NoWrap</enum></property>
  </widget>
  <widget class="QFrame" name="Line">
   <property name="geometry"><rect><x>0</x><y>198</y><width>300</width><height>2</height></rect></property>
   <property name="frameShape"><enum>QFrame::HLine</enum></property>
   <property name="frameShadow"><enum>QFrame::Sunken</enum></property>
  </widget>
 </widget>
 <customwidgets><customwidget><class>olk::DropEdit</class><extends>QLineEdit</extends></customwidget></customwidgets>
 <tabstops><tabstop>Go</tabstop><tabstop>Path</tabstop></tabstops>
</ui>
)";

TEST(FormReaderTest, ReadsEachControlAsTheQtFormHasIt)
{
    // Parses the whole kDialog document, from the XML up to the form.
    const formtable::UiForm ui = ReadForm(kDialog);
    EXPECT_EQ(ui.form.name, "Demo");
    EXPECT_EQ(ui.form.uiClass, "QDialog");
    // The &amp; in the title is decoded.
    EXPECT_EQ(ui.form.title, "Demo & more");
    EXPECT_EQ(ui.form.clientWidth, 300);
    EXPECT_EQ(ui.form.clientHeight, 200);
    // definedFont "11px MS Sans Serif": the number before px gives size 11, the words after it
    // give the face, and with no bold or italic word both flags stay false.
    EXPECT_EQ(ui.form.font, (forms::FontSpec{"MS Sans Serif", 11, false, false}));
    // The resource path ":/images/demo-icon.png" becomes the identifier IMAGES_DEMO_ICON_PNG: the
    // ":/" prefix is dropped, the separators become underscores and the letters are upper-cased.
    EXPECT_EQ(ui.form.icon, "IMAGES_DEMO_ICON_PNG");
    // Seven controls: Group, Choice, Caption, Path, Go, Notes and Line. The two inside Group are
    // flattened into the same list.
    ASSERT_EQ(ui.form.controls.size(), 7u);
    // A QDialog has no menu bar, so the menu list is empty.
    EXPECT_TRUE(ui.form.menu.empty());

    const forms::ControlSpec* group = ui.form.Find("Group");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->kind, ControlKind::GroupBox);
    EXPECT_EQ(group->text, " Group ");
    // Of the three style rules, only QGroupBox#Group selects the box itself, giving yellow text
    // (255,255,0) and a black background. The QLabel descendant rule and the ::title rule do not
    // apply to it.
    EXPECT_EQ(group->foreground, (forms::Colour{true, 255, 255, 0})); // not the rules for its label or title
    EXPECT_EQ(group->background, (forms::Colour{true, 0, 0, 0}));
    // A group box is not a tab stop.
    EXPECT_FALSE(group->tabStop);

    const forms::ControlSpec* choice = ui.form.Find("Choice");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->parent, "Group");
    EXPECT_EQ(choice->rect, (forms::Rect{5, 15, 60, 20}));
    // formRect is rect shifted by the group's origin: (5+10, 15+20) gives (15, 35), and the size
    // is unchanged.
    EXPECT_EQ(choice->formRect, (forms::Rect{15, 35, 60, 20}));
    EXPECT_EQ(choice->text, "&Choice");
    EXPECT_TRUE(choice->checked);
    EXPECT_TRUE(choice->tabStop);
    // Choice is a tab stop but is absent from <tabstops>, so its tabIndex stays -1.
    EXPECT_EQ(choice->tabIndex, -1);
    EXPECT_FALSE(choice->foreground.defined); // a style sheet is the widget's own

    const forms::ControlSpec* caption = ui.form.Find("Caption");
    ASSERT_NE(caption, nullptr);
    // The face and size come from the form's definedFont, and the bold comes from the label's own
    // <font>.
    EXPECT_EQ(caption->font, (forms::FontSpec{"MS Sans Serif", 11, true, false})); // Linux's face left out
    // Qt::AlignCenter maps to Alignment::Centre.
    EXPECT_EQ(caption->alignment, forms::Alignment::Centre);
    // A label that shows a pixmap and has no text property gets empty text.
    EXPECT_EQ(caption->text, "");
    EXPECT_EQ(caption->image, "IMAGES_LOGO_PNG");
    EXPECT_EQ(ui.form.Find("Go")->image, "");
    // The window icon appears first in the document, so the label's picture is at index 1. The
    // entry keeps its resource path and its collection as written.
    ASSERT_EQ(ui.images.size(), 2u);
    EXPECT_EQ(ui.images[1].path, ":/images/logo.png");
    EXPECT_EQ(ui.images[1].collection, "res.qrc");

    const forms::ControlSpec* path = ui.form.Find("Path");
    ASSERT_NE(path, nullptr);
    // The custom class olk::DropEdit resolves to an Edit through the <extends>QLineEdit</extends>
    // in <customwidgets>, while uiClass keeps the custom name.
    EXPECT_EQ(path->kind, ControlKind::Edit);
    EXPECT_EQ(path->uiClass, "olk::DropEdit");
    // Controls placed directly on the dialog have an empty parent.
    EXPECT_EQ(path->parent, "");
    EXPECT_FALSE(path->enabled);
    EXPECT_EQ(path->toolTip, "Where <it> goes");
    // Tab indexes follow the order of <tabstops>, Go then Path, not the order of the widgets in
    // the document.
    EXPECT_EQ(path->tabIndex, 1);

    const forms::ControlSpec* go = ui.form.Find("Go");
    ASSERT_NE(go, nullptr);
    // Go's own definedFont replaces the form's font completely: "bold italic 19px Arial Black"
    // gives both flags, size 19 and the face "Arial Black".
    EXPECT_EQ(go->font, (forms::FontSpec{"Arial Black", 19, true, true}));
    // The style sheet colour #800000 becomes the components 0x80, 0, 0.
    EXPECT_EQ(go->foreground, (forms::Colour{true, 0x80, 0, 0}));
    EXPECT_TRUE(go->isDefault);
    EXPECT_FALSE(go->visible);
    EXPECT_EQ(go->tabIndex, 0);

    const forms::ControlSpec* notes = ui.form.Find("Notes");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->kind, ControlKind::TextBox);
    EXPECT_TRUE(notes->readOnly);
    // focusPolicy Qt::NoFocus takes the text box out of the tab order.
    EXPECT_FALSE(notes->tabStop);
    EXPECT_TRUE(notes->verticalScrollBar);
    // lineWrapMode NoWrap clears wrapsLines, and ScrollBarAlwaysOn sets verticalScrollBar.
    EXPECT_FALSE(notes->wrapsLines);

    // A QFrame shaped as an HLine becomes a Separator, and its frame is None even though its
    // shadow is Sunken.
    EXPECT_EQ(ui.form.Find("Line")->kind, ControlKind::Separator);
    EXPECT_EQ(ui.form.Find("Line")->frame, forms::Frame::None);
}

// A main window with a 22-pixel menu bar, a central widget holding one button, and menus that
// refer through <addaction> to <action> elements defined after them.
constexpr const char* kMainWindow = R"(<ui version="4.0">
 <widget class="QMainWindow" name="Main">
  <property name="geometry"><rect><x>0</x><y>0</y><width>546</width><height>423</height></rect></property>
  <property name="definedFont" stdset="0"><string>11px MS Sans Serif</string></property>
  <widget class="QWidget" name="centralwidget">
   <widget class="QPushButton" name="Start"><property name="geometry"><rect><x>1</x><y>2</y><width>3</width><height>4</height></rect></property></widget>
  </widget>
  <widget class="QMenuBar" name="Bar"><property name="geometry"><rect><x>0</x><y>0</y><width>546</width><height>22</height></rect></property>
   <widget class="QMenu" name="Options"><property name="title"><string>O&amp;ptions</string></property>
    <widget class="QMenu" name="Policy"><property name="title"><string>Policy</string></property><addaction name="Always"/></widget>
    <addaction name="Policy"/><addaction name="separator"/><addaction name="Folder"/></widget>
   <widget class="QMenu" name="Help"><property name="title"><string>&amp;Help</string></property><addaction name="About"/></widget>
   <addaction name="Options"/><addaction name="Help"/>
  </widget>
  <action name="Always"><property name="text"><string>Always</string></property><property name="checkable"><bool>true</bool></property><property name="checked"><bool>true</bool></property></action>
  <action name="Folder"><property name="text"><string>Folder</string></property></action>
  <action name="About"><property name="text"><string>About</string></property></action>
 </widget>
</ui>)";

TEST(FormReaderTest, PlacesAMainWindowsControlsBelowItsMenuBar)
{
    const formtable::UiForm ui = ReadForm(kMainWindow);
    EXPECT_EQ(ui.form.clientWidth, 546);
    // The bar's height is taken from the window's height: 423 - 22 = 401.
    EXPECT_EQ(ui.form.clientHeight, 401);
    // centralwidget is not a control of its own. Its button becomes a top-level control with an
    // empty parent, and its formRect is not moved down by the bar.
    ASSERT_EQ(ui.form.controls.size(), 1u);
    EXPECT_EQ(ui.form.controls[0].parent, "");
    EXPECT_EQ(ui.form.controls[0].formRect, (forms::Rect{1, 2, 3, 4}));

    // Renders each entry as one '>' per level of depth, then its kind, its text and any flags, so
    // the whole tree can be compared as a single list.
    std::vector<std::string> entries;
    for (const forms::MenuEntrySpec& entry : ui.form.menu)
        entries.push_back(std::string(static_cast<std::size_t>(entry.depth), '>') +
                          (entry.kind == MenuEntryKind::Menu            ? "menu "
                               : entry.kind == MenuEntryKind::Separator ? "----"
                                                                        : "item ") +
                          std::string(entry.text) + (entry.checkable ? " checkable" : "") +
                          (entry.checked ? " checked" : ""));
    // Menus follow the bar's addaction order, Options then Help. Policy sits one level deeper
    // inside Options. The action named "separator" becomes a Separator entry, and the other
    // actions take their text and their checkable and checked states from their <action> elements.
    EXPECT_EQ(entries,
              (std::vector<std::string>{"menu O&ptions", ">menu Policy", ">>item Always checkable checked", ">----",
                                        ">item Folder", "menu &Help", ">item About"}));
}

// A dialog around one widget, or with the form's own parts changed.
std::string
Dialog(const std::string& widgets, const std::string& after = {},
       const std::string& font = R"(<property name="definedFont" stdset="0"><string>11px Sans</string></property>)")
{
    return "<ui>\n <widget class=\"QDialog\" name=\"D\">\n"
           "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>9</width><height>9</height></rect></property>\n"
           "  " +
        font + "\n" + widgets + "\n </widget>\n" + after + "\n</ui>";
}

// Gives a widget a valid 9-by-9 rectangle, so that a case fails on its intended fault rather than
// on missing geometry.
const std::string kGeometry =
    R"(<property name="geometry"><rect><x>0</x><y>0</y><width>9</width><height>9</height></rect></property>)";

INSTANTIATE_TEST_SUITE_P(
    Forms, BadFormTest,
    testing::Values(
        BadFormCase{"not a form", "<xml/>", 1, "not <ui>"},
        BadFormCase{"no font for its controls", Dialog("", "", ""), 2, "no definedFont"},
        BadFormCase{"a widget without geometry", Dialog("<widget class=\"QLabel\" name=\"L\"/>"), 5,
                    "'L' has no geometry"},
        BadFormCase{"a class of no control", Dialog("<widget class=\"QSlider\" name=\"S\">" + kGeometry + "</widget>"),
                    5, "'QSlider' has no counterpart"},
        BadFormCase{"a layout", Dialog("<layout class=\"QVBoxLayout\"/>"), 5, "layouts are not supported"},
        BadFormCase{"a name given twice",
                    Dialog("<widget class=\"QLabel\" name=\"L\">" + kGeometry +
                           "</widget>\n<widget class=\"QLabel\" name=\"L\">" + kGeometry + "</widget>"),
                    6, "a second widget named 'L'"},
        BadFormCase{"an unknown colour",
                    Dialog("<widget class=\"QLabel\" name=\"L\">" + kGeometry +
                           "\n<property name=\"styleSheet\"><string>color: burgundy;</string></property></widget>"),
                    6, "unknown colour 'burgundy'"},
        BadFormCase{
            "a font without size",
            Dialog("", "", "<property name=\"definedFont\" stdset=\"0\"><string>bold Arial</string></property>"), 4,
            "definedFont wants"},
        BadFormCase{"a boolean that is neither",
                    Dialog("<widget class=\"QLabel\" name=\"L\">" + kGeometry +
                           "\n<property name=\"enabled\"><bool>yes</bool></property></widget>"),
                    6, "neither true nor false"},
        BadFormCase{"a picture from a file",
                    Dialog("<widget class=\"QLabel\" name=\"L\">" + kGeometry +
                           "\n<property name=\"pixmap\"><pixmap>logo.png</pixmap></property></widget>"),
                    6, "'logo.png' is not in a resource collection"},
        BadFormCase{"a tab stop naming nothing", Dialog("", "<tabstops>\n<tabstop>Gone</tabstop></tabstops>"), 8,
                    "tab stop 'Gone' names no control"}),
    test::CaseName);

// ---- The program the build runs -----------------------------------------------------------------

TEST(FormTableProgramTest, StopsTheBuildWithTheFileAndLineOfAFault)
{
    // Holds every input and output file for this test.
    test::LinkEnvironment scratch;
    const std::string& dir = scratch.Directory();
    std::ofstream(dir + "/good.ui") << kDialog;
    std::ofstream(dir + "/bad.ui")
        << "<ui>\n <widget class=\"QDialog\" name=\"D\">\n  <string>Fish &amp chips</string>\n";
    // The three outputs are a header, a source file and a resource script. They are passed in that
    // order, ahead of the form's path.
    const std::vector<std::string> outputs{dir + "/tables.h", dir + "/tables.cpp", dir + "/tables.rc"};
    const auto run = [&outputs](const std::string& form) {
        std::vector<std::string> arguments = outputs;
        arguments.push_back(form);
        return test::RunProgram(OLK_FORMTABLE, arguments);
    };

    const test::ProcessResult failed = run(dir + "/bad.ui");
    // A fault gives exit status 1 and an error line of the form "error: <path>:<line>: <message>".
    EXPECT_EQ(failed.exitStatus, 1);
    EXPECT_NE(failed.err.find("error: " + dir + "/bad.ui:3: unterminated entity"), std::string::npos) << failed.err;
    // A failed run leaves none of the three outputs behind.
    for (const std::string& output : outputs)
        EXPECT_FALSE(std::filesystem::exists(output)) << output;

    // The form's pictures are named relative to its resource collection, which is beside it.
    const test::ProcessResult noPicture = run(dir + "/good.ui");
    // good.ui reads without fault, but the run still fails while its pictures are missing on disk.
    EXPECT_EQ(noPicture.exitStatus, 1);
    EXPECT_NE(noPicture.err.find("picture :/images/demo-icon.png is not at " + dir + "/images/demo-icon.png"),
              std::string::npos)
        << noPicture.err;

    std::filesystem::create_directory(dir + "/images");
    std::ofstream(dir + "/images/demo-icon.png") << "icon";
    std::ofstream(dir + "/images/logo.png") << "logo";
    // Once both pictures exist, the same form builds.
    const test::ProcessResult made = run(dir + "/good.ui");
    EXPECT_EQ(made.exitStatus, 0) << made.err;
    std::ifstream source(dir + "/tables.cpp");
    const std::string written((std::istreambuf_iterator<char>(source)), std::istreambuf_iterator<char>());
    // The source includes the header by its bare file name.
    EXPECT_NE(written.find("#include \"tables.h\""), std::string::npos);
    // The tooltip is written in its decoded form, with <it> rather than the entities.
    EXPECT_NE(written.find(".toolTip = \"Where <it> goes\""), std::string::npos);
    std::ifstream resources(dir + "/tables.rc");
    const std::string script((std::istreambuf_iterator<char>(resources)), std::istreambuf_iterator<char>());
    // Each picture takes one RCDATA line: its identifier, then the picture's absolute path in
    // quotes.
    EXPECT_NE(script.find("IMAGES_DEMO_ICON_PNG RCDATA \"" + dir + "/images/demo-icon.png\"\n"), std::string::npos)
        << script;
    EXPECT_NE(script.find("IMAGES_LOGO_PNG RCDATA \"" + dir + "/images/logo.png\"\n"), std::string::npos) << script;
}

} // namespace
} // namespace olk
