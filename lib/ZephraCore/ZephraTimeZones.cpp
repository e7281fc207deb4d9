/*
 * Turns a city name into an offset from UTC and hands it to a replaceable platform function.
 * applyTimeZone finds the row, adds the summer hour and calls the function held in
 * g_TimeZoneSetting, the only state here that changes. The city table is constant, and its row
 * numbers are what getTimeZoneName and findTimeZone exchange. A real platform function has to be
 * installed with setTimeZoneSetting before applyTimeZone can have an effect on the host.
 */
#include "ZephraCore/ZephraTimeZones.h"

#include "klib/TextUtils.h"

#include <atomic>

namespace ZEPHRA {

namespace {

    // Negative as a signed value, and distinct from the -1 that findTimeZone answers.
    constexpr int32_t kFailed = static_cast<int32_t>(0x80000000);
    constexpr uint32_t kCompareLimit = 256;
    constexpr int32_t kSummerTimeMinutes = 60;

    // Alphabetical but for the two "La Paz" rows; a row is known by its index.
    constexpr TimeZoneEntry kTimeZones[] = {
        { "Abu Dhabi", 240 },
        { "Adelaide", 540 },
        { "Alaska", -540 },
        { "Almaty", 360 },
        { "Amman", 120 },
        { "Amsterdam", 60 },
        { "Arizona", -420 },
        { "Astana", 360 },
        { "Asuncion", -240 },
        { "Athens", 120 },
        { "Atlantic Time (Canada)", -240 },
        { "Auckland", 720 },
        { "Azores", -60 },
        { "Baghdad", 180 },
        { "Baja California", -480 },
        { "Baku", 240 },
        { "Bangkok", 420 },
        { "Beijing", 480 },
        { "Beirut", 120 },
        { "Belgrade", 60 },
        { "Berlin", 60 },
        { "Bern", 60 },
        { "Bogota", -300 },
        { "Brasilia", -180 },
        { "Bratislava", 60 },
        { "Brisbane", 600 },
        { "Brussels", 60 },
        { "Bucharest", 120 },
        { "Budapest", 60 },
        { "Buenos Aires", -180 },
        { "Cairo", 120 },
        { "Canberra", 600 },
        { "Cape Verde Is.", -60 },
        { "Caracas", -300 },
        { "Casablanca", 0 },
        { "Cayenne", -180 },
        { "Central America", -360 },
        { "Central Time (US & Canada)", -360 },
        { "Chennai", 300 },
        { "Chihuahua", -420 },
        { "Chongqing", 480 },
        { "Coordinated Universal Time", 0 },
        { "Copenhagen", 60 },
        { "Darwin", 540 },
        { "Dhaka", 360 },
        { "Dublin", 0 },
        { "Eastern Time (US & Canada)", -300 },
        { "Edinburgh", 0 },
        { "Ekaterinburg", 300 },
        { "Fiji", 720 },
        { "Georgetown", -240 },
        { "Greenland", -180 },
        { "Guadalajara", -360 },
        { "Guam", 600 },
        { "Hanoi", 420 },
        { "Harare", 120 },
        { "Hawaii", -600 },
        { "Helsinki", 120 },
        { "Hobart", 600 },
        { "Hong Kong", 480 },
        { "Indiana (East)", -300 },
        { "International Date Line West", -720 },
        { "Irkutsk", 480 },
        { "Islamabad", 300 },
        { "Istanbul", 120 },
        { "Jakarta", 420 },
        { "Jerusalem", 120 },
        { "Kabul", 240 },
        { "Karachi", 300 },
        { "Kathmandu", 300 },
        { "Kolkata", 300 },
        { "Krasnoyarsk", 420 },
        { "Kuala Lumpur", 480 },
        { "Kuwait", 180 },
        { "Kyiv", 120 },
        { "La Paz (Mexico)", -420 },
        { "La Paz (Bolivia)", -240 },
        { "Lima", -300 },
        { "Lisbon", 0 },
        { "Ljubljana", 60 },
        { "London", 0 },
        { "Madrid", 60 },
        { "Magadan", 660 },
        { "Manaus", -240 },
        { "Marshall Is.", 720 },
        { "Mazatlan", -420 },
        { "Melbourne", 600 },
        { "Mexico City", -360 },
        { "Mid-Atlantic", -120 },
        { "Midway Island", -660 },
        { "Minsk", 120 },
        { "Monrovia", 0 },
        { "Monterrey", -360 },
        { "Montevideo", -180 },
        { "Moscow", 180 },
        { "Mountain Time (US & Canada)", -420 },
        { "Mumbai", 300 },
        { "Muscat", 240 },
        { "Nairobi", 180 },
        { "New Caledonia", 660 },
        { "New Delhi", 300 },
        { "Newfoundland", -240 },
        { "Novosibirsk", 360 },
        { "Nuku'alofa", 780 },
        { "Osaka", 540 },
        { "Pacific Time (US & Canada)", -480 },
        { "Paris", 60 },
        { "Perth", 480 },
        { "Petropavlovsk-Kamchatsky", 720 },
        { "Port Louis", 240 },
        { "Port Moresby", 600 },
        { "Prague", 60 },
        { "Pretoria", 120 },
        { "Quito", -300 },
        { "Reykjavik", 0 },
        { "Riga", 120 },
        { "Riyadh", 180 },
        { "Rome", 60 },
        { "Samoa", 780 },
        { "San Juan", -240 },
        { "Santiago", -240 },
        { "Sapporo", 540 },
        { "Sarajevo", 60 },
        { "Saskatchewan", -360 },
        { "Seoul", 540 },
        { "Singapore", 480 },
        { "Skopje", 60 },
        { "Sofia", 120 },
        { "Solomon Is.", 660 },
        { "Sri Jayawardenepura", 300 },
        { "St. Petersburg", 180 },
        { "Stockholm", 60 },
        { "Sydney", 600 },
        { "Taipei", 480 },
        { "Tallinn", 120 },
        { "Tashkent", 300 },
        { "Tbilisi", 180 },
        { "Tehran", 180 },
        { "Tijuana", -480 },
        { "Tokyo", 540 },
        { "Ulaan Bataar", 480 },
        { "Urumqi", 480 },
        { "Vienna", 60 },
        { "Vilnius", 120 },
        { "Vladivostok", 600 },
        { "Volgograd", 180 },
        { "Warsaw", 60 },
        { "Wellington", 720 },
        { "West Central Africa", 60 },
        { "Windhoek", 120 },
        { "Yakutsk", 540 },
        { "Yangon (Rangoon)", 360 },
        { "Yerevan", 240 },
        { "Zagreb", 60 },
    };
    // Taken from the table, so the index checks and the search follow when rows are added or
    // removed.
    constexpr int32_t kTimeZoneCount = static_cast<int32_t>(sizeof kTimeZones / sizeof kTimeZones[0]);

    // Stands in whenever no platform function is installed, so applyTimeZone can report success
    // without touching the host.
    int32_t keepHostTimeZone(int32_t)
    {
        return 0;
    }

    // Holds a callable function at all times: it starts with the default and setTimeZoneSetting
    // replaces null by it. That is why applyTimeZone calls it without a check.
    std::atomic<TimeZoneSetting> g_TimeZoneSetting { keepHostTimeZone };

} // namespace

int32_t getTimeZoneCount()
{
    return kTimeZoneCount;
}

// The name is a string literal from the table: it stays valid for the whole run and must not be
// freed.
const char* getTimeZoneName(int32_t index)
{
    if (index < 0 || index >= kTimeZoneCount)
        return nullptr;
    return kTimeZones[index].cityName;
}

// The inverse of getTimeZoneName: "Abu Dhabi" gives 0 and "Adelaide" gives 1. A stored row number
// changes its meaning when a row is inserted before it, while a stored name does not.
int32_t findTimeZone(const char* name)
{
    if (!name)
        return -1;
    // Goes through the rows one by one. A binary search would need strict order, which "La Paz
    // (Mexico)" before "La Paz (Bolivia)" breaks.
    for (int32_t i = 0; i < kTimeZoneCount; ++i) {
        if (compareString(name, kTimeZones[i].cityName, kCompareLimit) == 0)
            return i;
    }
    return -1;
}

// The result is either the failure code from here or whatever the installed function answers.
int32_t applyTimeZone(const char* name, bool summerTime)
{
    const int32_t index = findTimeZone(name);
    // Must come before the table access, since -1 would read in front of the first row. A null
    // name ends here as well, because findTimeZone answers -1 for it.
    if (index < 0)
        return kFailed;
    // Summer time moves the clock east for positive and negative offsets alike: "Tokyo" goes from
    // 540 to 600, "Hawaii" from -600 to -540. The hour is added for whichever city is named, as
    // the table does not record which ones keep summer time. The results lie between -720 and 840.
    const int32_t offset = kTimeZones[index].offsetMinutes + (summerTime ? kSummerTimeMinutes : 0);
    // The pointer is read once, so a replacement made meanwhile affects only later calls.
    return g_TimeZoneSetting.load()(offset);
}

// Passing the returned function back in later puts the earlier setting in place again, which suits
// a temporary replacement.
TimeZoneSetting setTimeZoneSetting(TimeZoneSetting setting)
{
    // Swaps in one step, so two threads replacing the setting at once each get the one they
    // displaced. It does not wait for a call already running in the old function.
    return g_TimeZoneSetting.exchange(setting ? setting : keepHostTimeZone);
}

} // namespace ZEPHRA
