/*
 * Runs the dialog that picks four optional symbols and two connectors, previews them as bitmaps
 * and keeps the choices in the registry. Loading reads the settings into the shared wizard state
 * and fills controls from it; after that each scroll bar's handler redraws its picture and writes
 * the new number back to that state. The list texts reach the state only in done(), which also
 * saves all the settings. The pictures are looked up by number in the bitmap name lists that
 * getbitmapnames fills.
 */
#include "common/errors.h"
#include "common/text.h"
#include "platform/desktop.h"
#include "program/program.h"
#include "startup/registry.h"
#include "wizard/optionalsymbols.h"
#include "wizard/symbologypages.h"
#include "wizard/workings.h"

#include <array>

namespace wizard {

namespace {

// A setting that was never stored reads as 1, since the default goes through the same conversion
// as a stored text.
int storedNumber(Program& p, const std::string& key)
{
    return common::valShort(startup::getregistrysetting(p, key, "1").toText());
}

} // namespace

OptionalSymbologyDialog::OptionalSymbologyDialog(Program& p)
    : WizardDialog(p, "OptionalSymbology", "Optional Symbology", {0, 0, 6480, 3720})
{
    {
        // Ranges and starting values are set before the handlers below are attached, so none of
        // those runs for them and the wizard state stays as it was.
        auto design = designing();
        for (auto* bar : {&VScrollOptionalSymbol1, &VScrollOptionalSymbol2, &VScrollOptionalSymbol3,
                          &VScrollOptionalSymbol4}) {
            bar->setMin(13);
            bar->setMax(31);
            bar->setValue(14);
        }
        for (auto* bar : {&vscrolloptionalconnector1, &VScrolloptionalconnector2}) {
            bar->setMin(1);
            bar->setMax(16);
            bar->setValue(7);
        }
    }
    onLoad = [this] { formLoad(); };
    auto& w = p.wizard;
    // The picture is drawn from the bar's new value; the old type passed along counts only while
    // formLoad runs. The state is updated afterwards, and done() saves the type from there, not
    // from the bar.
    VScrollOptionalSymbol1.onChange = [this, &w] {
        ShowThePicture(GanttOptionalSymbols1Type, VScrollOptionalSymbol1, w.ganttoptionalsymbols1type);
        w.ganttoptionalsymbols1type = VScrollOptionalSymbol1.value();
    };
    VScrollOptionalSymbol2.onChange = [this, &w] {
        ShowThePicture(GanttOptionalSymbols2Type, VScrollOptionalSymbol2, w.ganttoptionalsymbols2type);
        w.ganttoptionalsymbols2type = VScrollOptionalSymbol2.value();
    };
    VScrollOptionalSymbol3.onChange = [this, &w] {
        ShowThePicture(GanttOptionalSymbols3Type, VScrollOptionalSymbol3, w.ganttoptionalsymbols3type);
        w.ganttoptionalsymbols3type = VScrollOptionalSymbol3.value();
    };
    VScrollOptionalSymbol4.onChange = [this, &w] {
        ShowThePicture(GanttOptionalSymbols4Type, VScrollOptionalSymbol4, w.ganttoptionalsymbols4type);
        w.ganttoptionalsymbols4type = VScrollOptionalSymbol4.value();
    };
    vscrolloptionalconnector1.onChange = [this, &w] {
        ShowTheconnectorPicture2(ganttoptionalconnector1, vscrolloptionalconnector1);
        w.optionalconnector1 = vscrolloptionalconnector1.value();
    };
    VScrolloptionalconnector2.onChange = [this, &w] {
        ShowTheconnectorPicture2(ganttoptionalconnector2, VScrolloptionalconnector2);
        w.optionalconnector2 = VScrolloptionalconnector2.value();
    };
    // Only the value 1 counts as ticked; any other value of the box switches the optional bar off.
    GanttShowOptionalBar1.onClick = [this, &w] {
        w.ganttshowoptionalbar1 = GanttShowOptionalBar1.value() == 1;
    };
    GanttShowOptionalBar2.onClick = [this, &w] {
        w.ganttshowoptionalbar2 = GanttShowOptionalBar2.value() == 1;
    };
    // Only this button saves. Closing the dialog stores nothing in the registry, yet changes to
    // scroll bars and check boxes are already in the wizard state by then, while the list texts
    // are not.
    Command1.onClick = [this] { done(); };
    Helpbutton.onClick = [this] { this->p.os.desktop->showHelp(this->p.startup.helpfile, 15); };
    // The close box only hides the dialog: its lists keep what the symbology page filled in.
    onQueryUnload = [this](int& cancel, int) {
        cancel = 1;
        hide();
    };
}

// Works on the wizard state alone and touches no control, so it does not need the dialog. With no
// settings stored it gives type 1, connector 1, the text "none" and both optional bars off.
void loadoptionalsymbolsettings(Program& p)
{
    auto& w = p.wizard;
    w.optionalconnector1 = storedNumber(p, "ganttoptionalconnector1");
    w.optionalconnector2 = storedNumber(p, "ganttoptionalconnector2");
    const std::array<int*, 4> types = {&w.ganttoptionalsymbols1type, &w.ganttoptionalsymbols2type,
                                       &w.ganttoptionalsymbols3type, &w.ganttoptionalsymbols4type};
    // The setting names count from 1 and the array from 0, so index 0 reads
    // GanttOptionalSymbols1Type.
    for (size_t i = 0; i < types.size(); ++i)
        *types[i] = storedNumber(p, "GanttOptionalSymbols" + std::to_string(i + 1) + "Type");
    // A type outside 1 to 31 becomes 10, not the nearest limit: 0 and 32 both give 10, while 31
    // stays. The range is wider than the scroll bars' 13 to 31, so a stored 5 is kept although no
    // bar can stand at it.
    for (int* type : types)
        if (*type < 1 || *type > 31) *type = 10;
    // The connector bars run from 1 to 16: a stored type outside them is brought inside.
    for (int* connector : {&w.optionalconnector1, &w.optionalconnector2}) {
        if (*connector > 15) *connector = 15;
        if (*connector < 1) *connector = 1;
    }
    const std::array<std::string*, 4> fields = {&w.ganttoptionalsymbols1, &w.ganttoptionalsymbols2,
                                                &w.ganttoptionalsymbols3, &w.ganttoptionalsymbols4};
    for (size_t i = 0; i < fields.size(); ++i)
        *fields[i] =
            startup::getregistrysetting(p, "ganttoptionalsymbols" + std::to_string(i + 1), "none").toText();
    w.ganttshowoptionalbar1 =
        common::valShort(startup::getregistrysetting(p, "ganttshowoptionalbar1", "0").toText());
    w.ganttshowoptionalbar2 =
        common::valShort(startup::getregistrysetting(p, "ganttshowoptionalbar2", "0").toText());
}

void OptionalSymbologyDialog::formLoad()
{
    auto& w = p.wizard;
    // While this is set, ShowThePicture draws the stored type it is given and ignores the bar's
    // position. It has to be cleared at the end, or scrolling would draw the previous type instead
    // of the new one.
    loading_ = true;
    move(p.startup.wizardleft, p.startup.wizardtop);
    loadoptionalsymbolsettings(p);
    ShowThePicture(GanttOptionalSymbols1Type, VScrollOptionalSymbol1, w.ganttoptionalsymbols1type);
    ShowThePicture(GanttOptionalSymbols2Type, VScrollOptionalSymbol2, w.ganttoptionalsymbols2type);
    ShowThePicture(GanttOptionalSymbols3Type, VScrollOptionalSymbol3, w.ganttoptionalsymbols3type);
    ShowThePicture(GanttOptionalSymbols4Type, VScrollOptionalSymbol4, w.ganttoptionalsymbols4type);
    if (w.ganttshowoptionalbar1 == 1) GanttShowOptionalBar1.setValue(1);
    if (w.ganttshowoptionalbar2 == 1) GanttShowOptionalBar2.setValue(1);
    ShowTheconnectorPicture(ganttoptionalconnector1, vscrolloptionalconnector1);
    ShowTheconnectorPicture(ganttoptionalconnector2, VScrolloptionalconnector2);
    // The bars' handlers write these same two fields, so both numbers are taken before either bar
    // is moved.
    const int connector1 = w.optionalconnector1;
    const int connector2 = w.optionalconnector2;
    vscrolloptionalconnector1.setValue(connector1);
    VScrolloptionalconnector2.setValue(connector2);
    GanttOptionalSymbols1.setText(w.ganttoptionalsymbols1);
    GanttOptionalSymbols2.setText(w.ganttoptionalsymbols2);
    GanttOptionalSymbols3.setText(w.ganttoptionalsymbols3);
    GanttOptionalSymbols4.setText(w.ganttoptionalsymbols4);
    loading_ = false;
}

// An empty name and a missing file both fail FileExists and clear the box, so the picture of an
// earlier choice does not stay up for one that has none.
void OptionalSymbologyDialog::showBitmap(platform::forms::PictureBox& box, const std::string& file)
{
    // A bitmap the charting application did not write leaves the box empty.
    if (!FileExists(file)) {
        box.clearPicture();
        return;
    }
    // A file can exist and still not load; an AppError then clears the box too, while other
    // exceptions pass on to the caller.
    try {
        box.loadPicture(file);
    } catch (const common::AppError&) {
        box.clearPicture();
    }
}

// The number is an index into the bitmap names, where slot k holds symbol type k: a bar at 14
// shows the file fetched for type 14. A number outside the list becomes an empty name, which
// showBitmap answers by clearing the box.
void OptionalSymbologyDialog::ShowThePicture(platform::forms::PictureBox& box,
                                             platform::forms::VScrollBar& bar, int symboltype)
{
    const int number = loading_ ? symboltype : bar.value();
    const auto& files = workings(p).symbolbitmapfiles;
    showBitmap(box, number >= 0 && static_cast<size_t>(number) < files.size()
                        ? files[static_cast<size_t>(number)]
                        : std::string());
}

// Unlike ShowThePicture, this draws from the bar's position alone, whether or not formLoad is
// running. A number outside the list clears the box in the same way.
void OptionalSymbologyDialog::ShowTheconnectorPicture(platform::forms::PictureBox& box,
                                                      platform::forms::VScrollBar& bar)
{
    const int number = bar.value();
    const auto& files = workings(p).connectorbitmapfiles;
    showBitmap(box, number >= 0 && static_cast<size_t>(number) < files.size()
                        ? files[static_cast<size_t>(number)]
                        : std::string());
}

// The scroll handlers call this one and formLoad calls ShowTheconnectorPicture directly, so a
// change made only here would not show while loading.
void OptionalSymbologyDialog::ShowTheconnectorPicture2(platform::forms::PictureBox& box,
                                                       platform::forms::VScrollBar& bar)
{
    ShowTheconnectorPicture(box, bar);
}

// The state is brought up to date first and the registry is written from it, so the two agree. The
// dialog is then hidden, not unloaded.
void OptionalSymbologyDialog::done()
{
    auto& w = p.wizard;
    w.ganttoptionalsymbols1 = GanttOptionalSymbols1.text();
    w.ganttoptionalsymbols2 = GanttOptionalSymbols2.text();
    w.ganttoptionalsymbols3 = GanttOptionalSymbols3.text();
    w.ganttoptionalsymbols4 = GanttOptionalSymbols4.text();
    // Connectors are read from their bars again, but symbol types are saved as the state holds
    // them. An untouched symbol bar stands at 14 whatever was stored, so a stored type 10 stays
    // 10.
    w.optionalconnector1 = vscrolloptionalconnector1.value();
    w.optionalconnector2 = VScrolloptionalconnector2.value();
    auto save = [&](const std::string& key, const std::string& value) {
        startup::saveregistrysetting(p, key, value);
    };
    save("ganttoptionalconnector1", common::str(w.optionalconnector1));
    save("ganttoptionalconnector2", common::str(w.optionalconnector2));
    save("GanttOptionalSymbols1Type", common::str(w.ganttoptionalsymbols1type));
    save("GanttOptionalSymbols2Type", common::str(w.ganttoptionalsymbols2type));
    save("GanttOptionalSymbols3Type", common::str(w.ganttoptionalsymbols3type));
    save("GanttOptionalSymbols4Type", common::str(w.ganttoptionalsymbols4type));
    save("GanttOptionalSymbols1", w.ganttoptionalsymbols1);
    save("GanttOptionalSymbols2", w.ganttoptionalsymbols2);
    save("GanttOptionalSymbols3", w.ganttoptionalsymbols3);
    save("GanttOptionalSymbols4", w.ganttoptionalsymbols4);
    save("GanttShowOptionalBar1", common::str(w.ganttshowoptionalbar1));
    save("GanttShowOptionalBar2", common::str(w.ganttshowoptionalbar2));
    hide();
}

} // namespace wizard
