// Chart-wide switches and the chart's tags.
#include "platform/drayline/convert.h"
#include "platform/drayline/engine.h"

#include "common/text.h"

namespace platform::drayline {

void ChartEngine::setmiscproperty(const std::string& name, const Variant& value)
{
    // The view points into the string that propertyKey returns by reference; a key returned by
    // value would leave it dangling.
    const std::string_view key = propertyKey(name);
    if (key == "symbolsize") {
        setglobalsymbolsize(value);
    } else if (key == "worksaturday") {
        doc().work.saturday = onOff(value);
    } else if (key == "worksunday") {
        doc().work.sunday = onOff(value);
    } else if (key == "weekstartday") {
        const int day = wholeOf(value, name);
        // A number outside 1 to 7 leaves the earlier week start in place, while a text that is not
        // a number has already failed in wholeOf.
        if (day >= 1 && day <= 7) doc().work.weekStart = day;
    } else {
        // Names without a field of their own are kept as given, and getmiscproperty finds them
        // again in the same bag.
        doc().misc.set(name, value);
    }
}

// Names with a field are tested before the bag. Switches answer 1 or 0 whichever word set them,
// and a name that was never set answers an empty text rather than an error.
Variant ChartEngine::getmiscproperty(const std::string& name)
{
    const std::string_view key = propertyKey(name);
    if (key == "symbolsize") return numberVariant(reading().globalSymbolSize);
    if (key == "worksaturday") return Variant(reading().work.saturday ? 1 : 0);
    if (key == "worksunday") return Variant(reading().work.sunday ? 1 : 0);
    if (key == "weekstartday") return Variant(reading().work.weekStart);
    if (key == "valuesetdatealignment") return Variant(reading().valueSetAlignment);
    // The working day and the holidays, as setworkdaystartendtimes and SetHolidayCalendar keep them
    // (read only): minutes after midnight, and the holidays' date texts joined by commas.
    if (key == "workdaystart") return Variant(reading().work.startHour * 60 + reading().work.startMinute);
    // A finish at 17:30 answers 17 * 60 + 30 = 1050.
    if (key == "workdayfinish") return Variant(reading().work.finishHour * 60 + reading().work.finishMinute);
    if (key == "holidays") {
        std::string days;
        // The comma goes before each day but the first, so no holidays give an empty text. With
        // dateFormat 1 two days read "25/12/2024,26/12/2024".
        for (const DateTime day : reading().holidays)
            days += (days.empty() ? "" : ",") + dateOut(day);
        return Variant(days);
    }
    if (const Variant* stored = reading().misc.find(name)) return *stored;
    return Variant(std::string());
}

void ChartEngine::setscheduletag(const std::string& tag)
{
    doc().scheduleTag = tag;
}

void ChartEngine::setexpandedscheduletag(const std::string& tag)
{
    doc().expandedScheduleTag = tag;
}

Variant ChartEngine::getscheduletag()
{
    return Variant(reading().scheduleTag);
}

Variant ChartEngine::GetNumberofFreeTextBlocksUsed()
{
    return Variant(static_cast<long>(reading().freeTextBlocks.size()));
}

Variant ChartEngine::getfreetextproperty(int block, const std::string& name)
{
    // Blocks count from 1. A number outside the list answers like a property that is not set, with
    // an empty text.
    if (block < 1 || block > static_cast<int>(reading().freeTextBlocks.size())) return Variant(std::string());
    if (const Variant* stored = reading().freeTextBlocks[static_cast<size_t>(block - 1)].find(name))
        return *stored;
    return Variant(std::string());
}

} // namespace platform::drayline
