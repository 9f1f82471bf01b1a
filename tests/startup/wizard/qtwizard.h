#pragma once
// The wizard as Qt windows for the tests (QT_QPA_PLATFORM=offscreen): one desktop a process, a
// Program on a plan with the wizard's chart, and the keys and clicks a planner gives it.
#include "platform/drayline/engine.h"
#include "platform/drayline/factory.h"
#include "platform/planfile/factory.h"
#include "platform/qt/qtdesktop.h"
#include "platform/scripted/memorysettings.h"
#include "program/program.h"
#include "startup/startup.h"
#include "wizard/charttypespage.h"
#include "wizard/choosecolumnspage.h"
#include "wizard/pages.h"
#include "wizard/symbologypages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

namespace qtwizardtest {

inline platform::qt::QtDesktop& testDesktop()
{
    // One application per process; Qt's test input devices must not outlive it.
    static auto* desktop = new platform::qt::QtDesktop;
    return *desktop;
}

inline const std::string systemFolder = std::string(PRW_SYSTEM_FOLDER) + "/";

// Runs what a click set off and tells how the run ended, if it did.
inline bool endedTheProgram(platform::qt::QtDesktop& desktop)
{
    auto failure = desktop.takeFailure();
    if (!failure) return false;
    try {
        std::rethrow_exception(failure);
    } catch (const common::ProgramEnd&) {
        return true;
    }
}

struct QtWizard {
    QtWizard()
    {
        startup::fillupward(p);
        services.settings = &settings;
        services.desktop = &desktop;
        services.drayline = &drayline;
        services.msproject = &plans;
        settings.set("sysfolder", systemFolder);
    }
    // The wizard's chart as the start-up makes it before the first page loads.
    void chartReady()
    {
        p.startup.sysfolder = systemFolder;
        p.startup.objdraywizard = drayline.create("drayline");
        p.startup.objdraywizard->use20columns();
        p.startup.wizardchartready = true;
    }
    // The wizard started on a plan with a type of the category (a Gantt type unless said) chosen, as
    // the command starts it.
    void start(const std::string& plan, const std::string& type, const std::string& category = "gantt")
    {
        settings.set("ProjectInterfaceType", "build");
        settings.set("msprojectfilename", plan);
        settings.set("majortypestring", category);
        settings.set("minortypestring", type);
        startup::main(p);
    }
    // A click on a control of a page that shows, as a user clicks it; the program must go on.
    void click(platform::forms::Control& control)
    {
        QTest::mouseClick(desktop.widgetOf(control), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_FALSE(endedTheProgram(desktop)) << control.name();
    }
    // The wizard started on the plan with the Gantt Step By Step chosen, taken by Next on the chart
    // type, column and symbology pages to the data graph page (call it in ASSERT_NO_FATAL_FAILURE).
    void toTheDataGraphPage(const std::string& plan)
    {
        start(plan, "ganttstepbystep");
        click(wizard::ChartTypes(p).Next);
        click(wizard::choosecolumns(p).Next);
        click(wizard::ChooseSymbology(p).Next);
    }
    ~QtWizard()
    {
        for (auto* page : wizard::madePages(p))
            if (page->loaded()) page->hide();
    }
    platform::qt::QtDesktop& desktop = testDesktop();
    platform::scripted::MemorySettings settings;
    platform::drayline::EngineFactory drayline{desktop, PRW_SYSTEM_FOLDER};
    platform::planfile::PlanFileFactory plans{&desktop};
    platform::Services services;
    Program p{services};
};

// Clicks a Finish and watches the build: the texts of the status window go into `seen`, and Esc
// goes to the status window once the builder reports its tasks, when `escape` is set. The number of
// lines of the built chart, -1 for none.
inline long finishAndWatch(QtWizard& run, platform::forms::CommandButton& finish, bool escape,
                           std::vector<std::string>& seen)
{
    QTimer watch;
    bool pressed = false;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // A message box would wait for ever here: say what it said and close it.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << box->text().toStdString();
            box->reject();
        }
        QWidget* status = run.desktop.statusWindow();
        if (!status || !status->isVisible()) return;
        std::string text = run.desktop.statusLabel()->text().toStdString();
        if (seen.empty() || seen.back() != text) seen.push_back(text);
        if (escape && !pressed && text.find("Task:") != std::string::npos) {
            pressed = true;
            QTest::mouseClick(run.desktop.statusCancel(), Qt::LeftButton);
        }
    });
    watch.start(0);
    QTest::mouseClick(run.desktop.widgetOf(finish), Qt::LeftButton);
    watch.stop();
    EXPECT_TRUE(endedTheProgram(run.desktop));
    auto* engine = dynamic_cast<platform::drayline::ChartEngine*>(run.p.builder.objdrayline.get());
    return engine ? static_cast<long>(engine->document().lines.size()) : -1;
}

// Where a key from the keyboard goes: the focused widget of the open drop-down list when one is
// open, else the focused widget of the active window.
inline QWidget* keyReceiver()
{
    QWidget* to = QApplication::activePopupWidget();
    if (to && to->focusWidget()) to = to->focusWidget();
    return to ? to : QApplication::focusWidget();
}

// A key as the windowing system hands it over: first the shortcut check (which may close an open
// list), then the key itself to whoever takes keys after that check, whatever the check did.
inline void pressKey(Qt::Key key)
{
    QWidget* to = keyReceiver();
    ASSERT_NE(to, nullptr);
    QKeyEvent check(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(to, &check);
    to = keyReceiver();
    ASSERT_NE(to, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    if (QWidget* now = keyReceiver()) QApplication::sendEvent(now, &release);
    QApplication::processEvents();
}

inline QComboBox* openList(platform::qt::QtDesktop& desktop, platform::forms::ComboBox& list)
{
    auto* combo = qobject_cast<QComboBox*>(desktop.widgetOf(list));
    EXPECT_NE(combo, nullptr);
    if (!combo) return nullptr;
    combo->setFocus();
    combo->showPopup();
    QApplication::processEvents();
    EXPECT_TRUE(combo->view()->isVisible()) << list.name();
    return combo;
}

inline const platform::drayline::ChartDocument&
chartOf(const std::shared_ptr<platform::DraylineObject>& chart)
{
    return dynamic_cast<platform::drayline::ChartEngine&>(*chart).document();
}

// The values of a named value set of a chart, summed; none when the chart has no such set.
inline std::optional<double> valueSetTotal(const platform::drayline::ChartDocument& doc,
                                           const std::string& name)
{
    const auto set = std::find_if(doc.valueSets.begin(), doc.valueSets.end(),
                                  [&](const auto& each) { return each.name == name; });
    if (set == doc.valueSets.end()) return std::nullopt;
    return std::accumulate(set->values.begin(), set->values.end(), 0.0,
                           [](double sum, const auto& entry) { return sum + entry.second; });
}

// Answers every message box as a user does, with its default button, and keeps what each said.
struct MessageAnswers {
    MessageAnswers()
    {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                said.push_back(box->text().toStdString());
                box->accept();
            }
        });
        timer.start(0);
    }
    std::vector<std::string> said;
    QTimer timer;
};

// Typed into a box of a page that shows, key by key, over what it held.
inline void typeInto(platform::qt::QtDesktop& desktop, platform::forms::Control& control,
                     const std::string& text)
{
    QWidget* widget = desktop.widgetOf(control);
    ASSERT_NE(widget, nullptr) << control.name();
    widget->activateWindow();
    widget->setFocus();
    QApplication::processEvents();
    QWidget* to = widget;
    if (auto* combo = qobject_cast<QComboBox*>(widget)) to = combo->lineEdit();
    QTest::keyClick(to, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(to, Qt::Key_Backspace);
    QTest::keyClicks(to, QString::fromStdString(text));
    QApplication::processEvents();
}

} // namespace qtwizardtest
