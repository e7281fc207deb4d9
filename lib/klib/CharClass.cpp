/*
 * Classifies and converts ASCII characters by plain range tests, so values above 127 belong to no
 * class and pass through the conversions unchanged.
 */
#include "klib/CharClass.h"

bool isAlpha(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isBlank(uint32_t c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(uint32_t c)
{
    return c >= '0' && c <= '9';
}

bool isLower(uint32_t c)
{
    return c >= 'a' && c <= 'z';
}

bool isSpace(uint32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

uint32_t toLower(uint32_t c)
{
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

uint32_t toUpper(uint32_t c)
{
    return isLower(c) ? c - ('a' - 'A') : c;
}
