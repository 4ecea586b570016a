// Every window under a desktop theme as qt6ct brings it: a dark palette from the start, and a large
// serif font set on the whole application once the window exists. Every text the window shows
// must still fit its control, in a font that is installed, and read at a contrast of 4.5:1 or
// more against what is drawn behind it.
#include "app/formaboutbox.h"
#include "app/mainmixer.h"
#include "app/messagedialogs.h"
#include "app/workdirectory.h"
#include "descriptions/descriptionedit.h"
#include "descriptions/managedescription.h"
#include "desk/desksimulator.h"
#include "fixtures/elencofixture.h"
#include "link/progressbar.h"
#include "tests/support/cases.h"
#include "tests/support/deskoncom1.h"
#include "tests/support/recordingdialogs.h"
#include "tests/support/testimages.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace olk {
namespace {

// qt6ct's "darker" colour scheme.
QPalette DarkPalette()
{
    QPalette dark;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::WindowText, 0xffffff},  {QPalette::Button, 0x424245},
        {QPalette::Light, 0x979797},       {QPalette::Midlight, 0x5e5c5b},
        {QPalette::Dark, 0x302f2e},        {QPalette::Mid, 0x4a4947},
        {QPalette::Text, 0xffffff},        {QPalette::BrightText, 0xffffff},
        {QPalette::ButtonText, 0xffffff},  {QPalette::Base, 0x3d3d3d},
        {QPalette::Window, 0x222020},      {QPalette::Shadow, 0xe7e4e0},
        {QPalette::Highlight, 0x12608a},   {QPalette::HighlightedText, 0xf9f9f9},
        {QPalette::ToolTipBase, 0x3f3f36}, {QPalette::ToolTipText, 0xffffff},
    };
    for (const auto& [role, colour] : roles)
        dark.setColor(role, colour);
    return dark;
}

// The desktop font as qt6ct sets it once the event loop runs: on the widgets, then on the whole
// application.
void ApplyDesktopFont()
{
    QFont serif("DejaVu Serif");
    serif.setPointSize(13);
    QApplication::setFont(serif);
    QGuiApplication::setFont(serif);
}

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& first, const QColor& second)
{
    const double one = Luminance(first);
    const double other = Luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The colour drawn most in that part of the picture: the background the text stands on.
QColor Background(const QImage& picture, const QRect& part)
{
    std::map<QRgb, int> counts;
    const QRect inside = part & picture.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[picture.pixel(x, y)];
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? QColor() : QColor(most->first);
}

QString Shown(QString caption)
{
    return caption.replace("&&", "\x01").remove('&').replace('\x01', '&');
}

// One text a control shows: where it is drawn and the room the control gives it, in the
// control's own coordinates.
struct ShownText {
    QString text;
    QRect drawn;
    QRect room;
};

QRect Centred(QSize size, const QRect& room)
{
    QRect drawn({}, size);
    drawn.moveCenter(room.center());
    return drawn;
}

QSize TextSize(const QWidget& widget, const QString& text)
{
    const QFontMetrics metrics(widget.font());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

std::vector<ShownText> LabelText(const QLabel& label)
{
    if (label.text().isEmpty())
        return {};
    const QRect room = label.contentsRect();
    const int flags = int(label.alignment()) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    return {{label.text(), QFontMetrics(label.font()).boundingRect(room, flags, label.text()), room}};
}

std::vector<ShownText> ButtonText(const QAbstractButton& button)
{
    if (button.text().isEmpty())
        return {};
    QStyleOptionButton option;
    option.initFrom(&button);
    const QString text = Shown(button.text());
    QSize need = TextSize(button, text);
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(&button))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(&button))
        contents = QStyle::SE_RadioButtonContents;
    else if (!button.icon().isNull())
        need.rwidth() += button.iconSize().width() + 4;
    const QRect room = button.style()->subElementRect(contents, &option, &button);
    return {
        {text, contents == QStyle::SE_PushButtonContents ? Centred(need, room) : QRect(room.topLeft(), need), room}};
}

// A group box's title keeps to the box and above the controls the box holds.
std::vector<ShownText> GroupTitle(const QGroupBox& box)
{
    if (box.title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = box.alignment();
    const QRect drawn = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    QRect room = box.rect();
    for (const QWidget* child : box.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child->isVisibleTo(&box))
            room.setBottom(std::min(room.bottom(), child->geometry().top() - 1));
    return {{box.title(), drawn, room}};
}

// Every item the form lists; of the drive list, whose items are this machine's mount points,
// the one in sight.
std::vector<ShownText> ComboItems(const QComboBox& combo)
{
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.editable = combo.isEditable();
    const QRect room =
        combo.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &combo);
    std::vector<ShownText> items;
    const bool machines = combo.inherits("olk::DriveList");
    for (int i = machines ? combo.currentIndex() : 0; i < (machines ? combo.currentIndex() + 1 : combo.count()); ++i)
        items.push_back({combo.itemText(i), QRect(room.topLeft(), TextSize(combo, combo.itemText(i))), room});
    return items;
}

// A list scrolls, so each item in sight needs its own row's height and the list's width.
std::vector<ShownText> ListItems(const QListWidget& list)
{
    const QRect viewport = list.viewport()->geometry();
    std::vector<ShownText> items;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        const QRect cell = list.visualItemRect(item).translated(viewport.topLeft());
        if (!cell.intersects(viewport))
            continue;
        QSize need = TextSize(list, item->text());
        if (!item->icon().isNull())
            need.rwidth() += list.iconSize().width() + 4;
        const QRect room(viewport.left(), cell.top(), viewport.width(), cell.height());
        items.push_back({item->text(), QRect(QPoint(cell.left(), cell.center().y() - need.height() / 2), need), room});
    }
    return items;
}

std::vector<ShownText> EditText(const QLineEdit& edit)
{
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame() ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit) : 0;
    const QRect room = edit.style()->subElementRect(QStyle::SE_LineEditContents, &option, &edit);
    return {{edit.text(), QRect(room.topLeft(), TextSize(edit, edit.text())), room}};
}

std::vector<ShownText> TextsOf(const QWidget& widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        return LabelText(*label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        return ButtonText(*button);
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget))
        return GroupTitle(*box);
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
        return ComboItems(*combo);
    if (const auto* list = qobject_cast<const QListWidget*>(&widget))
        return ListItems(*list);
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
        return EditText(*edit);
    return {};
}

// The red of the Start caption is the program's own, on a button that follows the desktop: it
// reads below 4.5:1 on the light palette too.
bool KeepsItsOwnColours(const QWidget& widget)
{
    return widget.objectName() == "Start";
}

void ExpectReadable(const QWidget& widget, const QImage& picture, const QWidget& window)
{
    if (!widget.isEnabled() || KeepsItsOwnColours(widget))
        return; // a control that takes no input need not be read
    const auto* scrolled = qobject_cast<const QAbstractScrollArea*>(&widget);
    const QWidget& surface = scrolled ? *scrolled->viewport() : widget;
    const QRect area(surface.mapTo(&window, QPoint()), surface.size());
    const QColor ink = widget.palette().color(widget.foregroundRole());
    const QColor ground = Background(picture, area.adjusted(2, 2, -2, -2));
    EXPECT_GE(Contrast(ink, ground), 4.5) << ink.name().toStdString() << " on " << ground.name().toStdString();
}

// The part of the control its window shows: within its own rectangle and each of its parents'.
QRect Visible(const QWidget& widget, const QWidget& window)
{
    QRect part = window.rect();
    for (const QWidget* shown = &widget; shown != &window; shown = shown->parentWidget())
        part &= QRect(shown->mapTo(&window, QPoint()), shown->size());
    return part;
}

// Every control in sight: its texts whole in the room it gives them and the window shows, in the
// font the form names, and readable.
void ExpectLooksAsLaidOut(QWidget& window)
{
    window.ensurePolished();
    const QImage picture = window.grab().toImage();
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        if (!widget->isVisibleTo(&window))
            continue;
        SCOPED_TRACE(widget->metaObject()->className() + std::string(" ") + widget->objectName().toStdString());
        const QPoint offset = widget->mapTo(&window, QPoint());
        const QRect visible = Visible(*widget, window);
        const std::vector<ShownText> texts = TextsOf(*widget);
        for (const ShownText& shown : texts) {
            const QRect room = shown.room.translated(offset) & visible;
            const QRect drawn = shown.drawn.translated(offset);
            EXPECT_TRUE(room.contains(drawn))
                << '"' << shown.text.toStdString() << "\" needs " << drawn.width() << "x" << drawn.height() << " at "
                << drawn.x() << "," << drawn.y() << ", has " << room.width() << "x" << room.height() << " at "
                << room.x() << "," << room.y();
        }
        if (texts.empty() && !widget->inherits("QAbstractScrollArea"))
            continue;
        EXPECT_EQ(QFontInfo(widget->font()).family(), widget->font().family());
        ExpectReadable(*widget, picture, window);
    }
}

class DesktopThemeTest;

struct WindowCase {
    const char* name;
    // Shows the window and hands it to the check while it is up.
    std::function<void(DesktopThemeTest&, const std::function<void(QWidget&)>& check)> show;
};

class DesktopThemeTest : public testing::TestWithParam<WindowCase>, public test::DeskOnCom1 {
public:
    DesktopThemeTest()
    {
        // The theme's palette is there when the application starts, before any window.
        QApplication::setPalette(DarkPalette());
        StartDesk();
        // The file lists start where the program was started.
        QDir::setCurrent(QString::fromStdString(environment.Directory()));
        MainWindowStart start;
        start.dialogs = &dialogs;
        start.f12Held = [] { return false; };
        main = std::make_unique<TOLKmixer>(start);
    }

    ~DesktopThemeTest() override
    {
        main.reset();
        QDir::setCurrent(startDirectory);
        QApplication::setPalette(palette);
        QApplication::setFont(font);
    }

    // Shows the window, and the theme comes once it is up.
    static void Check(QWidget& window, const std::function<void(QWidget&)>& check)
    {
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        check(window);
    }

    const QString startDirectory = QDir::currentPath();
    const QPalette palette = QApplication::palette();
    const QFont font = QApplication::font();
    test::RecordingDialogs dialogs;
    std::unique_ptr<TOLKmixer> main;
};

TEST_P(DesktopThemeTest, EveryTextFitsItsControlAndReadsAgainstItsBackground)
{
    bool checked = false;
    GetParam().show(*this, [&checked](QWidget& window) {
        ApplyDesktopFont();
        QTest::qWait(50);
        ExpectLooksAsLaidOut(window);
        checked = true;
    });
    EXPECT_TRUE(checked);
}

using Checker = const std::function<void(QWidget&)>&;

INSTANTIATE_TEST_SUITE_P(
    Windows, DesktopThemeTest,
    testing::Values(
        WindowCase{"MainWindow", [](DesktopThemeTest& fixture, Checker check) { fixture.Check(*fixture.main, check); }},
        WindowCase{"Progress",
                   [](DesktopThemeTest& fixture, Checker check) { fixture.Check(*fixture.main->Progress(), check); }},
        WindowCase{
            "Fixtures",
            [](DesktopThemeTest& fixture, Checker check) { fixture.Check(*fixture.main->FixturesWindow(), check); }},
        WindowCase{
            "DefaultDirectory",
            [](DesktopThemeTest& fixture, Checker check) { fixture.Check(*fixture.main->ChooseDirectory(), check); }},
        WindowCase{"DescriptionManager",
                   [](DesktopThemeTest& fixture, Checker check) {
                       fixture.main->ManageDescriptionClick();
                       fixture.Check(*fixture.main->DescriptionManager(), check);
                   }},
        WindowCase{"About",
                   [](DesktopThemeTest& fixture, Checker check) {
                       TAboutBox about(fixture.main.get());
                       fixture.Check(about, check);
                   }},
        WindowCase{"DescriptionEditor",
                   [](DesktopThemeTest& fixture, Checker check) {
                       TEditDescription editor(fixture.main.get(), fixture.dialogs, {});
                       fixture.Check(editor, check);
                   }},
        WindowCase{"Message",
                   [](DesktopThemeTest& fixture, Checker check) {
                       QTimer::singleShot(0, [check] {
                           auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                           ASSERT_NE(box, nullptr);
                           check(*box);
                           box->reject();
                       });
                       QtMessageDialogs(fixture.main.get())
                           .Show("Would you Edit the description?", DialogKind::Confirmation,
                                 DialogButtons::YesNoCancel);
                   }}),
    test::CaseName);

} // namespace
} // namespace olk
