/*
 * Formats and scans text under the "C" locale, so that the decimal point is a dot whatever locale
 * the program has set. Each function switches only the calling thread and restores its previous
 * locale on leaving the scope.
 */
#include "expression/CLocaleText.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

namespace Expression {

namespace {

    locale_t classicLocale()
    {
        // Created once on first use and kept for the life of the process. If creation fails the
        // handle is 0 and the scope leaves the thread's locale as it is.
        static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
        return locale;
    }

    // Switches the calling thread to the "C" locale for its lifetime.
    class ClassicLocaleScope {
    public:
        ClassicLocaleScope()
            : m_previous(
                classicLocale() != static_cast<locale_t>(0) ? uselocale(classicLocale()) : static_cast<locale_t>(0))
        {
        }
        ~ClassicLocaleScope()
        {
            if (m_previous != static_cast<locale_t>(0))
                uselocale(m_previous);
        }
        ClassicLocaleScope(const ClassicLocaleScope&) = delete;
        ClassicLocaleScope& operator=(const ClassicLocaleScope&) = delete;

    private:
        locale_t m_previous;
    };

} // namespace

uint32_t formatCut(char* buffer, uint32_t capacity, const char* format, ...)
{
    if (buffer == nullptr || capacity == 0)
        return 0;
    va_list args;
    va_start(args, format);
    int written;
    {
        ClassicLocaleScope scope;
        written = std::vsnprintf(buffer, capacity - 1, format, args);
    }
    va_end(args);
    // With a capacity of 1 vsnprintf gets size 0 and writes nothing, so this line supplies the
    // terminator.
    buffer[capacity - 1] = '\0';
    if (written < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // Counts the terminator and the uncut text: "-12" gives 4, and "12345" in a buffer of 4 leaves
    // "12" but gives 6.
    return static_cast<uint32_t>(written) + 1;
}

int scanC(const char* text, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int fields;
    {
        ClassicLocaleScope scope;
        fields = std::vsscanf(text, format, args);
    }
    va_end(args);
    return fields;
}

double readDoubleC(const char* text, const char** end)
{
    ClassicLocaleScope scope;
    char* stop = nullptr;
    const double value = std::strtod(text, &stop);
    // When text holds no number, end is set to text itself and the value is 0, which tells this
    // case from a real zero.
    if (end != nullptr)
        *end = stop;
    return value;
}

} // namespace Expression
