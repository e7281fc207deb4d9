/*
 * Each function forwards its arguments unchanged to the single WarningManager, which does the
 * checking: a null key or text, or a manager without a message table, comes back as a failure
 * result.
 */
#include "wmsg/ShowWarning.h"

#include "wmsg/WarningManager.h"

int32_t showWarning(const char* key)
{
    return WMSG::WarningManager::getInstance()->show(key);
}

int32_t showWarningWithArgs(const char* key, const KVariant* argument)
{
    return WMSG::WarningManager::getInstance()->show(key, argument);
}

int32_t showWarningWithValues(const char* key, const KVariant* first, const KVariant* second, const KVariant* third)
{
    return WMSG::WarningManager::getInstance()->show(key, first, second, third);
}

int32_t showWarningWithText(const char* key, const char* text)
{
    return WMSG::WarningManager::getInstance()->showText(key, text);
}
